/*
 * Reads cursor and icon directories and RIFF 'ACON' animated cursors into CursorAnimation values,
 * and writes single cursors and animations back out. ReadCursorFile picks a reader from the
 * leading bytes. For a directory, it measures every entry, decodes only the largest (then deepest)
 * picture as a bitmap or PNG, and returns it as a one-step animation. For an animation, it walks
 * the RIFF chunks, reads the 'anih' header, the 'seq ' and 'rate' tables and the 'fram' list of
 * directories, then expands the steps into frames with millisecond delays. Failures travel upward
 * as Parsed values, and each level prefixes the message with where the failure happened.
 */
#include "platform/cursor_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>

namespace corvala {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Animation delays are counted in sixtieths of a second.
constexpr int JiffiesPerSecond = 60;
constexpr std::size_t IconDirectorySize = 6;
constexpr std::size_t IconEntrySize = 16;
constexpr std::size_t InfoHeaderSize = 40;
constexpr std::size_t AniHeaderSize = 36;
constexpr std::uint16_t IconType = 1;
constexpr std::uint16_t CursorType = 2;
constexpr std::uint32_t AniFlagIcons = 0x1;
constexpr std::uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// A failure on its way up; each level puts where it happened in front of the message.
struct Failure {
    std::string message;
};

// Holds either a value or the message of the failure that stopped parsing. Both constructors are
// implicit, so a function can return a T or a Failure directly, and callers test value.
template <typename T>
struct Parsed {
    Parsed(T parsed) : value(std::move(parsed)) {}
    Parsed(Failure failure) : error(std::move(failure.message)) {}

