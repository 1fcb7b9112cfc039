/*
 * Encodes frames with EncodeGif and reads the bytes back with Qt's GIF reader to check frame
 * count, colours and delays in milliseconds. filled makes solid RGB32 pictures, 40 x 30 unless
 * told otherwise. Pictures with few colours must come back exact. A picture with more colours than
 * a palette holds must stay close, and frame lists that are empty or of mixed sizes give no
 * result.
 */
#include "platform/gif_encoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

namespace corvala {
namespace {

QImage filled(QColor color, QSize size = {40, 30})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

TEST(GifEncoder, FramesReadBackWithTheirColoursAndDelays)
{
    QImage first = filled(Qt::white);
    QPainter(&first).fillRect(10, 10, 5, 5, QColor(12, 34, 56));
    const auto gif = EncodeGif({{first, 200}, {filled(QColor(200, 0, 0)), 50}});
    ASSERT_TRUE(gif);

    QByteArray bytes = *gif;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "gif");
    // Two images confirm that each frame was written as its own picture rather than merged.
    ASSERT_EQ(reader.imageCount(), 2);
    const QImage readFirst = reader.read();
    EXPECT_EQ(reader.nextImageDelay(), 200);
    EXPECT_EQ(readFirst.pixel(12, 12), qRgb(12, 34, 56));  // few colours are kept exactly
    EXPECT_EQ(readFirst.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(reader.read().pixel(0, 0), qRgb(200, 0, 0));
}

TEST(GifEncoder, RichPicturesAreMappedCloseToTheirColours)
{
    QImage image(300, 2, QImage::Format_RGB32);
    // A pixel at x and one at x + 256 get the same colour, so row 0 holds 256 distinct colours and
    // row 1 adds a grey: 257 in all, one more than a GIF palette holds.
    for (int x = 0; x < 300; ++x)
        image.setPixel(x, 0, qRgb(x % 256, (x * 7) % 256, (x * 13) % 256)), image.setPixel(x, 1, qRgb(90, 91, 92));
    const auto gif = EncodeGif({{image, 100}});
    ASSERT_TRUE(gif);
    const QImage read = QImage::fromData(*gif, "gif");
    ASSERT_EQ(read.size(), image.size());
    for (int x = 0; x < 300; x += 17) {
        const QRgb want = image.pixel(x, 0), got = read.pixel(x, 0);
        // 80 bounds the summed red, green and blue difference; for example, off by 30, 30 and 20
        // still passes.
        EXPECT_LE(std::abs(qRed(want) - qRed(got)) + std::abs(qGreen(want) - qGreen(got)) + std::abs(qBlue(want) - qBlue(got)), 80);
    }
}

TEST(GifEncoder, RefusesFramesOfDifferentSizes)
{
    EXPECT_FALSE(EncodeGif({}));
    // The second frame is 10 x 10 against the first's 40 x 30.
    EXPECT_FALSE(EncodeGif({{filled(Qt::red), 100}, {filled(Qt::red, {10, 10}), 100}}));
}

}  // namespace
}  // namespace corvala
