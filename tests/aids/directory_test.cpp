/*
 * Tests the course directory window, whose list holds a heading line for each page followed by
 * that page's button lines. DirectoryFixture builds a two-page course, records each OnJump and
 * OnToggle call, and shows the window. The tests then click list lines through the list's viewport
 * and compare the kind of each line and the recorded callbacks. Right clicks flip a button line's
 * mark and report it while the window stays open. Left clicks hide the window before the jump is
 * reported.
 */
#include "aids/directory.h"
#include "aids/special_list_box.h"
#include "aids/state_symbols.h"
#include "skins/skin.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace corvala {
namespace {

// A course of two pages: lines A, A1, A2, B, B1.
struct DirectoryFixture {
    // Filled in the constructor. The callbacks below capture this, so a copy of the fixture would
    // still report into the original.
    TDirectory directory;
    // Each (page, button) passed to OnJump, in call order.
    std::vector<std::pair<int, int>> jumps;
    // Each (line, done) passed to OnToggle, in call order.
    std::vector<std::pair<int, bool>> toggles;

    DirectoryFixture()
    {
        directory.setCourseTitle(QStringLiteral("Working with Spreadsheets"));
        directory.addPage(QStringLiteral("Getting started"), 1);
        // The last argument is the line's starting mark: this button starts unmarked and the next
        // one starts marked, which kinds() reports as 0 and 1.
        directory.addButton(QStringLiteral("Opening a workbook"), 1, 1, false);
        directory.addButton(QStringLiteral("Entering numbers and the formulas that add them up"), 1, 2, true);
        directory.addPage(QStringLiteral("Charts"), 2);
        directory.addButton(QStringLiteral("A first chart"), 2, 1, false);
        directory.OnJump = [this](int page, int button) { jumps.emplace_back(page, button); };
        directory.OnToggle = [this](int line, bool done) { toggles.emplace_back(line, done); };
        // Processing events after show lets the window settle before the tests read geometry or
        // item rectangles.
        directory.show();
        QApplication::processEvents();
    }

    void click(int line, Qt::MouseButton button)
    {
        // The click goes to the viewport, which receives the list's mouse events, at the centre of
        // the line's rectangle in viewport coordinates.
        const QRect rect = directory.ListBox1->visualItemRect(directory.ListBox1->item(line));
        QTest::mouseClick(directory.ListBox1->viewport(), button, {}, rect.center());
    }

    std::vector<int> kinds() const
    {
        // One kind for each line, as the list box reports it. In this course that is 20 for a page
        // heading, 0 for an unmarked button and 1 for a marked one.
        std::vector<int> all;
        for (int line = 0; line < directory.lineCount(); ++line)
            all.push_back(directory.ListBox1->kind(line));
        return all;
    }
};

TEST(Directory, WindowAndLines)
{
    DirectoryFixture fixture;
    // The height 306 is the 41 pixels above the list plus the list's own 265, as the geometry
    // check below shows.
    EXPECT_EQ(fixture.directory.size(), QSize(167, 306));
    EXPECT_TRUE(fixture.directory.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(fixture.directory.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(fixture.directory.ListBox1->geometry(), QRect(0, 41, 167, 265));
    EXPECT_EQ(fixture.kinds(), (std::vector<int>{20, 0, 1, 20, 0}));
    EXPECT_EQ(fixture.directory.ListBox1->value(2), 2 * 65536 + 1);
    EXPECT_EQ(fixture.directory.ListBox1->value(3), 2);

    fixture.directory.setMark(0, true);
    fixture.directory.setMark(4, true);
    fixture.directory.setMark(1, false);
    EXPECT_EQ(fixture.kinds(), (std::vector<int>{20, 0, 1, 20, 1}));

    // The expected position lies 300 to the right of and 30 below the given point.
    fixture.directory.placeBeside(QPoint(100, 50));
    EXPECT_EQ(fixture.directory.pos(), QPoint(400, 80));

    TSkin skin;
    skin.colors.LightColor = PlainColor(200, 220, 240);
    // The skin's light colour becomes both the list's base colour and the panel's window colour.
    fixture.directory.ApplySkin(skin);
    EXPECT_EQ(fixture.directory.ListBox1->palette().color(QPalette::Base), QColor(200, 220, 240));
    EXPECT_EQ(fixture.directory.Panel1->palette().color(QPalette::Window), QColor(200, 220, 240));

    // The screenshot goes under the test build folder, which is created first because saving into
    // a missing folder fails.
    const QString folder = QStringLiteral(CORVALA_TEST_BINARY_DIR "/widgets");
    QDir().mkpath(folder);
    EXPECT_TRUE(fixture.directory.grab().save(folder + "/directory.png"));
    // clear removes every line, headings included.
    fixture.directory.clear();
    EXPECT_EQ(fixture.directory.lineCount(), 0);
}

// A right click ticks a button's line off or on again and reports it; on a page heading it
// changes nothing.
TEST(Directory, RightClickTogglesButtonLinesOnly)
{
    DirectoryFixture fixture;
    // Right clicks on the two headings neither change any kind nor report a toggle.
    fixture.click(0, Qt::RightButton);
    fixture.click(3, Qt::RightButton);
    EXPECT_EQ(fixture.kinds(), (std::vector<int>{20, 0, 1, 20, 0}));
    EXPECT_TRUE(fixture.toggles.empty());

    fixture.click(1, Qt::RightButton);
    fixture.click(2, Qt::RightButton);
    fixture.click(1, Qt::RightButton);
    EXPECT_EQ(fixture.kinds(), (std::vector<int>{20, 0, 0, 20, 0}));
    EXPECT_EQ(fixture.toggles, (std::vector<std::pair<int, bool>>{{1, true}, {2, false}, {1, false}}));
    EXPECT_TRUE(fixture.directory.isVisible());
    EXPECT_TRUE(fixture.jumps.empty());
}

// A left click hides the window and jumps to the line's page and button; a heading gives
// button 0, the page's first.
TEST(Directory, LeftClickHidesAndJumps)
{
    const struct {
        int line;
        std::pair<int, int> jump;
    } cases[] = {{2, {1, 2}}, {4, {2, 1}}, {3, {2, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh fixture for each case, since a left click hides the window.
        DirectoryFixture fixture;
        bool visibleWhenJumping = true;
        // Replaces the fixture's recorder so the callback also notes visibility. This shows the
        // window is already hidden when OnJump runs.
        fixture.directory.OnJump = [&](int page, int button) {
            visibleWhenJumping = fixture.directory.isVisible();
            fixture.jumps.emplace_back(page, button);
        };
        fixture.click(c.line, Qt::LeftButton);
        EXPECT_EQ(fixture.jumps, (std::vector<std::pair<int, int>>{c.jump}));
        EXPECT_FALSE(visibleWhenJumping);
        EXPECT_FALSE(fixture.directory.isVisible());
        // The clicked line also becomes the current row.
        EXPECT_EQ(fixture.directory.ListBox1->currentRow(), c.line);
    }
}

// A click on the window outside the list hides it without jumping.
TEST(Directory, ClickOutsideTheListHides)
{
    DirectoryFixture fixture;
    // lblTitle sits above the list, and the point (80, 10) lies inside it.
    QTest::mouseClick(fixture.directory.lblTitle, Qt::LeftButton, {}, QPoint(80, 10));
    EXPECT_FALSE(fixture.directory.isVisible());
    EXPECT_TRUE(fixture.jumps.empty());
}

}  // namespace
}  // namespace corvala
