#pragma once

#include "platform/window_finder.h"

#include <memory>
#include <string>
#include <string_view>

struct xcb_connection_t;

namespace corvala {

// The two names of a window's WM_CLASS property: the program's instance name and its class.
struct WmClass {
    std::string instance;
    std::string className;
};

// Reads the property's bytes, "instance\0class\0"; a part that is missing reads as empty, and
// nothing past the bytes given is read.
WmClass ParseWmClass(std::string_view bytes);
// Whether the wanted class names the window: either of its names, letter case aside. An empty
// wanted class names no window.
bool MatchesWindowClass(const WmClass& names, std::string_view wanted);

// A connection to an X server, closed when the object goes.
class XcbConnection {
public:
    // Connects to the display; an empty name means $DISPLAY.
    explicit XcbConnection(const std::string& display);

    bool usable() const;
    xcb_connection_t* get() const { return connection_.get(); }

private:
    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };
    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
};

// Looks for windows on an X server: the window manager's client list (_NET_CLIENT_LIST) when
// there is one, otherwise the root's children and, for window-manager frames, their children.
// A window found is mapped (which un-minimises it), raised and activated: through the window
// manager's _NET_ACTIVE_WINDOW when it has one, else by giving it the input focus.
class X11WindowFinder final : public WindowFinder {
public:
    explicit X11WindowFinder(std::unique_ptr<XcbConnection> connection);

    bool canListWindows() const override { return true; }
    bool showWindowOfClass(const QString& windowClass) override;

private:
    std::unique_ptr<XcbConnection> connection_;
};

}  // namespace corvala
