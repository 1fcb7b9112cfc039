/*
 * Tests TInfoForm::ShowImage, which shows a picture and does not return until the window is
 * clicked or closes by itself. Each test schedules a single-shot timer before the call. The timer
 * runs during that wait, reads the window's state and, in the first test, clicks the window.
 */
#include "aids/info_form.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace corvala {
namespace {

// Encodes a solid red image of the given size as PNG bytes.
QByteArray GifOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(InfoForm, ShowsThePictureUntilItIsClicked)
{
    TInfoForm info;
    bool shown = false;
    QSize size;
    QTimer::singleShot(100, [&] {
        shown = info.isVisible();
        size = info.size();
        QTest::mouseClick(&info, Qt::LeftButton, {}, QPoint(5, 5));
    });
    QElapsedTimer waited;
    waited.start();
    info.ShowImage(GifOf(QSize(90, 40)), QStringLiteral("Incorrect"));
    EXPECT_TRUE(shown);
    // The window takes the picture's size.
    EXPECT_EQ(size, QSize(90, 40));
    // Well under the time the window takes to close by itself, so the click is what ended the
    // wait.
    EXPECT_LT(waited.elapsed(), 1500);
    EXPECT_FALSE(info.isVisible());
}

TEST(InfoForm, ClosesByItselfAndStandsInTextForAMissingPicture)
{
    TInfoForm info;
    QString text;
    QTimer::singleShot(100, [&] { text = info.GIFImage1->text(); });
    QElapsedTimer waited;
    waited.start();
    // With empty bytes the label shows the given text, and the call lasts at least 1900 ms before
    // the window closes.
    info.ShowImage({}, QStringLiteral("Incorrect"));
    EXPECT_EQ(text, QStringLiteral("Incorrect"));
    EXPECT_GE(waited.elapsed(), 1900);
    EXPECT_FALSE(info.isVisible());
}

}  // namespace
}  // namespace corvala
