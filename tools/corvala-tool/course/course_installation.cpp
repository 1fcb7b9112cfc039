#include "course_installation.h"

#include "app/shell_config.h"
#include "platform/paths.h"
#include "platform/registry.h"

namespace corvala::course {

namespace fs = std::filesystem;

CourseInstallationResult FindCourseInstallation(const fs::path& folder)
{
    std::error_code error;
    const fs::path root = fs::absolute(folder, error);
    if (error || !fs::is_regular_file(root / "install.ini"))
        return {std::nullopt, folder.string() + " holds no installation (install.ini is missing); "
                                                "corvala-tool demo writes one"};
    TShellConfig config;
    ReadProgramIdentity(root, config);
    const Registry registry((root / "registry.ini").string());
    const auto key = registry.openKey(config.RegistryKey);
    if (!key)
        return {std::nullopt, "the registry of " + root.string() + " (registry.ini) has no key " + config.RegistryKey};
    ReadInstallationFolders(*key, config);
    if (key->readString("DatabaseDir").empty())
        return {std::nullopt, "the registry key " + config.RegistryKey + " of " + root.string() + " names no DatabaseDir"};
    return {CourseInstallation{root, root / "registry.ini", config.RegistryKey, paths::resolve(config.DatabaseDir)}, {}};
}

}  // namespace corvala::course
