/*
 * Tests the bookmark question window and the skin settings it reads. ReadBookmarkQuestionLook
 * reads a skin folder's scheme.ini and gives the window colour plus the paths of the picture and
 * the two button glyphs, each empty where its file is missing or unusable. After SetSkinDir,
 * TBookmarkTest lays itself out from that look. PlacementOver computes where the window goes over
 * an area, and Ask shows it modally and returns Keep, Discard or Cancel. The tests build a skin
 * folder on disk, then check the values read, the placement and the pixels drawn.
 */
#include "testing/bookmark_question.h"
#include "testing/bookmark_question_look.h"

#include "modal_watcher.h"
#include "platform/gif_encoder.h"
#include "skins/image_button.h"
#include "skins/picture_box.h"
#include "temp_folder.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace corvala {
namespace {

using testing::ModalWatcher;
using testing::TempFolder;

// A skin folder with a question picture (GIF), two button glyphs (BMP) and a scheme.ini of the
// given lines.
class SkinFolder {
public:
    // The picture is 326 × 165 and each glyph 87 × 37, the sizes the layout test expects for the
    // window and buttons. notabitmap.bmp starts with "BM" but holds text, and scheme.ini holds
    // whatever lines the test passes in.
    explicit SkinFolder(const std::string& schemeLines)
    {
        QImage picture(326, 165, QImage::Format_RGB32);
        picture.fill(qRgb(20, 120, 40));
        EXPECT_TRUE(WriteGif(file("Question.gif"), {GifFrame{picture}}));
        QImage glyph(87, 37, QImage::Format_RGB32);
        glyph.fill(qRgb(200, 30, 30));
        glyph.setPixel(0, 36, qRgb(255, 255, 255));  // the lower-left colour is drawn transparent
        EXPECT_TRUE(glyph.save(file("yes.bmp"), "BMP"));
        EXPECT_TRUE(glyph.save(file("no.bmp"), "BMP"));
        folder.write("notabitmap.bmp", "BM this is no bitmap");
        folder.write("scheme.ini", schemeLines);
    }

    QString dir() const { return QString::fromStdString(folder.path().string()); }
    QString file(const char* name) const { return QString::fromStdString((folder / name).string()); }

