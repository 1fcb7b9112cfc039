/*
 * Tests ChooseScaling, which settles the scaling from the command-line arguments and an optional
 * stored setting. It reports a problem string when the command line asks for something it cannot
 * do. The tests also cover PlayerChoosesX11Scale, which decides from environment variables whether
 * the player sets the scale itself. It reads the variables only through a lookup function, so the
 * tests pass in a map instead of touching the process environment.
 */
#include "app/display_scale.h"

#include <gtest/gtest.h>

#include <map>

namespace corvala {
namespace {

TEST(DisplayScale, TheCommandLineGoesBeforeTheSettingAndAutomaticIsTheDefault)
{
    struct Case {
        std::vector<std::string_view> arguments;
        std::optional<std::string> setting;
        Scaling scaling;
    };
    // The rules these cases show: without either source, the scaling is Automatic. Arguments other
    // than --scaling are ignored. An unrecognised setting such as "sideways" falls back to
    // Automatic without a problem. --scaling wins over the setting, and with two flags the last
    // one counts: off followed by auto gives Automatic.
    const Case cases[] = {
        {{}, std::nullopt, Scaling::Automatic},
        {{"--exit-when-idle"}, std::nullopt, Scaling::Automatic},
        {{}, "off", Scaling::Off},
        {{}, "auto", Scaling::Automatic},
        {{}, "sideways", Scaling::Automatic},
        {{"--scaling=off"}, std::nullopt, Scaling::Off},
        {{"--scaling=auto"}, "off", Scaling::Automatic},
        {{"--scaling=off"}, "auto", Scaling::Off},
        {{"--scaling=off", "--scaling=auto"}, std::nullopt, Scaling::Automatic},
    };
    for (const Case& c : cases) {
        const ScalingChoice choice = ChooseScaling(c.arguments, c.setting);
        EXPECT_EQ(choice.scaling, c.scaling) << c.arguments.size() << " " << c.setting.value_or("-");
        // Every valid combination leaves the problem string empty.
        EXPECT_EQ(choice.problem, "");
    }
}

TEST(DisplayScale, AChoiceTheCommandLineCannotMakeIsAProblem)
{
    // A bare flag, an empty value, a number and "OFF" are all refused, so the value is case
    // sensitive. The stored "off" does not hide the problem.
    for (const char* argument : {"--scaling", "--scaling=", "--scaling=2", "--scaling=OFF"}) {
        const ScalingChoice choice = ChooseScaling({argument}, "off");
        EXPECT_NE(choice.problem.find("--scaling takes auto or off"), std::string::npos) << argument;
    }
}

TEST(DisplayScale, ThePlayerChoosesOnlyOnX11WhereThePersonHasNotChosen)
{
    using Environment = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        Environment environment;
        bool chooses;
    };
    // The player chooses on a DISPLAY that is X11, either by session type or by
    // QT_QPA_PLATFORM=xcb, even inside a Wayland session. It leaves the choice alone under Wayland
    // or offscreen, or when any of Qt's scaling variables is set. A variable set to an empty
    // string counts as set.
    const Case cases[] = {
        {"an X11 session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, true},
        {"X11 asked for by name", {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "xcb"}}, true},
        {"X11 asked for inside a Wayland session", {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "xcb"}}, true},
        {"no display", {}, false},
        {"an empty display", {{"DISPLAY", ""}}, false},
        {"a Wayland session", {{"DISPLAY", ":0"}, {"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"a Wayland session told by its type", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}}, false},
        {"the offscreen platform", {{"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}}, false},
        {"a global factor of the person's", {{"DISPLAY", ":0"}, {"QT_SCALE_FACTOR", "2"}}, false},
        {"the person's factors per screen", {{"DISPLAY", ":0"}, {"QT_SCREEN_SCALE_FACTORS", "DP-1=1"}}, false},
        {"Qt's scaling turned off", {{"DISPLAY", ":0"}, {"QT_ENABLE_HIGHDPI_SCALING", "0"}}, false},
        {"an empty variable is a choice too", {{"DISPLAY", ":0"}, {"QT_SCALE_FACTOR", ""}}, false},
    };
    for (const Case& c : cases) {
        const Environment& environment = c.environment;
        // Unset names give nullptr, as getenv does, so the code under test can tell an unset
        // variable from an empty one.
        const auto lookup = [&environment](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(PlayerChoosesX11Scale(lookup), c.chooses) << c.what;
    }
}

}  // namespace
}  // namespace corvala