    std::optional<T> value;
    std::string error;
};

Failure Within(const std::string& where, const std::string& error)
{
    return {where + ": " + error};
}

// Little-endian values of a run of bytes whose bounds the caller has checked with has().
class ByteView {
public:
    explicit ByteView(Bytes bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    // Uses the same wrap-free form as count <= size - offset, so offsets read from the file cannot
    // overflow the test.
    bool has(std::size_t offset, std::size_t count) const
    {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }
    // Indexes the span without a check; the ranges come from has() calls made by the callers.
    std::uint8_t u8(std::size_t at) const { return bytes_[at]; }
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8); }
    std::uint32_t u32(std::size_t at) const
    {
        return static_cast<std::uint32_t>(bytes_[at]) | static_cast<std::uint32_t>(bytes_[at + 1]) << 8 |
               static_cast<std::uint32_t>(bytes_[at + 2]) << 16 | static_cast<std::uint32_t>(bytes_[at + 3]) << 24;
    }
    std::int32_t s32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    bool startsWith(std::span<const std::uint8_t> prefix) const
    {
        return has(0, prefix.size()) && std::equal(prefix.begin(), prefix.end(), bytes_.begin());
    }
    // Compares four bytes against the tag text, ignoring its terminating zero; returns false when
    // fewer than four bytes remain.
    bool tagAt(std::size_t at, const char (&tag)[5]) const
    {
        return has(at, 4) && std::equal(tag, tag + 4, bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                                         [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
    }
    Bytes slice(std::size_t offset, std::size_t count) const { return bytes_.subspan(offset, count); }

private:
    Bytes bytes_;
};

// Quotes a chunk tag for an error message, showing bytes outside printable ASCII as '?'. It needs
// four readable bytes at the given offset.
std::string TagText(const ByteView& view, std::size_t at)
{
    std::string tag;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto c = static_cast<char>(view.u8(at + i));
        tag += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return "'" + tag + "'";
}

std::string SizeText(long long width, long long height)
{
    return std::to_string(width) + " × " + std::to_string(height) + " pixels";
}

// ---------------------------------------------------------------------------------------------
// One picture of a cursor directory: a device-independent bitmap (colour rows, then the mask that
// marks transparent pixels) or a PNG file.

struct PictureShape {
    int width = 0;
    int height = 0;
    int depth = 0;  // bits per pixel
};

// Offsets are relative to one picture's data: the palette, the colour rows and the mask follow one
// another with no gaps.
struct BitmapLayout {
    PictureShape shape;
    std::size_t paletteOffset = 0;
    std::size_t paletteSize = 0;  // colours
    std::size_t colourOffset = 0;
    std::size_t colourStride = 0;
    std::size_t maskOffset = 0;
    std::size_t maskStride = 0;
    // hasMask is false only for a 32-bit picture whose data ends before the mask.
    bool hasMask = false;
};

bool IsPng(const ByteView& data)
{
    return data.startsWith(PngSignature);
}

std::size_t RowStride(int width, int depth)
{
    // Rows are padded to whole 32-bit words: width 5 at one bit gives (5 + 31) / 32 × 4 = 4 bytes.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(depth) + 31) / 32 * 4;
}

std::optional<Failure> CheckSize(long long width, long long height)
{
    if (width <= 0 || height <= 0)
        return Failure{"the picture is " + SizeText(width, height)};
    if (width > MaxCursorSide || height > MaxCursorSide)
        return Failure{"the picture of " + SizeText(width, height) + " is larger than " +
                       SizeText(MaxCursorSide, MaxCursorSide)};
    return std::nullopt;
}

Parsed<PictureShape> ReadPngShape(const ByteView& data)
{
    // Signature, then the header chunk: length, "IHDR", width and height (big-endian), depth, type.
    if (!data.has(0, 26) || !data.tagAt(12, "IHDR"))
        return Failure{"the PNG picture has no header"};
    // Reads as long long, so a width with its top bit set stays positive and fails CheckSize
    // instead of wrapping.
    const auto bigEndian = [&](std::size_t at) {
        return static_cast<long long>(data.u8(at)) << 24 | data.u8(at + 1) << 16 | data.u8(at + 2) << 8 | data.u8(at + 3);
    };
    const long long width = bigEndian(16), height = bigEndian(20);
    if (auto failure = CheckSize(width, height))
        return *failure;
    // Samples per pixel for PNG colour types 0 to 6; unknown types count as one sample. The
    // resulting depth is bits per sample times samples and is used only to rank pictures.
    const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const std::uint8_t type = data.u8(25);
    const int depth = data.u8(24) * (type < 7 ? std::max(channels[type], 1) : 1);
    return PictureShape{static_cast<int>(width), static_cast<int>(height), depth};
}

Parsed<BitmapLayout> ReadBitmapLayout(const ByteView& data)
{
    if (!data.has(0, 4))
        return Failure{"the bitmap header is cut short"};
    // The first field is the header's own size; the palette starts right after the header, so a
    // longer header only moves the palette.
    const std::uint32_t headerSize = data.u32(0);
    if (headerSize < InfoHeaderSize)
        return Failure{"the bitmap header of " + std::to_string(headerSize) + " bytes is not supported"};
    if (!data.has(0, headerSize))
        return Failure{"the bitmap header runs past the end of the picture data"};

    const std::int32_t width = data.s32(4);
    // A directory bitmap's height covers the colour rows and the mask together, so it is twice the
    // picture's height. An odd value cannot be split, and a negative one fails CheckSize.
    const std::int32_t doubledHeight = data.s32(8);
    const int depth = data.u16(14);
    const std::uint32_t compression = data.u32(16);
    const std::uint32_t coloursUsed = data.u32(32);
    if (doubledHeight % 2 != 0)
        return Failure{"the bitmap height " + std::to_string(doubledHeight) + " is not twice the picture's height"};
    if (auto failure = CheckSize(width, doubledHeight / 2))
        return *failure;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32)
        return Failure{"pictures of " + std::to_string(depth) + " bits per pixel are not supported"};
    if (compression != 0)
        return Failure{"compressed bitmaps (compression " + std::to_string(compression) + ") are not supported"};

    BitmapLayout layout;
    layout.shape = {width, doubledHeight / 2, depth};
    const std::size_t rows = static_cast<std::size_t>(layout.shape.height);
    // Only 1, 4 and 8 bits use a palette; for 24 and 32 bits paletteSize stays 0 and the colour
    // rows start right after the header.
    if (depth <= 8) {
        const std::size_t fullPalette = std::size_t{1} << depth;
        if (coloursUsed > fullPalette)
            return Failure{"the palette of " + std::to_string(coloursUsed) + " colours is too large for " +
                           std::to_string(depth) + " bits per pixel"};
        layout.paletteSize = coloursUsed != 0 ? coloursUsed : fullPalette;
    }
    layout.paletteOffset = headerSize;
    if (!data.has(layout.paletteOffset, layout.paletteSize * 4))
        return Failure{"the palette runs past the end of the picture data"};
    layout.colourOffset = layout.paletteOffset + layout.paletteSize * 4;
    layout.colourStride = RowStride(layout.shape.width, depth);
    if (!data.has(layout.colourOffset, layout.colourStride * rows))
        return Failure{"the pixel rows run past the end of the picture data"};
    layout.maskOffset = layout.colourOffset + layout.colourStride * rows;
    layout.maskStride = RowStride(layout.shape.width, 1);
    // Example: a 32 × 32 picture at 8 bits with 256 colours and a 40-byte header has its palette
    // at 40, rows at 1064 with stride 32, and the mask at 2088 with stride 4, ending at 2216.
    layout.hasMask = data.has(layout.maskOffset, layout.maskStride * rows);
    // A picture with an alpha channel does not need the mask; every other one does.
    if (!layout.hasMask && depth != 32)
        return Failure{"the transparency mask runs past the end of the picture data"};
    return layout;
}

// Reads only the shape, used to choose among a directory's pictures; the chosen picture is decoded
// later.
Parsed<PictureShape> ReadPictureShape(const ByteView& data)
{
    if (IsPng(data))
        return ReadPngShape(data);
    Parsed<BitmapLayout> layout = ReadBitmapLayout(data);
    if (!layout.value)
        return Failure{layout.error};
    return layout.value->shape;
}

// Decodes the colour rows into ARGB32, then applies the mask unless the 32-bit pixels carried
// alpha.
Parsed<QImage> DecodeBitmap(const ByteView& data)
{
    Parsed<BitmapLayout> parsed = ReadBitmapLayout(data);
    if (!parsed.value)
        return Failure{parsed.error};
    const BitmapLayout& layout = *parsed.value;
    const auto [width, height, depth] = layout.shape;

    // Here the palette has exactly paletteSize entries, so an index past it is reported below
    // rather than read.
    std::vector<QRgb> palette(layout.paletteSize);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::size_t at = layout.paletteOffset + i * 4;
        palette[i] = qRgb(data.u8(at + 2), data.u8(at + 1), data.u8(at));
    }

    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return Failure{"no memory for a picture of " + SizeText(width, height)};
    bool alphaSeen = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored from the bottom up.
        const std::size_t row = layout.colourOffset + static_cast<std::size_t>(height - 1 - y) * layout.colourStride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            if (depth == 32) {
                const std::size_t at = row + ux * 4;
                // Any non-zero fourth byte means the picture has an alpha channel. If every fourth
                // byte is zero, it is treated as absent and the mask decides.
                alphaSeen = alphaSeen || data.u8(at + 3) != 0;
                line[x] = qRgba(data.u8(at + 2), data.u8(at + 1), data.u8(at), data.u8(at + 3));
            } else if (depth == 24) {
                const std::size_t at = row + ux * 3;
                line[x] = qRgb(data.u8(at + 2), data.u8(at + 1), data.u8(at));
            } else {
                const std::size_t bit = ux * static_cast<std::size_t>(depth);
                // Sub-byte pixels start at the high bits: at 4 bits, x = 3 is bit 12, so byte 1 is
                // shifted by 8 − 4 − 4 = 0 and its low nibble is taken; at 1 bit, x = 9 reads byte
                // 1 shifted by 6.
                const unsigned shift = 8 - static_cast<unsigned>(depth) - bit % 8;
                const std::size_t index = (data.u8(row + bit / 8) >> shift) & ((1u << depth) - 1);
                // This happens when the colour count is below 2^depth and a pixel names a colour
                // beyond it.
                if (index >= palette.size())
                    return Failure{"pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") names colour " +
                                   std::to_string(index) + " of a palette of " + std::to_string(palette.size())};
                line[x] = palette[index];
            }
        }
    }
    if (alphaSeen)
        return image;

    // No alpha channel: the mask decides. A set mask bit over black leaves the screen as it is; over
    // another colour it would invert the screen, which a cursor here cannot do, so it is drawn black.
    for (int y = 0; y < height; ++y) {
        const std::size_t row = layout.maskOffset + static_cast<std::size_t>(height - 1 - y) * layout.maskStride;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            // With no mask, which only a 32-bit picture whose data stopped early can have, every
            // pixel counts as unmasked and becomes opaque.
            const bool masked = layout.hasMask && ((data.u8(row + ux / 8) >> (7 - ux % 8)) & 1) != 0;
            if (!masked)
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), 255);
            else
                line[x] = (line[x] & 0xffffffu) == 0 ? qRgba(0, 0, 0, 0) : qRgba(0, 0, 0, 255);
        }
    }
    return image;
}

