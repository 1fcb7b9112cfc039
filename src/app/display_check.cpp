/*
 * Checks at start whether the display's colour depth lets the player run. A depth above 8 bits
 * passes at once. Otherwise findDeeperMode picks a mode from the display's list, the person is
 * asked before display_ is changed, and the outcome of the change decides between continuing,
 * stopping, or offering a restart through power_. RestartComputer turns a failed restart request
 * into a message that names the failed step.
 */
#include "display_check.h"

#include <functional>
#include <optional>

namespace corvala {

namespace {

struct ModeRequest {
    DisplayMode mode;
    bool withRefreshRate = false;
};

// Three preferences are tried in order, and each takes the first offered mode of at least 15 bits
// that meets it. For the first two, only the depth comes from the match, while the size and rate
// come from the current mode (or 60), and the rate is asked for. Example: current 1024×768 at 75
// Hz and 8 bits, with only 1024×768 at 60 Hz and 16 bits offered. The first test fails and the
// second gives {1024, 768, 16, 60} with the rate. The 640 × 480 fallback asks for no rate.
std::optional<ModeRequest> findDeeperMode(const DisplayMode& now, const std::vector<DisplayMode>& offered)
{
    const auto firstMatch = [&](const std::function<bool(const DisplayMode&)>& accepts) -> std::optional<DisplayMode> {
        // Within one preference, order in `offered` decides, not the greatest depth.
        for (const DisplayMode& mode : offered)
            if (mode.bitsPerPixel >= 15 && accepts(mode))
                return mode;
        return std::nullopt;
    };
    const auto sameSize = [&](const DisplayMode& mode) { return mode.width == now.width && mode.height == now.height; };

    if (const auto match = firstMatch([&](const DisplayMode& m) { return sameSize(m) && m.refreshRate == now.refreshRate; }))
        return ModeRequest{{now.width, now.height, match->bitsPerPixel, now.refreshRate}, true};
    if (const auto match = firstMatch([&](const DisplayMode& m) { return sameSize(m) && m.refreshRate == 60; }))
        return ModeRequest{{now.width, now.height, match->bitsPerPixel, 60}, true};
    if (const auto match = firstMatch([](const DisplayMode& m) { return m.width == 640 && m.height == 480; }))
        return ModeRequest{{640, 480, match->bitsPerPixel, match->refreshRate}, false};
    return std::nullopt;
}

}  // namespace

DisplayCheckOutcome DisplayCheck::run()
{
    const DisplayMode now = display_.current();
    // Above 8 bits the mode list is never asked for.
    if (now.bitsPerPixel > 8)
        return DisplayCheckOutcome::Continue;

    const auto request = findDeeperMode(now, display_.modes());
    if (!request) {
        dialogs_.showMessage(QStringLiteral("Your computer doesn't support graphic modes higher than 8-bit. "
                                            "Please contact Tavrex's technical support"));
        return DisplayCheckOutcome::Stop;
    }
    // A No stops the start without changing anything.
    if (!dialogs_.confirmYesNo(QStringLiteral("Your graphics mode needs to be in higher than 8bit. We have "
                                              "detected that this is possible. Would you like us to "
                                              "automatically adjust this setting for you?")))
        return DisplayCheckOutcome::Stop;

    switch (display_.change(request->mode, request->withRefreshRate)) {
    case ModeChangeOutcome::Changed:
        return DisplayCheckOutcome::Continue;
    // Both answers stop the start: one after the restart request, the other after telling the
    // person to restart.
    case ModeChangeOutcome::RestartNeeded:
        if (dialogs_.confirmYesNo(QStringLiteral("You will need to reboot your system for the video mode "
                                                 "changes to take place. Would you like to do that now?")))
            RestartComputer(power_, dialogs_);
        else
            dialogs_.showMessage(QStringLiteral("You need to restart your computer now."));
        return DisplayCheckOutcome::Stop;
    // A failed change is reported below, yet the start continues at the current depth.
    case ModeChangeOutcome::Failed:
        break;
    }
    dialogs_.showMessage(QStringLiteral("Error on Video Mode"));
    return DisplayCheckOutcome::Continue;
}

bool RestartComputer(SystemPower& power, DialogService& dialogs)
{
    // requestRestart gives the name of the step that failed, or nothing when the request went
    // through. The message body is that name followed by " Failed".
    if (const auto failedStep = power.requestRestart()) {
        dialogs.showMessage(QStringLiteral("Exit Error"), QString::fromStdString(*failedStep) + QStringLiteral(" Failed"));
        return false;
    }
    return true;
}

}  // namespace corvala
