// Seats of one installation whose students' data lives on a database server.
#include "app/main_form.h"
#include "platform/installation_lock.h"
#include "scratch_database.h"
#include "small_installation.h"
#include "status_checks.h"
#include "store/t_user.h"

#include <gtest/gtest.h>

#include <string>

namespace corvala {
namespace {

using testing::Ok;
using testing::ScratchDatabase;
using testing::SmallInstallation;

TEST(SeatsOnAServer, SeatsRunAtOnceSeeEachOthersStudentsAndKeepOutAWriterOfTheFiles)
{
    ScratchDatabase database;
    ASSERT_FALSE(database.connection().empty()) << database.error();
    SmallInstallation installation("false", database.connection());
    TForm1 first(installation.services());
    TForm1 second(installation.services());
    ASSERT_FALSE(first.StartupFailed());
    ASSERT_FALSE(second.StartupFailed());
    EXPECT_TRUE(installation.dialogs.shown.empty()) << installation.dialogs.texts().join("\n").toStdString();

    UserInfoStruct ann;
    ann.USERNAME = "ann";
    ann.PASSWORD = "pw";
    const std::int32_t id = first.Users().AddUser(ann).valueOr(-1);
    ASSERT_GT(id, 0);
    EXPECT_EQ(second.Users().Authenticate("ann", "pw"), id);
    EXPECT_TRUE(Ok(second.Bookmarks().Write(id, "1", {true, false})));
    std::string problem;
    EXPECT_EQ(first.Bookmarks().Read(id, "1", &problem), (BookmarkInfo{true, false}));
    // The bookmark file beside the program is the tables' store, not the server's.
    EXPECT_FALSE(std::filesystem::exists(first.BookmarkFile()));

    // A course being built or the data being moved waits for the seats, and they for it.
    const InstallationLock writer((installation.folder / "data").string());
    EXPECT_TRUE(writer.inUse());
    EXPECT_EQ(writer.holder(), InstallationLock::SharingSeatsNote);
}

TEST(SeatsOnAServer, ASeatWaitsForAWriterOfTheInstallationsFiles)
{
    ScratchDatabase database;
    ASSERT_FALSE(database.connection().empty()) << database.error();
    SmallInstallation installation("false", database.connection());
    const InstallationLock writer((installation.folder / "data").string());
    ASSERT_TRUE(writer.acquired());
    TForm1 seat(installation.services());
    EXPECT_TRUE(seat.StartupFailed());
    ASSERT_EQ(installation.dialogs.texts().size(), 1);
    EXPECT_TRUE(installation.dialogs.texts()[0].startsWith("This installation is being changed"));
}

TEST(SeatsOnAServer, AServerThatCannotBeReachedStopsTheStartNamingItAndTheWayOut)
{
    // Unattended mode empties the tables of a folder at start-up, never a server's data.
    SmallInstallation installation("true", "host=/nonexistent/socket port=5999 dbname=corvala");
    installation.folder.write("data/Users.dbf", "kept");
    TForm1 seat(installation.services());
    EXPECT_TRUE(seat.StartupFailed());
    ASSERT_EQ(installation.dialogs.texts().size(), 1);
    const std::string told = installation.dialogs.texts()[0].toStdString();
    EXPECT_NE(told.find("The data server /nonexistent/socket:5999, database corvala cannot be reached"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("Check that the server is running"), std::string::npos) << told;
    EXPECT_TRUE(std::filesystem::exists(installation.folder / "data/Users.dbf"));
}

}  // namespace
}  // namespace corvala
