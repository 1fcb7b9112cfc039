/*
 * Checks that PictureBox, given encoded bytes through loadData, reports whether they held a
 * picture and at once paints the first frame, even for an animation whose frames each carry a
 * delay of 10000.
 */
#include "platform/gif_encoder.h"
#include "skins/picture_box.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace corvala {
namespace {

QImage filled(const QColor& color)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A picture is shown from its first frame on; an animation moves on only when that frame's time
// is up.
TEST(PictureBox, ShowsTheFirstFrameOfAPictureFirst)
{
    const struct {
        const char* name;
        QByteArray data;
        bool picture;
    } cases[] = {
        {"single picture", EncodeGif({{filled(Qt::red)}}).value_or(QByteArray()), true},
        {"animation", EncodeGif({{filled(Qt::red), 10000}, {filled(Qt::blue), 10000}}).value_or(QByteArray()), true},
        {"no picture", QByteArray("GIF89a and nothing more"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PictureBox box;
        box.resize(8, 6);
        EXPECT_EQ(box.loadData(c.data), c.picture);
        // Runs pending events so that any frame change the box has queued gets its chance; with
        // each frame's delay at 10000, the red first frame must still be on screen.
        QCoreApplication::processEvents();
        EXPECT_EQ(box.isEmpty(), !c.picture);
        if (c.picture) {
            EXPECT_EQ(box.pictureSize(), QSize(8, 6));
            EXPECT_EQ(box.grab().toImage().pixelColor(4, 3), QColor(Qt::red));
        }
    }
}

}  // namespace
}  // namespace corvala