// Qt decodes the whole slice. The result is checked against the header's size, so the ranking,
// which was done from the header, matches the picture that is shown.
Parsed<QImage> DecodePng(const ByteView& data, const PictureShape& shape)
{
    QImage image;
    const Bytes bytes = data.slice(0, data.size());
    if (!image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG"))
        return Failure{"the PNG picture cannot be decoded"};
    if (image.width() != shape.width || image.height() != shape.height)
        return Failure{"the PNG picture is not the size its header gives"};
    return image.convertToFormat(QImage::Format_ARGB32);
}

// ---------------------------------------------------------------------------------------------
// A cursor or icon directory: a six-byte header, one sixteen-byte entry per picture, the pictures.

struct DirectoryEntry {
    std::string name;  // "cursor entry 2"
    QPoint hotSpot;
    ByteView data{Bytes{}};
    PictureShape shape;
};

bool IsIconDirectory(const ByteView& file)
{
    return file.has(0, 4) && file.u16(0) == 0 && (file.u16(2) == CursorType || file.u16(2) == IconType);
}

// Reads each entry in turn, failing the whole file on the first bad one. It keeps the best shape
// and decodes only that picture.
Parsed<CursorImage> ReadIconDirectory(const ByteView& file)
{
    if (!file.has(0, IconDirectorySize))
        return Failure{"the cursor header is cut short"};
    const std::uint16_t type = file.u16(2);
    const std::size_t count = file.u16(4);
    const std::string entryName = type == CursorType ? "cursor entry " : "icon entry ";
    if (count == 0)
        return Failure{"the cursor file holds no pictures"};
    if (!file.has(IconDirectorySize, count * IconEntrySize))
        return Failure{"the directory of " + std::to_string(count) + " pictures runs past the end of the file"};

    std::optional<DirectoryEntry> best;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string where = entryName + std::to_string(i + 1);
        const std::size_t at = IconDirectorySize + i * IconEntrySize;
        // Entry bytes 4 and 6 hold a cursor's hot spot, 8 the picture size and 12 the picture's
        // offset from the start of the file.
        const std::uint32_t size = file.u32(at + 8);
        const std::uint32_t offset = file.u32(at + 12);
        if (size == 0)
            return Within(where, "the picture data is empty");
        if (!file.has(offset, size))
            return Within(where, "the picture data runs past the end of the file");
        DirectoryEntry entry;
        entry.name = where;
        entry.data = ByteView(file.slice(offset, size));
        Parsed<PictureShape> shape = ReadPictureShape(entry.data);
        if (!shape.value)
            return Within(where, shape.error);
        entry.shape = *shape.value;
        // Icon entries have no hot spot, so the centre is used: a 32 × 32 picture gives (16, 16).
        entry.hotSpot = type == CursorType ? QPoint(file.u16(at + 4), file.u16(at + 6))
                                           : QPoint(entry.shape.width / 2, entry.shape.height / 2);
        // Pictures rank by area, then by bit depth; the strict comparison keeps the earlier of two
        // equal entries.
        const auto rank = [](const PictureShape& s) { return std::pair(s.width * s.height, s.depth); };
        if (!best || rank(entry.shape) > rank(best->shape))
            best = entry;
    }

    // best is set here, because count is above zero and every entry either returned a failure or
    // was compared.
    Parsed<QImage> image = IsPng(best->data) ? DecodePng(best->data, best->shape) : DecodeBitmap(best->data);
    if (!image.value)
        return Within(best->name, image.error);
    // The hot spot is clamped, so one beyond the picture lands on its last row or column.
    const QPoint hotSpot(std::clamp(best->hotSpot.x(), 0, best->shape.width - 1),
                         std::clamp(best->hotSpot.y(), 0, best->shape.height - 1));
    return CursorImage{std::move(*image.value), hotSpot};
}

