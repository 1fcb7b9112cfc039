#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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

// A course's texts that name files of its installed media (links, the companion program) write
// "{media}" for the media folder, which lies wherever the installation was built.
inline std::string WithMediaFolder(std::string text, const std::filesystem::path& mediaFolder)
{
    static constexpr std::string_view Placeholder = "{media}";
    const std::string folder = FolderText(mediaFolder);
    for (auto at = text.find(Placeholder); at != std::string::npos; at = text.find(Placeholder, at + folder.size()))
        text.replace(at, Placeholder.size(), folder);
    return text;
}

// A course's link to a file of its disc ("<CD-ROM>" followed by a path from the disc's root) writes
// "{media-on-disc}" for the media folder's path from the root of the volume that holds it, as the
// player finds that root for "<CD-ROM>" when the media folder has no drive letter.
std::string WithMediaOnDisc(std::string text, const std::filesystem::path& mediaFolder);

// Reads the installation in the folder; nothing is written.
CourseInstallationResult FindCourseInstallation(const std::filesystem::path& folder);

}  // namespace corvala::course
