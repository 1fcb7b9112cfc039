/*
 * Drives the steps window offscreen: its fixed layout and colours, the captioned list built by
 * AddStep, placement by Toggle from a given main-window frame and client size, the two buttons
 * that hide it, and ApplySkin taking the skin's dark colour and button bitmaps. Entries reads the
 * list back as caption and text pairs and checks each line's kind as it goes. Every test builds
 * its own TSteps, so no window state passes from one test to the next.
 */
#include "aids/special_list_box.h"
#include "aids/steps_form.h"
#include "skins/image_button.h"
#include "skins/skin.h"
#include "temp_folder.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace corvala {
namespace {

using corvala::testing::TempFolder;

// One list line as the tests compare it; the defaulted equality lets a whole vector of entries be
// checked in one EXPECT_EQ.
struct Entry {
    QString caption;
    QString text;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// Reads every line of the steps list in order; a line whose kind is not CaptionedItem adds a
// failure but is still read, so the comparison that follows also shows its text.
std::vector<Entry> Entries(const TSteps& steps)
{
    std::vector<Entry> entries;
    for (int line = 0; line < steps.ListBox1->count(); ++line) {
        EXPECT_EQ(steps.ListBox1->kind(line), TSpecialListBox::CaptionedItem);
        entries.push_back({steps.ListBox1->caption(line), steps.ListBox1->item(line)->text()});
    }
    return entries;
}

TEST(Steps, WindowLayout)
{
    TSteps steps;
    EXPECT_EQ(steps.size(), QSize(171, 242));
    EXPECT_TRUE(steps.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(steps.windowFlags().testFlag(Qt::FramelessWindowHint));
    // The three parts stack without gaps: Panel1 covers rows 0 to 50, the list rows 51 to 196 (51
    // + 146 − 1) and Panel2 rows 197 to 241, which fills the 242-pixel height.
    EXPECT_EQ(steps.Panel1->geometry(), QRect(0, 0, 171, 51));
    EXPECT_EQ(steps.btnSteps->size(), QSize(51, 51));
    EXPECT_EQ(steps.ListBox1->geometry(), QRect(0, 51, 171, 146));
    EXPECT_EQ(steps.Panel2->geometry().top(), 197);
    EXPECT_EQ(steps.Panel2->geometry().bottom(), 241);
    EXPECT_EQ(steps.btnClose->size(), QSize(152, 39));
    EXPECT_EQ(steps.btnClose->text(), QStringLiteral("Close"));
    EXPECT_TRUE(steps.Panel2->rect().contains(steps.btnClose->geometry()));
    EXPECT_EQ(steps.lblTitle->font().pixelSize(), 13);
    EXPECT_TRUE(steps.lblTitle->font().bold());
    EXPECT_TRUE(steps.lblTitle->wordWrap());
    EXPECT_EQ(steps.ListBox1->font().pixelSize(), 13);
    EXPECT_EQ(steps.ListBox1->SectionFont().pixelSize(), 11);
    EXPECT_TRUE(steps.ListBox1->SectionFont().bold());
    // Before any skin is applied, both panels' Window colour and the list's Base colour are this
    // one purple.
    const QColor purple(165, 148, 173);
    EXPECT_EQ(steps.Panel1->palette().color(QPalette::Window), purple);
    EXPECT_EQ(steps.Panel2->palette().color(QPalette::Window), purple);
    EXPECT_EQ(steps.ListBox1->palette().color(QPalette::Base), purple);

    steps.SetTitle(QStringLiteral("Working with Spreadsheets"));
    EXPECT_EQ(steps.lblTitle->text(), QStringLiteral("Working with Spreadsheets"));
}

TEST(Steps, EachStepIsCaptionedAndFollowedByAnEmptyEntry)
{
    TSteps steps;
    steps.AddStep(1, QStringLiteral("Click the File menu."));
    steps.AddStep(2, QStringLiteral("Choose Save As and type a name for the workbook."));
    // AddStep turns the number into the caption "Step n: " and puts an entry with empty caption
    // and text after each step, so two steps make four lines.
    EXPECT_EQ(Entries(steps), (std::vector<Entry>{{"Step 1: ", "Click the File menu."},
                                                  {"", ""},
                                                  {"Step 2: ", "Choose Save As and type a name for the workbook."},
                                                  {"", ""}}));
    // ClearSteps empties the list, so numbering that starts again from 1 yields two lines, not
    // six.
    steps.ClearSteps();
    steps.AddStep(1, QStringLiteral("Press F12."));
    EXPECT_EQ(Entries(steps), (std::vector<Entry>{{"Step 1: ", "Press F12."}, {"", ""}}));
}

// Shown 15 pixels to the left of the main window's client area and 127 below its top; the
// main window's frame borders move it accordingly.
TEST(Steps, ToggleShowsItBesideTheMainWindowAndHidesItAgain)
{
    // The expected places follow one rule: x is the frame's left plus its width beyond the client
    // width, less 15, so 100 + (648 − 640) − 15 = 93; y is the frame's top plus 127 whatever the
    // height difference, so 50 + 127 = 177 in the first two cases; a frame at the origin puts the
    // window at −15, partly off the left edge.
    const struct {
        QRect frame;
        QSize client;
        QPoint place;
    } cases[] = {{{100, 50, 640, 480}, {640, 480}, {85, 177}},
                 {{100, 50, 648, 510}, {640, 480}, {93, 177}},
                 {{0, 0, 800, 600}, {800, 600}, {-15, 127}}};
    // Each case uses a new window, so the first Toggle always starts from hidden and the second
    // must hide it again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place.x());
        TSteps steps;
        steps.Toggle(c.frame, c.client);
        EXPECT_TRUE(steps.isVisible());
        EXPECT_EQ(steps.pos(), c.place);
        steps.Toggle(c.frame, c.client);
        EXPECT_FALSE(steps.isVisible());
    }
}

TEST(Steps, BothOfItsButtonsPutItAway)
{
    TSteps steps;
    // One window serves both buttons; each turn shows it anew with Toggle before the click.
    for (ImageButton* button : {steps.btnSteps, steps.btnClose}) {
        SCOPED_TRACE(button->objectName().toStdString());
        steps.Toggle({100, 50, 640, 480}, {640, 480});
        // Waits until the window is exposed so that the simulated click lands on a button that is
        // on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&steps));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(steps.isVisible());
    }
}

TEST(Steps, TakesTheSkinsDarkColourAndButtonImages)
{
    const TempFolder folder;
    TSkin skin;
    skin.colors.DarkColor = PlainColor(90, 80, 110);
    const struct {
        SkinButton which;
        QSize size;
    } images[] = {{SkinButton::Steps, {51, 51}}, {SkinButton::StepsClose, {152, 39}}};
    for (const auto& image : images) {
        QImage bitmap(image.size, QImage::Format_RGB32);
        bitmap.fill(qRgb(10, 120, 10));
        // Each bitmap is named after the numeric value of its SkinButton and saved as BMP, and the
        // skin's button table is indexed by that same value.
        const QString file = QString::fromStdString((folder / std::to_string(static_cast<int>(image.which))).string()) + ".bmp";
        ASSERT_TRUE(bitmap.save(file, "BMP"));
        skin.buttons[static_cast<std::size_t>(image.which)] = ButtonImageFile{file};
    }
    TSteps steps;
    steps.ApplySkin(skin);
    const QColor dark(90, 80, 110);
    // The dark colour replaces the default purple on both panels, the title label and the list's
    // Base colour.
    EXPECT_EQ(steps.Panel1->palette().color(QPalette::Window), dark);
    EXPECT_EQ(steps.lblTitle->palette().color(QPalette::Window), dark);
    EXPECT_EQ(steps.Panel2->palette().color(QPalette::Window), dark);
    EXPECT_EQ(steps.ListBox1->palette().color(QPalette::Base), dark);
    // The images are checked by size only; each matches its button's size from WindowLayout, 51 ×
    // 51 and 152 × 39.
    EXPECT_EQ(steps.btnSteps->image().size(), QSize(51, 51));
    EXPECT_EQ(steps.btnClose->image().size(), QSize(152, 39));
}

}  // namespace
}  // namespace corvala
