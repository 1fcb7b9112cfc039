/*
 * Tests the report popup through its public members: the four read-only tally boxes and the Return
 * to Test button it is built with, ShowValues to fill and show it, PlaceBeside to anchor it to the
 * main window's question area, and ApplySkin to swap its background picture and button bitmap.
 * ReportSkin writes a real GIF and BMP into a temporary folder, so skin loading runs on actual
 * files. Call order matters in these checks. A skin applied before the first show loads the button
 * at once but leaves the picture until the popup is shown, while a skin applied to a visible popup
 * resizes and re-places it immediately.
 */
#include "testing/report_popup.h"

#include "platform/gif_encoder.h"
#include "skins/image_button.h"
#include "skins/picture_box.h"
#include "skins/skin.h"
#include "temp_folder.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace corvala {
namespace {

using corvala::testing::TempFolder;

// Screen rectangle of the main window. PlaceBeside adds its top-left corner to the question area's
// offsets.
constexpr QRect MainWindow{100, 50, 640, 480};
// Question area given relative to the main window, so its screen right edge is 100 + 10 + 621 =
// 731 and its screen top is 50 + 26 = 76.
constexpr QRect QuestionArea{10, 26, 621, 58};

// A skin folder holding the report picture (of the size given) and the return button's bitmap.
struct ReportSkin {
    // Holds the written picture and bitmap. The constructor reads its path to fill skin.folder.
    TempFolder folder;
    // skin.folder ends in a slash, so a bare file name can be appended straight to it.
    TSkin skin;

    explicit ReportSkin(QSize pictureSize, const std::string& pictureName = "RptPopBkg.gif")
    {
        // The trailing slash lets the background entry below stay a bare name while still
        // resolving inside the folder.
        skin.folder = QString::fromStdString(folder.path().string()) + '/';
        QImage picture(pictureSize, QImage::Format_RGB32);
        picture.fill(qRgb(40, 60, 120));
        // The picture is one flat colour, so a grabbed pixel can later show whether the picture is
        // what is drawn.
        EXPECT_TRUE(WriteGif(skin.folder + QString::fromStdString(pictureName), {GifFrame{picture}}));
        // The background slot takes only the file name, relative to skin.folder, whereas the
        // button slot below takes the full path.
        skin.backgrounds[static_cast<std::size_t>(SkinBackground::ReportPopup)] = QString::fromStdString(pictureName);

        // 132 by 35 matches the button's built-in geometry, so the skin leaves the button's size
        // unchanged.
        QImage button(132, 35, QImage::Format_RGB32);
        button.fill(qRgb(200, 180, 20));
        const QString buttonFile = skin.folder + "btnReturn.bmp";
        EXPECT_TRUE(button.save(buttonFile, "BMP"));
        skin.buttons[static_cast<std::size_t>(SkinButton::ReportReturn)] = ButtonImageFile{buttonFile};
    }
};

// Reads the boxes in the same order as the ShowValues argument (remaining, correct, incorrect,
// percentage), so results compare directly with that list.
std::array<QString, 4> Shown(const TReportPopup& popup)
{
    return {popup.Remaining->text(), popup.correct->text(), popup.Incorrect->text(), popup.Percentage->text()};
}

TEST(ReportPopup, ShowsTheTallyInFourReadOnlyBoxesOutsideTheTabChain)
{
    TReportPopup popup;
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(popup.size(), QSize(160, 191));
    EXPECT_EQ(popup.ReturnToTest->geometry(), QRect(15, 146, 132, 35));
    EXPECT_EQ(popup.ReturnToTest->text(), QStringLiteral("Return to Test"));

    // The four boxes share x 101 and size 45 by 28, and differ only in their top edge.
    const struct {
        QLineEdit* box;
        const char* name;
        int top;
    } boxes[] = {{popup.Remaining, "Remaining", 15},
                 {popup.correct, "correct", 47},
                 {popup.Incorrect, "Incorrect", 77},
                 {popup.Percentage, "Percentage", 107}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.name);
        EXPECT_EQ(box.box->objectName(), QString::fromLatin1(box.name));
        EXPECT_EQ(box.box->geometry(), QRect(101, box.top, 45, 28));
        EXPECT_TRUE(box.box->isReadOnly());
        // Tab focus is cleared while other focus kinds may remain, so the bit is tested rather
        // than the whole policy.
        EXPECT_FALSE(box.box->focusPolicy() & Qt::TabFocus);
    }

    // ShowValues both fills the boxes and shows the window. The wait below needs the window on
    // screen before key events can be sent.
    popup.ShowValues({12, 5, 3, 63});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    EXPECT_EQ(Shown(popup), (std::array<QString, 4>{"12", "5", "3", "63"}));
    // The popup is not modal, so the test window behind it stays usable while the tally is open.
    EXPECT_FALSE(popup.isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Typing into a box changes nothing, and Tab never lands in one.
    QTest::keyClicks(popup.Percentage, "99");
    EXPECT_EQ(popup.Percentage->text(), QStringLiteral("63"));
    // Keyboard focus only moves in an active window, so the popup is activated before the Tab
    // presses.
    popup.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&popup));
    popup.ReturnToTest->setFocus();
    // Five presses show that Tab cycles back to the button, the only child that takes Tab focus,
    // each time.
    for (int press = 0; press < 5; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), popup.ReturnToTest);
    }

    // Asked again, the open window shows the new numbers.
    popup.ShowValues({11, 6, 3, 67});
    EXPECT_EQ(Shown(popup), (std::array<QString, 4>{"11", "6", "3", "67"}));
}

