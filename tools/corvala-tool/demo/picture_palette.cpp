/*
 * Reduces a picture to at most 256 colours chosen from the picture itself, using median cut.
 * ReduceToOwnPalette converts the picture to 32-bit RGB and counts each distinct colour; a picture
 * with few enough colours is returned as it is. Otherwise medianCutPalette keeps boxes, each a
 * contiguous run of the colour list. It repeatedly splits the box with the largest spread times
 * pixel weight, at its weighted median along its widest channel, until 256 boxes exist or none can
 * split. Each box's weighted average becomes a palette entry, Qt maps the pixels onto that
 * palette, and the result is converted back to RGB32.
 */
#include "picture_palette.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace corvala::demo {

namespace {

// The most entries an 8-bit indexed image can hold; both the early return and the split loop stop
// at this count.
constexpr int MaxColors = 256;

// One distinct opaque colour and the number of pixels that have it.
struct ColorCount {
    QRgb color;
    int count;
};

// Axis 0 is red, 1 is green, and any other value is blue.
int channel(QRgb color, int axis)
{
    return axis == 0 ? qRed(color) : axis == 1 ? qGreen(color) : qBlue(color);
}

// A run of the colour list that becomes one palette entry.
struct Box {
    // Half-open range [begin, end) of the colour list. measure must run after it changes and
    // before longestAxis, range or weight are read.
    std::size_t begin;
    std::size_t end;
    int longestAxis = 0;
    int range = 0;
    long long weight = 0;

    void measure(const std::vector<ColorCount>& colors)
    {
        std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
        weight = 0;
        for (std::size_t i = begin; i < end; ++i) {
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], channel(colors[i].color, axis));
                high[axis] = std::max(high[axis], channel(colors[i].color, axis));
            }
            weight += colors[i].count;
        }
        // range starts at -1 so that a box whose colours are all equal still picks an axis, with
        // range 0. Ties keep the earlier axis, so spreads of 40, 40 and 10 choose red.
        range = -1;
        for (int axis = 0; axis < 3; ++axis) {
            if (high[axis] - low[axis] > range) {
                range = high[axis] - low[axis];
                longestAxis = axis;
            }
        }
    }

    // A box of one colour, or of colours equal on every channel, cannot be split.
    bool splittable() const { return end - begin > 1 && range > 0; }
    // Large, widely spread boxes are split first: they carry the most visible error.
    long long priority() const { return static_cast<long long>(range) * weight; }
};

QRgb averageColor(const std::vector<ColorCount>& colors, const Box& box)
{
    long long red = 0, green = 0, blue = 0;
    for (std::size_t i = box.begin; i < box.end; ++i) {
        red += static_cast<long long>(qRed(colors[i].color)) * colors[i].count;
        green += static_cast<long long>(qGreen(colors[i].color)) * colors[i].count;
        blue += static_cast<long long>(qBlue(colors[i].color)) * colors[i].count;
    }
    // Adding half the weight rounds to nearest: reds 10 and 11 with one pixel each give (21 + 1) /
    // 2 = 11. The weight is never 0 here, because every box holds at least one colour and every
    // count is at least 1.
    const long long half = box.weight / 2;
    return qRgb(static_cast<int>((red + half) / box.weight), static_cast<int>((green + half) / box.weight),
                static_cast<int>((blue + half) / box.weight));
}

std::vector<ColorCount> countColors(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 scan lines hold one QRgb per pixel; forcing the alpha byte to 0xff makes
        // colours count by RGB alone.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    std::vector<ColorCount> colors;
    colors.reserve(static_cast<std::size_t>(counts.size()));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        colors.push_back({it.key(), it.value()});
    return colors;
}

QList<QRgb> medianCutPalette(std::vector<ColorCount> colors)
{
    // Starts with one box over all colours.
    std::vector<Box> boxes{{0, colors.size()}};
    boxes.front().measure(colors);
    while (static_cast<int>(boxes.size()) < MaxColors) {
        // Boxes that cannot split rate -1, so the maximum is one of them only when no box can
        // split, and that ends the loop.
        const auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return (a.splittable() ? a.priority() : -1) < (b.splittable() ? b.priority() : -1);
        });
        if (!widest->splittable())
            break;
        // Copied because *widest is overwritten below. lower is stored before upper is pushed,
        // because push_back may reallocate and invalidate widest.
        Box box = *widest;
        const auto first = colors.begin() + static_cast<std::ptrdiff_t>(box.begin);
        const auto last = colors.begin() + static_cast<std::ptrdiff_t>(box.end);
        // Only this box's run is sorted, so the runs of the other boxes keep their colours.
        std::sort(first, last, [axis = box.longestAxis](const ColorCount& a, const ColorCount& b) {
            return channel(a.color, axis) < channel(b.color, axis);
        });
        // Split at the weighted median, keeping at least one colour on each side.
        long long seen = 0;
        std::size_t middle = box.begin + 1;
        // The loop stops at end - 2, so middle is at most end - 1 and upper always keeps a colour.
        // Counts 1, 1, 6 (weight 8): seen reaches 1 and then 2, neither of which is half, so
        // middle ends at begin + 2 and the heavy colour sits alone in upper.
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            seen += colors[i].count;
            middle = i + 1;
            if (seen * 2 >= box.weight)
                break;
        }
        Box lower{box.begin, middle}, upper{middle, box.end};
        lower.measure(colors);
        upper.measure(colors);
        *widest = lower;
        boxes.push_back(upper);
    }
    QList<QRgb> palette;
    for (const Box& box : boxes)
        palette.push_back(averageColor(colors, box));
    return palette;
}

}  // namespace

QImage ReduceToOwnPalette(const QImage& picture)
{
    // countColors reads the scan lines as QRgb, so the image is converted first.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<ColorCount> colors = countColors(image);
    // Few enough colours need no palette, so the RGB32 copy is returned.
    if (colors.size() <= MaxColors)
        return image;
    const QList<QRgb> palette = medianCutPalette(std::move(colors));
    // Qt maps each pixel onto the computed palette, and the indexed result goes back to RGB32.
    return image.convertToFormat(QImage::Format_Indexed8, palette).convertToFormat(QImage::Format_RGB32);
}

}  // namespace corvala::demo
