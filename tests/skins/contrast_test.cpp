/*
 * Checks the contrast helpers. ContrastRatio is tested on colour pairs with known ratios and
 * RelativeLuminance on its ordering from black to white. LowestContrastOver takes the lowest ratio
 * of a text colour over the pixels of an area clipped to the picture, or no value when no pixel is
 * covered.
 */
#include "skins/contrast.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

// One expected ratio of text over a background colour. The first two rows show that the order of
// the two colours does not change it.
struct Pair {
    QColor text, behind;
    double ratio;
};

// Ratios as the guidelines' own examples and common checkers give them, to two decimals.
const Pair Pairs[] = {
    {QColor(0, 0, 0), QColor(255, 255, 255), 21.0},
    {QColor(255, 255, 255), QColor(0, 0, 0), 21.0},
    {QColor(128, 128, 128), QColor(128, 128, 128), 1.0},
    {QColor(119, 119, 119), QColor(255, 255, 255), 4.48},
    {QColor(118, 118, 118), QColor(255, 255, 255), 4.54},
    {QColor(0, 0, 255), QColor(255, 255, 255), 8.59},
    {QColor(255, 0, 0), QColor(255, 255, 255), 4.0},
    {QColor(0, 128, 0), QColor(255, 255, 255), 5.14},
};

TEST(Contrast, RatiosOfKnownPairs)
{
    // A tolerance of 0.005 accepts any value that rounds to the two decimals listed.
    for (const Pair& pair : Pairs)
        EXPECT_NEAR(ContrastRatio(pair.text, pair.behind), pair.ratio, 0.005)
            << pair.text.name().toStdString() << " on " << pair.behind.name().toStdString();
}

TEST(Contrast, LuminanceRunsFromBlackToWhite)
{
    EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::black), 0.0);
    EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::white), 1.0);
    EXPECT_LT(RelativeLuminance(QColor(0, 0, 255)), RelativeLuminance(QColor(255, 0, 0)));
    EXPECT_LT(RelativeLuminance(QColor(255, 0, 0)), RelativeLuminance(QColor(0, 255, 0)));
}

QImage TwoColourPicture()
{
    // White, with one grey pixel at (6, 3).
    QImage picture(10, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(6, 3, qRgb(128, 128, 128));
    return picture;
}

TEST(Contrast, LowestOverAPictureIsTheWorstPixelInTheArea)
{
    const QImage picture = TwoColourPicture();
    // The whole picture includes the grey pixel, so the lowest ratio is black on grey rather than
    // black on white.
    EXPECT_NEAR(*LowestContrastOver(picture, QRect(0, 0, 10, 8), Qt::black), ContrastRatio(Qt::black, QColor(128, 128, 128)),
                1e-9);
    // Width 6 covers x from 0 to 5 and misses the grey pixel at x 6, leaving only white at 21.
    EXPECT_NEAR(*LowestContrastOver(picture, QRect(0, 0, 6, 8), Qt::black), 21.0, 1e-9);
}

TEST(Contrast, AreaIsClippedToThePicture)
{
    const QImage picture = TwoColourPicture();
    // The oversized area is clipped, still covers (6, 3), and gives the grey ratio. An area wholly
    // outside the picture, or a null image, gives no value.
    EXPECT_NEAR(*LowestContrastOver(picture, QRect(5, 2, 100, 100), Qt::black), ContrastRatio(Qt::black, QColor(128, 128, 128)),
                1e-9);
    EXPECT_FALSE(LowestContrastOver(picture, QRect(20, 20, 5, 5), Qt::black).has_value());
    EXPECT_FALSE(LowestContrastOver(QImage(), QRect(0, 0, 5, 5), Qt::black).has_value());
}

}  // namespace
}  // namespace corvala
