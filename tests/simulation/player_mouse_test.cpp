/*
 * Drives a loaded player with mouse clicks, presses, moves and timers, and checks which frame
 * follows and which incorrect verdicts are reported. The parameterised ClickJudging cases cover
 * buttons, zone kinds, overlaps and modifier keys on frame 1 of a four-frame simulation. The other
 * tests cover shapes, end frames, double clicks, drag and drop, timers, pointer entry, cursors and
 * test mode.
 */
#include "player_fixture.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace corvala::testing {
namespace {

const QRect Left(10, 10, 40, 30);
const QRect Right(100, 10, 40, 30);
// Overlap spans (30,20)-(70,50). So InBoth (35,25) lies in Left and Overlap, InLeft (20,20) lies
// only in Left, and Outside lies in no zone.
const QRect Overlap(30, 20, 40, 30);  // over part of Left
const QPoint InLeft(20, 20);
const QPoint InBoth(35, 25);
const QPoint Outside(180, 100);

struct ClickCase {
    const char* name;
    std::vector<TZone> zones;  // of frame 1
    Qt::MouseButton button;
    QPoint at;
    Qt::KeyboardModifiers modifiers;
    int frameAfter;  // 1 with an incorrect verdict, else the frame reached
};

// Takes the loaded player from PlayerTest and each case from the parameter.
class ClickJudging : public PlayerTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickJudging, MovesOnOrSaysWrong)
{
    const ClickCase& c = GetParam();
    ASSERT_TRUE(load({c.zones}, 4).loaded());
    click(c.at, c.button, c.modifiers);
    EXPECT_EQ(player->currentFrame(), c.frameAfter);
    // An incorrect verdict names frame 1, the frame clicked on; a move to another frame gives
    // none.
    EXPECT_EQ(incorrects, c.frameAfter == 1 ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(corrects, 0);
}

// Extra modifiers are allowed. ShiftWantedCtrlToo holds Ctrl besides the Shift it needs and still
// moves on, while AltMissing lacks Alt and is wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickJudging,
    ::testing::Values(
        ClickCase{"LeftClickInClickZone", {ZoneOf(zkClick, 3, Left)}, Qt::LeftButton, InLeft, {}, 3},
        ClickCase{"LeftClickOutside", {ZoneOf(zkClick, 3, Left)}, Qt::LeftButton, Outside, {}, 1},
        ClickCase{"LeftClickOnWrongClickZone", {ZoneOf(zkWrongClick, 3, Left), ZoneOf(zkClick, 2, Right)}, Qt::LeftButton, InLeft, {}, 1},
        ClickCase{"RightClickInRightClickZone", {ZoneOf(zkRightClick, 4, Left)}, Qt::RightButton, InLeft, {}, 4},
        ClickCase{"RightClickOutsideRightClickZone", {ZoneOf(zkRightClick, 4, Left)}, Qt::RightButton, Outside, {}, 1},
        ClickCase{"LeftClickOnRightClickZone", {ZoneOf(zkRightClick, 4, Left)}, Qt::LeftButton, InLeft, {}, 1},
        ClickCase{"RightClickOnLeftClickZone", {ZoneOf(zkClick, 4, Left)}, Qt::RightButton, InLeft, {}, 1},
        // Overlapping zones: the first listed decides, even when it refuses for a missing key.
        ClickCase{"FirstOfOverlappingWins", {ZoneOf(zkClick, 2, Left), ZoneOf(zkClick, 3, Overlap)}, Qt::LeftButton, InBoth, {}, 2},
        ClickCase{"FirstOverlappingWantsCtrl",
                  {Demanding(ZoneOf(zkClick, 2, Left), true, false, false), ZoneOf(zkClick, 3, Overlap)},
                  Qt::LeftButton, InBoth, {}, 1},
        ClickCase{"CtrlHeld", {Demanding(ZoneOf(zkClick, 2, Left), true, false, false)}, Qt::LeftButton, InLeft, Qt::ControlModifier, 2},
        ClickCase{"ShiftWantedCtrlToo",
                  {Demanding(ZoneOf(zkClick, 2, Left), false, true, false)},
                  Qt::LeftButton, InLeft, Qt::ShiftModifier | Qt::ControlModifier, 2},
        ClickCase{"AltMissing", {Demanding(ZoneOf(zkClick, 2, Left), false, false, true)}, Qt::LeftButton, InLeft, Qt::ShiftModifier, 1},
        ClickCase{"RightClickWithShift",
                  {Demanding(ZoneOf(zkRightClick, 3, Left), false, true, false)},
                  Qt::RightButton, InLeft, Qt::ShiftModifier, 3}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, ShapesDecideWhereAZoneAnswers)
{
    // The ellipse fills the box (0,0)-(100,100), so (5,5) in its corner lies outside it.
    TZone ellipse = ZoneOf(zkClick, 2, QRect(0, 0, 100, 100));
    ellipse.Shape = 1;
    ASSERT_TRUE(load({{ellipse}}, 3).loaded());
    click(QPoint(5, 5));  // inside the rectangle, outside the ellipse
    EXPECT_EQ(incorrects, std::vector<int>{1});
    click(QPoint(50, 50));
    EXPECT_EQ(player->currentFrame(), 2);
}

TEST_F(PlayerTest, FrameThatLeadsToItselfIsTheEnd)
{
    ASSERT_TRUE(load({{ZoneOf(zkClick, 2, Left)}, {ZoneOf(zkClick, 2, Left)}}, 2).loaded());
    EXPECT_EQ(corrects, 0);
    click(InLeft);
    EXPECT_EQ(player->currentFrame(), 2);
    // QTRY_COMPARE polls, since the correct verdict need not come at once.
    QTRY_COMPARE(corrects, 1);
}

TEST_F(PlayerTest, DoubleClickZoneWaitsForTheSecondClick)
{
    ASSERT_TRUE(load({{ZoneOf(zkDoubleClick, 2, Left)}, {ZoneOf(zkClick, 3, Right)}}, 3).loaded());
    click(InLeft);
    // No verdict yet: a single click on a double-click zone waits to see whether a second comes.
    EXPECT_TRUE(incorrects.empty());
    // No second click: wrong once the desktop's double-click time (and a little more) has passed.
    const int wait = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100;
    QTest::qWait(wait / 2);
    EXPECT_TRUE(incorrects.empty());
    // Doubling the wait gives the timer room before the check gives up.
    QTRY_COMPARE_WITH_TIMEOUT(incorrects, std::vector<int>{1}, wait * 2);

    incorrects.clear();
    doubleClick(InLeft);
    EXPECT_EQ(player->currentFrame(), 2);
    // The second press and its release are not judged on the new frame.
    QTest::qWait(wait + 50);
    // Frame 2's only zone is at Right, so a press at InLeft judged there would be incorrect.
    EXPECT_TRUE(incorrects.empty());
    EXPECT_EQ(player->currentFrame(), 2);
}

TEST_F(PlayerTest, DoubleClickOutsideIsWrong)
{
    ASSERT_TRUE(load({{ZoneOf(zkDoubleClick, 2, Left), ZoneOf(zkClick, 3, Right)}}, 3).loaded());
    // A double click outside every zone is judged at once, with no wait.
    QTest::mouseDClick(&picture(), Qt::LeftButton, {}, Outside);
    EXPECT_EQ(incorrects, std::vector<int>{1});
}

TEST_F(PlayerTest, DragAndDrop)
{
    // Frame 2 holds the drag; pressing shows frame 3, where the drop zone leads to frame 4.
    const std::vector<std::vector<TZone>> frames{{ZoneOf(zkClick, 2, Right)},
                                                 {ZoneOf(zkDragLeft, 3, Left), ZoneOf(zkDragRight, 3, Right)},
                                                 {ZoneOf(zkDrop, 4, QRect(100, 60, 60, 40))}};
    ASSERT_TRUE(load(frames, 5).loaded());
    // Frame 1's click zone moves to frame 2, where the drags are.
    click(Right.center());
    ASSERT_EQ(player->currentFrame(), 2);

    press(InLeft, Qt::RightButton);  // a right press on a left-drag zone
    // The wrong button on a drag zone is judged incorrect on frame 2.
    EXPECT_EQ(incorrects, std::vector<int>{2});
    release(InLeft, Qt::RightButton);
    incorrects.clear();

    press(InLeft);
    EXPECT_EQ(player->currentFrame(), 3);
    release(Outside);  // a failed drop goes back to the frame of the drag
    EXPECT_EQ(incorrects, std::vector<int>{3});
    EXPECT_EQ(player->currentFrame(), 2);
    incorrects.clear();

    press(Right.center(), Qt::RightButton);  // the right-drag zone
    EXPECT_EQ(player->currentFrame(), 3);
    // (120,80) lies in the drop zone spanning (100,60)-(160,100).
    release(QPoint(120, 80), Qt::RightButton);
    EXPECT_EQ(player->currentFrame(), 4);
    EXPECT_TRUE(incorrects.empty());
}

TEST_F(PlayerTest, FailedDropComesBackToTheFrameOfTheDragWhicheverButtonDragged)
{
    // The drags sit on the first frame: a left drag on frame 1, a right drag on frame 3.
    const std::vector<std::vector<TZone>> frames{{ZoneOf(zkDragLeft, 2, Left)},
                                                 {ZoneOf(zkDrop, 3, Right)},
                                                 {ZoneOf(zkDragRight, 4, Left)},
                                                 {ZoneOf(zkDrop, 5, Right)}};
    ASSERT_TRUE(load(frames, 5).loaded());
    press(InLeft);
    ASSERT_EQ(player->currentFrame(), 2);
    release(Outside);
    EXPECT_EQ(player->currentFrame(), 1);
    press(InLeft);
    release(Right.center());
    ASSERT_EQ(player->currentFrame(), 3);
    press(InLeft, Qt::RightButton);
    ASSERT_EQ(player->currentFrame(), 4);
    release(Outside, Qt::RightButton);
    EXPECT_EQ(player->currentFrame(), 3);
    // Each failed drop names the frame of the drop, 2 and 4, not the frame of the drag.
    EXPECT_EQ(incorrects, (std::vector<int>{2, 4}));
}

TEST_F(PlayerTest, TimerZoneMovesOnByItself)
{
    TZone timer = ZoneOf(zkTimer, 3);
    timer.TimerDelay = 1;
    ASSERT_TRUE(load({{timer}}, 3).loaded());
    EXPECT_EQ(player->currentFrame(), 1);
    // Polls until the timer has moved the frame on or the default timeout passes.
    QTRY_COMPARE(player->currentFrame(), 3);
}

TEST_F(PlayerTest, LeavingTheFrameCancelsItsTimer)
{
    TZone timer = ZoneOf(zkTimer, 3);
    timer.TimerDelay = 2;
    ASSERT_TRUE(load({{timer, ZoneOf(zkClick, 2, Left)}}, 3).loaded());
    click(InLeft);
    ASSERT_EQ(player->currentFrame(), 2);
    // Had the timer kept running, it would have led from frame 2 to frame 3.
    QTest::qWait(600);
    EXPECT_EQ(player->currentFrame(), 2);
}

TEST_F(PlayerTest, PointerMovingIntoAZoneMovesOn)
{
    ASSERT_TRUE(load({{ZoneOf(zkMouseEnter, 2, Left)}}, 3).loaded());
    // A move over no zone gives neither a move to another frame nor a verdict.
    move(Outside);
    EXPECT_EQ(player->currentFrame(), 1);
    move(InLeft);
    EXPECT_EQ(player->currentFrame(), 2);
    EXPECT_TRUE(incorrects.empty());
}

TEST_F(PlayerTest, TheLaterOfOverlappingCursorZonesSetsTheCursor)
{
    TZone cross = ZoneOf(zkCursor, 0, Left);
    cross.CursorKind = 3;
    TZone hand = ZoneOf(zkCursor, 0, Overlap);
    hand.CursorKind = 21;
    TZone beam = ZoneOf(zkClick, 2, Right);
    beam.ZoneFlags = ZoneFlag::HasCursor;
    beam.CursorKind = 4;
    ASSERT_TRUE(load({{cross, hand, beam}}, 2).loaded());
    move(InBoth);
    // InBoth is in both cursor zones, and the later one, hand, wins; for click zones the first
    // listed decides instead.
    EXPECT_EQ(picture().cursor().shape(), Qt::PointingHandCursor);
    move(InLeft);
    EXPECT_EQ(picture().cursor().shape(), Qt::CrossCursor);
    move(Right.center());
    // A click zone carrying HasCursor sets the cursor as well.
    EXPECT_EQ(picture().cursor().shape(), Qt::IBeamCursor);
    // Outside every zone the cursor falls back to the arrow.
    move(Outside);
    EXPECT_EQ(picture().cursor().shape(), Qt::ArrowCursor);
}

TEST_F(PlayerTest, OutsideTestModeAVerdictEndsTheFrame)
{
    player->In_TestMode = false;
    ASSERT_TRUE(load({{ZoneOf(zkClick, 2, Left)}}, 2).loaded());
    click(Outside);
    click(Outside);
    click(InLeft);
    // Only the first wrong click is judged; the later clicks, the right one too, are ignored.
    EXPECT_EQ(incorrects, std::vector<int>{1});
    EXPECT_EQ(player->currentFrame(), 1);
}

TEST_F(PlayerTest, InTestModeTheStudentKeepsTrying)
{
    ASSERT_TRUE(load({{ZoneOf(zkClick, 2, Left)}}, 2).loaded());
    click(Outside);
    click(Outside);
    click(InLeft);
    // Each wrong click is reported on frame 1, and the right click then still moves on.
    EXPECT_EQ(incorrects, (std::vector<int>{1, 1}));
    EXPECT_EQ(player->currentFrame(), 2);
}

}  // namespace
}  // namespace corvala::testing
