#pragma once

#include "demo_installation.h"

#include <filesystem>
#include <string>

namespace corvala::demo {

// Writes what the test of the demo course described in `<name>.json` embeds into the folder its
// description is read from: the exhibit pictures ("exhibits/*.png") and the simulations' pictures
// and `dqf build` descriptions ("simulations/*.json"). A course without such files writes nothing.
DemoResult WriteTestMaterials(const std::string& courseName, const std::filesystem::path& folder);

}  // namespace corvala::demo
