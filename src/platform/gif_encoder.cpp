/*
 * Turns a list of equally sized pictures into the bytes of a GIF file through giflib, writing into
 * a QByteArray instead of a file. EncodeGif writes the screen description, adds the looping
 * extension when there is more than one frame, then hands each frame to putFrame. putFrame reduces
 * the frame to palette indices with toIndexed, builds a local colour table for it with
 * makeColorMap, and writes it as a full-screen picture at the origin. Each frame carries its own
 * palette; the screen has no global one.
 */
#include "gif_encoder.h"

#include <QFile>
#include <QHash>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace corvala {

namespace {

// Deleters for unique_ptr, so that every early return closes the giflib file or frees the colour
// map.
struct GifCloser {
    void operator()(GifFileType* file) const { EGifCloseFile(file, nullptr); }
};
struct ColorMapFree {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// giflib's output callback: UserData is the QByteArray given to EGifOpen, and returning the full
// length tells giflib that every byte was taken.
int appendToBuffer(GifFileType* file, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// A palette with at most 256 entries and the index of every pixel.
struct IndexedPicture {
    std::vector<QRgb> palette;
    std::vector<GifByteType> pixels;
};

// The fixed palette is a 6×6×6 colour cube at indices 0–215 (channel steps of 51), followed by 40
// greys at indices 216–255.
constexpr int CubeLevels = 6;

QRgb fixedPaletteColor(int index)
{
    if (index < CubeLevels * CubeLevels * CubeLevels) {
        const int r = index / 36, g = (index / 6) % 6, b = index % 6;
        return qRgb(r * 51, g * 51, b * 51);
    }
    // Spreads the greys from 0 at index 216 to 255 at index 255.
    const int grey = (index - 216) * 255 / 39;
    return qRgb(grey, grey, grey);
}

// Picks the nearer of two candidates: the cube corner found by rounding each channel, or the grey
// closest to the channel average. For (200,100,30) the cube gives index 157 = (204,102,51) at
// distance 461, and the grey gives index 233 = (111,111,111) at distance 14603, so 157 is chosen.
GifByteType nearestFixedIndex(QRgb color)
{
    const auto level = [](int channel) { return (channel + 25) / 51; };
    const int cube = level(qRed(color)) * 36 + level(qGreen(color)) * 6 + level(qBlue(color));
    const int average = (qRed(color) + qGreen(color) + qBlue(color)) / 3;
    const int greyIndex = 216 + (average * 39 + 127) / 255;
    const auto distance = [color](QRgb other) {
        const int dr = qRed(color) - qRed(other), dg = qGreen(color) - qGreen(other), db = qBlue(color) - qBlue(other);
        return dr * dr + dg * dg + db * db;
    };
    return static_cast<GifByteType>(distance(fixedPaletteColor(greyIndex)) < distance(fixedPaletteColor(cube)) ? greyIndex : cube);
}

// First tries an exact palette, in which colours get indices in the order they first appear. At
// the 257th distinct colour it throws that work away and maps every pixel to the fixed palette
// instead.
IndexedPicture toIndexed(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    IndexedPicture picture;
    picture.pixels.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    QHash<QRgb, GifByteType> exact;
    bool fitsExactly = true;
    for (int y = 0; y < image.height() && fitsExactly; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced opaque, so two pixels that differ only in alpha share one entry; the
            // file has no transparency.
            const QRgb color = line[x] | 0xff000000u;
            auto found = exact.constFind(color);
            if (found == exact.constEnd()) {
                if (exact.size() == 256) {
                    fitsExactly = false;
                    break;
                }
                // The new index is the map size before insertion, so indices run 0, 1, 2… and
                // match the palette's order.
                found = exact.insert(color, static_cast<GifByteType>(exact.size()));
                picture.palette.push_back(color);
            }
            picture.pixels.push_back(found.value());
        }
    }
    if (fitsExactly)
        return picture;

    picture.palette.clear();
    picture.pixels.clear();
    for (int i = 0; i < 256; ++i)
        picture.palette.push_back(fixedPaletteColor(i));
    // Caches each colour's nearest index, so a colour that repeats is matched only once.
    QHash<QRgb, GifByteType> cache;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb color = line[x] | 0xff000000u;
            auto found = cache.constFind(color);
            if (found == cache.constEnd())
                found = cache.insert(color, nearestFixedIndex(color));
            picture.pixels.push_back(found.value());
        }
    }
    return picture;
}

