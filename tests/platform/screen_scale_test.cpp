/*
 * Tests how a whole scale factor is chosen for each monitor and passed to Qt. UsableArea cuts a
 * monitor, given as x, y, width and height, down to its part of an optional work area.
 * WholeScaleFactor finds how many times a 640x480 design fits in that area, and ScreenScaleFactors
 * turns a whole layout into Qt's list of name=factor entries.
 */
#include "platform/screen_scale.h"

#include <gtest/gtest.h>

namespace corvala {
namespace {

struct FactorCase {
    const char* what;
    DesktopArea monitor;
    std::optional<DesktopArea> workArea;
    int factor;
};

TEST(ScreenScale, TheLargestWholeFactorTheUsableAreaHolds)
{
    // Without a work area, 64 rows are kept for a panel: 1280x1024 leaves 960 rows, twice 480,
    // while 1280x1023 leaves only 959. A work area that misses the monitor, or is empty, gives the
    // same result as having none. In those last two rows, 2160 rows less 64 is 2096, which holds
    // 480 four times.
    const FactorCase cases[] = {
        {"VGA", {0, 0, 640, 480}, std::nullopt, 1},
        {"smaller than the design", {0, 0, 320, 200}, std::nullopt, 1},
        {"1366x768 laptop", {0, 0, 1366, 768}, std::nullopt, 1},
        {"full HD, a panel's room kept", {0, 0, 1920, 1080}, std::nullopt, 2},
        {"1280x1024 holds 960 rows beside a panel", {0, 0, 1280, 1024}, std::nullopt, 2},
        {"1280x1023 does not", {0, 0, 1280, 1023}, std::nullopt, 1},
        {"exactly twice, no room for a panel", {0, 0, 1280, 960}, std::nullopt, 1},
        {"exactly twice, the whole monitor a work area", {0, 0, 1280, 960}, DesktopArea{0, 0, 1280, 960}, 2},
        {"QHD", {0, 0, 2560, 1440}, std::nullopt, 2},
        {"2560x1600 holds three times", {0, 0, 2560, 1600}, std::nullopt, 3},
        {"4K", {0, 0, 3840, 2160}, std::nullopt, 4},
        {"5K", {0, 0, 5120, 2880}, std::nullopt, 5},
        {"portrait full HD: the width decides", {0, 0, 1080, 1920}, std::nullopt, 1},
        {"ultra-wide: the height decides", {0, 0, 3440, 1440}, std::nullopt, 2},
        {"full HD, a tall panel leaves less than 960 rows", {0, 0, 1920, 1080}, DesktopArea{0, 0, 1920, 950}, 1},
        {"full HD, a thin panel", {0, 0, 1920, 1080}, DesktopArea{0, 32, 1920, 1048}, 2},
        // The work area spans every monitor; only its part on this one counts.
        {"second monitor, work area across both", {1920, 0, 3840, 2160}, DesktopArea{0, 0, 5760, 2120}, 4},
        {"second monitor, work area on the first only", {1920, 0, 3840, 2160}, DesktopArea{0, 0, 1920, 1040}, 4},
        {"a work area of nothing", {0, 0, 1920, 1080}, DesktopArea{0, 0, 0, 0}, 2},
    };
    for (const FactorCase& c : cases)
        EXPECT_EQ(WholeScaleFactor(UsableArea(c.monitor, c.workArea)), c.factor) << c.what;
}

TEST(ScreenScale, QtIsToldAFactorForEveryNamedMonitorOnceOneHoldsTwice)
{
    struct LayoutCase {
        const char* what;
        DesktopLayout layout;
        std::string factors;
    };
    // An empty string, which leaves Qt's own choice alone, comes back when no monitor reaches a
    // factor of two. Names holding ';' are dropped, and a single unnamed monitor gives a bare
    // factor.
    const LayoutCase cases[] = {
        {"one small monitor: the desktop's own choice stays", {{{"eDP-1", {0, 0, 1366, 768}}}, std::nullopt}, ""},
        {"no monitor at all", {{}, std::nullopt}, ""},
        {"one monitor", {{{"screen", {0, 0, 1920, 1080}}}, std::nullopt}, "screen=2"},
        {"the root window, unnamed", {{{"", {0, 0, 3840, 2160}}}, std::nullopt}, "4"},
        {"a laptop and a 4K monitor",
         {{{"eDP-1", {0, 0, 1366, 768}}, {"DP-2", {1366, 0, 3840, 2160}}}, DesktopArea{0, 0, 5206, 2130}},
         "eDP-1=1;DP-2=4"},
        {"a name Qt's list cannot hold is left out",
         {{{"odd;name", {0, 0, 1920, 1080}}, {"HDMI-1", {1920, 0, 1920, 1080}}}, std::nullopt}, "HDMI-1=2"},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(ScreenScaleFactors(c.layout), c.factors) << c.what;
}

}  // namespace
}  // namespace corvala
