#pragma once

#include "demo_installation.h"

namespace corvala::demo {

// The demo courses' simulations, built from screens of small office programs drawn here: each
// goes to the media folder of the course that plays it (DIR/media/<course folder>): its pictures
// and JSON description to the folder's "sources", the ".dqf" file built from them (the way
// `corvala-tool dqf build` builds) beside the course's movies.
DemoResult WriteDemoSimulations(const std::filesystem::path& root);

}  // namespace corvala::demo
