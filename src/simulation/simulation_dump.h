#pragma once

#include "simulation.h"

#include <string>

namespace corvala {

// The simulation as JSON text: the header numbers, the picture's frame count, the sizes of the
// embedded cursors (the cursor file without its 4-byte length) and sounds, and every frame's zones
// with all TZone fields in declaration order.
std::string SimulationToJson(const Simulation& simulation);

}  // namespace corvala