// One question shown but unanswered out of six: only unshown questions count as remaining, so
// remaining is 6 - 1 = 5 and the other three values stay 0.
TEST(ReportPopup, BeforeAnyAnswerShowsOnlyTheRemainingQuestions)
{
    std::vector<QuestionAnswer> list(6);
    list[0].Presented = true;
    TReportPopup popup;
    popup.ShowValues(CountRunningTally(list));
    EXPECT_EQ(Shown(popup), (std::array<QString, 4>{"5", "0", "0", "0"}));
}

TEST(ReportPopup, ReturnToTestPutsItAway)
{
    TReportPopup popup;
    popup.ShowValues({1, 2, 3, 40});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    // Clicking the button hides the window rather than destroying it, so the next ShowValues can
    // show the same object again.
    QTest::mouseClick(popup.ReturnToTest, Qt::LeftButton);
    EXPECT_FALSE(popup.isVisible());
    popup.ShowValues({1, 2, 3, 40});
    EXPECT_TRUE(popup.isVisible());
}

// The window's lower right corner keeps to the question area: its right edge 2 pixels inside
// the area's, its bottom edge 378 pixels below the area's top.
TEST(ReportPopup, StandsAtTheQuestionAreaAndFollowsTheMainWindow)
{
    TReportPopup popup;
    popup.PlaceBeside(MainWindow, QuestionArea);
    // Without a skin the popup is 160 by 191, so x = 731 - 160 - 2 = 569 and y = 76 - 191 + 378 =
    // 263.
    EXPECT_EQ(popup.pos(), QPoint(100 + 10 + 621 - 160 - 2, 26 + 50 - 191 + 378));

    // Showing with an empty tally keeps the position already set.
    popup.ShowValues({});
    EXPECT_EQ(popup.pos(), QPoint(569, 263));
    // Moving the main window by (-30, 45) moves the popup by the same amount: 569 - 30 = 539 and
    // 263 + 45 = 308.
    popup.PlaceBeside(MainWindow.translated(-30, 45), QuestionArea);
    EXPECT_EQ(popup.pos(), QPoint(539, 308));
}

TEST(ReportPopup, TakesTheSkinsPictureAndItsSizeWhenFirstShown)
{
    const ReportSkin skin(QSize(200, 150));
    TReportPopup popup;
    popup.ApplySkin(skin.skin);
    // The picture is not loaded by ApplySkin itself, only at the first show, while the button
    // bitmap is loaded immediately.
    EXPECT_TRUE(popup.GIFImage1->isEmpty());
    EXPECT_EQ(popup.ReturnToTest->image().size(), QSize(132, 35));

    popup.PlaceBeside(MainWindow, QuestionArea);
    popup.ShowValues({4, 0, 0, 0});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    EXPECT_EQ(popup.GIFImage1->pictureSize(), QSize(200, 150));
    // The window takes the picture's size, and the anchor is recomputed from it: x = 731 - 200 - 2
    // = 529 and y = 76 - 150 + 378 = 304.
    EXPECT_EQ(popup.size(), QSize(200, 150));
    EXPECT_EQ(popup.GIFImage1->geometry(), QRect(0, 0, 200, 150));
    EXPECT_EQ(popup.pos(), QPoint(100 + 10 + 621 - 200 - 2, 26 + 50 - 150 + 378));
    // Pixel (2, 140) lies left of the boxes and above the button, so it shows the picture's own
    // fill colour.
    EXPECT_EQ(popup.grab().toImage().pixelColor(2, 140), QColor(40, 60, 120));

    // A skin loaded later brings its own picture; one that did not get as far as the pictures
    // leaves the current one.
    const ReportSkin other(QSize(170, 200), "OtherPop.gif");
    // The popup is visible now, so the new picture resizes it to 170 by 200 and re-places it at
    // once: x = 731 - 170 - 2 = 559 and y = 76 - 200 + 378 = 254.
    popup.ApplySkin(other.skin);
    EXPECT_EQ(popup.size(), QSize(170, 200));
    EXPECT_EQ(popup.pos(), QPoint(100 + 10 + 621 - 170 - 2, 26 + 50 - 200 + 378));
    // A default skin names no picture, so the 170 by 200 picture is kept even after a close and a
    // new show.
    popup.ApplySkin(TSkin{});
    popup.close();
    popup.ShowValues({});
    EXPECT_EQ(popup.GIFImage1->pictureSize(), QSize(170, 200));
}

}  // namespace
}  // namespace corvala
