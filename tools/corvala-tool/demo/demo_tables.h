#pragma once

#include "demo_installation.h"

#include <filesystem>

namespace corvala::demo {

// The tables of the demo installation, written by the table engine: empty Users and Assign
// tables, a catalogue of two courses with their course folders and glossaries, and each
// course's media folder with its Course.ini, named in the registry file.
DemoResult WriteDemoTables(const std::filesystem::path& root);

}  // namespace corvala::demo
