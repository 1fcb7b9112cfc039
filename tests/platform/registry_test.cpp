/*
 * Tests an INI-backed registry whose sections are key paths and whose values are strings, and the
 * rules for choosing its file. Key lookup ignores letter case and a leading backslash, absent
 * values read as empty, and written values reach the file. The location comes from the environment
 * first, then the folder, then the machine.
 */
#include "platform/registry.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace corvala {
namespace {

using testing::TempFolder;

TEST(Registry, KeysAreSectionsAndValuesAreStrings)
{
    TempFolder folder;
    const auto file = folder.write("registry.ini",
                                   "[Software\\Tavrex\\Corvala\\Lumora]\nDatabaseDir=C:\\Data\nSkinDir=Classic\\\n");
    Registry registry(file.string());
    EXPECT_FALSE(registry.openKey("Software\\Other"));
    // The leading backslash and the different letter case still find the section.
    auto key = registry.openKey("\\software\\TAVREX\\Corvala\\Lumora");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString("databasedir"), "C:\\Data");
    EXPECT_EQ(key->readString("HelpDir"), "");

    // A fresh Registry on the same file reads the value back, so writeString saves to disk, and
    // the trailing backslash is kept.
    ASSERT_TRUE(key->writeString("SkinDir", "Slate\\"));
    EXPECT_EQ(Registry(file.string()).openKey("Software\\Tavrex\\Corvala\\Lumora")->readString("SkinDir"), "Slate\\");
}

TEST(Registry, LocationComesFromTheEnvironmentFirst)
{
    ::setenv("CORVALA_REGISTRY", "/somewhere/registry.ini", 1);
    // setenv changes the whole process, so the variable is removed again before the test ends.
    EXPECT_EQ(Registry::defaultLocation(), "/somewhere/registry.ini");
    ::unsetenv("CORVALA_REGISTRY");
    EXPECT_NE(Registry::defaultLocation(), "/somewhere/registry.ini");
}

// The environment's file is taken whether or not it exists; the folder's registry.ini when it
// exists, in any letter case; the machine's file otherwise.
TEST(Registry, LocationInAFolder)
{
    const struct {
        const char* fromEnvironment;
        const char* inFolder;  // nullptr: none
        const char* expected;  // "folder" for the folder's registry.ini
    } cases[] = {
        {"/chosen/registry.ini", "registry.ini", "/chosen/registry.ini"},
        {"", "registry.ini", "folder"},
        {"", "Registry.INI", "folder"},
        {"", nullptr, "/machine/registry.ini"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        if (c.inFolder)
            folder.write(c.inFolder, "");
        // The expected path is always spelled registry.ini, even in the row whose file is
        // Registry.INI.
        const std::string expected =
            std::string(c.expected) == "folder" ? (folder / "registry.ini").string() : c.expected;
        EXPECT_EQ(Registry::locate(folder.path(), c.fromEnvironment, "/machine/registry.ini"), expected)
            << c.fromEnvironment << " " << (c.inFolder ? c.inFolder : "-");
    }
}

}  // namespace
}  // namespace corvala
