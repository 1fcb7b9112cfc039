#include "gif_decoder.h"

#include <QRect>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace corvala {

namespace {

// Reads the file front to back; every read past the end fails and marks the reader.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool atEnd() const { return at_ >= bytes_.size(); }
    bool failed() const { return failed_; }

    std::uint8_t byte()
    {
        if (at_ >= bytes_.size()) {
            failed_ = true;
            return 0;
        }
        return bytes_[at_++];
    }
    int word()
    {
        const int low = byte();
        return low | (byte() << 8);
    }
    std::span<const std::uint8_t> take(std::size_t count)
    {
        if (count > bytes_.size() - std::min(at_, bytes_.size())) {
            failed_ = true;
            at_ = bytes_.size();
            return {};
        }
        const auto taken = bytes_.subspan(at_, count);
        at_ += count;
        return taken;
    }
    // The data sub-blocks up to their terminator, one after the other; into `joined` when given.
    void subBlocks(std::vector<std::uint8_t>* joined)
    {
        for (std::uint8_t length = byte(); length != 0 && !failed_; length = byte()) {
            const auto block = take(length);
            if (joined)
                joined->insert(joined->end(), block.begin(), block.end());
        }
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

using Palette = std::vector<QRgb>;

Palette readPalette(ByteReader& reader, int sizeBits)
{
    const auto bytes = reader.take(3u << (sizeBits + 1));
    Palette palette;
    palette.reserve(bytes.size() / 3);
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        palette.push_back(qRgb(bytes[i], bytes[i + 1], bytes[i + 2]));
    return palette;
}

// The variable-length codes of a GIF image turned back into colour indices, as many as the
// image has pixels. Codes beyond the table end the image early; what was decoded stays. Every
// string of the table is a run of the indices already written (the previous string and the
// first index after it), so a code is written by copying that run.
class LzwDecoder {
public:
    explicit LzwDecoder(int minimumCodeSize) : minimum_(minimumCodeSize) {}

    // The count of pixels decoded, from the first on.
    std::size_t decode(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& pixels)
    {
        const int clear = 1 << minimum_;
        const int end = clear + 1;
        int codeSize = minimum_ + 1;
        int next = clear + 2;
        bool afterClear = true;
        std::size_t previousStart = 0;
        std::size_t previousLength = 0;
        std::uint32_t bits = 0;
        int bitCount = 0;
        std::size_t written = 0;
        for (std::size_t at = 0; written < pixels.size();) {
            while (bitCount < codeSize && at < data.size()) {
                bits |= static_cast<std::uint32_t>(data[at++]) << bitCount;
                bitCount += 8;
            }
            if (bitCount < codeSize)
                break;
            const int code = static_cast<int>(bits & ((1u << codeSize) - 1));
            bits >>= codeSize;
            bitCount -= codeSize;

            if (code == clear) {
                codeSize = minimum_ + 1;
                next = clear + 2;
                afterClear = true;
                continue;
            }
            if (code == end || (afterClear && code > clear) || code > next || (code == next && next >= TableSize))
                break;
            if (!afterClear && next < TableSize) {
                start_[static_cast<std::size_t>(next)] = static_cast<std::uint32_t>(previousStart);
                length_[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(previousLength + 1);
                ++next;
                if (next == (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            }
            afterClear = false;
            previousStart = written;
            if (code < clear) {
                pixels[written++] = static_cast<std::uint8_t>(code);
                previousLength = 1;
                continue;
            }
            // The run may reach into the part being written (a code the table got just now):
            // copied forwards, one index at a time, it repeats as it should. Any other run is
            // copied whole.
            const std::size_t from = start_[static_cast<std::size_t>(code)];
            previousLength = length_[static_cast<std::size_t>(code)];
            const std::size_t count = std::min(previousLength, pixels.size() - written);
            std::uint8_t* const to = pixels.data() + written;
            if (from + count <= written)
                std::memcpy(to, pixels.data() + from, count);
            else
                for (std::size_t i = 0; i < count; ++i)
                    to[i] = pixels[from + i];
            written += count;
        }
        return written;
    }

private:
    static constexpr int TableSize = 4096;

    int minimum_;
    std::array<std::uint32_t, TableSize> start_{};
    std::array<std::uint16_t, TableSize> length_{};
};

enum Disposal { RestoreBackground = 2, RestorePrevious = 3 };

// Rows of an interlaced image come in four passes; the row each stored row belongs to.
std::vector<int> interlacedRows(int height)
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
        for (int row = start; row < height; row += step)
            rows.push_back(row);
    return rows;
}

// Draws the decoded pixels (the first `decoded` of them, in the order they are stored) on the
// canvas; pixels the codes did not reach keep what the canvas shows.
void drawFrame(const std::vector<std::uint8_t>& pixels, std::size_t decoded, const QRect& place, bool interlaced,
               int indexCount, const Palette& palette, int transparentIndex, QImage& canvas)
{
    std::array<QRgb, 256> colors{};
    std::array<bool, 256> shown{};
    bool everyIndexShown = true;
    for (std::size_t index = 0; index < 256; ++index) {
        shown[index] = index < palette.size() && static_cast<int>(index) != transparentIndex;
        colors[index] = shown[index] ? palette[index] : 0;
        // The codes give indices below 2 to the power of the minimum code size only.
        everyIndexShown = everyIndexShown && (shown[index] || static_cast<int>(index) >= indexCount);
    }
    const std::vector<int> rows = interlaced ? interlacedRows(place.height()) : std::vector<int>{};
    const QRect drawn = place.intersected(canvas.rect());
    const std::size_t width = static_cast<std::size_t>(place.width());
    for (int stored = 0; stored < place.height(); ++stored) {
        const std::size_t rowStart = static_cast<std::size_t>(stored) * width;
        if (rowStart >= decoded)
            break;
        const int y = place.top() + (interlaced ? rows[static_cast<std::size_t>(stored)] : stored);
        if (y < drawn.top() || y > drawn.bottom())
            continue;
        const int last = std::min(drawn.right(), place.left() + static_cast<int>(std::min(width, decoded - rowStart)) - 1);
        const std::uint8_t* row = pixels.data() + rowStart + static_cast<std::size_t>(drawn.left() - place.left());
        QRgb* line = reinterpret_cast<QRgb*>(canvas.scanLine(y)) + drawn.left();
        const int count = last - drawn.left() + 1;
        // A frame without transparency over a full palette: every pixel is drawn.
        if (everyIndexShown) {
            for (int i = 0; i < count; ++i)
                line[i] = colors[row[i]];
        } else {
            for (int i = 0; i < count; ++i)
                if (shown[row[i]])
                    line[i] = colors[row[i]];
        }
    }
}

}  // namespace

std::optional<GifDecoder> GifDecoder::open(const QByteArray& data)
{
    ByteReader reader(std::span(reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())));
    const auto signature = reader.take(6);
    if (signature.size() != 6 || !std::equal(signature.begin(), signature.begin() + 3, "GIF"))
        return std::nullopt;
    const int screenWidth = reader.word();
    const QSize screen(screenWidth, reader.word());
    const std::uint8_t screenFlags = reader.byte();
    reader.take(2);  // background colour and aspect ratio
    if (reader.failed() || screen.width() <= 0 || screen.height() <= 0 || screen.width() > MaxGifSide ||
        screen.height() > MaxGifSide)
        return std::nullopt;
    const Palette global = (screenFlags & 0x80) ? readPalette(reader, screenFlags & 7) : Palette{};

    GifDecoder decoder;
    decoder.size_ = screen;
    EncodedFrame next;
    // A file that ends where a block would begin has lost only its trailer: what was read stands.
    while (!reader.atEnd()) {
        const std::uint8_t block = reader.byte();
        if (block == 0x3B)
            break;
        if (block == 0x21) {
            const std::uint8_t label = reader.byte();
            if (label == 0xF9) {
                const auto body = reader.take(reader.byte());
                if (body.size() >= 4) {
                    next.disposal = (body[0] >> 2) & 7;
                    next.transparentIndex = (body[0] & 1) ? body[3] : -1;
                    const int hundredths = body[1] | (body[2] << 8);
                    next.delayMs = hundredths > 0 ? hundredths * 10 : 100;
                }
            }
            reader.subBlocks(nullptr);
        } else if (block == 0x2C) {
            const int left = reader.word(), top = reader.word(), width = reader.word(), height = reader.word();
            const std::uint8_t flags = reader.byte();
            next.place = QRect(left, top, width, height);
            next.interlaced = flags & 0x40;
            next.palette = (flags & 0x80) ? readPalette(reader, flags & 7) : global;
            next.minimumCodeSize = reader.byte();
            reader.subBlocks(&next.compressed);
            if (reader.failed() || next.minimumCodeSize < 1 || next.minimumCodeSize > 8 || next.palette.empty() ||
                width > MaxGifSide || height > MaxGifSide)
                return std::nullopt;
            decoder.encoded_.push_back(std::move(next));
            next = EncodedFrame{};
        } else if (decoder.encoded_.empty()) {
            return std::nullopt;
        } else {
            break;  // bytes after the pictures that are no block: the pictures stand
        }
        if (reader.failed())
            return std::nullopt;
    }
    if (decoder.encoded_.empty())
        return std::nullopt;
    decoder.canvas_ = QImage(screen, QImage::Format_ARGB32_Premultiplied);
    decoder.canvas_.fill(Qt::transparent);
    return decoder;
}

const GifFrame& GifDecoder::frame(std::size_t index)
{
    while (composed_.size() <= index)
        composeNext();
    return composed_[index];
}

void GifDecoder::composeNext()
{
    EncodedFrame& encoded = encoded_[composed_.size()];
    pixels_.assign(static_cast<std::size_t>(encoded.place.width()) * static_cast<std::size_t>(encoded.place.height()), 0);
    const std::size_t decoded = LzwDecoder(encoded.minimumCodeSize).decode(encoded.compressed, pixels_);
    // Pictures share their pixels until one of them changes.
    const QImage before = encoded.disposal == RestorePrevious ? canvas_ : QImage();
    drawFrame(pixels_, decoded, encoded.place, encoded.interlaced, 1 << encoded.minimumCodeSize, encoded.palette,
              encoded.transparentIndex, canvas_);
    composed_.push_back({canvas_, encoded.delayMs});
    if (encoded.disposal == RestoreBackground) {
        const QRect area = encoded.place.intersected(canvas_.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(canvas_.scanLine(y)) + area.left(), area.width(), qRgba(0, 0, 0, 0));
    } else if (encoded.disposal == RestorePrevious) {
        canvas_ = before;
    }
    // The compressed pixels are needed no more.
    encoded.compressed = {};
    encoded.palette = {};
    if (composed_.size() == encoded_.size())
        pixels_ = {};
}

std::optional<GifAnimation> DecodeGif(const QByteArray& data)
{
    std::optional<GifDecoder> decoder = GifDecoder::open(data);
    if (!decoder)
        return std::nullopt;
    GifAnimation animation{decoder->size(), {}};
    for (std::size_t index = 0; index < decoder->frameCount(); ++index)
        animation.frames.push_back(decoder->frame(index));
    return animation;
}

}  // namespace corvala
