/*
 * Tests that split and match the two NUL-separated names of a window's class property, then drive
 * the finder that MakeWindowFinder returns. Without a reachable display, the finder must report
 * that it cannot list windows and warn exactly once; LogLines checks this by catching Qt's
 * messages. With a display, X11WindowFinderTest starts a private X server and opens its own xcb
 * connection beside the finder's. It builds windows carrying class properties, then reads back
 * through that connection what the finder did: whether a window became viewable, where it stands
 * in the root's stacking order, who holds the focus, and, when the test plays the window manager,
 * which requests reached it. Requests on the test's connection are only buffered, so each test
 * calls sync before the finder looks.
 */
#include "platform/window_finder.h"
#include "platform/x11_window_finder.h"
#include "test_x_server.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace corvala {
namespace {

// Each case gives the raw property bytes and the two names expected from them. The first name ends
// at the first NUL and the second at the next NUL or at the end; anything after is ignored, and a
// missing part yields an empty name.
TEST(WmClassProperty, ReadsBothNamesOfWhatIsThere)
{
    using namespace std::string_literals;
    const struct {
        std::string bytes;
        std::string instance;
        std::string className;
    } cases[] = {
        {"notes\0CorvalaNotes\0"s, "notes", "CorvalaNotes"},
        {"notes\0CorvalaNotes"s, "notes", "CorvalaNotes"},          // no closing NUL
        {"notes\0CorvalaNotes\0extra\0"s, "notes", "CorvalaNotes"},  // more than two names
        {"\0CorvalaNotes\0"s, "", "CorvalaNotes"},
        {"notes"s, "notes", ""},
        {""s, "", ""},
    };
    for (const auto& c : cases) {
        const WmClass names = ParseWmClass(c.bytes);
        EXPECT_EQ(names.instance, c.instance) << c.bytes;
        EXPECT_EQ(names.className, c.className) << c.bytes;
    }
}

TEST(WmClassProperty, MatchesEitherNameWithoutRegardToCase)
{
    const WmClass notes{"notes", "CorvalaNotes"};
    // The last two cases show that an empty wanted class never matches, even against an empty
    // name; otherwise either name may match, ignoring case but never as a mere prefix or
    // extension.
    const struct {
        WmClass names;
        std::string wanted;
        bool matches;
    } cases[] = {
        {notes, "CorvalaNotes", true}, {notes, "corvalanotes", true}, {notes, "NOTES", true},
        {notes, "Corvala", false},     {notes, "CorvalaNotes2", false}, {{"", ""}, "", false},
        {{"", "Notes"}, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesWindowClass(c.names, c.wanted), c.matches) << c.wanted;
}

// The warnings the finder writes while the object lives.
class LogLines {
public:
    // Installs keep as Qt's message handler and remembers the one it replaced, so the destructor
    // can put it back. The handler is a plain function pointer with no context, which is why the
    // collected lines live in a static member.
    LogLines() { previous_ = qInstallMessageHandler(&LogLines::keep); }
    ~LogLines() { qInstallMessageHandler(previous_); }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // Shared by every LogLines and never cleared by them, so callers clear it before collecting.
    static inline QStringList lines;

private:
    static void keep(QtMsgType, const QMessageLogContext&, const QString& message) { lines << message; }
    QtMessageHandler previous_;
};

// For both an empty display and one nothing listens on, a finder is still made, finds nothing on
// repeated calls, and writes one warning that contains the case's reason.
TEST(WindowFinderOfSession, WithoutAnXServerFindsNothingAndSaysSoOnce)
{
    const struct {
        QString display;
        const char* reason;
    } cases[] = {{QString(), "no X display)"}, {QStringLiteral(":9876"), "(the X display :9876 cannot be reached)"}};
    for (const auto& c : cases) {
        // Created before the finder so that warnings written while the finder is made are caught
        // too; the static lines are cleared because they still hold the previous case's warning.
        const LogLines log;
        LogLines::lines.clear();
        const std::unique_ptr<WindowFinder> finder = MakeWindowFinder(c.display);
        EXPECT_FALSE(finder->canListWindows()) << c.reason;
        EXPECT_FALSE(finder->showWindowOfClass(QStringLiteral("CorvalaNotes")));
        EXPECT_FALSE(finder->showWindowOfClass(QStringLiteral("CorvalaNotes")));
        // Two failed searches but one line: the warning is not repeated on each call.
        ASSERT_EQ(LogLines::lines.size(), 1) << c.reason;
        const QString& said = LogLines::lines.constFirst();
        EXPECT_TRUE(said.contains(QLatin1String(c.reason))) << said.toStdString();
    }
}

// XCB hands out replies and events allocated with malloc, to be released with free; Reply ties
// that release to scope and holds null when a request failed.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

class X11WindowFinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipped rather than failed when no Xvfb exists; start returns an empty string on success
        // and otherwise the problem to report.
        if (!testing::TestXServer::available())
            GTEST_SKIP() << "Xvfb is not installed (scripts/bootstrap.sh installs it)";
        const QString problem = server_.start();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        // The test's own connection, separate from the finder's, so it sees the server's state as
        // any other client would.
        x_ = std::make_unique<XcbConnection>(server_.display().toStdString());
        ASSERT_TRUE(x_->usable());
        // The root window of the server's first screen.
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c())).data->root;
        finder_ = MakeWindowFinder(server_.display());
        ASSERT_TRUE(finder_->canListWindows());
    }

    xcb_connection_t* c() const { return x_->get(); }

    // Creates a 100 by 80 input-output child of parent, left unmapped, and sets WM_CLASS only when
    // bytes are given; the requests stay buffered until something flushes or waits for a reply.
    xcb_window_t makeWindow(xcb_window_t parent, const std::string& wmClass = {})
    {
        const xcb_window_t window = xcb_generate_id(c());
        xcb_create_window(c(), XCB_COPY_FROM_PARENT, window, parent, 0, 0, 100, 80, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (!wmClass.empty())
            xcb_change_property(c(), XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                                static_cast<std::uint32_t>(wmClass.size()), wmClass.data());
        return window;
    }

    // only_if_exists is 0, so the server creates the atom if it does not know it yet.
    xcb_atom_t atom(const char* name) const
    {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            c(), xcb_intern_atom(c(), 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
        return reply->atom;
    }

    // Waits until the server has done what was asked so far.
    void sync() const
    {
        // Any reply would do: waiting for it flushes the buffered requests, and the server answers
        // only after handling every request sent before it.
        const Reply<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
    }

    bool viewable(xcb_window_t window) const
    {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c(), xcb_get_window_attributes(c(), window), nullptr));
        // A destroyed window gives a null reply and counts as not viewable; VIEWABLE needs the
        // window and all of its ancestors mapped.
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // The root's children, bottom first.
    std::vector<xcb_window_t> stacking() const
    {
        // X returns the children in stacking order from bottom to top, so back() is the topmost
        // window.
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c(), xcb_query_tree(c(), root_), nullptr));
        const xcb_window_t* first = xcb_query_tree_children(tree.get());
        return {first, first + xcb_query_tree_children_length(tree.get())};
    }

    xcb_window_t focus() const
    {
        const Reply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(c(), xcb_get_input_focus(c()), nullptr));
        return reply->focus;
    }

    // The explicit length 19 keeps the embedded and closing NULs: 5 + 1 + 12 + 1.
    static inline const std::string NotesClass{"notes\0CorvalaNotes\0", 19};

    testing::TestXServer server_;
    std::unique_ptr<XcbConnection> x_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    std::unique_ptr<WindowFinder> finder_;
};

