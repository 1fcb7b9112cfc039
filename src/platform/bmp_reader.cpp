/*
 * Decodes uncompressed Windows bitmap files held in memory into opaque RGB32 images.
 * ReadPlainBitmap first checks the file header, then reads either the 12-byte core header or an
 * info header of 40 bytes or more. For depths up to 8 it builds a 256-entry palette. It checks
 * that every stored row lies within the data before converting the picture row by row. The small
 * Bytes reader does the little-endian reads, and each read follows a has() check that covers its
 * range.
 */
#include "bmp_reader.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace corvala {

namespace {

// byte(), u16(), u32() and at() do no bounds checking, so each caller first proves its range with
// has().
class Bytes {
public:
    explicit Bytes(QByteArrayView data) : data_(data) {}

    // The test is written as count <= size - at after checking at <= size, so a huge at or count
    // cannot wrap around and pass.
    bool has(std::size_t at, std::size_t count) const
    {
        return at <= static_cast<std::size_t>(data_.size()) && count <= static_cast<std::size_t>(data_.size()) - at;
    }
    std::uint8_t byte(std::size_t at) const { return static_cast<std::uint8_t>(data_[static_cast<qsizetype>(at)]); }
    std::uint32_t u16(std::size_t at) const { return byte(at) | byte(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }
    const std::uint8_t* at(std::size_t offset) const
    {
        return reinterpret_cast<const std::uint8_t*>(data_.data()) + offset;
    }

private:
    QByteArrayView data_;
};

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12;

}  // namespace

std::optional<QImage> ReadPlainBitmap(QByteArrayView data, int largestSide)
{
    const Bytes bytes(data);
    // The 18 bytes are the 14-byte file header plus the four-byte size that opens the info header
    // and tells which kind of header it is.
    if (!bytes.has(0, FileHeaderSize + 4) || bytes.byte(0) != 'B' || bytes.byte(1) != 'M')
        return std::nullopt;
    const std::uint32_t pixelsAt = bytes.u32(10);
    const std::uint32_t infoSize = bytes.u32(FileHeaderSize);
    // A 12-byte header is the core form, whose sides are 16-bit unsigned values; any other size
    // below 40 is rejected.
    const bool core = infoSize == CoreHeaderSize;
    if (!core && infoSize < 40)
        return std::nullopt;
    // Once the whole info header lies in the data, the field reads below are in range: they reach
    // offset 50 for the info form and 26 for the core form.
    if (!bytes.has(FileHeaderSize, infoSize))
        return std::nullopt;
    const std::size_t info = FileHeaderSize + 4;
    // The info header's sides are signed (a negative height is stored top-down), the core's not.
    const std::int64_t width =
        core ? std::int64_t{bytes.u16(info)} : std::int64_t{static_cast<std::int32_t>(bytes.u32(info))};
    const std::int64_t storedHeight =
        core ? std::int64_t{bytes.u16(info + 2)} : std::int64_t{static_cast<std::int32_t>(bytes.u32(info + 4))};
    const std::uint32_t planes = bytes.u16(core ? info + 4 : info + 8);
    const std::uint32_t depth = bytes.u16(core ? info + 6 : info + 10);
    const std::uint32_t compression = core ? 0 : bytes.u32(info + 12);
    const std::uint32_t coloursUsed = core ? 0 : bytes.u32(info + 28);
    const std::int64_t height = std::llabs(storedHeight);
    const bool topDown = storedHeight < 0;
    if (planes != 1 || compression != 0 || width <= 0 || height <= 0 || width > largestSide || height > largestSide ||
        (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32))
        return std::nullopt;

    std::vector<QRgb> palette;
    if (depth <= 8) {
        // A colour count of zero means a full palette: 2, 16 or 256 entries for 1, 4 or 8 bits.
        const std::size_t entries = coloursUsed == 0 ? std::size_t{1} << depth : coloursUsed;
        const std::size_t entrySize = core ? 3 : 4;
        const std::size_t paletteAt = FileHeaderSize + infoSize;
        if (entries > 256 || !bytes.has(paletteAt, entries * entrySize))
            return std::nullopt;
        // The palette is filled out to 256 black entries, so a pixel index beyond the stored
        // colours still reads inside the vector.
        palette.resize(256, qRgb(0, 0, 0));
        for (std::size_t i = 0; i < entries; ++i) {
            const std::size_t at = paletteAt + i * entrySize;
            // Palette entries are stored blue, green, red; the core form has no fourth byte.
            palette[i] = qRgb(bytes.byte(at + 2), bytes.byte(at + 1), bytes.byte(at));
        }
    }
    // Rows are padded to four bytes: width 3 at 24 bits gives (72 + 31) / 32 × 4 = 12 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * depth + 31) / 32) * 4;
    if (!bytes.has(pixelsAt, stride * static_cast<std::size_t>(height)))
        return std::nullopt;

    // RGB32 keeps every pixel opaque, so the fourth byte of a 32-bit pixel is never read.
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    for (int y = 0; y < image.height(); ++y) {
        // A bottom-up file stores the last picture row first.
        const std::size_t storedRow = topDown ? static_cast<std::size_t>(y) : static_cast<std::size_t>(height - 1 - y);
        const std::uint8_t* row = bytes.at(pixelsAt + storedRow * stride);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            switch (depth) {
            case 1:
                // The leftmost pixel is the high bit: x = 10 reads byte 1 shifted right by 7 − 2 =
                // 5.
                line[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                // An even x takes the high nibble, an odd x the low one.
                line[x] = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15];
                break;
            case 8:
                line[x] = palette[row[x]];
                break;
            default: {
                // For 24 and 32 bits a pixel is three or four bytes, and only the first three are
                // used.
                const std::uint8_t* pixel = row + static_cast<std::size_t>(x) * (depth / 8);
                line[x] = qRgb(pixel[2], pixel[1], pixel[0]);
            }
            }
        }
    }
    return image;
}

}  // namespace corvala
