#pragma once

#include "demo_installation.h"

#include <filesystem>

namespace corvala::demo {

// The demo's courses, each built from its description kept with the tool (demo/courses/*.json,
// compiled into it) as `corvala-tool course build` builds one: tables, index, glossary,
// registry key and movies. Prints a line for each movie made.
DemoResult WriteDemoCourses(const std::filesystem::path& root);

}  // namespace corvala::demo
