/*
 * Checks the hint, references and exhibit windows offscreen. THintForm and TRefForm are driven
 * through their shared TTextAidForm base and its read-only TRichTextViewer: size and fonts,
 * LoadText with plain or RTF input and its RichTextLoad result, and that nothing can be selected,
 * copied or offered by a context menu. FormattedHint feeds a rendering check that writes a
 * screenshot and counts coloured pixels. TExibitForm is given GIF files written by WriteExhibit
 * and must take each picture's size, sit centred on the primary screen, close on a click, and name
 * the file when loading fails.
 */
#include "aids/exhibit_form.h"
#include "aids/hint_form.h"
#include "platform/gif_encoder.h"
#include "temp_folder.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace corvala {
namespace {

using corvala::testing::TempFolder;

// An RTF hint whose colour table holds a red (200, 0, 0) entry used by \cf1 and a blue (0, 0, 160)
// entry used by \cf2, the two colours the rendering test counts; centring, bold, italic,
// underline, strike-out, an indent, a second font and escaped characters give the screenshot more
// than plain text.
constexpr const char* FormattedHint =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
    "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}"
    "\\pard\\qc\\b\\fs28 Hint\\b0\\par\n"
    "\\pard\\fs20 Look at the \\cf1\\b network mask\\cf0\\b0  first, then at the \\i gateway\\i0 .\\par\n"
    "\\pard\\li360\\fi-200\\'95\\tab\\f1\\cf2 A mask of \\ul 255.255.255.0\\ulnone  allows 254 hosts.\\par\n"
    "\\pard\\f0\\cf0 Caf\\'e9 \\u8364? \\strike old\\strike0  new}";

TEST(TextAidForms, HintAndReferenceWindowsAreNamedAndSized)
{
    const THintForm hint;
    const TRefForm references;
    EXPECT_EQ(hint.windowTitle(), QStringLiteral("Hint"));
    EXPECT_EQ(references.windowTitle(), QStringLiteral("References"));
    EXPECT_EQ(hint.Hint->objectName(), QStringLiteral("Hint"));
    EXPECT_EQ(references.Help->objectName(), QStringLiteral("Help"));
    // Both forms go through the same checks via TTextAidForm, so they must agree on size,
    // tool-window flag and every viewer setting.
    for (const TTextAidForm* form : {static_cast<const TTextAidForm*>(&hint), static_cast<const TTextAidForm*>(&references)}) {
        EXPECT_EQ(form->size(), QSize(324, 191));
        EXPECT_TRUE(form->windowFlags().testFlag(Qt::Tool));
        EXPECT_TRUE(form->viewer()->isReadOnly());
        EXPECT_EQ(form->viewer()->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(form->viewer()->font().pixelSize(), 13);
        EXPECT_EQ(form->viewer()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(form->viewer()->lineWrapMode(), QTextEdit::WidgetWidth);
    }
}

TEST(TextAidForms, LoadingReplacesTheTextWithoutLineFeedsAndShowsItsStart)
{
    THintForm hint;
    hint.show();
    std::string longText;
    for (int line = 0; line < 60; ++line)
        longText += "line " + std::to_string(line) + "\r\n";
    hint.LoadText(longText);
    EXPECT_EQ(hint.Hint->document()->blockCount(), 61);
    EXPECT_EQ(hint.Hint->document()->firstBlock().text(), QStringLiteral("line 0"));
    // With far more lines than the 191-pixel window shows, the scroll bar has a range, and a value
    // of 0 shows loading left the view at the start.
    EXPECT_EQ(hint.Hint->verticalScrollBar()->value(), 0);
    EXPECT_GT(hint.Hint->verticalScrollBar()->maximum(), 0);

    // A line feed alone ends no line, as the windows have always loaded texts.
    const RichTextLoad load = hint.LoadText("{\\rtf1 first\\par sec\nond \\b bold}");
    EXPECT_TRUE(load.richText);
    EXPECT_TRUE(load.complete);
    // The bare \n inside "sec\nond" is dropped instead of ending a line, while \par gives the one
    // line break.
    EXPECT_EQ(hint.Hint->toPlainText(), QStringLiteral("first\nsecond bold"));
    // Loading also puts the text cursor back at position 0.
    EXPECT_EQ(hint.Hint->textCursor().position(), 0);

    hint.ClearText();
    EXPECT_TRUE(hint.Hint->toPlainText().isEmpty());
}

// Every way Qt offers to copy out of a text viewer: first an ordinary text widget shows that the
// test session's clipboard takes what is copied.
TEST(TextAidForms, NothingCanBeCopiedOutOfTheViewer)
{
    QClipboard* clipboard = QApplication::clipboard();
    // An ordinary QTextEdit first shows that the session clipboard takes copies, so an empty
    // clipboard later points at the viewer and not at the platform.
    QTextEdit ordinary;
    ordinary.setPlainText(QStringLiteral("ordinary text"));
    ordinary.selectAll();
    ordinary.copy();
    ASSERT_EQ(clipboard->text(), QStringLiteral("ordinary text"));
    // Cleared so that anything found on the clipboard later can only have come from the viewer.
    clipboard->clear();

    TRefForm references;
    references.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&references));
    TRichTextViewer* viewer = references.Help;
    references.LoadText("Secret reference text, secret reference text, secret reference text.");

    // Selecting with the mouse selects nothing.
    QTest::mousePress(viewer->viewport(), Qt::LeftButton, {}, QPoint(4, 6));
    // Press, move and release make a drag across the text from near its top-left corner.
    QTest::mouseMove(viewer->viewport(), QPoint(200, 40));
    QTest::mouseRelease(viewer->viewport(), Qt::LeftButton, {}, QPoint(200, 40));
    EXPECT_FALSE(viewer->textCursor().hasSelection());

    // Nor do the keys; and with the text selected by a program, the copy keys and copying
    // itself hand nothing over.
    QTest::keyClick(viewer, Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(viewer->textCursor().hasSelection());
    // selectAll from code still selects, so the copy keys below have a selection they could hand
    // over.
    viewer->selectAll();
    ASSERT_TRUE(viewer->textCursor().hasSelection());
    QTest::keyClick(viewer, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+Insert is the other copy shortcut; Ctrl+X is tried as well.
    QTest::keyClick(viewer, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(viewer, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(clipboard->text().isEmpty());
    viewer->copy();
    EXPECT_TRUE(clipboard->text().isEmpty());
    // No MIME format is left at all, so no rich-text or HTML copy got through either.
    EXPECT_TRUE(clipboard->mimeData()->formats().isEmpty());
    // The selection clipboard exists only on some platforms, so it is checked only where
    // supported.
    if (clipboard->supportsSelection()) {
        EXPECT_TRUE(clipboard->text(QClipboard::Selection).isEmpty());
    }

    // No context menu offers copying.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), viewer->mapToGlobal(QPoint(5, 5)));
    // The event goes straight to the viewport, so any menu it opened would show up as the active
    // popup widget.
    QApplication::sendEvent(viewer->viewport(), &menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(viewer->contextMenuPolicy(), Qt::NoContextMenu);

    // The text is still all there and unchanged.
    EXPECT_EQ(viewer->toPlainText(), QStringLiteral("Secret reference text, secret reference text, secret reference text."));
}

// Renders a formatted hint into the build folder, for a person to look at, and checks that its
// colours came through.
TEST(TextAidForms, FormattedHintRendersItsColours)
{
    THintForm hint;
    hint.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hint));
    const RichTextLoad load = hint.LoadText(FormattedHint);
    EXPECT_TRUE(load.complete) << load.problem;
    // The grab is converted to RGB32 so that every pixel is read as an opaque colour.
    const QImage picture = hint.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The screenshot goes under the build folder named by CORVALA_TEST_BINARY_DIR; its save result
    // is not checked, as the colour counts below work on the image in memory.
    QDir().mkpath(QStringLiteral(CORVALA_TEST_BINARY_DIR "/screenshots"));
    picture.save(QStringLiteral(CORVALA_TEST_BINARY_DIR "/screenshots/hint_formatted.png"));

    // A pixel counts as reddish or bluish by thresholds wide enough for anti-aliased text in the
    // hint's red (200, 0, 0) and blue (0, 0, 160); more than 10 of each means both coloured runs
    // were drawn.
    int reddish = 0, bluish = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            reddish += c.red() > 150 && c.green() < 80 && c.blue() < 80;
            bluish += c.blue() > 120 && c.red() < 60 && c.green() < 60;
        }
    EXPECT_GT(reddish, 10);
    EXPECT_GT(bluish, 10);
}

// Writes a white picture of the given size with one blue row across its middle (row 45 for a
// height of 91) as a one-frame GIF named exhibit.gif, so a second call overwrites the first file.
QString WriteExhibit(const TempFolder& folder, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int x = 0; x < size.width(); ++x)
        picture.setPixel(x, size.height() / 2, qRgb(0, 0, 200));
    const QString file = QString::fromStdString((folder / "exhibit.gif").string());
    // A failed write is reported but the path is still returned, and LoadFromFile on it then fails
    // too.
    EXPECT_TRUE(WriteGif(file, {GifFrame{picture}}));
    return file;
}

TEST(ExhibitForm, TakesThePicturesSizeInTheMiddleOfTheScreenAndClosesOnAClick)
{
    const TempFolder folder;
    TExibitForm exhibit;
    EXPECT_EQ(exhibit.windowTitle(), QStringLiteral("Exhibit - Click on graphic to close window."));
    EXPECT_TRUE(exhibit.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    ASSERT_TRUE(exhibit.LoadFromFile(WriteExhibit(folder, QSize(173, 91))));
    exhibit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&exhibit));
    // Both the window and GIFImage1 take the picture's exact size, with no margin.
    EXPECT_EQ(exhibit.size(), QSize(173, 91));
    EXPECT_EQ(exhibit.GIFImage1->geometry(), QRect(0, 0, 173, 91));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    // A Manhattan distance of 2 allows for rounding when the odd width 173 and height 91 are
    // halved.
    EXPECT_LE((exhibit.frameGeometry().center() - screenCentre).manhattanLength(), 2);

    // A second picture of another size resizes the window when it is shown again.
    ASSERT_TRUE(exhibit.LoadFromFile(WriteExhibit(folder, QSize(60, 240))));
    // The size changes as soon as LoadFromFile returns, before the window is shown again.
    EXPECT_EQ(exhibit.size(), QSize(60, 240));

    QTest::mouseClick(exhibit.GIFImage1, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(exhibit.isVisible());
}

TEST(ExhibitForm, SaysSoWhenThePictureCannotBeRead)
{
    const TempFolder folder;
    TExibitForm exhibit;
    // One path names no file and the other holds bytes that are not a readable GIF; both must fail
    // in the same way.
    for (const auto& file : {folder / "missing.gif", folder.write("damaged.gif", "GIF89a\x10\0\x10\0 not a picture")}) {
        EXPECT_FALSE(exhibit.LoadFromFile(QString::fromStdString(file.string())));
        EXPECT_FALSE(exhibit.hasPicture());
        // The failure message shown in GIFImage1 names the file that could not be read.
        EXPECT_TRUE(exhibit.GIFImage1->text().contains(QString::fromStdString(file.filename().string())));
        exhibit.show();
        // Even without a picture the window opens at more than 100 × 20 so the message can be
        // read, and a click closes it as it does with a picture.
        EXPECT_GT(exhibit.width(), 100);
        EXPECT_GT(exhibit.height(), 20);
        QTest::mouseClick(exhibit.GIFImage1, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_FALSE(exhibit.isVisible());
    }
}

}  // namespace
}  // namespace corvala
