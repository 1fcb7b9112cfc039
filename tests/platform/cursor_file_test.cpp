/*
 * Checks ReadCursorFile and the writers against cursor, icon and animated cursor files. Most
 * inputs are built by hand with the fixtures in cursor_fixtures.h. The tests cover pictures read
 * back pixel by pixel, choosing one picture among several, masks, and the step and rate tables of
 * animations. They also check that damaged or cut files are refused with an error that says what
 * is wrong and where. A last test maps stock cursor kinds to Qt shapes.
 */
#include "platform/cursor_file.h"
#include "platform/stock_cursors.h"

#include "cursor_fixtures.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace corvala {
namespace {

using namespace cursor_test;

// The one picture of a file that must read.
CursorImage ReadStatic(const QByteArray& file)
{
    // On failure an empty CursorImage comes back, so the calling test still runs and reports its
    // own failures.
    const CursorFileResult result = ReadCursorFile(file);
    EXPECT_TRUE(result.ok()) << result.error;
    if (!result.ok())
        return {};
    // A file that is not animated must give exactly one frame and no delays.
    EXPECT_EQ(result.cursor->frames.size(), 1u);
    EXPECT_TRUE(result.cursor->delaysMs.empty());
    return result.cursor->frames.front();
}

QImage Sample(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(CursorFile, WrittenCursorReadsBackWithItsPixelsAndHotSpot)
{
    QImage image = Sample({5, 3}, qRgba(10, 20, 30, 255));
    // Fully transparent, fully opaque and half transparent pixels in one picture check that alpha
    // is kept per pixel.
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(4, 2, qRgba(200, 100, 50, 128));  // half transparent stays so
    image.setPixel(1, 2, qRgba(255, 255, 255, 255));

    const CursorImage read = ReadStatic(WriteCursorFile(image, {4, 1}));
    ASSERT_EQ(read.image.format(), QImage::Format_ARGB32);
    ASSERT_EQ(read.image.size(), image.size());
    EXPECT_EQ(read.hotSpot, QPoint(4, 1));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(read.image.pixel(x, y), image.pixel(x, y)) << x << "," << y;
}

TEST(CursorFile, WriterKeepsTheLargestSizeAndRefusesWhatItCannotStore)
{
    QImage large = Sample({256, 256}, qRgba(1, 2, 3, 255));
    large.setPixel(255, 0, qRgba(9, 8, 7, 255));
    // The hot spot is outside the 256 × 256 picture on both axes.
    const CursorImage read = ReadStatic(WriteCursorFile(large, {300, -5}));
    ASSERT_EQ(read.image.size(), QSize(256, 256));
    EXPECT_EQ(read.image.pixel(255, 0), qRgba(9, 8, 7, 255));
    // Here 300 becomes 255 and -5 becomes 0.
    EXPECT_EQ(read.hotSpot, QPoint(255, 0));  // moved inside the picture

    // A null picture, a width of 257 (more than 256) and an empty frame list each give an empty
    // byte array.
    EXPECT_TRUE(WriteCursorFile(QImage(), {}).isEmpty());
    EXPECT_TRUE(WriteCursorFile(Sample({257, 4}, 0), {}).isEmpty());
    EXPECT_TRUE(WriteAnimatedCursorFile({}, 5).isEmpty());
}

TEST(CursorFile, WrittenAnimationReadsBackFrameByFrame)
{
    const std::vector<CursorImage> frames = {{Sample({4, 4}, qRgba(255, 0, 0, 255)), {0, 0}},
                                             {Sample({4, 4}, qRgba(0, 255, 0, 255)), {1, 2}},
                                             {Sample({8, 6}, qRgba(0, 0, 255, 255)), {7, 5}}};
    // The third frame is larger than the first two, so frames of different sizes must survive.
    const CursorFileResult result = ReadCursorFile(WriteAnimatedCursorFile(frames, 6));
    ASSERT_TRUE(result.ok()) << result.error;
    const CursorAnimation& animation = *result.cursor;
    ASSERT_EQ(animation.frames.size(), 3u);
    EXPECT_EQ(animation.delaysMs, (std::vector<int>{100, 100, 100}));  // six jiffies of 1/60 s
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(animation.frames[i].image.size(), frames[i].image.size());
        EXPECT_EQ(animation.frames[i].image.pixel(1, 1), frames[i].image.pixel(1, 1));
        EXPECT_EQ(animation.frames[i].hotSpot, frames[i].hotSpot);
    }
}

TEST(CursorFile, PaletteBitmapsTakeTransparencyFromTheirMask)
{
    // Four pixels in a row: transparent (mask over black), black, white, and a masked white pixel
    // that would invert the screen and is drawn black.
    const Bitmap mono(4, 1, 1, {0, 0, 1, 1}, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, {1, 0, 0, 1});
    // The 4 and 1 given to the entry are the directory's width and height.
    const CursorImage read = ReadStatic(DirectoryFile({{mono.bytes(), {3, 0}, 4, 1}}));
    ASSERT_EQ(read.image.size(), QSize(4, 1));
    EXPECT_EQ(read.hotSpot, QPoint(3, 0));
    EXPECT_EQ(qAlpha(read.image.pixel(0, 0)), 0);
    EXPECT_EQ(read.image.pixel(1, 0), qRgba(0, 0, 0, 255));
    EXPECT_EQ(read.image.pixel(2, 0), qRgba(255, 255, 255, 255));
    EXPECT_EQ(read.image.pixel(3, 0), qRgba(0, 0, 0, 255));

    // Palettes of 4 and 8 bits, shorter than the depth allows, and 24-bit colour, two rows each
    // so that the bottom-up order shows.
    const std::vector<QRgb> palette = {qRgb(0, 0, 0), qRgb(10, 20, 30), qRgb(40, 50, 60)};
    // Palette index 1 and the 24-bit value 0x0a141e both stand for (10, 20, 30), and index 2 and
    // 0x28323c both stand for (40, 50, 60). Every depth must therefore give the same picture. The
    // mask bit on the third pixel makes (2, 0) transparent.
    for (const int depth : {4, 8, 24}) {
        const Bitmap bitmap(3, 2, depth,
                            depth == 24 ? std::vector<std::uint32_t>{0x0a141e, 0x28323c, 0, 0x28323c, 0x0a141e, 0x28323c}
                                        : std::vector<std::uint32_t>{1, 2, 0, 2, 1, 2},
                            depth == 24 ? std::vector<QRgb>{} : palette, {0, 0, 1, 0, 0, 0});
        const CursorImage image = ReadStatic(DirectoryFile({{bitmap.bytes(), {1, 1}, 3, 2}}));
        ASSERT_EQ(image.image.size(), QSize(3, 2)) << depth;
        EXPECT_EQ(image.image.pixel(0, 0), qRgba(10, 20, 30, 255)) << depth;
        EXPECT_EQ(image.image.pixel(1, 0), qRgba(40, 50, 60, 255)) << depth;
        EXPECT_EQ(qAlpha(image.image.pixel(2, 0)), 0) << depth;
        EXPECT_EQ(image.image.pixel(0, 1), qRgba(40, 50, 60, 255)) << depth;
        EXPECT_EQ(image.image.pixel(1, 1), qRgba(10, 20, 30, 255)) << depth;
    }
}

TEST(CursorFile, ThirtyTwoBitPicturesWithoutAlphaUseTheMaskAndMayLackIt)
{
    // The alpha bytes are 0 here, so transparency comes from the mask instead. Mask bit 1 on the
    // red pixel marks an inverting pixel.
    const Bitmap opaque(2, 1, 32, {0x00ff0000, 0x0000ff00}, {}, {1, 0});
    const CursorImage masked = ReadStatic(DirectoryFile({{opaque.bytes(), {}, 2, 1}}));
    EXPECT_EQ(masked.image.pixel(0, 0), qRgba(0, 0, 0, 255));  // a masked colour: an inverting pixel
    EXPECT_EQ(masked.image.pixel(1, 0), qRgba(0, 255, 0, 255));

    // There are no mask rows, and the alpha bytes are used as they are: 0x80 gives alpha 128.
    const Bitmap alphaOnly(2, 1, 32, {0x80ff0000, 0x00000000});
    const CursorImage read = ReadStatic(DirectoryFile({{alphaOnly.bytes(), {}, 2, 1}}));
    EXPECT_EQ(read.image.pixel(0, 0), qRgba(255, 0, 0, 128));
    EXPECT_EQ(qAlpha(read.image.pixel(1, 0)), 0);
}

// There are three pictures: a 16 × 16 picture at 32 bits, a 32 × 32 PNG, and a 32 × 32 picture at
// 1 bit. Only the PNG has the hot spot (9, 10) and a red square, so those two show which one was
// picked.
TEST(CursorFile, TakesTheLargestDeepestPictureIncludingPng)
{
    QImage pngPicture = Sample({32, 32}, qRgba(0, 0, 0, 0));
    QPainter(&pngPicture).fillRect(8, 8, 4, 4, QColor(200, 10, 10, 255));
    const Bitmap small(16, 16, 32, std::vector<std::uint32_t>(256, 0xff00ff00));
    const Bitmap sameSizeFewerColours(32, 32, 1, std::vector<std::uint32_t>(1024, 1), {qRgb(0, 0, 0), qRgb(1, 1, 1)},
                                      std::vector<int>(1024, 0));
    const QByteArray file = DirectoryFile({{small.bytes(), {1, 1}, 16, 16},
                                           {PngOf(pngPicture), {9, 10}, 32, 32},
                                           {sameSizeFewerColours.bytes(), {2, 2}, 32, 32}});
    const CursorImage read = ReadStatic(file);
    ASSERT_EQ(read.image.size(), QSize(32, 32));
    EXPECT_EQ(read.hotSpot, QPoint(9, 10));
    EXPECT_EQ(read.image.pixel(9, 9), qRgba(200, 10, 10, 255));
    EXPECT_EQ(qAlpha(read.image.pixel(0, 0)), 0);
}

TEST(CursorFile, AnIconIsACursorWithItsHotSpotInTheMiddle)
{
    const Bitmap bitmap(8, 6, 32, std::vector<std::uint32_t>(48, 0xff102030));
    // Type 1 makes this an icon. The hot spot (1, 32) stored in the directory is replaced by the
    // middle of the 8 × 6 picture: (8/2, 6/2) = (4, 3).
    const CursorImage read = ReadStatic(DirectoryFile({{bitmap.bytes(), {1, 32}, 8, 6}}, 1));
    EXPECT_EQ(read.hotSpot, QPoint(4, 3));
}

TEST(CursorFile, AnimationStepsFollowTheSequenceAndRateTables)
{
    const QByteArray red = WriteCursorFile(Sample({2, 2}, qRgba(255, 0, 0, 255)), {0, 0});
    const QByteArray blue = WriteCursorFile(Sample({2, 2}, qRgba(0, 0, 255, 255)), {1, 1});
    // The header asks for 2 frames, 4 steps and 10 jiffies. The 'rate' table replaces the 10
    // jiffies step by step, and 'seq ' picks frame 1 (blue), then 0 (red), 1, 1.
    const QByteArray file = RiffFile(Chunk("anih", AniHeader(2, 4, 10)) + Chunk("rate", Table({1, 2, 3, 0})) +
                                     Chunk("seq ", Table({1, 0, 1, 1})) + FrameList({red, blue}));
    const CursorFileResult result = ReadCursorFile(file);
    ASSERT_TRUE(result.ok()) << result.error;
    const CursorAnimation& animation = *result.cursor;
    ASSERT_EQ(animation.frames.size(), 4u);
    // A step of no time lasts one jiffy.
    EXPECT_EQ(animation.delaysMs, (std::vector<int>{17, 33, 50, 17}));
    const std::vector<QRgb> shown = {qRgba(0, 0, 255, 255), qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 255), qRgba(0, 0, 255, 255)};
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(animation.frames[i].image.pixel(0, 0), shown[i]) << "step " << i;
    // The first step shows frame 1, so it takes blue's hot spot (1, 1).
    EXPECT_EQ(animation.frames[0].hotSpot, QPoint(1, 1));