// ---------------------------------------------------------------------------------------------
// An animated cursor: RIFF 'ACON' with a header chunk 'anih', optional 'rate' (jiffies per step)
// and 'seq ' (frame per step) chunks, and a list 'fram' of 'icon' chunks, each a cursor file.

struct Chunk {
    std::size_t offset = 0;  // of the chunk's header within its parent
    std::size_t dataOffset = 0;
    std::size_t size = 0;
};

// Walks the chunks of a RIFF body: a four-character tag, a 32-bit size, the data, padded to even.
Parsed<std::vector<Chunk>> ReadChunks(const ByteView& body, std::size_t start, const std::string& where)
{
    std::vector<Chunk> chunks;
    std::size_t at = start;
    // The walk ends only at the body's end; trailing bytes too few for a chunk header are a
    // failure.
    while (at < body.size()) {
        if (!body.has(at, 8))
            return Failure{where + ": the chunk header at offset " + std::to_string(at) + " is cut short"};
        Chunk chunk{at, at + 8, body.u32(at + 4)};
        if (!body.has(chunk.dataOffset, chunk.size))
            return Failure{where + ": chunk " + TagText(body, at) + " at offset " + std::to_string(at) +
                           " runs past the end of its list"};
        chunks.push_back(chunk);
        // Odd-sized data is followed by a pad byte: a 5-byte chunk at 12 puts the next one at 12 +
        // 8 + 5 + 1 = 26.
        at = chunk.dataOffset + chunk.size + chunk.size % 2;
    }
    return chunks;
}

