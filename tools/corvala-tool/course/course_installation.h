#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace corvala::course {

// Where a course goes in an installation folder laid out as the demo's: install.ini names the
// registry key, registry.ini in the folder holds it with the data folder (DatabaseDir), and each
// course's media lie in media/<course folder>/, named by the course's StreamDir.
struct CourseInstallation {
    std::filesystem::path root;
    std::filesystem::path registryFile;
    std::string registryKey;
    std::filesystem::path dataDir;
    // The database server the seats share for the students' data (DataServer); empty when the
    // tables of dataDir hold it.
    std::string dataServer;
    // Whether the student log shows each user's password (install.ini's [Administration]
    // ShowPasswords, shown unless a centre turns it off).
    bool showPasswords = true;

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

// The text with every placeholder replaced by the folder, as FolderText writes it.
inline std::string WithFolder(std::string text, std::string_view placeholder, const std::filesystem::path& folder)
{
    const std::string written = FolderText(folder);
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + written.size()))
        text.replace(at, placeholder.size(), written);
    return text;
}

// A course's texts that name files of its installed media (links, the companion program) write
// "{media}" for the media folder, which lies wherever the installation was built.
inline std::string WithMediaFolder(std::string text, const std::filesystem::path& mediaFolder)
{
    return WithFolder(std::move(text), "{media}", mediaFolder);
}

// The same for "{installation}", the installation's own folder, where files that belong to no
// one course's media lie.
inline std::string WithInstallationFolder(std::string text, const std::filesystem::path& root)
{
    return WithFolder(std::move(text), "{installation}", root);
}

// A course's link to a file of its disc ("<CD-ROM>" followed by a path from the disc's root) writes
// "{media-on-disc}" for the media folder's path from the root of the volume that holds it, as the
// player finds that root for "<CD-ROM>" when the media folder has no drive letter.
std::string WithMediaOnDisc(std::string text, const std::filesystem::path& mediaFolder);

// Reads the installation in the folder; nothing is written.
CourseInstallationResult FindCourseInstallation(const std::filesystem::path& folder);

}  // namespace corvala::course
