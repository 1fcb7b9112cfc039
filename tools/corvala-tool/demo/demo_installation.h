#pragma once

#include <filesystem>
#include <string>

namespace corvala::demo {

struct DemoResult {
    bool ok = true;
    std::string error;

    static DemoResult failure(std::string message) { return {false, std::move(message)}; }
};

// Writes a complete installation into the folder: install.ini and registry.ini naming the
// folder's data, skins and help, the skins, and the help pages. A run of the player in that
// folder uses it as it finds it. Refused while a player (or another writer) holds the
// installation in that folder.
DemoResult WriteDemoInstallation(const std::filesystem::path& folder);

// Writes a text file, creating its folder; false when it cannot.
bool WriteTextFile(const std::filesystem::path& file, const std::string& text);

}  // namespace corvala::demo
