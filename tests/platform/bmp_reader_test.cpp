// Plain Windows bitmaps read as Qt's own reader reads them; everything else handed back.
#include "platform/bmp_reader.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace corvala {
namespace {

QByteArray Saved(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "BMP"));
    return bytes;
}

QImage Pattern(QImage::Format format)
{
    QImage image(13, 5, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(250, 20, 30) : (x * y) % 2 ? qRgb(10, 200, 90) : qRgb(0, 0, 0));
    if (format == QImage::Format_Mono)
        return image.convertToFormat(format, Qt::ThresholdDither);
    return image.convertToFormat(format);
}

void ExpectSamePixels(const QImage& read, const QImage& reference)
{
    ASSERT_EQ(read.size(), reference.size());
    for (int y = 0; y < read.height(); ++y)
        for (int x = 0; x < read.width(); ++x)
            ASSERT_EQ(read.pixel(x, y), reference.pixel(x, y)) << x << "," << y;
}

// The row order flipped in the header and the rows: the same picture stored top-down.
QByteArray TopDown(QByteArray bmp)
{
    const auto u32 = [&](int at) {
        return static_cast<quint32>(static_cast<quint8>(bmp[at]) | static_cast<quint8>(bmp[at + 1]) << 8 |
                                    static_cast<quint8>(bmp[at + 2]) << 16 | static_cast<quint8>(bmp[at + 3]) << 24);
    };
    const int pixelsAt = static_cast<int>(u32(10));
    const int width = static_cast<int>(u32(18)), height = static_cast<int>(u32(22));
    const int depth = static_cast<quint8>(bmp[28]);
    const int stride = ((width * depth + 31) / 32) * 4;
    QByteArray flipped = bmp.left(pixelsAt);
    for (int row = height - 1; row >= 0; --row)
        flipped += bmp.mid(pixelsAt + row * stride, stride);
    const qint32 negative = -height;
    for (int i = 0; i < 4; ++i)
        flipped[22 + i] = static_cast<char>((static_cast<quint32>(negative) >> (8 * i)) & 0xFF);
    return flipped;
}

TEST(ReadPlainBitmap, ReadsWhatQtReadsForEveryPlainDepth)
{
    for (const QImage::Format format : {QImage::Format_Mono, QImage::Format_Indexed8, QImage::Format_RGB888,
                                        QImage::Format_RGB32}) {
        SCOPED_TRACE(static_cast<int>(format));
        const QByteArray bmp = Saved(Pattern(format));
        const QImage reference = QImage::fromData(bmp, "BMP").convertToFormat(QImage::Format_RGB32);
        const std::optional<QImage> read = ReadPlainBitmap(bmp, 4096);
        ASSERT_TRUE(read);
        ExpectSamePixels(*read, reference);
        const std::optional<QImage> topDown = ReadPlainBitmap(TopDown(bmp), 4096);
        ASSERT_TRUE(topDown);
        ExpectSamePixels(*topDown, reference);
    }
}

// Four bits a pixel, written by hand: a 3 x 2 bitmap with a palette of three colours.
TEST(ReadPlainBitmap, ReadsFourBitPixels)
{
    QByteArray bmp("BM", 2);
    const auto put32 = [&](quint32 value) {
        for (int i = 0; i < 4; ++i)
            bmp += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const auto put16 = [&](quint16 value) {
        bmp += static_cast<char>(value & 0xFF);
        bmp += static_cast<char>(value >> 8);
    };
    put32(14 + 40 + 12 + 8);
    put32(0);
    put32(14 + 40 + 12);
    put32(40);
    put32(3);
    put32(2);
    put16(1);
    put16(4);
    for (int i = 0; i < 4; ++i)
        put32(0);
    put32(3);  // colours used
    put32(0);
    bmp += QByteArray("\x00\x00\xFF\x00" "\x00\xFF\x00\x00" "\xFF\x00\x00\x00", 12);  // red, green, blue
    bmp += QByteArray("\x12\x00\x00\x00" "\x01\x20\x00\x00", 8);  // bottom row, then top row
    const std::optional<QImage> read = ReadPlainBitmap(bmp, 4096);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(read->pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(read->pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(read->pixel(0, 1), qRgb(0, 255, 0));
    EXPECT_EQ(read->pixel(1, 1), qRgb(0, 0, 255));
}

// Cut short anywhere, damaged, too large, or coded in a way this reader leaves to others: nothing
// (and nothing read outside the data, which the sanitizer build checks).
TEST(ReadPlainBitmap, HandsBackWhatItDoesNotRead)
{
    const QByteArray bmp = Saved(Pattern(QImage::Format_Indexed8));
    for (qsizetype length = 0; length < bmp.size(); ++length)
        EXPECT_FALSE(ReadPlainBitmap(bmp.left(length), 4096)) << length;
    EXPECT_FALSE(ReadPlainBitmap(bmp, 12)) << "wider than allowed";
    QByteArray coded = bmp;
    coded[30] = 1;  // run-length coded
    EXPECT_FALSE(ReadPlainBitmap(coded, 4096));
    QByteArray wrongInfo = bmp;
    wrongInfo[14] = 20;
    EXPECT_FALSE(ReadPlainBitmap(wrongInfo, 4096));
    EXPECT_FALSE(ReadPlainBitmap(QByteArray("GIF89a"), 4096));
}

}  // namespace
}  // namespace corvala