    // Without a sequence, more steps than frames go round the frames; without a rate every step
    // takes the header's.
    const CursorFileResult cycled = ReadCursorFile(RiffFile(Chunk("anih", AniHeader(2, 3, 3)) + FrameList({red, blue})));
    ASSERT_TRUE(cycled.ok()) << cycled.error;
    ASSERT_EQ(cycled.cursor->frames.size(), 3u);
    // 3 jiffies from the header give 50 ms. Step 2 wraps round to frame 0, the red one.
    EXPECT_EQ(cycled.cursor->delaysMs, (std::vector<int>{50, 50, 50}));
    EXPECT_EQ(cycled.cursor->frames[2].image.pixel(0, 0), qRgba(255, 0, 0, 255));
}

// One damaged input. `message` only has to appear somewhere in the error text, so a prefix such as
// "the chunk header at offset" is enough.
struct Malformed {
    const char* name;
    QByteArray file;
    std::string message;
};

std::vector<Malformed> MalformedFiles()
{
    // This base bitmap takes 40 bytes of header, then 8 bytes for a palette of two colours, then
    // two rows of pixels padded to 4 bytes each (8 bytes), then two rows of mask (another 8
    // bytes). The cases below change one field of it.
    const Bitmap eightBit(2, 2, 8, {0, 1, 1, 0}, {qRgb(0, 0, 0), qRgb(9, 9, 9)}, {0, 0, 0, 0});
    const auto bitmap = [&eightBit](auto change) {
        Bitmap b = eightBit;
        change(b);
        return DirectoryFile({{b.bytes(), {}, 2, 2}});
    };
    // A 2 × 2 picture at 32 bits with no mask: 40 + 16 = 56 bytes. With a directory of one entry
    // the file is 6 + 16 + 56 = 78 bytes, fewer than the 6 + 5 × 16 = 86 bytes that a directory of
    // 5 entries needs.
    const Bitmap good(2, 2, 32, std::vector<std::uint32_t>(4, 0xff000000));
    const QByteArray cursor = WriteCursorFile(Sample({2, 2}, qRgba(1, 2, 3, 255)), {});
    const QByteArray frames2 = FrameList({cursor, cursor});
    // 33 bytes are the 8-byte PNG signature plus the 25-byte IHDR chunk (length, type, 13 bytes of
    // data, CRC). That is the header and no picture data.
    QByteArray pngHeaderOnly = PngOf(Sample({4, 4}, 0)).left(33);
    QByteArray hugePng = PngOf(Sample({4, 4}, 0));
    hugePng[17] = 0x10;  // width 0x00100004
    QByteArray badIhdr = PngOf(Sample({4, 4}, 0));
    // Byte 12 is the first letter of the first chunk's type, so the IHDR tag no longer reads as
    // IHDR.
    badIhdr[12] = 'X';

    // The wording of each message is pinned down here. Changing a message in the reader means
    // changing the matching entry. The picture sizes in the messages come from the stored height
    // halved: 5 is odd, -4 gives -2, and 2000000 gives 1000000.
    return {
        {"empty file", {}, "not a cursor file"},
        {"unknown kind", QByteArray("GIF89a......"), "not a cursor file"},
        {"cut directory header", QByteArray("\0\0\2\0\1", 5), "the cursor header is cut short"},
        {"no pictures", DirectoryFile({}), "the cursor file holds no pictures"},
        {"directory past the end", DirectoryFile({{good.bytes(), {}, 2, 2}}, 2, 5),
         "the directory of 5 pictures runs past the end of the file"},
        {"picture offset past the end", DirectoryFile({{good.bytes(), {}, 2, 2, -1, 1 << 20}}),
         "cursor entry 1: the picture data runs past the end of the file"},
        {"picture size past the end", DirectoryFile({{good.bytes(), {}, 2, 2, 0xffffffff}}),
         "cursor entry 1: the picture data runs past the end of the file"},
        {"empty picture", DirectoryFile({{good.bytes(), {}, 2, 2, 0}}), "cursor entry 1: the picture data is empty"},
        {"second entry broken", DirectoryFile({{good.bytes(), {}, 2, 2}, {good.bytes().left(20), {}, 2, 2}}),
         "cursor entry 2: the bitmap header runs past the end of the picture data"},
        {"cut bitmap header", DirectoryFile({{QByteArray(3, '\0'), {}, 2, 2}}), "cursor entry 1: the bitmap header is cut short"},
        {"old bitmap header", bitmap([](Bitmap& b) { b.headerSize = 12; }),
         "cursor entry 1: the bitmap header of 12 bytes is not supported"},
        {"zero width", bitmap([](Bitmap& b) { b.width = 0, b.pixels.clear(), b.mask.clear(); }), "the picture is 0 × 2 pixels"},
        {"negative height", bitmap([](Bitmap& b) { b.storedHeight = -4; }), "the picture is 2 × -2 pixels"},
        {"odd stored height", bitmap([](Bitmap& b) { b.storedHeight = 5; }), "the bitmap height 5 is not twice the picture's height"},
        {"huge picture", bitmap([](Bitmap& b) { b.storedHeight = 2000000; }),
         "the picture of 2 × 1000000 pixels is larger than 256 × 256 pixels"},
        {"16 bits per pixel", bitmap([](Bitmap& b) { b.depth = 16; }), "pictures of 16 bits per pixel are not supported"},
        {"compressed", bitmap([](Bitmap& b) { b.compression = 1; }), "compressed bitmaps (compression 1) are not supported"},
        {"palette too large", bitmap([](Bitmap& b) { b.coloursUsed = 300; }),
         "the palette of 300 colours is too large for 8 bits per pixel"},
        {"palette past the end", bitmap([](Bitmap& b) { b.coloursUsed = 200; }),
         "cursor entry 1: the palette runs past the end of the picture data"},
        {"rows past the end", DirectoryFile({{eightBit.bytes().left(40 + 8 + 5), {}, 2, 2}}),
         "cursor entry 1: the pixel rows run past the end of the picture data"},
        {"mask missing", bitmap([](Bitmap& b) { b.mask.clear(); }),
         "cursor entry 1: the transparency mask runs past the end of the picture data"},
        {"colour beyond the palette", bitmap([](Bitmap& b) { b.pixels[3] = 7; }),
         "cursor entry 1: pixel (1, 1) names colour 7 of a palette of 2"},
        {"PNG without header", DirectoryFile({{badIhdr, {}, 4, 4}}), "cursor entry 1: the PNG picture has no header"},
        {"huge PNG", DirectoryFile({{hugePng, {}, 4, 4}}), "the picture of 1048580 × 4 pixels is larger than 256 × 256 pixels"},
        {"PNG cut after its header", DirectoryFile({{pngHeaderOnly, {}, 4, 4}}), "cursor entry 1: the PNG picture cannot be decoded"},

        {"cut RIFF header", QByteArray("RIFF\4\0\0\0ACO", 11), "not a cursor file"},
        {"RIFF size past the end", RiffFile(Chunk("anih", AniHeader(2, 2, 1)) + frames2, 1 << 20),
         "the RIFF size 1048576 runs past the end of the file"},
        {"chunk size past the end", RiffFile(Chunk("anih", AniHeader(2, 2, 1), 1000) + frames2),
         "the RIFF 'ACON' file: chunk 'anih' at offset 12 runs past the end of its list"},
        {"cut chunk header", RiffFile(Chunk("anih", AniHeader(2, 2, 1)) + frames2 + QByteArray("abc", 3)),
         "the chunk header at offset"},
        {"no header chunk", RiffFile(frames2), "the 'anih' header chunk is missing"},
        {"short header chunk", RiffFile(Chunk("anih", AniHeader(2, 2, 1).left(20)) + frames2),
         "the 'anih' chunk of 20 bytes is shorter than 36"},
        {"no frame list", RiffFile(Chunk("anih", AniHeader(2, 2, 1))), "the 'fram' list of frames is missing"},
        {"no frames", RiffFile(Chunk("anih", AniHeader(0, 0, 1)) + frames2), "the animation has no frames"},
        {"too many frames", RiffFile(Chunk("anih", AniHeader(5000, 0, 1)) + frames2),
         "the animation's 5000 frames are more than 1024"},
        {"too many steps", RiffFile(Chunk("anih", AniHeader(2, 70000, 1)) + frames2),
         "the animation's 70000 steps are more than 1024"},
        {"bare bitmap frames", RiffFile(Chunk("anih", AniHeader(2, 2, 1, 0)) + frames2),
         "frames stored as bare bitmaps are not supported"},
        {"frame count mismatch", RiffFile(Chunk("anih", AniHeader(3, 3, 1)) + frames2),
         "the 'anih' header names 3 frames but the 'fram' list holds 2"},
        {"frame chunk past its list", RiffFile(Chunk("anih", AniHeader(1, 1, 1)) +
                                               Chunk("LIST", QByteArray("fram") + Chunk("icon", cursor, 4000))),
         "the 'fram' list: chunk 'icon' at offset"},
        {"frame that is no cursor", RiffFile(Chunk("anih", AniHeader(2, 2, 1)) + FrameList({cursor, "not a cursor"})),
         "frame 2: not a cursor or icon picture"},
        {"damaged frame", RiffFile(Chunk("anih", AniHeader(2, 2, 1)) + FrameList({cursor.left(30), cursor})),
         "frame 1: cursor entry 1: the picture data runs past the end of the file"},
        {"sequence names a missing frame", RiffFile(Chunk("anih", AniHeader(2, 3, 1)) + Chunk("seq ", Table({0, 2, 1})) + frames2),
         "'seq ' step 2 names frame 2 of 2"},
        {"short sequence", RiffFile(Chunk("anih", AniHeader(2, 3, 1)) + Chunk("seq ", Table({0, 1})) + frames2),
         "the 'seq ' chunk holds 2 entries for 3 steps"},
        {"short rate table", RiffFile(Chunk("anih", AniHeader(2, 2, 1)) + Chunk("rate", Table({1})) + frames2),
         "the 'rate' chunk holds 1 entries for 2 steps"},
    };
}