    TempFolder folder;
};

// The scheme names question.GIF, while the file on disk is Question.gif.
const std::string CompleteScheme = "[Misc]\r\nDark Color Red=10\r\nDark Color Green=20\r\nDark Color Blue=30\r\n"
                                   "BookmarkTest=question.GIF\r\n"
                                   "[Bookmark Screen]\r\nbtnYes=yes.bmp\r\nbtnNo=no.bmp\r\n";

TEST(BookmarkQuestionLook, ReadsColourGlyphsAndPictureFromTheScheme)
{
    const SkinFolder skin(CompleteScheme);
    const BookmarkQuestionLook look = ReadBookmarkQuestionLook(skin.dir());
    EXPECT_EQ(look.color, QColor(10, 20, 30));
    EXPECT_EQ(look.yesGlyph, skin.file("yes.bmp"));
    EXPECT_EQ(look.noGlyph, skin.file("no.bmp"));
    // Names from Windows skins find their file whatever its letter case.
    EXPECT_EQ(look.picture, skin.file("Question.gif"));
}

TEST(BookmarkQuestionLook, DarkColourComponentsWithTheirDefaultAndTheRuleForTooLarge)
{
    struct Case {
        const char* keys;
        QColor color;
    };
    // Each case lists keys under a lower-case [misc] section. With no keys the colour is 166, 166,
    // 166, and a missing or unreadable component keeps 166 on its own. Any component above 255
    // turns the whole colour to 128 grey, and "0x100" counts as 256. "$10" reads as hexadecimal
    // 16.
    for (const Case& test : {
             Case{"", QColor(166, 166, 166)},
             Case{"Dark Color Red=255\r\nDark Color Green=0\r\n", QColor(255, 0, 166)},
             Case{"Dark Color Red=300\r\nDark Color Green=0\r\nDark Color Blue=0\r\n", QColor(128, 128, 128)},
             Case{"Dark Color Red=1\r\nDark Color Green=256\r\nDark Color Blue=3\r\n", QColor(128, 128, 128)},
             Case{"Dark Color Blue=0x100\r\n", QColor(128, 128, 128)},
             Case{"Dark Color Red=$10\r\nDark Color Green=red\r\n", QColor(16, 166, 166)},
         }) {
        SCOPED_TRACE(test.keys);
        const SkinFolder skin(std::string("[misc]\r\n") + test.keys);
        EXPECT_EQ(ReadBookmarkQuestionLook(skin.dir()).color, test.color);
    }
}

TEST(BookmarkQuestionLook, FilesThatAreMissingOrNoBitmapsAreLeftEmpty)
{
    // The picture name points to a missing file, one glyph to a file that is no bitmap, and the
    // other glyph to a missing file.
    const SkinFolder skin("[Misc]\r\nBookmarkTest=absent.gif\r\n[Bookmark Screen]\r\nbtnYes=notabitmap.bmp\r\nbtnNo=gone.bmp\r\n");
    const BookmarkQuestionLook look = ReadBookmarkQuestionLook(skin.dir());
    EXPECT_EQ(look.yesGlyph, QString());
    EXPECT_EQ(look.noGlyph, QString());
    EXPECT_EQ(look.picture, QString());
    const TempFolder empty;
    // A folder without scheme.ini still gives the default colour.
    EXPECT_EQ(ReadBookmarkQuestionLook(QString::fromStdString(empty.path().string())).color, QColor(166, 166, 166));
}

TEST(BookmarkQuestion, PlacementCentresOverTheAreaRoundingHalvesTowardsZero)
{
    const QSize own(326, 165);
    // Over the area (200, 100, 640, 480): x = 200 + (640 − 326) / 2 = 357 and y = 100 + (480 −
    // 165) / 2 = 100 + 157 = 257, with the half dropped.
    EXPECT_EQ(TBookmarkTest::PlacementOver(QRect(200, 100, 640, 480), own), QPoint(357, 257));
    // (327 − 326) / 2 and (166 − 165) / 2 both round to 0. In 300 × 100 at (100, 50), (300 − 326)
    // / 2 = −13 gives 87, and (100 − 165) / 2 = −32.5 becomes −32, giving 18.
    EXPECT_EQ(TBookmarkTest::PlacementOver(QRect(0, 0, 327, 166), own), QPoint(0, 0));
    // A smaller area: the window overhangs it equally, the odd pixel towards the top left.
    EXPECT_EQ(TBookmarkTest::PlacementOver(QRect(100, 50, 300, 100), own), QPoint(87, 18));
}

// The answer of each way of closing it; the look and place are checked while it is open.
TEST(BookmarkQuestion, YesKeepsNoDiscardsAndEscapeOrAnyOtherCloseCancels)
{
    const SkinFolder skin(CompleteScheme);
    // The main window covers the same area as the first placement case, so the question must
    // appear at (357, 257).
    QWidget mainWindow(nullptr, Qt::FramelessWindowHint);
    mainWindow.setGeometry(200, 100, 640, 480);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));

    struct Case {
        const char* name;
        std::function<void(TBookmarkTest&)> answer;
        TBookmarkTest::Answer expected;
    };
    for (const Case& test : {
             Case{"Yes", [](TBookmarkTest& window) { QTest::mouseClick(window.btnYes, Qt::LeftButton); }, TBookmarkTest::Answer::Keep},
             Case{"No", [](TBookmarkTest& window) { QTest::mouseClick(window.btnNo, Qt::LeftButton); }, TBookmarkTest::Answer::Discard},
             Case{"Escape", [](TBookmarkTest& window) { QTest::keyClick(&window, Qt::Key_Escape); }, TBookmarkTest::Answer::Cancel},
             Case{"closed", [](TBookmarkTest& window) { window.close(); }, TBookmarkTest::Answer::Cancel},
         }) {
        SCOPED_TRACE(test.name);
        TBookmarkTest window(&mainWindow);
        window.SetSkinDir(skin.dir());
        ModalWatcher watcher;
        QPoint shownAt;
        bool showsPicture = false, showsText = true;
        QColor color;
        // The callback gets the open dialog and records what it shows before the case's action
        // closes it, which lets Ask return.
        watcher.then([&](QDialog& dialog) {
            auto& question = static_cast<TBookmarkTest&>(dialog);
            shownAt = question.pos();
            showsPicture = question.GIFImage1->isVisible() && !question.GIFImage1->isEmpty();
            showsText = question.lblQuestion->isVisible();
            color = question.palette().color(QPalette::Window);
            test.answer(question);
        });
        // Ask must return the case's answer, and exactly one dialog must have been seen.
        EXPECT_EQ(window.Ask(&mainWindow), test.expected);
        EXPECT_EQ(watcher.seen.size(), 1u);
        EXPECT_EQ(shownAt, QPoint(357, 257));
        EXPECT_TRUE(showsPicture);
        EXPECT_FALSE(showsText);
        // The Window colour comes from the scheme's Dark Color keys.
        EXPECT_EQ(color, QColor(10, 20, 30));
        EXPECT_FALSE(window.isVisible());
    }
}

