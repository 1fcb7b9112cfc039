#pragma once

#include <QString>

#include <memory>

namespace corvala {

// Finds a top-level window of another program by its window class and brings it up. The desktop
// session decides whether that is possible at all: an X11 session lists every program's windows,
// a Wayland session or a headless run lists none.
class WindowFinder {
public:
    virtual ~WindowFinder() = default;

    // Whether windows of other programs can be looked for in this session.
    virtual bool canListWindows() const = 0;
    // Looks for a top-level window whose class (either part of WM_CLASS, letter case aside) is
    // the given one and shows it in its normal state: un-minimised, raised and activated. True
    // when such a window was found and asked to come up.
    virtual bool showWindowOfClass(const QString& windowClass) = 0;
};

// The finder of this session: the X11 one when an X server can be reached through DISPLAY,
// otherwise one that finds nothing and says once in the log why. Connects to the X server, so
// call it when a window is first looked for, not at start-up.
std::unique_ptr<WindowFinder> MakeWindowFinder();
// The same for the given X display name (empty: none).
std::unique_ptr<WindowFinder> MakeWindowFinder(const QString& display);

}  // namespace corvala
