#include "platform/paths.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

using testing::TempFolder;

TEST(Paths, NormalizeFoldsWindowsSeparators)
{
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"C:\\Data\\Users.dbf", "/Data/Users.dbf"},
        {"/srv/art\\\\Classic\\scheme.ini", "/srv/art/Classic/scheme.ini"},
        {"relative\\\\\\file", "relative/file"},
        {"C:", "/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paths::normalize(c.input), c.expected) << c.input;
}

TEST(Paths, ResolvesNamesWithoutRegardToCase)
{
    TempFolder folder;
    folder.write("Data/TestSess.dbf", "x");
    const std::string root = folder.path().string();

    EXPECT_EQ(paths::resolve(root + "\\data\\Testsess.dbf"), folder.path() / "Data" / "TestSess.dbf");
    // Written as on disk or not, a folder comes back without its closing separator.
    EXPECT_EQ(paths::resolve(root + "/Data/"), folder.path() / "Data");
    EXPECT_EQ(paths::resolve(root + "\\data\\"), folder.path() / "Data");
    EXPECT_TRUE(paths::exists(root + "\\DATA\\\\testsess.DBF"));
    EXPECT_TRUE(paths::isDirectory(root + "/data"));
    // A name that matches nothing is kept as written, so it can name a file to create.
    EXPECT_EQ(paths::resolve(root + "/data/New.dbf"), folder.path() / "Data" / "New.dbf");
    EXPECT_FALSE(paths::exists(root + "/data/New.dbf"));

    EXPECT_TRUE(paths::removeFile(root + "/DATA/testsess.dbf"));
    EXPECT_FALSE(paths::exists(root + "/Data/TestSess.dbf"));
    EXPECT_FALSE(paths::removeFile(root + "/Data/TestSess.dbf"));
    EXPECT_FALSE(paths::removeFile(root + "/Data"));  // folders are not files
}

}  // namespace
}  // namespace corvala
