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

std::string InstallationProblem(const InstallationSearch& search)
{
    const bool identityFound = HoldsProgramIdentity(search.folder);
    const std::string registry = Registry::locate(search.folder, search.registryFromEnvironment, search.systemRegistry);
    const bool registryFound = paths::exists(registry);
    if (identityFound && registryFound)
        return {};

    std::string line = "corvala: no installation in " + search.folder.string() + ": install.ini (or app.ini) ";
    line += identityFound ? "found there" : "not found there";
    line += "; registry file looked for at " + RegistrySearchOrder(search) + ": ";
    line += registryFound ? "found " + registry : "none found";
    line += ". Create an installation with 'corvala-tool demo DIR' and start corvala in DIR.";
    return line;
}

}  // namespace corvala
