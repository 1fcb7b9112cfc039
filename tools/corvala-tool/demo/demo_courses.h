#pragma once

#include "demo_installation.h"

#include <filesystem>
#include <vector>

namespace corvala::demo {

// The demo's course descriptions, each in a folder of its own under `folder` with the exhibits and
// simulation descriptions its test names: what `corvala-tool course build` reads.
struct DemoCourseSources {
    DemoResult result;
    std::vector<std::filesystem::path> descriptions;
};
DemoCourseSources WriteDemoCourseSources(const std::filesystem::path& folder);

// The demo's courses, each built from its description kept with the tool (demo/courses/*.json,
// compiled into it) as `corvala-tool course build` builds one: tables, index, glossary,
// registry key and movies. The descriptions are kept in the installation's `sources` folder.
// Prints a line for each movie made.
DemoResult WriteDemoCourses(const std::filesystem::path& root);

}  // namespace corvala::demo
