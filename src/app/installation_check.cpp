/*
 * Decides whether a folder can be started in. ExamineInstallation records whether install.ini or
 * app.ini is there, which registry file Registry::locate picks, whether that file exists, and a
 * readable list of the places tried. InstallationProblem turns failing findings into one console
 * line, and MissingInstallationParts turns them into a clause for a person who chose the folder.
 */
#include "installation_check.h"

#include "platform/paths.h"
#include "platform/registry.h"

namespace corvala {

namespace {

bool HoldsProgramIdentity(const std::filesystem::path& folder)
{
    return paths::exists((folder / "install.ini").string()) || paths::exists((folder / "app.ini").string());
}

// The registry files tried, in the order they are tried.
std::string RegistrySearchOrder(const InstallationSearch& search)
{
    if (!search.registryFromEnvironment.empty())
        return "$CORVALA_REGISTRY (" + search.registryFromEnvironment + ")";
    return "$CORVALA_REGISTRY (not set), " + (search.folder / "registry.ini").string() + ", " + search.systemRegistry;
}

}  // namespace

InstallationFindings ExamineInstallation(const InstallationSearch& search)
{
    InstallationFindings findings;
    findings.identityFound = HoldsProgramIdentity(search.folder);
    findings.registry = Registry::locate(search.folder, search.registryFromEnvironment, search.systemRegistry);
    findings.registryFound = paths::exists(findings.registry);
    findings.registrySearch = RegistrySearchOrder(search);
    return findings;
}

std::string InstallationProblem(const InstallationSearch& search)
{
    const InstallationFindings findings = ExamineInstallation(search);
    // Startable needs both the identity file and an existing registry file; either one alone gives
    // a problem line.
    if (findings.startable())
        return {};

    std::string line = "corvala: no installation in " + search.folder.string() + ": install.ini (or app.ini) ";
    line += findings.identityFound ? "found there" : "not found there";
    line += "; registry file looked for at " + findings.registrySearch + ": ";
    // For a folder /x with neither file, the line reads: "corvala: no installation in /x:
    // install.ini (or app.ini) not found there; registry file looked for at …: none found. Create
    // an installation …".
    line += findings.registryFound ? "found " + findings.registry : "none found";
    line += ". Create an installation with 'corvala-tool demo DIR' and start corvala in DIR.";
    return line;
}

std::string MissingInstallationParts(const InstallationFindings& findings)
{
    std::string missing;
    if (!findings.identityFound)
        missing = "it holds no install.ini (or app.ini)";
    if (!findings.registryFound) {
        // ", and " is added only when the identity clause is already there; either part missing
        // alone gives a single clause.
        missing += missing.empty() ? "" : ", and ";
        missing += "no registry file was found at " + findings.registrySearch;
    }
    return missing;
}

}  // namespace corvala
