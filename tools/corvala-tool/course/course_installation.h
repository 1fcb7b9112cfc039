#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace corvala::course {

// Where a course goes in an installation folder laid out as the demo's: install.ini names the
// registry key, registry.ini in the folder holds it with the data folder (DatabaseDir), and each
// course's media lie in media/<course folder>/, named by the course's StreamDir.
struct CourseInstallation {
    std::filesystem::path root;
    std::filesystem::path registryFile;
    std::string registryKey;
    std::filesystem::path dataDir;

    std::filesystem::path mediaFolder(const std::string& courseFolder) const { return root / "media" / courseFolder; }
};

struct CourseInstallationResult {
    std::optional<CourseInstallation> installation;
    std::string error;
};

// A folder as the installation's files name it: ending in a separator.
inline std::string FolderText(const std::filesystem::path& folder)
{
    return folder.string() + "/";
}

// Reads the installation in the folder; nothing is written.
CourseInstallationResult FindCourseInstallation(const std::filesystem::path& folder);

}  // namespace corvala::course
