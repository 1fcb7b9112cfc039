#pragma once

#include "ini_file.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvala {

class RegistryKey;

// The machine-wide settings store. On this system it is an INI file, registry.ini: one section
// per key path (for example [Software\Tavrex\Corvala\Lumora]) and one name=value line per
// string value. Key paths and value names are compared without regard to case.
class Registry {
public:
    // The machine's own registry file, used when neither $CORVALA_REGISTRY nor the working
    // directory names one.
    static constexpr const char* SystemLocation = "/etc/corvala/registry.ini";

    // $CORVALA_REGISTRY when set, else registry.ini in the working directory when it exists,
    // else SystemLocation.
    static std::string defaultLocation();

    // The same choice for a player started in `folder`, with `fromEnvironment` the value of
    // $CORVALA_REGISTRY (empty when not set) and `systemFile` the machine's registry file.
    static std::string locate(const std::filesystem::path& folder, std::string_view fromEnvironment,
                              const std::string& systemFile);

    explicit Registry(std::string path = defaultLocation());

    const std::string& path() const { return file_->path(); }

    // The key, or nothing when it does not exist (cannot be opened). A leading backslash of the
    // path is not significant.
    std::optional<RegistryKey> openKey(std::string_view keyPath) const;

private:
    std::shared_ptr<IniFile> file_;
};

class RegistryKey {
public:
    // A missing value reads as the empty string.
    std::string readString(std::string_view name) const;
    bool writeString(std::string_view name, std::string_view value);
    const std::string& path() const { return keyPath_; }

private:
    friend class Registry;
    RegistryKey(std::shared_ptr<IniFile> file, std::string keyPath);

    std::shared_ptr<IniFile> file_;
    std::string keyPath_;
};

}  // namespace corvala
