#pragma once

#include "demo_installation.h"

#include <filesystem>

namespace corvala::demo {

// The demo installation's empty Users and Assign tables, written by the table engine; the
// player registers the first user itself and assigns the courses to each user who signs in.
DemoResult WriteDemoTables(const std::filesystem::path& root);

}  // namespace corvala::demo
