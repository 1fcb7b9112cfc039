#pragma once

#include "demo_installation.h"

namespace corvala::demo {

inline constexpr const char* DemoSkinName = "Classic";

// The skin's folder with its scheme.ini and every picture it names.
DemoResult WriteDemoSkin(const std::filesystem::path& skinFolder);

}  // namespace corvala::demo
