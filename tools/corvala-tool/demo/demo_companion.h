#pragma once

#include "demo_installation.h"

#include <filesystem>

namespace corvala::demo {

// The networking course's companion program in programs/: the table viewer Corvala Notes, a
// sample table for it, and address-notes.sh, the executable script that starts the one with the
// other (the course record names the script).
DemoResult WriteDemoCompanion(const std::filesystem::path& root);

}  // namespace corvala::demo