struct AniHeader {
    std::size_t frames = 0;
    std::size_t steps = 0;
    std::uint32_t jiffies = 0;
};

Parsed<AniHeader> ReadAniHeader(const ByteView& riff, const Chunk& chunk)
{
    if (chunk.size < AniHeaderSize)
        return Failure{"the 'anih' chunk of " + std::to_string(chunk.size) + " bytes is shorter than " +
                       std::to_string(AniHeaderSize)};
    const std::size_t at = chunk.dataOffset;
    // Reads the frame count at 4, the step count at 8 and the default jiffies per step at 28 of
    // the chunk data; the 36-byte minimum covers the flags at 32.
    AniHeader header{riff.u32(at + 4), riff.u32(at + 8), riff.u32(at + 28)};
    const std::uint32_t flags = riff.u32(at + 32);
    if ((flags & AniFlagIcons) == 0)
        return Failure{"frames stored as bare bitmaps are not supported"};
    if (header.frames == 0)
        return Failure{"the animation has no frames"};
    if (header.frames > static_cast<std::size_t>(MaxCursorFrames))
        return Failure{"the animation's " + std::to_string(header.frames) + " frames are more than " +
                       std::to_string(MaxCursorFrames)};
    // With no step count, there is one step per frame, in order.
    if (header.steps == 0)
        header.steps = header.frames;
    if (header.steps > static_cast<std::size_t>(MaxCursorFrames))
        return Failure{"the animation's " + std::to_string(header.steps) + " steps are more than " +
                       std::to_string(MaxCursorFrames)};
    return header;
}

Parsed<std::vector<std::uint32_t>> ReadStepTable(const ByteView& riff, const Chunk& chunk, std::size_t steps,
                                                 const std::string& tag)
{
    // Dividing the size avoids overflowing steps × 4; entries beyond the step count are ignored.
    if (chunk.size / 4 < steps)
        return Failure{"the " + tag + " chunk holds " + std::to_string(chunk.size / 4) + " entries for " +
                       std::to_string(steps) + " steps"};
    std::vector<std::uint32_t> values(steps);
    for (std::size_t i = 0; i < steps; ++i)
        values[i] = riff.u32(chunk.dataOffset + i * 4);
    return values;
}

