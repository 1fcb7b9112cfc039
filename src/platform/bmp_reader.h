#pragma once

#include <QByteArrayView>
#include <QImage>

#include <optional>

namespace corvala {

// Reads a Windows bitmap whose pixels are stored plainly: 1, 4 or 8 bits through its palette,
// or 24 or 32 bits of blue, green and red (a fourth byte is not transparency), bottom-up or
// top-down, with a core or a longer info header. Nothing for any other bitmap (run-length
// coded, colour masks, 16 bits) or one whose headers, palette or rows lie beyond the data or
// whose sides are 0 or above `largestSide`: a caller hands those to a general reader. Never
// reads outside the data.
std::optional<QImage> ReadPlainBitmap(QByteArrayView data, int largestSide);

}  // namespace corvala
