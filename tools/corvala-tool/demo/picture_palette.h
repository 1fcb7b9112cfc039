#pragma once

#include <QImage>

namespace corvala::demo {

// The picture redrawn with at most 256 colours chosen for it (median cut over its own colours),
// so that a GIF keeps smooth gradients instead of falling back to a fixed palette.
QImage ReduceToOwnPalette(const QImage& picture);

}  // namespace corvala::demo
