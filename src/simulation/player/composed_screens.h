#pragma once

#include "simulation/simulation_picture.h"

#include <QImage>

#include <utility>
#include <vector>

namespace corvala {

// The screens of a simulation as the player shows them. Decoding a screen of the picture takes a
// few milliseconds, so the screens the frame on show may lead to are composed ahead, while the
// student looks at it; an action then shows its screen without waiting for the decoder.
class ComposedScreens {
public:
    explicit ComposedScreens(const SimulationPicture& picture);

    // The screen at `frame` (from 1): the one composed ahead, or composed now; a null image as
    // FrameComposer::compose gives one.
    QImage screen(int frame);

    // Composes the screens of the frames ahead, forgetting those composed ahead for other frames.
    // Only frames a few reads of the picture away are composed, so that the player never stops
    // for long to prepare a screen that may not be asked for.
    void prepare(std::vector<int> frames);

private:
    FrameComposer composer_;
    std::vector<std::pair<int, QImage>> prepared_;
};

}  // namespace corvala
