// Click zones judged on the pointer positions an X server really delivers, clicked through the
// server at its own pixels. On a screen scaled by a whole factor k (CTest runs the test once as
// X11.SimulationKeys, at 1, and once as X11.SimulationClicksAtTwiceTheSize, at 2), every screen
// pixel of a design pixel lands in that pixel: the last of them as well as the first.
#include "x11_player_test.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStyleHints>

namespace corvala::testing {
namespace {

class X11Clicks : public X11PlayerTest {
protected:
    // Clicks the screen pixel `within` (0 to k - 1 across and down) of the picture's design
    // pixel, through the server; long enough after the last click not to make a double click.
    bool clickThroughTheServer(QPoint pixel, int within)
    {
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
        const int scale = qRound(picture().devicePixelRatio());
        const QPoint screenPixel = picture().mapToGlobal(pixel) * scale + QPoint(within, within);
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QString::number(screenPixel.x()),
                                  QString::number(screenPixel.y()), QStringLiteral("click"), QStringLiteral("1")}) == 0;
    }

    int lastWithin() const { return qRound(player->devicePixelRatio()) - 1; }
};

TEST_F(X11Clicks, EveryScreenPixelOfAZonesEdgePixelsHitsItAndNoneBeyond)
{
    // The zone takes the pixels 10 to 69 across and 10 to 29 down.
    ASSERT_TRUE(load({{ZoneOf(zkClick, 2, QRect(10, 10, 60, 20))}, {ZoneOf(zkClick, 3, QRect(10, 10, 60, 20))}}, 3).loaded());

    // Just outside: the first screen pixel of the design pixel past the right edge.
    ASSERT_TRUE(clickThroughTheServer(QPoint(70, 29), 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return incorrects.size() == 1; }));
    EXPECT_EQ(player->currentFrame(), 1);

    // The last screen pixel of the zone's bottom right pixel, then the first of its top left.
    ASSERT_TRUE(clickThroughTheServer(QPoint(69, 29), lastWithin()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player->currentFrame() == 2; }));
    ASSERT_TRUE(clickThroughTheServer(QPoint(10, 10), 0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->currentFrame() == 3; }));
    EXPECT_EQ(incorrects.size(), 1u);
}

}  // namespace
}  // namespace corvala::testing
