#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvala {

// The Qt platforms to open the first-start window on, given $QT_QPA_PLATFORM, $DISPLAY and
// $WAYLAND_DISPLAY; nullopt when nobody could see a window: no display is named, or Qt is told
// to use a platform without a screen (offscreen, minimal). The list ends in "offscreen", so that
// Qt falls back to it, rather than ending the program, when the display cannot be reached; the
// window is then not shown.
std::optional<std::string> FirstStartPlatforms(std::string_view requested, std::string_view x11Display,
                                               std::string_view waylandDisplay);

// The platform Qt falls back to when no display can be reached.
inline constexpr std::string_view NoScreenPlatform = "offscreen";

}  // namespace corvala
