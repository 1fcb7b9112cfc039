#pragma once

#include "xbase/status.h"

#include <filesystem>
#include <optional>
#include <string>

namespace corvala::tool {

// Where an installation's xAPI statements say they come from: the IRI its students' accounts and
// its activities lie below, ending in "/". A centre names it with XapiBaseIri in the [Results]
// section of install.ini (or --base-iri for one run); otherwise it is made from the installation's
// own id (InstallationId there, a random UUID written the first time one is needed), so that it
// stays the same wherever the installation is moved and differs from every other installation's.
xbase::Result<std::string> XapiBaseIri(const std::filesystem::path& installationRoot,
                                       const std::optional<std::string>& chosen);

// The text as a base IRI, "/" added at the end, or why it is not an absolute http(s) IRI.
xbase::Result<std::string> CheckedBaseIri(const std::string& text);

}  // namespace corvala::tool