// Example: 10 jiffies gives (10000 + 30) / 60 = 167 ms, 0 becomes 1 jiffy or 17 ms, and anything
// over 3600 jiffies gives 60000 ms.
int JiffiesToMs(std::uint32_t jiffies)
{
    // A step of no time would spin; it lasts one jiffy. Very long steps are held at a minute.
    const std::uint64_t clamped = std::clamp<std::uint64_t>(jiffies, 1, JiffiesPerSecond * 60);
    return static_cast<int>((clamped * 1000 + JiffiesPerSecond / 2) / JiffiesPerSecond);
}

Parsed<std::vector<CursorImage>> ReadFrameList(const ByteView& riff, const Chunk& list)
{
    // The view ends with the list, so its chunks cannot run into what follows; the walk starts
    // after the four-byte 'fram' tag.
    Parsed<std::vector<Chunk>> chunks = ReadChunks(ByteView(riff.slice(0, list.dataOffset + list.size)),
                                                   list.dataOffset + 4, "the 'fram' list");
    if (!chunks.value)
        return Failure{chunks.error};
    std::vector<CursorImage> frames;
    long long pixels = 0;
    for (const Chunk& chunk : *chunks.value) {
        // Chunks of other kinds inside the list are skipped and not counted as frames.
        if (!riff.tagAt(chunk.offset, "icon"))
            continue;
        const std::string where = "frame " + std::to_string(frames.size() + 1);
        // The limit is checked before decoding, so at most MaxCursorFrames directories are parsed.
        if (frames.size() == static_cast<std::size_t>(MaxCursorFrames))
            return Failure{"the 'fram' list holds more than " + std::to_string(MaxCursorFrames) + " frames"};
        const ByteView data(riff.slice(chunk.dataOffset, chunk.size));
        if (!IsIconDirectory(data))
            return Within(where, "not a cursor or icon picture");
        Parsed<CursorImage> frame = ReadIconDirectory(data);
        if (!frame.value)
            return Within(where, frame.error);
        // The pixel total is summed over all frames decoded so far, which bounds the memory the
        // whole animation takes.
        pixels += static_cast<long long>(frame.value->image.width()) * frame.value->image.height();
        if (pixels > MaxCursorPixels)
            return Failure{where + ": the frames together exceed " + std::to_string(MaxCursorPixels) + " pixels"};
        frames.push_back(std::move(*frame.value));
    }
    return frames;
}

