/*
 * Asks the X server for the desktop layout: RandR 1.5 monitors with their names, or else the first
 * screen as one unnamed monitor, plus the window manager's work area on the current desktop. Each
 * helper pair splits a request into an "Ask" that returns a cookie and an "Of" that waits for and
 * reads the reply. This lets the questions go out before the answers are awaited. An unknown
 * property name, a failed reply or a reply of the wrong type or format reads as empty.
 */
#include "x11_monitors.h"

#include "platform/x11_window_finder.h"
#include "platform/xcb_reply.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstring>
#include <vector>

namespace corvala {

namespace {

// RandR's monitors came with version 1.5.
constexpr std::uint32_t MonitorsMajor = 1;
constexpr std::uint32_t MonitorsMinor = 5;

xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* connection, const char* name)
{
    // Only-if-exists is set, so a name the server has never seen comes back as XCB_ATOM_NONE
    // instead of being created.
    return xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
}

xcb_atom_t AtomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    // A failed request also reads as XCB_ATOM_NONE, which AskCardinals then skips.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Asks for the root window's property of cardinals, when the server knows its name.
std::optional<xcb_get_property_cookie_t> AskCardinals(xcb_connection_t* connection, xcb_window_t root,
                                                      xcb_atom_t property, std::uint32_t count)
{
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    return xcb_get_property(connection, 0, root, property, XCB_ATOM_CARDINAL, 0, count);
}

std::vector<std::uint32_t> CardinalsOf(xcb_connection_t* connection, std::optional<xcb_get_property_cookie_t> cookie)
{
    if (!cookie)
        return {};
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, *cookie, nullptr));
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_CARDINAL)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so 16 bytes give 4 cardinals.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

bool HasMonitors(xcb_connection_t* connection)
{
    // The extension data was prefetched by the caller, so this waits only for a reply already
    // asked for.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!extension || !extension->present)
        return false;
    const XcbReply<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
        connection, xcb_randr_query_version(connection, MonitorsMajor, MonitorsMinor), nullptr));
    // A server at 1.6 passes on the minor number, 2.0 on the major, and 1.4 fails.
    return version && (version->major_version > MonitorsMajor ||
                       (version->major_version == MonitorsMajor && version->minor_version >= MonitorsMinor));
}

std::vector<Monitor> ActiveMonitors(xcb_connection_t* connection, xcb_window_t root)
{
    const XcbReply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, root, 1), nullptr));
    if (!reply)
        return {};
    std::vector<Monitor> monitors;
    std::vector<xcb_get_atom_name_cookie_t> names;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        monitors.push_back({{}, {it.data->x, it.data->y, it.data->width, it.data->height}});
        // Every atom name is asked for before any is read; reply i belongs to monitor i, and a
        // failed one leaves that monitor unnamed.
        names.push_back(xcb_get_atom_name(connection, it.data->name));
    }
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const XcbReply<xcb_get_atom_name_reply_t> name(xcb_get_atom_name_reply(connection, names[i], nullptr));
        if (name)
            monitors[i].name.assign(xcb_get_atom_name_name(name.get()),
                                    static_cast<std::size_t>(xcb_get_atom_name_name_length(name.get())));
    }
    return monitors;
}

// _NET_WORKAREA holds x, y, width and height for every desktop.
std::optional<DesktopArea> WorkArea(const std::vector<std::uint32_t>& areas, const std::vector<std::uint32_t>& current)
{
    // A missing current desktop counts as desktop 0. For desktop 2 at least 12 values are needed,
    // and indices 8 to 11 are read.
    const std::size_t desktop = current.empty() ? 0 : current.front();
    if (areas.size() < (desktop + 1) * 4)
        return std::nullopt;
    const auto value = [&](std::size_t i) { return static_cast<int>(areas[desktop * 4 + i]); };
    return DesktopArea{value(0), value(1), value(2), value(3)};
}

}  // namespace

std::optional<DesktopLayout> QueryX11DesktopLayout(const XcbConnection& connection)
{
    if (!connection.usable())
        return std::nullopt;
    xcb_connection_t* const c = connection.get();
    // Only the first screen's root is used.
    const xcb_screen_t* const screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return std::nullopt;

    // The questions go out together; each answer is waited for once all are asked.
    xcb_prefetch_extension_data(c, &xcb_randr_id);
    const xcb_intern_atom_cookie_t workAreaAtom = AskAtom(c, "_NET_WORKAREA");
    // Both atom names are asked for before AtomOf waits on the first of them.
    const xcb_intern_atom_cookie_t currentDesktopAtom = AskAtom(c, "_NET_CURRENT_DESKTOP");
    // A hundred desktops' areas, far more than a desktop has.
    const auto areas = AskCardinals(c, screen->root, AtomOf(c, workAreaAtom), 400);
    const auto current = AskCardinals(c, screen->root, AtomOf(c, currentDesktopAtom), 1);

    DesktopLayout layout;
    // The version query here is one more round trip, while the property replies are still pending.
    if (HasMonitors(c))
        layout.monitors = ActiveMonitors(c, screen->root);
    // This also covers RandR reporting no monitors at all.
    if (layout.monitors.empty())
        layout.monitors.push_back({{}, {0, 0, screen->width_in_pixels, screen->height_in_pixels}});
    // The property replies are waited for only here, after the monitors.
    layout.workArea = WorkArea(CardinalsOf(c, areas), CardinalsOf(c, current));
    return layout;
}

}  // namespace corvala
