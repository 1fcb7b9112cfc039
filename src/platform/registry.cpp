/*
 * Finds the settings file and opens keys in it. Each key is a section of an IniFile that is shared
 * through a shared_ptr. A RegistryKey holds the same pointer, so its reads and writes reach the
 * one file, and the key stays usable after its Registry is destroyed.
 */
#include "registry.h"

#include "paths.h"

#include <cstdlib>

namespace corvala {

namespace {

std::string_view withoutLeadingBackslashes(std::string_view keyPath)
{
    while (!keyPath.empty() && keyPath.front() == '\\')
        keyPath.remove_prefix(1);
    return keyPath;
}

}  // namespace

std::string Registry::defaultLocation()
{
    const char* fromEnvironment = std::getenv("CORVALA_REGISTRY");
    // An unset variable becomes empty, which locate treats the same as a variable set to the empty
    // string.
    return locate({}, fromEnvironment ? fromEnvironment : "", SystemLocation);
}

std::string Registry::locate(const std::filesystem::path& folder, std::string_view fromEnvironment,
                             const std::string& systemFile)
{
    if (!fromEnvironment.empty())
        return std::string(fromEnvironment);
    // With an empty folder the name stays relative, so it is looked up in the working directory,
    // and paths::exists also accepts a different letter case.
    if (const std::string inFolder = (folder / "registry.ini").string(); paths::exists(inFolder))
        return inFolder;
    return systemFile;
}

Registry::Registry(std::string path) : file_(std::make_shared<IniFile>(std::move(path))) {}

std::optional<RegistryKey> Registry::openKey(std::string_view keyPath) const
{
    const std::string_view key = withoutLeadingBackslashes(keyPath);
    // A path made only of backslashes, or a section that does not exist, opens nothing.
    if (key.empty() || !file_->hasSection(key))
        return std::nullopt;
    return RegistryKey(file_, std::string(key));
}

RegistryKey::RegistryKey(std::shared_ptr<IniFile> file, std::string keyPath)
    : file_(std::move(file)), keyPath_(std::move(keyPath))
{
}

std::string RegistryKey::readString(std::string_view name) const
{
    return file_->readString(keyPath_, name);
}

bool RegistryKey::writeString(std::string_view name, std::string_view value)
{
    return file_->writeString(keyPath_, name, value);
}

}  // namespace corvala
