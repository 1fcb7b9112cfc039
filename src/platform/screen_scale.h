#pragma once

#include <optional>
#include <string>
#include <vector>

namespace corvala {

// A rectangle of the desktop, in the display's own pixels.
struct DesktopArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const DesktopArea&, const DesktopArea&) = default;
};

// One monitor of the desktop: its name (as the display server and Qt call it, empty when the
// server names none) and where it lies.
struct Monitor {
    std::string name;
    DesktopArea area;
};

// What the display server tells of its monitors: the monitors, and the part of the desktop that
// panels and docks leave to windows, when the window manager says.
struct DesktopLayout {
    std::vector<Monitor> monitors;
    std::optional<DesktopArea> workArea;
};

// The player's windows as designed, in pixels at the factor 1.
constexpr int DesignWidth = 640;
constexpr int DesignHeight = 480;
// The rows kept free on a monitor when the window manager tells no work area: a panel along its
// top or bottom edge.
constexpr int UnknownPanelRoom = 64;

// The part of the monitor a window may take: the monitor within the work area when one is told,
// else the monitor less a panel's rows.
DesktopArea UsableArea(const DesktopArea& monitor, const std::optional<DesktopArea>& workArea);
// The largest whole factor by which the design fits the area; at least 1.
int WholeScaleFactor(const DesktopArea& usable);
// Qt's per-screen factors (QT_SCREEN_SCALE_FACTORS) for the layout: "name=factor" for every
// named monitor, joined by ';', or the factor alone for a single monitor the server does not
// name. Empty when no monitor holds the design at twice its size or more: the desktop's own
// choice stays.
std::string ScreenScaleFactors(const DesktopLayout& layout);

}  // namespace corvala
