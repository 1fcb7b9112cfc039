#pragma once

#include <QImage>

namespace corvala {

// One picture of a GIF file and how long it stays before the next.
struct GifFrame {
    QImage image;
    int delayMs = 100;
};

}  // namespace corvala
