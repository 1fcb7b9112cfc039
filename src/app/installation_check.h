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

    // The same search in another folder.
    InstallationSearch in(const std::filesystem::path& other) const { return {other, registryFromEnvironment, systemRegistry}; }
};

// What the player finds when it looks for an installation.
struct InstallationFindings {
    bool identityFound = false;  // install.ini or app.ini in the folder
    bool registryFound = false;
    std::string registry;        // the registry file chosen
    std::string registrySearch;  // the registry files tried, in the order they are tried

    bool startable() const { return identityFound && registryFound; }
};

InstallationFindings ExamineInstallation(const InstallationSearch& search);

// Empty when the folder is an installation the player can start in: it holds install.ini or
// app.ini, and the registry file exists. Otherwise one line for the person who started the
// player: what is missing, where it was looked for, and how to make an installation.
std::string InstallationProblem(const InstallationSearch& search);

// What keeps the folder from being an installation, for a person who chose it: the missing
// install.ini and registry file, with where the registry file was looked for. Empty when
// nothing is missing.
std::string MissingInstallationParts(const InstallationFindings& findings);

}  // namespace corvala