// Each pass makes a fresh unmapped window of the class and one of another class; only the instance
// or class name, in any case, finds the first, and neither a prefix nor the other window's names
// do.
TEST_F(X11WindowFinderTest, AHiddenWindowOfTheClassIsShownAndNoOtherClassIsFound)
{
    const struct {
        const char* wanted;
        bool found;
    } cases[] = {
        {"Calculator", false}, {"Corvala", false}, {"CorvalaNotes", true}, {"corvalanotes", true}, {"notes", true},
    };
    for (const auto& c : cases) {
        // Unmapped, as a window without a window manager is while minimised.
        const xcb_window_t notes = makeWindow(root_, NotesClass);
        makeWindow(root_, std::string("calc\0Xcalc\0", 11));
        sync();
        // When nothing matches, showWindowOfClass returns false and must map nothing, so
        // viewability follows found.
        EXPECT_EQ(finder_->showWindowOfClass(QString::fromLatin1(c.wanted)), c.found) << c.wanted;
        EXPECT_EQ(viewable(notes), c.found) << c.wanted;
        // Only the class window is destroyed; the other class's windows pile up over the passes
        // and must still never be found.
        xcb_destroy_window(this->c(), notes);
    }
}

TEST_F(X11WindowFinderTest, AWindowUnderOthersIsRaisedAndGetsTheFocus)
{
    const xcb_window_t notes = makeWindow(root_, NotesClass);
    const xcb_window_t above = makeWindow(root_, std::string("calc\0Xcalc\0", 11));
    xcb_map_window(c(), notes);
    xcb_map_window(c(), above);
    sync();
    // Mapped later, above starts on top; after the call, notes must be the topmost window and hold
    // the input focus.
    ASSERT_EQ(stacking().back(), above);

    EXPECT_TRUE(finder_->showWindowOfClass(QStringLiteral("CorvalaNotes")));
    EXPECT_EQ(stacking().back(), notes);
    EXPECT_EQ(focus(), notes);
}

