#pragma once

#include "demo_installation.h"

namespace corvala::demo {

// The skin the demo installation starts with.
inline constexpr const char* DemoSkinName = "Classic";

// Writes every demo skin (Classic and Slate) as a folder of the graphic folder, each with its
// scheme.ini, every picture and button image the scheme names, and the pictures of the courses'
// links.
DemoResult WriteDemoSkins(const std::filesystem::path& graphicFolder);

}  // namespace corvala::demo
