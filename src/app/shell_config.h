#pragma once

#include "platform/registry.h"

#include <filesystem>
#include <string>

namespace corvala {

// The installation as start-up finds it; filled once and never reloaded (choosing another skin
// may change SkinDir). Folder values carry their trailing separator and paths are joined by
// plain concatenation, as the installation's authoring tools wrote them.
struct TShellConfig {
    std::string ProgramName;
    std::string RegistryKey;
    std::string MovieDir;
    std::string DatabaseDir;
    std::string TempDir;
    std::string GraphicDir;
    std::string ServerAddress;
    std::string ServerPort;
    // The database server every seat of the installation shares (a PostgreSQL connection
    // string); empty when the students' data lives in the tables of DatabaseDir.
    std::string DataServer;
    std::string ClipFileType;
    std::string SkinDir;
    std::string HelpDir;
    bool SkipRegistration = false;
    bool IsAdministrator = false;
    // Whether the administration screen and the student log show each user's password; a centre
    // that prints the log may hide it ([Administration] ShowPasswords=0 in install.ini).
    bool ShowPasswords = true;

    std::string skinFolder() const { return GraphicDir + SkinDir; }
    std::string schemeFile() const { return skinFolder() + "scheme.ini"; }
};

inline constexpr const char* DefaultProgramName = "Tavrex\\Corvala";
inline constexpr const char* DefaultRegistryKey = "Software\\Tavrex\\Corvala\\Lumora";
// Unattended mode reads each course's StreamDir below this key, whatever RegistryKey says.
inline constexpr const char* UnattendedCourseKey = "Software\\Tavrex\\Corvala\\Lumora";

// ProgramName, RegistryKey and ShowPasswords from install.ini in the folder, or the first two
// from app.ini when there is no install.ini; the defaults when a file or a key is missing.
void ReadProgramIdentity(const std::filesystem::path& programFolder, TShellConfig& config);

// The installation's folders from its registry key.
void ReadInstallationFolders(const RegistryKey& key, TShellConfig& config);

// The folder with a backslash appended unless it already ends in a separator.
std::string WithTrailingBackslash(const std::string& folder);

// Unattended mode: [Misc] SkipRegistration of the skin's scheme.ini equals "true" in any case.
bool ReadSkipRegistration(const std::string& schemeFile);

}  // namespace corvala
