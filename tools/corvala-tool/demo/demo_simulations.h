#pragma once

#include "demo_installation.h"

namespace corvala::demo {

// The first demo course's simulations, built from screens of a small office program drawn here:
// their pictures and JSON descriptions go to DIR/media/course1/sources, the ".dqf" files built
// from them (the way `corvala-tool dqf build` builds) to DIR/media/course1.
DemoResult WriteDemoSimulations(const std::filesystem::path& root);

}  // namespace corvala::demo