Parsed<CursorAnimation> ReadAnimatedCursor(const ByteView& file)
{
    if (!file.has(0, 12))
        return Failure{"the RIFF header is cut short"};
    // riffSize counts the bytes after the size field, starting with 'ACON', so it must be at least
    // 4.
    const std::uint32_t riffSize = file.u32(4);
    if (riffSize < 4 || !file.has(8, riffSize))
        return Failure{"the RIFF size " + std::to_string(riffSize) + " runs past the end of the file"};
    // Bytes after the RIFF body lie outside this view and are ignored.
    const ByteView riff(file.slice(0, 8 + std::size_t{riffSize}));
    // Offset 12 skips 'RIFF', the size field and 'ACON'.
    Parsed<std::vector<Chunk>> chunks = ReadChunks(riff, 12, "the RIFF 'ACON' file");
    if (!chunks.value)
        return Failure{chunks.error};

    std::optional<Chunk> anih, rate, seq, frameList;
    // The first chunk of each kind is used; later duplicates are ignored.
    for (const Chunk& chunk : *chunks.value) {
        if (riff.tagAt(chunk.offset, "anih"))
            anih = anih ? anih : chunk;
        else if (riff.tagAt(chunk.offset, "rate"))
            rate = rate ? rate : chunk;
        else if (riff.tagAt(chunk.offset, "seq "))
            seq = seq ? seq : chunk;
        else if (riff.tagAt(chunk.offset, "LIST") && chunk.size >= 4 && riff.tagAt(chunk.dataOffset, "fram"))
            frameList = frameList ? frameList : chunk;
    }
    if (!anih)
        return Failure{"the 'anih' header chunk is missing"};
    if (!frameList)
        return Failure{"the 'fram' list of frames is missing"};
    Parsed<AniHeader> header = ReadAniHeader(riff, *anih);
    if (!header.value)
        return Failure{header.error};
    const AniHeader& ani = *header.value;

    Parsed<std::vector<CursorImage>> frames = ReadFrameList(riff, *frameList);
    if (!frames.value)
        return Failure{frames.error};
    // The step sequence is checked against this frame count, so both must agree first.
    if (frames.value->size() != ani.frames)
        return Failure{"the 'anih' header names " + std::to_string(ani.frames) + " frames but the 'fram' list holds " +
                       std::to_string(frames.value->size())};

    std::vector<std::uint32_t> sequence(ani.steps);
    if (seq) {
        Parsed<std::vector<std::uint32_t>> read = ReadStepTable(riff, *seq, ani.steps, "'seq '");
        if (!read.value)
            return Failure{read.error};
        sequence = std::move(*read.value);
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            if (sequence[i] >= ani.frames)
                return Failure{"'seq ' step " + std::to_string(i + 1) + " names frame " + std::to_string(sequence[i]) +
                               " of " + std::to_string(ani.frames) + " (counted from 0)"};
        }
    } else {
        // Without 'seq ', the steps cycle through the frames: 3 frames and 5 steps give 0, 1, 2,
        // 0, 1.
        for (std::size_t i = 0; i < sequence.size(); ++i)
            sequence[i] = static_cast<std::uint32_t>(i % ani.frames);
    }
    // Without 'rate', every step takes the header's default.
    std::vector<std::uint32_t> jiffies(ani.steps, ani.jiffies);
    if (rate) {
        Parsed<std::vector<std::uint32_t>> read = ReadStepTable(riff, *rate, ani.steps, "'rate'");
        if (!read.value)
            return Failure{read.error};
        jiffies = std::move(*read.value);
    }

    CursorAnimation animation;
    for (std::size_t i = 0; i < ani.steps; ++i) {
        // A frame named by several steps appears once for each of them.
        animation.frames.push_back((*frames.value)[sequence[i]]);
        animation.delaysMs.push_back(JiffiesToMs(jiffies[i]));
    }
    return animation;
}

// ---------------------------------------------------------------------------------------------
// Writing.

void PutU16(QByteArray& out, std::uint32_t value)
{
    // Writes the low byte first, matching the little-endian reads of ByteView.
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>(value >> 8 & 0xff));
}

void PutU32(QByteArray& out, std::uint32_t value)
{
    PutU16(out, value & 0xffff);
    PutU16(out, value >> 16);
}

void PutChunk(QByteArray& out, const char (&tag)[5], const QByteArray& data)
{
    out.append(tag, 4);
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    out.append(data);
    if (data.size() % 2 != 0)
        out.append('\0');
}

// Writes a 32-bit bitmap in the form a directory entry expects: the header, bottom-up rows in
// blue, green, red, alpha order, then a mask with a bit set for each fully transparent pixel. The
// height field is doubled to cover both parts.
QByteArray BitmapOf(const QImage& picture)
{
    const int width = picture.width(), height = picture.height();
    const std::size_t colourBytes = RowStride(width, 32) * static_cast<std::size_t>(height);
    const std::size_t maskStride = RowStride(width, 1);
    QByteArray bitmap;
    PutU32(bitmap, InfoHeaderSize);
    PutU32(bitmap, static_cast<std::uint32_t>(width));
    PutU32(bitmap, static_cast<std::uint32_t>(height * 2));
    PutU16(bitmap, 1);   // planes
    PutU16(bitmap, 32);  // bits per pixel
    PutU32(bitmap, 0);   // no compression
    // The image size counts colour rows plus the mask: a 32 × 32 picture gives 4096 + 128 = 4224.
    PutU32(bitmap, static_cast<std::uint32_t>(colourBytes + maskStride * static_cast<std::size_t>(height)));
    for (int i = 0; i < 4; ++i)
        PutU32(bitmap, 0);  // resolution, colours used and important
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            bitmap.append(static_cast<char>(qBlue(line[x])));
            bitmap.append(static_cast<char>(qGreen(line[x])));
            bitmap.append(static_cast<char>(qRed(line[x])));
            bitmap.append(static_cast<char>(qAlpha(line[x])));
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        // Each mask row starts clear, meaning opaque, and is padded to four bytes.
        QByteArray row(static_cast<qsizetype>(maskStride), '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) == 0)
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        bitmap.append(row);
    }
    return bitmap;
}

}  // namespace

