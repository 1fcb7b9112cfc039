/*
 * Tests of the readers that fill the shell's configuration: the program name and registry key from
 * install.ini, then app.ini; the installation folders from one registry key; and the
 * unattended-mode switch from a scheme file. Each case writes its files into a fresh temporary
 * folder, calls the reader and checks the resulting fields.
 */
#include "app/shell_config.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

using testing::TempFolder;

TEST(ShellConfig, ProgramIdentityComesFromInstallIniThenAppIni)
{
    // Cases: a non-empty install.ini wins over app.ini, and an AppName from app.ini gives a key of
    // "Software\" + name + "\Lumora". An empty install.ini, like no files at all, leaves the
    // defaults.
    const struct {
        const char* installIni;  // nullptr: no file
        const char* appIni;
        const char* programName;
        const char* registryKey;
    } cases[] = {
        {"", nullptr, "Tavrex\\Corvala", "Software\\Tavrex\\Corvala\\Lumora"},
        {"[Main]\nProgram Name=Acme\nDatabaseKey=Software\\Acme\\Player\n", "[Main]\nAppName=Ignored\n", "Acme",
         "Software\\Acme\\Player"},
        {nullptr, "[Main]\nAppName=X\\Y\n", "X\\Y", "Software\\X\\Y\\Lumora"},
        {nullptr, nullptr, "Tavrex\\Corvala", "Software\\Tavrex\\Corvala\\Lumora"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        if (c.installIni)
            folder.write("install.ini", c.installIni);
        if (c.appIni)
            folder.write("app.ini", c.appIni);
        TShellConfig config;
        ReadProgramIdentity(folder.path(), config);
        EXPECT_EQ(config.ProgramName, c.programName);
        EXPECT_EQ(config.RegistryKey, c.registryKey);
    }
}

TEST(ShellConfig, FoldersGetTheirSeparators)
{
    TempFolder folder;
    const auto file = folder.write("registry.ini",
                                   "[K]\nDatabaseDir=C:\\Data\nGraphicDir=C:\\Art\\\nSkinDir=Classic\\\nHelpDir=C:\\Help\n"
                                   "[L]\nDatabaseDir=C:\\Data\\\n");
    const Registry registry(file.string());
    TShellConfig config;
    ReadInstallationFolders(*registry.openKey("K"), config);
    EXPECT_EQ(config.DatabaseDir, "C:\\Data\\");
    EXPECT_EQ(config.GraphicDir, "C:\\Art\\\\");
    EXPECT_EQ(config.SkinDir, "Classic\\");
    EXPECT_EQ(config.HelpDir, "C:\\Help\\");
    // The scheme file path is GraphicDir, then SkinDir, then "scheme.ini", joined without adding
    // separators.
    EXPECT_EQ(config.schemeFile(), "C:\\Art\\\\Classic\\scheme.ini");
    // Key L's DatabaseDir already ends in a separator, so reading it keeps a single trailing
    // backslash.
    ReadInstallationFolders(*registry.openKey("L"), config);
    EXPECT_EQ(config.DatabaseDir, "C:\\Data\\");
}

TEST(ShellConfig, OnlyTrueInAnyCaseTurnsUnattendedModeOn)
{
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"TRUE", true}, {"True", true}, {"true", true}, {"yes", false}, {"1", false}, {"", false}};
    for (const auto& c : cases) {
        TempFolder folder;
        const auto scheme = folder.write("scheme.ini", std::string("[Misc]\nSkipRegistration=") + c.value + "\n");
        EXPECT_EQ(ReadSkipRegistration(scheme.string()), c.on) << c.value;
    }
    // A scheme file that does not exist reads as off rather than failing.
    EXPECT_FALSE(ReadSkipRegistration("/no/such/scheme.ini"));
}

}  // namespace
}  // namespace corvala
