// GIF files decoded as a viewer shows them: frames composed by their disposal methods, clipped
// to the screen, and damaged files refused without reading past their end.
#include "platform/gif_decoder.h"
#include "platform/gif_encoder.h"

#include <gif_lib.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace corvala {
namespace {

// A frame written exactly as given, with giflib: its place, its colour indices (palette: red,
// blue, green, white), disposal, transparent index and delay in hundredths.
struct RawFrame {
    int left, top, width, height;
    std::vector<GifByteType> pixels;
    int disposal = DISPOSE_DO_NOT;
    int transparent = NO_TRANSPARENT_COLOR;
    int delay = 0;
};

int appendTo(GifFileType* file, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(file->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QByteArray BuildGif(int width, int height, const std::vector<RawFrame>& frames)
{
    QByteArray out;
    int error = 0;
    GifFileType* file = EGifOpen(&out, appendTo, &error);
    const GifColorType colors[] = {{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 255, 255}};
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> palette(GifMakeMapObject(4, colors), GifFreeMapObject);
    EGifSetGifVersion(file, true);
    EXPECT_EQ(EGifPutScreenDesc(file, width, height, 2, 0, palette.get()), GIF_OK);
    for (const RawFrame& frame : frames) {
        GraphicsControlBlock control{frame.disposal, false, frame.delay, frame.transparent};
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
        EXPECT_EQ(EGifPutImageDesc(file, frame.left, frame.top, frame.width, frame.height, false, nullptr), GIF_OK);
        std::vector<GifByteType> pixels = frame.pixels;
        for (int y = 0; y < frame.height; ++y)
            EXPECT_EQ(EGifPutLine(file, pixels.data() + y * frame.width, frame.width), GIF_OK);
    }
    EGifCloseFile(file, &error);
    return out;
}

const QRgb Red = qRgb(255, 0, 0), Blue = qRgb(0, 0, 255), Green = qRgb(0, 255, 0), None = qRgba(0, 0, 0, 0);

QRgb at(const QImage& image, int x, int y)
{
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

TEST(DecodeGif, ReadsWhatTheEncoderWrote)
{
    QImage red(6, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QImage blue(6, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const std::optional<GifAnimation> animation = DecodeGif(EncodeGif({{red, 250}, {blue, 40}}).value());
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->size, QSize(6, 4));
    ASSERT_EQ(animation->frames.size(), 2u);
    EXPECT_EQ(at(animation->frames[0].image, 5, 3), Red);
    EXPECT_EQ(at(animation->frames[1].image, 0, 0), Blue);
    EXPECT_EQ(animation->frames[0].delayMs, 250);
    EXPECT_EQ(animation->frames[1].delayMs, 40);
}

// A 4 x 4 screen: a red 2 x 2 frame at the origin cleared to the background after it; a blue
// frame over the whole screen with a transparent pixel, restored to what was there before it; a
// green frame that reaches past the screen's corner.
TEST(DecodeGif, ComposesFramesByTheirDisposalAndClipsThemToTheScreen)
{
    const QByteArray gif = BuildGif(4, 4, {
        {0, 0, 2, 2, {0, 0, 0, 0}, DISPOSE_BACKGROUND, NO_TRANSPARENT_COLOR, 0},
        {0, 0, 4, 4, std::vector<GifByteType>(16, 1), DISPOSE_PREVIOUS, 3, 5},
        {3, 3, 2, 2, {2, 2, 2, 2}, DISPOSE_DO_NOT},
    });
    const std::optional<GifAnimation> animation = DecodeGif(gif);
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->frames.size(), 3u);
    const QImage& first = animation->frames[0].image;
    EXPECT_EQ(at(first, 1, 1), Red);
    EXPECT_EQ(at(first, 2, 2), None);
    EXPECT_EQ(animation->frames[0].delayMs, 100);
    EXPECT_EQ(at(animation->frames[1].image, 0, 0), Blue);
    EXPECT_EQ(animation->frames[1].delayMs, 50);
    const QImage& third = animation->frames[2].image;
    EXPECT_EQ(at(third, 0, 0), None);  // the blue frame was taken back, the red one cleared
    EXPECT_EQ(at(third, 3, 3), Green);
    EXPECT_EQ(at(third, 2, 2), None);


    // The transparent index is see-through only in the frames that name it.
    std::vector<GifByteType> white(16, 1);
    white[5] = 3;
    for (const auto& [transparent, expected] : {std::pair{NO_TRANSPARENT_COLOR, qRgb(255, 255, 255)}, std::pair{3, None}}) {
        const std::optional<GifAnimation> single = DecodeGif(BuildGif(4, 4, {{0, 0, 4, 4, white, DISPOSE_DO_NOT, transparent}}));
        ASSERT_TRUE(single);
        EXPECT_EQ(at(single->frames[0].image, 1, 1), expected);
        EXPECT_EQ(at(single->frames[0].image, 0, 1), Blue);
    }
}

// A file cut short inside a picture is refused; one cut between pictures keeps those before
// the cut; files that are no GIF or have no screen are refused. Nothing is read past the data
// (the sanitizer build checks the reading).
TEST(DecodeGif, RefusesDamagedFiles)
{
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QByteArray gif = EncodeGif({{picture, 100}, {picture, 100}}).value();
    std::set<std::size_t> frameCounts;
    for (qsizetype length = 0; length < gif.size(); ++length) {
        const std::optional<GifAnimation> decoded = DecodeGif(gif.left(length));
        if (!decoded)
            continue;
        frameCounts.insert(decoded->frames.size());
        for (const GifFrame& frame : decoded->frames)
            EXPECT_EQ(at(frame.image, 4, 2), Green) << length << " of " << gif.size() << " bytes";
    }
    EXPECT_EQ(frameCounts, (std::set<std::size_t>{1, 2}));
    EXPECT_FALSE(DecodeGif(QByteArray("GIF89a")));
    EXPECT_FALSE(DecodeGif(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    EXPECT_FALSE(DecodeGif(BuildGif(0, 4, {{0, 0, 1, 1, {0}}})));
    EXPECT_FALSE(DecodeGif(BuildGif(MaxGifSide + 1, 1, {{0, 0, 1, 1, {0}}})));
}

}  // namespace
}  // namespace corvala
