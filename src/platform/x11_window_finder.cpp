#include "x11_window_finder.h"

#include "platform/paths.h"
#include "platform/xcb_reply.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace corvala {

WmClass ParseWmClass(std::string_view bytes)
{
    WmClass names;
    const std::size_t end = bytes.find('\0');
    names.instance = std::string(bytes.substr(0, end));
    if (end == std::string_view::npos)
        return names;
    const std::string_view rest = bytes.substr(end + 1);
    names.className = std::string(rest.substr(0, rest.find('\0')));
    return names;
}

bool MatchesWindowClass(const WmClass& names, std::string_view wanted)
{
    return !wanted.empty() &&
           (paths::equalsIgnoreCase(names.className, wanted) || paths::equalsIgnoreCase(names.instance, wanted));
}

XcbConnection::XcbConnection(const std::string& display)
    : connection_(xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr))
{
}

bool XcbConnection::usable() const
{
    return connection_ && xcb_connection_has_error(connection_.get()) == 0;
}

void XcbConnection::Disconnect::operator()(xcb_connection_t* connection) const
{
    // A connection that failed is an object of its own too and is given back the same way.
    xcb_disconnect(connection);
}

namespace {

template <class T>
using Reply = XcbReply<T>;

// The most windows one list is read with; far more than a desktop holds.
constexpr std::uint32_t MostWindows = 65536;
// WM_CLASS is two short names; 1 KiB holds them.
constexpr std::uint32_t WmClassLongs = 256;
// _NET_ACTIVE_WINDOW's source indication for a pager or task bar, which window managers obey
// without the focus-stealing checks they apply to applications.
constexpr std::uint32_t PagerSource = 2;

xcb_atom_t ExistingAtom(xcb_connection_t* connection, const char* name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The windows of a list the server gave, `length` of them from `first`.
std::vector<xcb_window_t> Windows(const xcb_window_t* first, int length)
{
    std::vector<xcb_window_t> windows(length > 0 ? static_cast<std::size_t>(length) : 0);
    std::copy_n(first, windows.size(), windows.begin());
    return windows;
}

std::vector<xcb_window_t> WindowList(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32)
        return {};
    return Windows(static_cast<const xcb_window_t*>(xcb_get_property_value(reply)),
                   xcb_get_property_value_length(reply) / static_cast<int>(sizeof(xcb_window_t)));
}

// One X server and its atoms, for one search.
class WindowSearch {
public:
    explicit WindowSearch(xcb_connection_t* connection)
        : connection_(connection), clientList_(ExistingAtom(connection, "_NET_CLIENT_LIST")),
          activeWindow_(ExistingAtom(connection, "_NET_ACTIVE_WINDOW"))
    {
    }

    bool showWindowOfClass(std::string_view wanted)
    {
        for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_)); screens.rem;
             xcb_screen_next(&screens)) {
            const xcb_window_t root = screens.data->root;
            if (const std::vector<xcb_window_t> managed = managedWindows(root); !managed.empty()) {
                if (const auto window = firstOfClass(managed, wanted)) {
                    showManaged(root, *window);
                    return true;
                }
                continue;
            }
            if (const auto window = unmanagedOfClass(root, wanted)) {
                showUnmanaged(*window);
                return true;
            }
        }
        return false;
    }

private:
    std::vector<xcb_window_t> managedWindows(xcb_window_t root) const
    {
        if (clientList_ == XCB_ATOM_NONE)
            return {};
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, root, clientList_, XCB_ATOM_WINDOW, 0, MostWindows),
            nullptr));
        return WindowList(reply.get());
    }

    std::vector<xcb_window_t> children(xcb_window_t window) const
    {
        const Reply<xcb_query_tree_reply_t> reply(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        if (!reply)
            return {};
        return Windows(xcb_query_tree_children(reply.get()), xcb_query_tree_children_length(reply.get()));
    }

    // The class names of each window, asked for all at once so that the server answers them in
    // one go; a window without the property has none.
    std::vector<std::optional<WmClass>> classesOf(const std::vector<xcb_window_t>& windows) const
    {
        std::vector<xcb_get_property_cookie_t> asked;
        asked.reserve(windows.size());
        for (const xcb_window_t window : windows)
            asked.push_back(
                xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, WmClassLongs));
        std::vector<std::optional<WmClass>> classes;
        classes.reserve(windows.size());
        for (const xcb_get_property_cookie_t cookie : asked) {
            const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, cookie, nullptr));
            if (!reply || reply->type != XCB_ATOM_STRING || reply->format != 8) {
                classes.emplace_back();
                continue;
            }
            const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
            classes.emplace_back(ParseWmClass(
                std::string_view(bytes, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())))));
        }
        return classes;
    }

    std::optional<xcb_window_t> firstOfClass(const std::vector<xcb_window_t>& windows, std::string_view wanted) const
    {
        const std::vector<std::optional<WmClass>> classes = classesOf(windows);
        for (std::size_t at = 0; at < windows.size(); ++at)
            if (classes[at] && MatchesWindowClass(*classes[at], wanted))
                return windows[at];
        return std::nullopt;
    }

    // Without a window manager's list: the root's children carry WM_CLASS themselves, or are the
    // frames of a window manager that reparents, with the program's window inside.
    std::optional<xcb_window_t> unmanagedOfClass(xcb_window_t root, std::string_view wanted) const
    {
        const std::vector<xcb_window_t> topLevel = children(root);
        const std::vector<std::optional<WmClass>> classes = classesOf(topLevel);
        std::vector<xcb_window_t> framed;
        for (std::size_t at = 0; at < topLevel.size(); ++at) {
            if (!classes[at]) {
                const std::vector<xcb_window_t> inside = children(topLevel[at]);
                framed.insert(framed.end(), inside.begin(), inside.end());
            } else if (MatchesWindowClass(*classes[at], wanted)) {
                return topLevel[at];
            }
        }
        return firstOfClass(framed, wanted);
    }

    void raise(xcb_window_t window) const
    {
        xcb_map_window(connection_, window);
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    }

    // The window manager un-minimises and activates on _NET_ACTIVE_WINDOW; mapping a minimised
    // window asks it to restore that window too, for managers that do not know the message.
    void showManaged(xcb_window_t root, xcb_window_t window) const
    {
        if (activeWindow_ != XCB_ATOM_NONE) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = activeWindow_;
            message.data.data32[0] = PagerSource;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(connection_, 0, root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
        }
        raise(window);
        waitUntilDone();
    }

    void showUnmanaged(xcb_window_t window) const
    {
        raise(window);
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        waitUntilDone();
    }

    // A round trip: the server has carried out every request before this returns. Errors of
    // requests the server refused (focus on a window that is not viewable yet) are dropped.
    void waitUntilDone() const
    {
        const Reply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(connection_)})
            ;
    }

    xcb_connection_t* connection_;
    xcb_atom_t clientList_;
    xcb_atom_t activeWindow_;
};

}  // namespace

X11WindowFinder::X11WindowFinder(std::unique_ptr<XcbConnection> connection) : connection_(std::move(connection)) {}

bool X11WindowFinder::showWindowOfClass(const QString& windowClass)
{
    if (!connection_ || !connection_->usable())
        return false;
    return WindowSearch(connection_->get()).showWindowOfClass(windowClass.toStdString());
}

}  // namespace corvala
