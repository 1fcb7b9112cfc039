#pragma once

#include "simulation.h"

#include <QImage>

#include <string>
#include <vector>

namespace corvala {

struct SimulationWriteResult {
    QByteArray file;
    // Empty when written; otherwise what keeps the model from being written, naming the frame,
    // zone and field.
    std::string error;

    bool ok() const { return error.empty(); }
};

// Writes a simulation file of the model's version from the model and one picture per frame
// (all of one size; GIF-encoded here). Frame records are written up to the last frame with
// zones. The file is read back before it is handed out: a model that the version cannot hold
// exactly (a value too wide for its field, a field the version does not store, a slot or zone
// number out of reading order) is refused, naming the first field that would come back changed.
SimulationWriteResult WriteSimulation(const SimulationModel& model, const std::vector<QImage>& pictures);

}  // namespace corvala
