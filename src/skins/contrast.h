#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>

namespace corvala {

// How well text stands out from what is drawn behind it, measured as the accessibility
// guidelines for the web measure it: a ratio from 1 (the same colour) to 21 (black on white).
// Text that people must read needs 4.5 at least.
inline constexpr double ReadableContrast = 4.5;

// The colour's relative luminance: 0 for black, 1 for white.
double RelativeLuminance(const QColor& color);

// The contrast ratio of two colours, in either order.
double ContrastRatio(const QColor& first, const QColor& second);

// The lowest contrast of the text colour against any pixel of the picture inside the area, the
// area clipped to the picture; nothing when the area holds none of the picture's pixels.
std::optional<double> LowestContrastOver(const QImage& picture, const QRect& area, const QColor& text);

}  // namespace corvala
