#include "screen_scale.h"

#include <algorithm>

namespace corvala {

namespace {

std::optional<DesktopArea> Intersection(const DesktopArea& a, const DesktopArea& b)
{
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top)
        return std::nullopt;
    return DesktopArea{left, top, right - left, bottom - top};
}

}  // namespace

DesktopArea UsableArea(const DesktopArea& monitor, const std::optional<DesktopArea>& workArea)
{
    // A work area that misses the monitor altogether says nothing of it.
    if (workArea)
        if (const auto usable = Intersection(monitor, *workArea))
            return *usable;
    return {monitor.x, monitor.y, monitor.width, std::max(0, monitor.height - UnknownPanelRoom)};
}

int WholeScaleFactor(const DesktopArea& usable)
{
    return std::max(1, std::min(usable.width / DesignWidth, usable.height / DesignHeight));
}

std::string ScreenScaleFactors(const DesktopLayout& layout)
{
    std::vector<int> factors;
    for (const Monitor& monitor : layout.monitors)
        factors.push_back(WholeScaleFactor(UsableArea(monitor.area, layout.workArea)));
    if (std::none_of(factors.begin(), factors.end(), [](int factor) { return factor >= 2; }))
        return {};
    if (layout.monitors.size() == 1 && layout.monitors.front().name.empty())
        return std::to_string(factors.front());
    std::string joined;
    for (std::size_t i = 0; i < layout.monitors.size(); ++i) {
        // Qt cannot be told of a monitor without a name among named ones, nor of one whose name
        // holds the separator: such a monitor keeps Qt's own factor.
        const std::string& name = layout.monitors[i].name;
        if (name.empty() || name.find(';') != std::string::npos)
            continue;
        if (!joined.empty())
            joined += ';';
        joined += name + '=' + std::to_string(factors[i]);
    }
    return joined;
}

}  // namespace corvala