// Each refusal must leave `cursor` empty, not just set an error.
TEST(CursorFile, DamagedFilesAreRefusedSayingWhatAndWhere)
{
    for (const Malformed& bad : MalformedFiles()) {
        const CursorFileResult result = ReadCursorFile(bad.file);
        EXPECT_FALSE(result.ok()) << bad.name;
        EXPECT_FALSE(result.cursor.has_value()) << bad.name;
        EXPECT_NE(result.error.find(bad.message), std::string::npos)
            << bad.name << ": \"" << result.error << "\" does not say \"" << bad.message << "\"";
    }
}

// Every shorter prefix of each good file must be refused with a non-empty error. The ASSERT first
// proves that the whole file reads.
TEST(CursorFile, RefusesCutCopiesOfGoodFilesAtEveryLength)
{
    const CursorImage frame{Sample({3, 2}, qRgba(1, 2, 3, 255)), {1, 1}};
    const Bitmap palette(3, 2, 4, {0, 1, 1, 0, 1, 1}, {qRgb(0, 0, 0), qRgb(9, 9, 9)}, {0, 0, 0, 1, 1, 1});
    const std::vector<QByteArray> files = {
        WriteCursorFile(frame.image, frame.hotSpot),
        DirectoryFile({{palette.bytes(), {}, 3, 2}}),
        WriteAnimatedCursorFile({frame, {Sample({2, 2}, qRgba(4, 5, 6, 255)), {0, 1}}}, 4)};
    for (const QByteArray& file : files) {
        ASSERT_TRUE(ReadCursorFile(file).ok());
        for (qsizetype length = 0; length < file.size(); ++length) {
            const CursorFileResult result = ReadCursorFile(file.left(length));
            EXPECT_FALSE(result.ok()) << length;
            EXPECT_FALSE(result.error.empty()) << length;
        }
    }
}

