#pragma once

#include "file_format.h"
#include "simulation_picture.h"
#include "zone.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvala {

// What a simulation file holds besides its picture: one TFrame per frame of the picture, the
// embedded cursors (each block the 4-byte length of a cursor file, then its bytes) and the
// sounds (complete WAV files), both in reading order.
struct SimulationModel {
    std::uint16_t Version = dqf::LatestVersion;
    std::uint8_t FileType = 0;
    std::vector<TFrame> Frames;
    std::vector<QByteArray> CursorBlocks;
    std::vector<QByteArray> Sounds;

    bool operator==(const SimulationModel&) const = default;
};

// Calls `visit(frame, ordinal, zone)` for every zone of the model, frames and ordinals from 1.
template <typename Visit>
void ForEachZone(const SimulationModel& model, Visit&& visit)
{
    for (std::size_t f = 0; f < model.Frames.size(); ++f) {
        const TFrame& frame = model.Frames[f];
        for (int ordinal = 1; ordinal <= frame.Count(); ++ordinal)
            visit(static_cast<int>(f) + 1, ordinal, *frame.GetZone(ordinal));
    }
}

struct Simulation {
    dqf::Header header;
    SimulationPicture picture;
    SimulationModel model;
};

struct SimulationReadResult {
    // Set when the file was read. Also set, together with `error`, for a file with more frame
    // records than its picture has frames: every frame then has its record, the surplus is not read.
    std::optional<Simulation> simulation;
    // Empty when the file was read; otherwise what is wrong with it.
    std::string error;

    bool ok() const { return error.empty(); }
};

// Reads a simulation file in one pass. A file of an unknown version, a cut-short file and a file
// whose records do not hold together are refused without reading outside their data. A file
// type other than 0 is read and reported in the header; judging it is the caller's business.
SimulationReadResult ReadSimulation(const QByteArray& file);

// The same for a file on disk (the path written the Windows way or not).
SimulationReadResult ReadSimulationFile(std::string_view path);

}  // namespace corvala
