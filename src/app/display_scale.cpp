/*
 * Settles the scale of the player's windows before the Qt application is made, by writing Qt's
 * scaling variables into the process environment. The constructor reads the command line first. On
 * an X11 display whose scaling the person left alone, it then reads the user's setting. Only when
 * neither turns scaling off does it open an X connection and compute per-monitor factors.
 * applicationMade must be called once the application exists: it closes that connection and takes
 * both variables back, so programs started later see the environment as it was.
 */
#include "display_scale.h"

#include "platform/screen_scale.h"
#include "platform/x11_monitors.h"
#include "platform/x11_window_finder.h"

#include <QSettings>

#include <cstdlib>

namespace corvala {

namespace {

// The bare "--scaling" is this text without its trailing "=".
constexpr std::string_view ScalingOption = "--scaling=";
const char* const ScreenFactorsVariable = "QT_SCREEN_SCALE_FACTORS";
const char* const RoundingPolicyVariable = "QT_SCALE_FACTOR_ROUNDING_POLICY";

std::optional<std::string> ScalingSetting()
{
    // A missing key gives nullopt. A present one is trimmed and lower-cased, so " Off " is read as
    // off.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("corvala"),
                             QStringLiteral("corvala"));
    const QVariant value = settings.value(QStringLiteral("Scaling"));
    if (!value.isValid())
        return std::nullopt;
    return value.toString().trimmed().toLower().toStdString();
}

// Set-but-empty counts as set here, whereas NonEmpty below also demands text.
bool IsSet(const EnvironmentLookup& variable, const char* name)
{
    return variable(name) != nullptr;
}

bool NonEmpty(const EnvironmentLookup& variable, const char* name)
{
    const char* value = variable(name);
    return value && *value;
}

}  // namespace

std::optional<Scaling> ScalingNamed(std::string_view name)
{
    if (name == "auto")
        return Scaling::Automatic;
    if (name == "off")
        return Scaling::Off;
    return std::nullopt;
}

// Every argument is scanned, and a later --scaling replaces an earlier one. Examples:
// "--scaling=off --scaling=auto" gives Automatic. "--scaling=big" gives Automatic with a problem
// naming 'big'. A bare "--scaling" gives an empty value, which names no choice and so also yields
// a problem. The setting counts only when no argument asked, and one naming no choice falls to the
// default {Automatic, empty}.
ScalingChoice ChooseScaling(const std::vector<std::string_view>& arguments, const std::optional<std::string>& setting)
{
    std::optional<std::string_view> asked;
    for (const std::string_view argument : arguments) {
        // substr clamps its length, so arguments shorter than the option compare safely.
        if (argument.substr(0, ScalingOption.size()) == ScalingOption)
            asked = argument.substr(ScalingOption.size());
        else if (argument == ScalingOption.substr(0, ScalingOption.size() - 1))
            asked = std::string_view();
    }
    if (asked) {
        if (const auto scaling = ScalingNamed(*asked))
            return {*scaling, {}};
        return {Scaling::Automatic, "corvala: --scaling takes auto or off, not '" + std::string(*asked) + "'"};
    }
    if (setting)
        if (const auto scaling = ScalingNamed(*setting))
            return {*scaling, {}};
    return {};
}

bool PlayerChoosesX11Scale(const EnvironmentLookup& variable)
{
    // The person's own scaling of Qt programs stands.
    for (const char* own : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI"})
        if (IsSet(variable, own))
            return false;
    if (!NonEmpty(variable, "DISPLAY"))
        return false;
    // A platform that is named decides on its own: any value beginning "xcb" means X11, any other
    // means not.
    if (const char* platform = variable("QT_QPA_PLATFORM"); platform && *platform)
        return std::string_view(platform).substr(0, 3) == "xcb";
    // Without a platform named, Qt goes to the Wayland compositor of a Wayland session, which
    // scales windows itself.
    const char* session = variable("XDG_SESSION_TYPE");
    return !NonEmpty(variable, "WAYLAND_DISPLAY") && !(session && std::string_view(session) == "wayland");
}

DisplayScaling::DisplayScaling(int argc, char** argv)
{
    // argv[0], the program, is skipped, which assumes argc is at least 1.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    // This first pass leaves out the setting, so only the command line can give a problem. It is
    // recorded whatever the display, and a problem stops here before the setting is read.
    problem_ = ChooseScaling(arguments, std::nullopt).problem;
    if (!problem_.empty() || !PlayerChoosesX11Scale([](const char* name) -> const char* { return std::getenv(name); }))
        return;
    // This second pass adds the setting, which is read only now that it matters, and the command
    // line still wins.
    if (ChooseScaling(arguments, ScalingSetting()).scaling == Scaling::Off)
        return;
    connection_ = std::make_unique<XcbConnection>(std::string());
    const auto layout = QueryX11DesktopLayout(*connection_);
    // Without a layout the environment is left untouched and Qt scales as it would by itself.
    if (!layout)
        return;
    const std::string factors = ScreenScaleFactors(*layout);
    if (factors.empty())
        return;
    // The factors replace the desktop's own (Xft.dpi); rounding is left out, as rounding the
    // desktop's factor would change the fonts' resolution under the whole factors.
    if (const char* policy = std::getenv(RoundingPolicyVariable))
        roundingPolicy_ = policy;
    // The final 1 overwrites any existing value.
    setenv(ScreenFactorsVariable, factors.c_str(), 1);
    setenv(RoundingPolicyVariable, "PassThrough", 1);
    environmentSet_ = true;
}

DisplayScaling::~DisplayScaling() = default;

void DisplayScaling::applicationMade()
{
    // Released here, once Qt holds its own connection to the display.
    connection_.reset();
    if (!environmentSet_)
        return;
    // Unset rather than restored: the constructor only reaches this point when the variable was
    // unset to begin with.
    unsetenv(ScreenFactorsVariable);
    if (roundingPolicy_)
        setenv(RoundingPolicyVariable, roundingPolicy_->c_str(), 1);
    else
        unsetenv(RoundingPolicyVariable);
}

}  // namespace corvala
