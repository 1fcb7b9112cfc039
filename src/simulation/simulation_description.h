#pragma once

#include "simulation.h"

#include <QImage>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvala {

// What an author's description makes: the model and one picture per frame.
struct SimulationSource {
    SimulationModel model;
    std::vector<QImage> pictures;
};

struct SimulationSourceResult {
    std::optional<SimulationSource> source;
    // Empty when read; otherwise what is wrong, naming the frame, zone and field.
    std::string error;
};

// Reads a JSON description of a simulation:
//   {"version": 272 or "0x0110", "fileType": 0 (optional),
//    "frames": [{"picture": "shots/1.png", "zones": [{zone fields as `dqf dump` prints them}]}]}
// Pictures (PNG or GIF) and the extra zone fields "CursorFile" (an embedded cursor) and
// "SoundFile" (the WAV of a sound zone) are paths relative to the description's folder. Zone
// fields left out keep their initial values; Number, CursorSlot and SoundSlot, when left out,
// are given in reading order.
SimulationSourceResult ReadSimulationDescription(const std::filesystem::path& description);

// Reads the description and writes the simulation file; empty when done, otherwise what is wrong.
std::string BuildSimulationFile(const std::filesystem::path& description, const std::filesystem::path& output);

}  // namespace corvala
