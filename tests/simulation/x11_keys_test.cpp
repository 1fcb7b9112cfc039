// Key-press zones judged on the keys an X server really delivers, pressed through the server as a
// student's keyboard presses them. Needs an X display and xdotool: CTest runs it on an Xvfb server
// of its own (X11.SimulationKeys); elsewhere it is skipped.
#include "x11_player_test.h"
#include "simulation/player/entry_fields.h"

#include <QGuiApplication>
#include <QProcess>

namespace corvala::testing {
namespace {

bool pressThroughTheServer(const QString& keys)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

class X11Keys : public X11PlayerTest {};

TEST_F(X11Keys, ShiftWithADigitAnswersTheZoneThatDemandsThem)
{
    TZone zone = Demanding(ZoneOf(zkKeyPress, 2, QRect(10, 10, 60, 20)), false, true, false);
    zone.AnswerText = "1";
    ASSERT_TRUE(load({{zone}}, 2).loaded());
    QWidget& field = *player->entryFields().frameFields().at(0);
    field.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field.hasFocus(); }));

    // The digit without Shift is wrong; with it, right, though the server sends "!".
    ASSERT_TRUE(pressThroughTheServer(QStringLiteral("1")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !incorrects.empty(); }));
    EXPECT_EQ(player->currentFrame(), 1);
    ASSERT_TRUE(pressThroughTheServer(QStringLiteral("shift+1")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->currentFrame() == 2; }));
    EXPECT_EQ(incorrects.size(), 1u);
}

}  // namespace
}  // namespace corvala::testing
