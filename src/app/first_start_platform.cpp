#include "first_start_platform.h"

namespace corvala {

namespace {

// The platform's name without its options ("offscreen:size=800x600").
std::string_view PlatformName(std::string_view entry)
{
    return entry.substr(0, entry.find(':'));
}

bool ShowsNothing(std::string_view entry)
{
    const std::string_view name = PlatformName(entry);
    return name == NoScreenPlatform || name == "minimal" || name == "minimalegl";
}

}  // namespace

std::optional<std::string> FirstStartPlatforms(std::string_view requested, std::string_view x11Display,
                                               std::string_view waylandDisplay)
{
    std::string platforms;
    if (!requested.empty()) {
        // Qt tries the platforms of a list in order; the first is the one asked for.
        if (ShowsNothing(requested.substr(0, requested.find(';'))))
            return std::nullopt;
        platforms = requested;
    } else {
        if (!x11Display.empty())
            platforms = "xcb";
        if (!waylandDisplay.empty())
            platforms += platforms.empty() ? "wayland" : ";wayland";
        if (platforms.empty())
            return std::nullopt;
    }
    return platforms + ";" + std::string(NoScreenPlatform);
}

}  // namespace corvala