std::unique_ptr<ColorMapObject, ColorMapFree> makeColorMap(const std::vector<QRgb>& palette)
{
    // GIF colour tables hold a power of two entries, at least 2: 5 colours give a table of 8, and
    // 1 colour gives 2. The extra entries are black.
    int size = 2;
    while (size < static_cast<int>(palette.size()))
        size *= 2;
    std::vector<GifColorType> colors(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colors[i] = {static_cast<GifByteType>(qRed(palette[i])), static_cast<GifByteType>(qGreen(palette[i])),
                     static_cast<GifByteType>(qBlue(palette[i]))};
    return std::unique_ptr<ColorMapObject, ColorMapFree>(GifMakeMapObject(size, colors.data()));
}

bool putLoopExtension(GifFileType* file)
{
    static constexpr std::array<GifByteType, 11> application{'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static constexpr std::array<GifByteType, 3> loopForever{1, 0, 0};
    return EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(file, application.size(), application.data()) == GIF_OK &&
           EGifPutExtensionBlock(file, loopForever.size(), loopForever.data()) == GIF_OK &&
           EGifPutExtensionTrailer(file) == GIF_OK;
}

bool putFrame(GifFileType* file, const GifFrame& frame, bool animated)
{
    IndexedPicture picture = toIndexed(frame.image);
    const auto colorMap = makeColorMap(picture.palette);
    if (!colorMap)
        return false;
    if (animated) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        // GIF delays count hundredths of a second: 100 ms becomes 10, and anything under 10 ms
        // becomes 1 rather than 0.
        control.DelayTime = std::max(frame.delayMs / 10, 1);
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        std::array<GifByteType, 4> extension{};
        EGifGCBToExtension(&control, extension.data());
        if (EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, extension.size(), extension.data()) != GIF_OK)
            return false;
    }
    const int width = frame.image.width();
    // Not interlaced, so rows are written top to bottom, each one width indices long, starting at
    // y·width.
    if (EGifPutImageDesc(file, 0, 0, width, frame.image.height(), false, colorMap.get()) != GIF_OK)
        return false;
    for (int y = 0; y < frame.image.height(); ++y)
        if (EGifPutLine(file, picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), width) != GIF_OK)
            return false;
    return true;
}

}  // namespace

std::optional<QByteArray> EncodeGif(const std::vector<GifFrame>& frames)
{
    if (frames.empty() || frames.front().image.isNull())
        return std::nullopt;
    const QSize size = frames.front().image.size();
    if (std::any_of(frames.begin(), frames.end(), [&](const GifFrame& f) { return f.image.size() != size; }))
        return std::nullopt;

    QByteArray output;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> file(EGifOpen(&output, appendToBuffer, &error));
    if (!file)
        return std::nullopt;
    const bool animated = frames.size() > 1;
    // Asks giflib for the 89a format only when the file is animated, since the control and
    // application extensions need it.
    EGifSetGifVersion(file.get(), animated);
    // 8 bits of colour resolution, background index 0, and no global colour map.
    if (EGifPutScreenDesc(file.get(), size.width(), size.height(), 8, 0, nullptr) != GIF_OK)
        return std::nullopt;
    if (animated && !putLoopExtension(file.get()))
        return std::nullopt;
    for (const GifFrame& frame : frames)
        if (!putFrame(file.get(), frame, animated))
            return std::nullopt;
    // The file is released before closing so the deleter does not close it a second time. Closing
    // writes the trailer, and a failure there drops the whole output.
    if (EGifCloseFile(file.release(), &error) != GIF_OK)
        return std::nullopt;
    return output;
}

bool WriteGif(const QString& fileName, const std::vector<GifFrame>& frames)
{
    const auto encoded = EncodeGif(frames);
    if (!encoded)
        return false;
    QFile file(fileName);
    // Truncate makes the new bytes replace any longer old file. A short write counts as a failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(*encoded) == encoded->size();
}

}  // namespace corvala
