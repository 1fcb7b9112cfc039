/*
 * Finds where a course build should write inside an installation folder, and rewrites the
 * "{media-on-disc}" placeholder in course texts. FindCourseInstallation needs install.ini in the
 * folder. It reads the registry key named there, opens that key in the folder's registry.ini, and
 * takes the data folder, data server and password setting from it. Any step that fails gives no
 * installation, with a message naming what is missing, and nothing is written.
 */
#include "course_installation.h"

#include "app/shell_config.h"
#include "platform/paths.h"
#include "platform/registry.h"

#include <QDir>
#include <QStorageInfo>

namespace corvala::course {

namespace fs = std::filesystem;

std::string WithMediaOnDisc(std::string text, const fs::path& mediaFolder)
{
    static constexpr std::string_view Placeholder = "{media-on-disc}";
    // Text without the placeholder comes back as it is, without looking at the file system.
    if (text.find(Placeholder) == std::string::npos)
        return text;
    // The media folder may not be made yet; its nearest existing parent is on the same volume.
    std::error_code error;
    fs::path existing = fs::absolute(mediaFolder, error);
    // Walks up to the nearest existing folder; the parent_path() != existing test stops at the
    // root, whose parent is itself.
    while (!fs::exists(existing, error) && existing.has_parent_path() && existing.parent_path() != existing)
        existing = existing.parent_path();
    const QStorageInfo volume(QString::fromStdString(existing.string()));
    // When Qt cannot name the volume, "/" is taken as its root. Example: media folder
    // /mnt/disc/inst/media/c1 on a volume mounted at /mnt/disc gives "inst/media/c1/".
    const QString root = volume.isValid() ? volume.rootPath() : QStringLiteral("/");
    const std::string below =
        QDir(root).relativeFilePath(QString::fromStdString(fs::absolute(mediaFolder, error).string())).toStdString() + "/";
    // The search goes on after the inserted text, so placeholder text inside the replacement is
    // not replaced again.
    for (auto at = text.find(Placeholder); at != std::string::npos; at = text.find(Placeholder, at + below.size()))
        text.replace(at, Placeholder.size(), below);
    return text;
}

CourseInstallationResult FindCourseInstallation(const fs::path& folder)
{
    std::error_code error;
    const fs::path root = fs::absolute(folder, error);
    // A failure of fs::absolute also ends here, with the same message.
    if (error || !fs::is_regular_file(root / "install.ini"))
        return {std::nullopt, folder.string() + " holds no installation (install.ini is missing); "
                                                "corvala-tool demo writes one"};
    TShellConfig config;
    // config.RegistryKey, opened below, comes from this read of the folder's files.
    ReadProgramIdentity(root, config);
    const Registry registry((root / "registry.ini").string());
    const auto key = registry.openKey(config.RegistryKey);
    if (!key)
        return {std::nullopt, "the registry of " + root.string() + " (registry.ini) has no key " + config.RegistryKey};
    ReadInstallationFolders(*key, config);
    // The key itself is asked for DatabaseDir, so an empty value is refused here instead of being
    // resolved into a folder.
    if (key->readString("DatabaseDir").empty())
        return {std::nullopt, "the registry key " + config.RegistryKey + " of " + root.string() + " names no DatabaseDir"};
    // The registry file and key kept here are the ones just read, so later writers such as db
    // migrate update the same key.
    return {CourseInstallation{root, root / "registry.ini", config.RegistryKey, paths::resolve(config.DatabaseDir),
                               config.DataServer, config.ShowPasswords},
            {}};
}

}  // namespace corvala::course