TEST(BookmarkQuestion, LayoutAndGlyphsOfTheSkin)
{
    const SkinFolder skin(CompleteScheme);
    TBookmarkTest window;
    window.SetSkinDir(skin.dir());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The window takes the picture's size, and each button takes the glyph's 87 × 37.
    EXPECT_EQ(window.size(), QSize(326, 165));
    EXPECT_EQ(window.GIFImage1->geometry(), QRect(0, 0, 326, 165));
    EXPECT_EQ(window.btnYes->geometry(), QRect(55, 109, 87, 37));
    EXPECT_EQ(window.btnNo->geometry(), QRect(180, 109, 87, 37));
    EXPECT_EQ(window.btnYes->image().size(), QSize(87, 37));
    EXPECT_EQ(window.btnNo->image().size(), QSize(87, 37));
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(20, 120, 40));   // the picture
    // (100, 120) falls inside btnYes, which spans x 55 to 141 and y 109 to 145.
    EXPECT_EQ(shown.pixelColor(100, 120), QColor(200, 30, 30));  // a glyph
}

// A skin without the picture must not show an empty box: the question is written on the window
// and the buttons carry their captions.
TEST(BookmarkQuestion, WithoutAPictureTheQuestionIsText)
{
    // absent.gif does not exist and notabitmap.bmp is not a picture, so both leave the window
    // without one.
    for (const std::string missing : {"absent.gif", "notabitmap.bmp"}) {
        SCOPED_TRACE(missing);
        const SkinFolder skin("[Misc]\r\nBookmarkTest=" + missing + "\r\n[Bookmark Screen]\r\nbtnYes=yes.bmp\r\nbtnNo=no.bmp\r\n");
        TBookmarkTest window;
        window.SetSkinDir(skin.dir());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_FALSE(window.GIFImage1->isVisible());
        EXPECT_TRUE(window.lblQuestion->isVisible());
        EXPECT_FALSE(window.lblQuestion->text().isEmpty());
        // yes.bmp exists, yet its glyph is not used once the picture is missing.
        EXPECT_TRUE(window.btnYes->image().isNull());
        EXPECT_EQ(window.btnYes->text(), QStringLiteral("Yes"));
        EXPECT_EQ(window.btnNo->text(), QStringLiteral("No"));
        const QImage shown = window.grab().toImage();
        int textPixels = 0;
        // Rows 16 to 95 must hold more than 50 dark pixels (grey below 60), which the test takes
        // as the drawn question.
        for (int y = 16; y < 96; ++y)
            for (int x = 0; x < shown.width(); ++x)
                textPixels += qGray(shown.pixel(x, y)) < 60;
        EXPECT_GT(textPixels, 50);
        // The scheme sets no colour, so the background is the default 166 grey.
        EXPECT_EQ(shown.pixelColor(2, 2), QColor(166, 166, 166));
    }
}

}  // namespace
}  // namespace corvala
