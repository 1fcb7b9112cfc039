// Fuzz target of the simulation reader. An input is a whole simulation file: it is read from
// memory, a file that reads is dumped as JSON, and some of its screens are composed, moving
// forward, then back to the first, as the player moves through a simulation.

#include "simulation/simulation.h"
#include "simulation/simulation_dump.h"
#include "support/gui_application.h"
#include "support/require.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>

namespace {

using corvala::fuzz::Require;

// Composing decodes every frame up to the one asked for; this many are enough to reach the
// composition of frames over each other and to move back.
constexpr int MaxComposedFrames = 8;

void composeScreens(const corvala::SimulationPicture& picture)
{
    corvala::FrameComposer composer(picture);
    const int last = std::min(picture.frameCount(), MaxComposedFrames);
    Require(composer.compose(0).isNull() && composer.compose(picture.frameCount() + 1).isNull(),
            "no screen is composed outside the picture's frames");
    for (const int frame : {1, 2, last, 1, last}) {
        if (frame > last)
            continue;
        const QImage screen = composer.compose(frame);
        if (!screen.isNull())
            Require(composer.currentFrame() == frame, "the composer stands at the frame it composed");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    corvala::fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const corvala::SimulationReadResult result = corvala::ReadSimulation(file);
    Require(!result.ok() || result.simulation.has_value(), "a file that reads without error gives a simulation");
    if (!result.simulation)
        return 0;
    const corvala::Simulation& simulation = *result.simulation;
    Require(simulation.model.Frames.size() == static_cast<std::size_t>(simulation.picture.frameCount()),
            "every frame of the picture has its record");
    static_cast<void>(corvala::SimulationToJson(simulation));
    composeScreens(simulation.picture);
    return 0;
}
