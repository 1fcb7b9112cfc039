#pragma once

// Hand-built cursor files for the tests: the variants our own writer does not produce (palette
// bitmaps, PNG pictures, several pictures in one file, animations with step tables) and damaged ones.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPoint>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace corvala::cursor_test {

class LittleEndian {
public:
    LittleEndian& u8(unsigned value)
    {
        data_.append(static_cast<char>(value & 0xff));
        return *this;
    }
    LittleEndian& u16(unsigned value) { return u8(value).u8(value >> 8); }
    LittleEndian& u32(std::uint32_t value) { return u16(value & 0xffff).u16(value >> 16); }
    LittleEndian& raw(const QByteArray& bytes)
    {
        data_.append(bytes);
        return *this;
    }
    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

// A device-independent bitmap as a cursor stores it: the header, the palette, the colour rows and
// the mask rows, both from the bottom up and padded to four bytes. `pixels` holds one value per
// pixel, top row first (a palette index, or 0xRRGGBB / 0xAARRGGBB), `mask` one bit per pixel.
struct Bitmap {
    Bitmap(int width, int height, int depth, std::vector<std::uint32_t> pixels, std::vector<QRgb> palette = {},
           std::vector<int> mask = {})
        : width(width), height(height), depth(depth), palette(std::move(palette)), pixels(std::move(pixels)),
          mask(std::move(mask))
    {
    }

    int width;
    int height;
    int depth;
    std::vector<QRgb> palette;
    std::vector<std::uint32_t> pixels;
    std::vector<int> mask;  // empty: no mask rows at all
    std::uint32_t headerSize = 40;
    std::int32_t storedHeight = 0;  // 0: twice the height
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;  // 0: the palette's size

    QByteArray bytes() const
    {
        LittleEndian out;
        out.u32(headerSize).u32(static_cast<std::uint32_t>(width));
        out.u32(static_cast<std::uint32_t>(storedHeight != 0 ? storedHeight : height * 2));
        out.u16(1).u16(static_cast<unsigned>(depth)).u32(compression).u32(0).u32(0).u32(0);
        out.u32(coloursUsed != 0 ? coloursUsed : static_cast<std::uint32_t>(palette.size())).u32(0);
        for (std::uint32_t i = 40; i < headerSize; ++i)
            out.u8(0);
        for (const QRgb colour : palette)
            out.u8(qBlue(colour)).u8(qGreen(colour)).u8(qRed(colour)).u8(0);
        out.raw(rows(depth, pixels));
        if (!mask.empty())
            out.raw(rows(1, std::vector<std::uint32_t>(mask.begin(), mask.end())));
        return out.data();
    }

private:
    QByteArray rows(int bits, const std::vector<std::uint32_t>& values) const
    {
        const int stride = (width * bits + 31) / 32 * 4;
        QByteArray all;
        for (int y = height - 1; y >= 0; --y) {
            QByteArray row(stride, '\0');
            for (int x = 0; x < width; ++x) {
                const std::uint32_t v = values[static_cast<std::size_t>(y * width + x)];
                if (bits >= 24) {
                    for (int b = 0; b < bits / 8; ++b)
                        row[x * bits / 8 + b] = static_cast<char>(v >> (8 * b));
                } else {
                    const int bit = x * bits;
                    row[bit / 8] = static_cast<char>(row[bit / 8] | (v << (8 - bits - bit % 8)));
                }
            }
            all.append(row);
        }
        return all;
    }
};

struct Entry {
    QByteArray data;
    QPoint hotSpot;
    int width = 0;  // as the directory gives it
    int height = 0;
    // Stored size and offset; left at -1 they are the real ones.
    long long size = -1;
    long long offset = -1;
};

// An icon directory (type 2: cursor, 1: icon) with its pictures after it.
inline QByteArray DirectoryFile(const std::vector<Entry>& entries, unsigned type = 2, int count = -1)
{
    LittleEndian out;
    out.u16(0).u16(type).u16(static_cast<unsigned>(count >= 0 ? count : static_cast<int>(entries.size())));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const Entry& e : entries) {
        out.u8(static_cast<unsigned>(e.width)).u8(static_cast<unsigned>(e.height)).u8(0).u8(0);
        out.u16(static_cast<unsigned>(e.hotSpot.x())).u16(static_cast<unsigned>(e.hotSpot.y()));
        out.u32(e.size >= 0 ? static_cast<std::uint32_t>(e.size) : static_cast<std::uint32_t>(e.data.size()));
        out.u32(e.offset >= 0 ? static_cast<std::uint32_t>(e.offset) : offset);
        offset += static_cast<std::uint32_t>(e.data.size());
    }
    for (const Entry& e : entries)
        out.raw(e.data);
    return out.data();
}

inline QByteArray PngOf(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// RIFF chunks: a tag, the size (the real one unless given), the data padded to even.
inline QByteArray Chunk(const char* tag, const QByteArray& data, long long size = -1)
{
    LittleEndian out;
    out.raw(QByteArray(tag, 4)).u32(size >= 0 ? static_cast<std::uint32_t>(size) : static_cast<std::uint32_t>(data.size()));
    out.raw(data);
    if (data.size() % 2 != 0)
        out.u8(0);
    return out.data();
}

inline QByteArray AniHeader(std::uint32_t frames, std::uint32_t steps, std::uint32_t jiffies, std::uint32_t flags = 1)
{
    LittleEndian out;
    for (const std::uint32_t v : {36u, frames, steps, 0u, 0u, 0u, 0u, jiffies, flags})
        out.u32(v);
    return out.data();
}

inline QByteArray Table(const std::vector<std::uint32_t>& values)
{
    LittleEndian out;
    for (const std::uint32_t v : values)
        out.u32(v);
    return out.data();
}

inline QByteArray FrameList(const std::vector<QByteArray>& cursorFiles)
{
    QByteArray list("fram");
    for (const QByteArray& file : cursorFiles)
        list.append(Chunk("icon", file));
    return Chunk("LIST", list);
}

inline QByteArray RiffFile(const QByteArray& chunks, long long size = -1)
{
    LittleEndian out;
    out.raw("RIFF").u32(size >= 0 ? static_cast<std::uint32_t>(size) : static_cast<std::uint32_t>(chunks.size() + 4));
    out.raw("ACON").raw(chunks);
    return out.data();
}

}  // namespace corvala::cursor_test
