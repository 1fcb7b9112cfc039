#pragma once

#include "platform/dialogs.h"
#include "platform/display.h"

namespace corvala {

enum class DisplayCheckOutcome { Continue, Stop };

// The player needs more than 256 colours. On an 8-bit desktop it looks for a deeper mode (same
// size and refresh rate, then same size at 60 Hz, then 640 × 480 at any rate), offers the change
// and, when the change needs one, a restart.
class DisplayCheck {
public:
    DisplayCheck(DisplaySettings& display, DialogService& dialogs, SystemPower& power)
        : display_(display), dialogs_(dialogs), power_(power)
    {
    }

    DisplayCheckOutcome run();

private:
    DisplaySettings& display_;
    DialogService& dialogs_;
    SystemPower& power_;
};

// Forced restart of the computer; on failure a message "Exit Error" titled with the failed step.
bool RestartComputer(SystemPower& power, DialogService& dialogs);

}  // namespace corvala
