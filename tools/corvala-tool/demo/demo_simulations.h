#pragma once

#include "demo_installation.h"
#include "simulation_content.h"

namespace corvala::demo {

// The demo courses' simulations, built from screens of small office programs drawn here: each
// goes to the media folder of the course that plays it (DIR/media/<course folder>): its pictures
// and JSON description to the folder's "sources", the ".dqf" file built from them (the way
// `corvala-tool dqf build` builds) beside the course's movies.
DemoResult WriteDemoSimulations(const std::filesystem::path& root);

// Writes the simulation's frame pictures (into a folder of its name) and its `dqf build`
// description into the sources folder; `description` is the description's path.
DemoResult WriteSimulationSources(const DemoSimulation& simulation, const std::filesystem::path& sources,
                                  std::filesystem::path& description);

// Writes the files that the descriptions name besides their pictures (the chime, the cell cursor)
// into a sources folder.
DemoResult WriteSimulationSharedFiles(const std::filesystem::path& sources);

}  // namespace corvala::demo
