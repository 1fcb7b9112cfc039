/*
 * Fills TShellConfig from three sources: the program identity from install.ini, or from app.ini
 * when install.ini is absent; the installation's folders from a registry key; and the unattended
 * flag from a skin's scheme.ini. Folder values get a backslash appended so that callers can join
 * paths by concatenation.
 */
#include "shell_config.h"

#include "datastore/data_store.h"

#include "platform/ini_file.h"
#include "platform/paths.h"

namespace corvala {

namespace {

// A setting a centre turns off with 0, false or no, in any case; anything else leaves it on.
bool IsSwitchedOff(const std::string& value)
{
    // Only the exact text "0" matches the number case: "00" or " 0" leave the setting on.
    return value == "0" || paths::equalsIgnoreCase(value, "false") || paths::equalsIgnoreCase(value, "no");
}

}  // namespace

void ReadProgramIdentity(const std::filesystem::path& programFolder, TShellConfig& config)
{
    // install.ini takes precedence. When it exists, app.ini is not read at all.
    const std::string installIni = (programFolder / "install.ini").string();
    if (paths::exists(installIni)) {
        const IniFile install(installIni);
        config.ProgramName = install.readString("Main", "Program Name", DefaultProgramName);
        config.RegistryKey = install.readString("Main", "DatabaseKey", DefaultRegistryKey);
        // The default "1" means a missing key leaves passwords shown.
        config.ShowPasswords = !IsSwitchedOff(install.readString("Administration", "ShowPasswords", "1"));
        return;
    }
    // In this branch ShowPasswords is not touched, so it keeps the value config already had.
    const IniFile app((programFolder / "app.ini").string());
    config.ProgramName = app.readString("Main", "AppName", DefaultProgramName);
    // Derived from the name. Example: an AppName of "Demo" gives "Software\Demo\Lumora".
    config.RegistryKey = "Software\\" + config.ProgramName + "\\Lumora";
}

std::string WithTrailingBackslash(const std::string& folder)
{
    // Example: "C:\Data" becomes "C:\Data\", and "C:\Data\" is returned unchanged.
    return paths::endsWithSeparator(folder) ? folder : folder + "\\";
}

void ReadInstallationFolders(const RegistryKey& key, TShellConfig& config)
{
    config.MovieDir = key.readString("MovieDir");
    config.DatabaseDir = WithTrailingBackslash(key.readString("DatabaseDir"));
    config.TempDir = key.readString("TempDir");
    // GraphicDir and HelpDir always get a backslash appended, whereas DatabaseDir gets one only
    // when it is missing. MovieDir, TempDir and SkinDir are kept exactly as stored.
    config.GraphicDir = key.readString("GraphicDir") + "\\";
    config.ServerAddress = key.readString("ServerAddress");
    config.ServerPort = key.readString("ServerPort");
    config.DataServer = key.readString(DataServerSetting);
    config.ClipFileType = key.readString("ClipFileType");
    config.SkinDir = key.readString("SkinDir");
    config.HelpDir = key.readString("HelpDir") + "\\";
}

bool ReadSkipRegistration(const std::string& schemeFile)
{
    // A missing key reads as "false". Only "true", in any case, turns the flag on; "1" or "yes" do
    // not.
    return paths::equalsIgnoreCase(IniFile(schemeFile).readString("Misc", "SkipRegistration", "false"), "true");
}

}  // namespace corvala
