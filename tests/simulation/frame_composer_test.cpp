/*
 * Builds small GIFs in memory with giflib and checks that FrameComposer rebuilds each numbered
 * frame by drawing it over the screen the earlier frames left, after applying each earlier frame's
 * disposal method. partialFrameGif writes the frames through appendTo into a QByteArray, and
 * SimulationPicture::FromGif reads those bytes back. The composer is asked for frames by number
 * from 1; asking for an earlier frame than the current one starts over from frame 1.
 */
#include "simulation/simulation_picture.h"

#include <QBuffer>

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace corvala {
namespace {

// giflib output callback: UserData is the QByteArray given to EGifOpen, and returning the full
// length tells giflib every byte was taken.
int appendTo(GifFileType* file, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

struct GifPart {
    int left, top, width, height;
    GifByteType colour;  // index into the palette: 0 red, 1 blue, 2 green, 3 white
    int disposal;
};

// A 4 x 4 GIF whose later frames cover only part of the screen, with the given disposal methods.
QByteArray partialFrameGif(const std::vector<GifPart>& parts)
{
    QByteArray bytes;
    int error = 0;
    GifFileType* file = EGifOpen(&bytes, appendTo, &error);
    std::array<GifColorType, 4> colours{{{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}}};
    ColorMapObject* palette = GifMakeMapObject(4, colours.data());
    // GIF89 is needed for the graphics control extensions that carry each frame's disposal mode
    // and delay.
    EGifSetGifVersion(file, true);
    // A 4 x 4 screen whose background is palette index 3, white.
    EGifPutScreenDesc(file, 4, 4, 2, 3, palette);
    for (const GifPart& part : parts) {
        GraphicsControlBlock control{};
        control.DisposalMode = part.disposal;
        control.DelayTime = 10;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        std::array<GifByteType, 4> extension{};
        EGifGCBToExtension(&control, extension.data());
        EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, extension.size(), extension.data());
        // No interlacing and no local palette, so every frame's indices refer to the global
        // palette.
        EGifPutImageDesc(file, part.left, part.top, part.width, part.height, false, nullptr);
        // Every row of a part is one colour, so one line of `width` indices is written `height`
        // times.
        std::vector<GifByteType> line(static_cast<std::size_t>(part.width), part.colour);
        for (int y = 0; y < part.height; ++y)
            EGifPutLine(file, line.data(), part.width);
    }
    EGifCloseFile(file, &error);
    GifFreeMapObject(palette);
    return bytes;
}

TEST(FrameComposer, ComposesEachFrameOverWhatTheFramesBeforeLeft)
{
    // Frame 1 fills the screen red. Frame 2 puts a blue 2 x 2 at (1,1) and disposes to background.
    // Frame 3 puts green at (0,0), and frame 4 puts blue at (3,3).
    const auto picture = SimulationPicture::FromGif(partialFrameGif({{0, 0, 4, 4, 0, DISPOSE_DO_NOT},
                                                                     {1, 1, 2, 2, 1, DISPOSE_BACKGROUND},
                                                                     {0, 0, 1, 1, 2, DISPOSE_DO_NOT},
                                                                     {3, 3, 1, 1, 1, DISPOSE_DO_NOT}}));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frameCount(), 4);
    EXPECT_EQ(picture->size(), QSize(4, 4));
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0);

    FrameComposer composer(*picture);
    // Frame 2 drawn over frame 1: (0,0) and (3,3) stay red, and (1,1) is blue.
    const QImage second = composer.compose(2);
    EXPECT_EQ(second.pixel(0, 0), red);
    EXPECT_EQ(second.pixel(1, 1), blue);
    EXPECT_EQ(second.pixel(3, 3), red);

    // Frame 2 gave its area back to the background before frame 3 was drawn.
    const QImage fourth = composer.compose(4);
    EXPECT_EQ(composer.currentFrame(), 4);
    EXPECT_EQ(fourth.pixel(0, 0), green);
    EXPECT_NE(fourth.pixel(1, 1), blue);
    EXPECT_EQ(fourth.pixel(3, 0), red);
    EXPECT_EQ(fourth.pixel(3, 3), blue);

    // Going back starts again from the first frame.
    const QImage first = composer.compose(1);
    EXPECT_EQ(first.pixel(1, 1), red);
    EXPECT_EQ(first.pixel(0, 0), red);
    // Moving forward again from frame 1 brings frame 2's blue back.
    EXPECT_EQ(composer.compose(2).pixel(1, 1), blue);
}

TEST(FrameComposer, RefusesFramesOutsideThePicture)
{
    const auto picture = SimulationPicture::FromGif(partialFrameGif({{0, 0, 4, 4, 0, DISPOSE_DO_NOT}}));
    ASSERT_TRUE(picture);
    FrameComposer composer(*picture);
    // Frames are numbered from 1, so 0 and one past the frame count give a null image.
    EXPECT_TRUE(composer.compose(0).isNull());
    EXPECT_TRUE(composer.compose(2).isNull());
    EXPECT_FALSE(composer.compose(1).isNull());
    // Bytes that are no GIF, or no bytes at all, give no picture.
    EXPECT_FALSE(SimulationPicture::FromGif(QByteArray("GIF89a not really")));
    EXPECT_FALSE(SimulationPicture::FromGif({}));
}

}  // namespace
}  // namespace corvala
