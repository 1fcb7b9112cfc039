#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvala {

// Where the player looks for its installation when started in `folder`: install.ini (or app.ini)
// there, and the registry file chosen as Registry::locate chooses it.
struct InstallationSearch {
    std::filesystem::path folder;
    std::string registryFromEnvironment;  // $CORVALA_REGISTRY, empty when not set
    std::string systemRegistry;
};

// Empty when the folder is an installation the player can start in: it holds install.ini or
// app.ini, and the registry file exists. Otherwise one line for the person who started the
// player: what is missing, where it was looked for, and how to make an installation.
std::string InstallationProblem(const InstallationSearch& search);

}  // namespace corvala