// A frame without WM_CLASS holds the program's window, and only the frame is mapped, so the finder
// must look below the root's children and map the child it finds.
TEST_F(X11WindowFinderTest, AProgramWindowInsideAWindowManagerFrameIsFound)
{
    const xcb_window_t frame = makeWindow(root_);
    const xcb_window_t notes = makeWindow(frame, NotesClass);
    xcb_map_window(c(), frame);
    sync();

    EXPECT_TRUE(finder_->showWindowOfClass(QStringLiteral("CorvalaNotes")));
    EXPECT_TRUE(viewable(notes));
}

// With a window manager's client list, only its clients count, and the window manager is asked
// to activate the one found (the test plays the window manager).
TEST_F(X11WindowFinderTest, AManagedWindowIsActivatedThroughTheWindowManager)
{
    // Both windows carry the class, but only managed goes into the root's _NET_CLIENT_LIST, so
    // stray must be passed over.
    const xcb_window_t stray = makeWindow(root_, NotesClass);
    const xcb_window_t managed = makeWindow(root_, NotesClass);
    const xcb_atom_t clientList = atom("_NET_CLIENT_LIST");
    const xcb_atom_t activeWindow = atom("_NET_ACTIVE_WINDOW");
    xcb_change_property(c(), XCB_PROP_MODE_REPLACE, root_, clientList, XCB_ATOM_WINDOW, 32, 1, &managed);
    // Selecting SubstructureRedirect on the root makes this connection the window manager: other
    // clients' map requests arrive here as MapRequest events instead of mapping, and client
    // messages sent to the root with these masks arrive here too.
    const std::uint32_t redirect = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c(), root_, XCB_CW_EVENT_MASK, &redirect);
    sync();

    ASSERT_TRUE(finder_->showWindowOfClass(QStringLiteral("CorvalaNotes")));
    sync();
    std::vector<std::string> requests;
    // Drains every event already queued; Reply frees each one as the loop moves on.
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(c())}) {
        // The high bit of response_type marks events delivered through SendEvent, as the
        // activation message is, so it is masked off before comparing kinds.
        const auto kind = event->response_type & 0x7f;
        if (kind == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
            // data32[0] is the source indication of _NET_ACTIVE_WINDOW, where EWMH gives 2 to a
            // pager or a direct user action.
            if (message->type == activeWindow)
                requests.push_back(std::string("activate ") + (message->window == managed ? "managed" : "stray") +
                                   " from " + std::to_string(message->data.data32[0]));
        } else if (kind == XCB_MAP_REQUEST) {
            const auto* map = reinterpret_cast<const xcb_map_request_event_t*>(event.get());
            requests.push_back(std::string("map ") + (map->window == managed ? "managed" : "stray"));
        }
    }
    // Exactly one activation and then one map request, both for the managed window; because this
    // connection redirects maps, stray stays unmapped.
    EXPECT_EQ(requests, (std::vector<std::string>{"activate managed from 2", "map managed"}));
    EXPECT_FALSE(viewable(stray));
}

}  // namespace
}  // namespace corvala
