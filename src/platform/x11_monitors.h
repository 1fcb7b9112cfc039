#pragma once

#include "platform/screen_scale.h"

#include <optional>
#include <string>

namespace corvala {

// Asks the X server of the display (an empty name means $DISPLAY) for its monitors (RandR 1.5;
// without it, the root window as one monitor without a name) and for the window manager's work
// area on the current desktop. Nothing when the server cannot be reached.
std::optional<DesktopLayout> QueryX11DesktopLayout(const std::string& display);

}  // namespace corvala
