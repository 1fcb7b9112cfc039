#pragma once

#include "platform/screen_scale.h"

#include <optional>

namespace corvala {

class XcbConnection;

// Asks the X server for its monitors (RandR 1.5; without it, the root window as one monitor
// without a name) and for the window manager's work area on the current desktop. Nothing when
// the connection cannot be used.
std::optional<DesktopLayout> QueryX11DesktopLayout(const XcbConnection& connection);

}  // namespace corvala
