/*
 * Turns colours into relative luminance and contrast ratios, and finds the weakest contrast of a
 * text colour over a rectangle of a picture by checking every pixel inside it.
 */
#include "contrast.h"

#include <algorithm>
#include <cmath>

namespace corvala {

namespace {

// One sRGB component, 0 to 1, as the light it gives.
double linear(double component)
{
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double ContrastRatio(const QColor& first, const QColor& second)
{
    const double a = RelativeLuminance(first), b = RelativeLuminance(second);
    // The lighter luminance always goes on top, so the ratio is at least 1: white against black
    // gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::optional<double> LowestContrastOver(const QImage& picture, const QRect& area, const QColor& text)
{
    const QRect inside = area.intersected(picture.rect());
    if (inside.isEmpty())
        return std::nullopt;
    // Seeded with the top-left pixel, so the minimum needs no sentinel value.
    double lowest = ContrastRatio(text, QColor(picture.pixel(inside.topLeft())));
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            lowest = std::min(lowest, ContrastRatio(text, QColor(picture.pixel(x, y))));
    return lowest;
}

}  // namespace corvala
