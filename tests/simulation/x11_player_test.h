#pragma once

#include "player_fixture.h"

#include <QGuiApplication>

namespace corvala::testing {

// A player on a real X display, active, so that input given through the X server reaches it;
// skipped on any other platform.
class X11PlayerTest : public PlayerTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(QTest::qWaitForWindowActive(player.get()));
    }
};

}  // namespace corvala::testing