// The view borrows the QByteArray's storage for the length of the call. A directory is tried
// first, then an 'ACON' animation; anything else sets only the error.
CursorFileResult ReadCursorFile(const QByteArray& bytes)
{
    const ByteView file(Bytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    CursorFileResult result;
    if (IsIconDirectory(file)) {
        Parsed<CursorImage> image = ReadIconDirectory(file);
        if (image.value)
            result.cursor = CursorAnimation{{std::move(*image.value)}, {}};
        else
            result.error = std::move(image.error);
    } else if (file.tagAt(0, "RIFF") && file.tagAt(8, "ACON")) {
        Parsed<CursorAnimation> animation = ReadAnimatedCursor(file);
        if (animation.value)
            result.cursor = std::move(animation.value);
        else
            result.error = std::move(animation.error);
    } else {
        result.error = "not a cursor file: neither a cursor directory nor a RIFF 'ACON' animation";
    }
    return result;
}

QByteArray WriteCursorFile(const QImage& image, QPoint hotSpot)
{
    // Returns an empty array for a null picture or one with a side above MaxCursorSide.
    if (image.isNull() || image.width() > MaxCursorSide || image.height() > MaxCursorSide)
        return {};
    const QImage picture = image.convertToFormat(QImage::Format_ARGB32);
    const QByteArray bitmap = BitmapOf(picture);
    QByteArray file;
    PutU16(file, 0);
    PutU16(file, CursorType);
    PutU16(file, 1);
    file.append(static_cast<char>(picture.width() & 0xff));  // 256 is written as 0
    file.append(static_cast<char>(picture.height() & 0xff));
    file.append('\0');  // colours: not a palette picture
    file.append('\0');
    PutU16(file, static_cast<std::uint32_t>(std::clamp(hotSpot.x(), 0, picture.width() - 1)));
    PutU16(file, static_cast<std::uint32_t>(std::clamp(hotSpot.y(), 0, picture.height() - 1)));
    PutU32(file, static_cast<std::uint32_t>(bitmap.size()));
    // The picture begins right after the 6-byte header and the single 16-byte entry, at offset 22.
    PutU32(file, IconDirectorySize + IconEntrySize);
    file.append(bitmap);
    return file;
}

QByteArray WriteAnimatedCursorFile(const std::vector<CursorImage>& frames, int jiffiesPerFrame)
{
    // Returns an empty array for no frames or too many.
    if (frames.empty() || frames.size() > static_cast<std::size_t>(MaxCursorFrames))
        return {};
    QByteArray header;
    const auto count = static_cast<std::uint32_t>(frames.size());
    // Nine fields make up the 36-byte 'anih': its size, the frame and step counts (equal, so no
    // 'seq ' chunk is needed), four zero fields ReadAniHeader does not read, the jiffies per step
    // (at least 1) and the icon flag.
    for (const std::uint32_t value : {std::uint32_t{AniHeaderSize}, count, count, 0u, 0u, 0u, 0u,
                                      static_cast<std::uint32_t>(std::max(jiffiesPerFrame, 1)), AniFlagIcons})
        PutU32(header, value);

    // The list data begins with the 'fram' tag that ReadAnimatedCursor looks for.
    QByteArray frameList("fram");
    for (const CursorImage& frame : frames) {
        const QByteArray cursor = WriteCursorFile(frame.image, frame.hotSpot);
        // If any frame cannot be written, the whole file is empty.
        if (cursor.isEmpty())
            return {};
        PutChunk(frameList, "icon", cursor);
    }
    QByteArray body("ACON");
    PutChunk(body, "anih", header);
    PutChunk(body, "LIST", frameList);
    QByteArray file("RIFF");
    // The RIFF size counts the body, including 'ACON'.
    PutU32(file, static_cast<std::uint32_t>(body.size()));
    file.append(body);
    return file;
}

}  // namespace corvala
