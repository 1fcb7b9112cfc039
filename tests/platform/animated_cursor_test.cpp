/*
 * Checks that AnimatedCursor puts a CursorAnimation's frames on a widget one after another,
 * repeats them, and stops when asked, when the widget gets another cursor, or when the widget is
 * destroyed. Each frame is a single flat colour, so the pixel at (0, 0) of the widget's cursor
 * shows which frame is current. The tests wait in QTest::qWaitFor, which runs the event loop so
 * that the cursor's timing can advance. The last test feeds the animation through
 * WriteAnimatedCursorFile and ReadCursorFile first.
 */
#include "platform/animated_cursor.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace corvala {
namespace {

// Upper bound for every wait. The steps here take tens of milliseconds, so this only matters when
// a test is about to fail.
constexpr int WaitMs = 5000;

// A 4 × 4 picture in one colour. Any pixel of it tells the frame apart.
CursorImage Filled(QRgb colour, QPoint hotSpot = {1, 1})
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    return {image, hotSpot};
}

// The colour a widget's cursor shows; 0 for a cursor without a picture.
QRgb ShownColour(const QWidget& widget)
{
    const QPixmap pixmap = widget.cursor().pixmap();
    return pixmap.isNull() ? 0 : pixmap.toImage().pixel(0, 0);
}

// All three are fully opaque, so the pixels read back from the cursor can be compared exactly.
const QRgb Red = qRgba(255, 0, 0, 255), Green = qRgba(0, 255, 0, 255), Blue = qRgba(0, 0, 255, 255);

CursorAnimation ThreeSteps()
{
    // Each frame has its own colour and its own hot spot, so the tests can check both after a
    // step.
    return {{Filled(Red, {0, 0}), Filled(Green, {1, 2}), Filled(Blue, {3, 3})}, {20, 20, 20}};
}

TEST(AnimatedCursor, CursorForKeepsPictureAndHotSpot)
{
    const QCursor cursor = CursorFor(Filled(Green, {3, 2}));
    EXPECT_EQ(cursor.hotSpot(), QPoint(3, 2));
    EXPECT_EQ(cursor.pixmap().toImage().pixel(0, 0), Green);
    // Kind 21 gives the same pointing-hand shape that StockCursorShape maps it to.
    EXPECT_EQ(StockCursor(21).shape(), Qt::PointingHandCursor);
}

TEST(AnimatedCursor, StaticCursorIsSetOnceAndDoesNotRun)
{
    QWidget widget;
    // One frame and no delays: there is nothing to step through.
    AnimatedCursor cursor(CursorAnimation{{Filled(Green, {2, 3})}, {}});
    cursor.applyTo(&widget);
    EXPECT_EQ(ShownColour(widget), Green);
    EXPECT_EQ(widget.cursor().hotSpot(), QPoint(2, 3));
    EXPECT_FALSE(cursor.running());
}

TEST(AnimatedCursor, StepsThroughItsFramesAndGoesRound)
{
    QWidget widget;
    AnimatedCursor cursor(ThreeSteps());
    std::vector<QRgb> stepped;
    // The first three recorded steps must be Green, Blue, Red. The Red frame that applyTo shows at
    // the start is therefore not reported here.
    cursor.onStep = [&stepped](const QCursor& shown) { stepped.push_back(shown.pixmap().toImage().pixel(0, 0)); };
    cursor.applyTo(&widget);
    EXPECT_EQ(ShownColour(widget), Red);
    EXPECT_TRUE(cursor.running());

    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownColour(widget) == Green; }, WaitMs));
    EXPECT_EQ(widget.cursor().hotSpot(), QPoint(1, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownColour(widget) == Blue; }, WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownColour(widget) == Red; }, WaitMs));
    ASSERT_GE(stepped.size(), 3u);
    EXPECT_EQ(std::vector<QRgb>(stepped.begin(), stepped.begin() + 3), (std::vector<QRgb>{Green, Blue, Red}));
}

TEST(AnimatedCursor, StopsWhenStoppedOrWhenTheWidgetShowsAnotherCursor)
{
    QWidget widget;
    AnimatedCursor cursor(ThreeSteps());
    cursor.applyTo(&widget);
    cursor.stop();
    EXPECT_FALSE(cursor.running());

    cursor.applyTo(&widget);
    ASSERT_TRUE(cursor.running());
    widget.setCursor(Qt::IBeamCursor);
    // Stopping is only checked by waiting, so it may happen on a later step rather than at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cursor.running(); }, WaitMs));
    EXPECT_EQ(widget.cursor().shape(), Qt::IBeamCursor);

    // Moving to another widget leaves the first one alone.
    QWidget other;
    cursor.applyTo(&widget);
    cursor.applyTo(&other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownColour(other) == Green; }, WaitMs));
    // The first widget keeps the Red frame that the first applyTo gave it.
    EXPECT_EQ(ShownColour(widget), Red);
}

TEST(AnimatedCursor, StopsWhenItsWidgetIsGone)
{
    auto widget = std::make_unique<QWidget>();
    AnimatedCursor cursor(ThreeSteps());
    cursor.applyTo(widget.get());
    // The widget is destroyed while the cursor is still running on it.
    widget.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cursor.running(); }, WaitMs));
}

TEST(AnimatedCursor, ReadAnimationPlaysWithItsOwnDelays)
{
    // A rate of 1 jiffy, which is 1/60 s, keeps this wait short.
    const QByteArray file = WriteAnimatedCursorFile({Filled(Red), Filled(Blue)}, 1);
    const CursorFileResult read = ReadCursorFile(file);
    ASSERT_TRUE(read.ok()) << read.error;
    QWidget widget;
    AnimatedCursor cursor(*read.cursor);
    cursor.applyTo(&widget);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownColour(widget) == Blue; }, WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShownColour(widget) == Red; }, WaitMs));
}

}  // namespace
}  // namespace corvala
