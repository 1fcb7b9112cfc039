#include "button_image.h"

#include "platform/bmp_reader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <cstdint>

namespace corvala {

namespace {

// Little-endian fields of the headers; the caller has checked that they lie inside them.
std::uint32_t field32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t field16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Bitmaps only, whatever the file's name or first bytes suggest.
void readAsBitmap(QImageReader& reader)
{
    reader.setFormat("bmp");
    reader.setAutoDetectImageFormat(false);
}

constexpr int LargestButtonSide = 4096;

}  // namespace

bool IsBitmapHeader(std::span<const std::uint8_t> bytes)
{
    // The file header: "BM", the file size, two reserved words, where the pixels start.
    constexpr std::size_t FileHeader = 14;
    if (bytes.size() < FileHeader + 4 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const std::uint32_t infoSize = field32(bytes, FileHeader);
    const std::size_t info = FileHeader + 4;
    int width = 0, height = 0, planes = 0, depth = 0;
    std::uint32_t compression = 0;
    if (infoSize == 12) {
        // The old core header: 16-bit width and height.
        if (bytes.size() < info + 8)
            return false;
        width = field16(bytes, info);
        height = field16(bytes, info + 2);
        planes = field16(bytes, info + 4);
        depth = field16(bytes, info + 6);
    } else if (infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize == 64 || infoSize == 108 ||
               infoSize == 124) {
        if (bytes.size() < info + 16)
            return false;
        width = static_cast<std::int32_t>(field32(bytes, info));
        height = static_cast<std::int32_t>(field32(bytes, info + 4));  // negative: stored top-down
        planes = field16(bytes, info + 8);
        depth = field16(bytes, info + 10);
        compression = field32(bytes, info + 12);
    } else {
        return false;
    }
    const bool knownDepth = depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
    // Plain pixels, run-length coded 8- or 4-bit ones, or 16- and 32-bit ones with colour masks.
    const bool knownCoding = compression == 0 || (compression == 1 && depth == 8) || (compression == 2 && depth == 4) ||
                             (compression == 3 && (depth == 16 || depth == 32));
    // A button is a few hundred pixels at most; a header that claims more is damaged, and
    // believing it would hold on to hundreds of megabytes for one button.
    const bool buttonSized = width <= LargestButtonSide && height >= -LargestButtonSide && height <= LargestButtonSide;
    return width > 0 && height != 0 && buttonSized && planes == 1 && knownDepth && knownCoding;
}

bool IsBitmapFile(const QString& file)
{
    // A skin names some sixty of them: each is opened for its headers alone, without a buffer.
    QFile bitmap(file);
    if (!bitmap.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    std::array<char, BitmapHeadersSize> header{};
    const qint64 count = bitmap.read(header.data(), static_cast<qint64>(header.size()));
    return count > 0 &&
           IsBitmapHeader(std::span(reinterpret_cast<const std::uint8_t*>(header.data()), static_cast<std::size_t>(count)));
}

namespace {

// The picture the reader holds, unless its header claims sides beyond any picture of a skin;
// the colour of its lower-left pixel is made transparent unless the picture keeps its own
// transparency.
QPixmap readTransparentPicture(QImageReader& reader, bool keepOwnTransparency)
{
    const QSize declared = reader.size();
    if (declared.width() > LargestButtonSide || declared.height() > LargestButtonSide)
        return {};
    const QImage image = reader.read();
    if (image.isNull())
        return {};
    return QPixmap::fromImage(keepOwnTransparency && image.hasAlphaChannel() ? image : WithLowerLeftTransparent(image));
}

}  // namespace

QPixmap LoadButtonImage(const QString& file)
{
    QFile bitmap(file);
    if (!bitmap.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = bitmap.readAll();
    // Plain bitmaps, what skins hold, are read here; the general reader takes the rest.
    if (const std::optional<QImage> plain = ReadPlainBitmap(data, LargestButtonSide))
        return QPixmap::fromImage(WithLowerLeftTransparent(*plain));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    readAsBitmap(reader);
    return readTransparentPicture(reader, false);
}

QPixmap LoadTransparentPicture(const QString& file)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return {};
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    if (!reader.size().isValid())
        return {};
    return readTransparentPicture(reader, true);
}

QImage WithLowerLeftTransparent(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == transparent)
                line[x] = 0;
    }
    return image;
}

}  // namespace corvala