TEST(CursorFile, AnimationsWhosePicturesTogetherAreTooLargeAreRefused)
{
    // Small PNG files that unpack to large pictures: the total is checked before memory runs out.
    const QByteArray large = DirectoryFile({{PngOf(Sample({256, 256}, qRgba(1, 2, 3, 255))), {}, 0, 0}});
    // One frame more than MaxCursorPixels allows in 256 × 256 pictures. The error must name that
    // last frame as the one that goes over the limit.
    const int frames = static_cast<int>(MaxCursorPixels / (256 * 256)) + 1;
    const QByteArray file = RiffFile(Chunk("anih", AniHeader(static_cast<std::uint32_t>(frames), 0, 1)) +
                                     FrameList(std::vector<QByteArray>(static_cast<std::size_t>(frames), large)));
    const CursorFileResult result = ReadCursorFile(file);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("frame " + std::to_string(frames) + ": the frames together exceed"), std::string::npos)
        << result.error;
}

TEST(StockCursors, KindsMapToTheirQtShapes)
{
    EXPECT_EQ(StockCursorShape(0), Qt::ArrowCursor);
    EXPECT_EQ(StockCursorShape(1), Qt::BlankCursor);
    EXPECT_EQ(StockCursorShape(4), Qt::IBeamCursor);
    EXPECT_EQ(StockCursorShape(6), Qt::SizeBDiagCursor);
    EXPECT_EQ(StockCursorShape(8), Qt::SizeFDiagCursor);
    EXPECT_EQ(StockCursorShape(11), Qt::WaitCursor);
    EXPECT_EQ(StockCursorShape(14), Qt::SplitHCursor);  // left and right
    EXPECT_EQ(StockCursorShape(15), Qt::SplitVCursor);  // up and down
    EXPECT_EQ(StockCursorShape(18), Qt::ForbiddenCursor);
    EXPECT_EQ(StockCursorShape(21), Qt::PointingHandCursor);
    // Kinds that are not stock shapes, including the embedded and reused kinds and values outside
    // the table, all fall back to the arrow.
    for (const int notStock : {-1, EmbeddedCursorKind, ReusedCursorKind, 255})
        EXPECT_EQ(StockCursorShape(notStock), Qt::ArrowCursor) << notStock;
}

}  // namespace
}  // namespace corvala
