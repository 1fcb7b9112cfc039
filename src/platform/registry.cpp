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
    if (const char* fromEnvironment = std::getenv("CORVALA_REGISTRY"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    if (paths::exists("registry.ini"))
        return "registry.ini";
    return "/etc/corvala/registry.ini";
}

Registry::Registry(std::string path) : file_(std::make_shared<IniFile>(std::move(path))) {}

std::optional<RegistryKey> Registry::openKey(std::string_view keyPath) const
{
    const std::string_view key = withoutLeadingBackslashes(keyPath);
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
