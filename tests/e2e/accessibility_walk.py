#!/usr/bin/python3
"""What a screen reader finds on the player's screens: the player runs on an Xvfb server of its
own with Qt's accessibility bridge on, on a private session bus with the AT-SPI bus beside it, and
is walked through with real X11 input (xdotool). At every screen the accessible tree is read as
Orca reads it (pyatspi): the controls a student works with are there with their names and roles,
and no push button on show is without a name.

usage: accessibility_walk.py PLAYER TOOL WORKDIR
Exits with 77 (skipped) when pyatspi is not installed.
"""
import os
import re
import subprocess
import sys
import time

from x11_session import Player, fail, prepare, run, type_text, xdo

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Gio, GLib
    import pyatspi
except (ImportError, ValueError) as missing:
    print("SKIPPED: pyatspi is not installed (%s)" % missing)
    sys.exit(77)

PLAYER, TOOL, WORK = (os.path.abspath(argument) for argument in sys.argv[1:4])
DEMO = os.path.join(WORK, "demo")
COURSE = "Working with Spreadsheets"
CLOCK = re.compile(r"^\d\d:\d\d:\d\d$")

# What each screen shows a screen reader: (role, name) of controls that must be on show. A name
# may be a compiled pattern.
TITLE_BAR = [("push button", "Help"), ("push button", "Minimize"), ("push button", "Close")]
REGISTRATION = TITLE_BAR + [
    ("frame", "Registration"), ("text", "First Name"), ("text", "Last Name"), ("text", "User Name"), ("password text", "Password"),
    ("password text", "Verify Password"), ("push button", "Enter"),
]
SIGN_IN = TITLE_BAR + [
    ("frame", "Sign In"), ("text", "User Name"), ("password text", "Password"), ("push button", "Login"), ("push button", "Add User"),
]
COURSE_LIST = [("frame", "Course List"), ("list", "Courses"), ("list item", COURSE), ("push button", "Select")]
INTRODUCTION = [("frame", "Course Introduction"), ("push button", "Continue")]
MOVIE_PAGE = [
    ("frame", re.compile("^" + re.escape(COURSE))), ("push button", "Play"), ("push button", "Pause"), ("push button", "Stop"), ("push button", "Directory"),
    ("push button", "Challenges"), ("push button", "Test"), ("push button", "Glossary"),
    ("push button", "Interact"),
]
TEST_CHOICE = [("frame", "Choice of Test"), ("push button", "Open Book"), ("push button", "Closed Book")]
QUESTION = [
    ("frame", "Course Test"), ("label", re.compile(r"^Question \d+ of \d+$")), ("push button", "Next Question"),
    ("push button", "Mark question"), ("push button", "Main"),
]
TRUE_FALSE = QUESTION + [("radio button", "True"), ("radio button", "False")]
CLOSED_BOOK = [("label", "Time Remaining"), ("label", CLOCK)]
EXIT_QUESTION = [("dialog", "Exit"), ("push button", "Yes"), ("push button", "No")]
# What a student works with: none of them may be without a name.
CONTROL_ROLES = {"push button", "text", "password text", "radio button", "check box", "list", "spin button",
                 "combo box", "table", "tree table"}
FAILED_SIGN_IN = [("alert", "Sign-In Failed"), ("push button", "OK")]


class AccessibilityBus:
    """A session bus of the walk's own and the AT-SPI bus on it, as a desktop session has them."""

    def __init__(self, work):
        self.session = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.session.stdout.readline().strip()
        if not self.address:
            fail("the session bus did not start")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address
        self.launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                         stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "at-spi.log"), "w"))
        wait_for(self.at_spi_bus_address, 30, "the AT-SPI bus did not start")

    def at_spi_bus_address(self):
        try:
            connection = Gio.DBusConnection.new_for_address_sync(
                self.address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
                Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
            reply = connection.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                         GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE, 2000, None)
            return reply.unpack()[0]
        except GLib.Error:
            return None

    def environment(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                "QT_ACCESSIBILITY": "1"}

    def close(self):
        for process in (self.launcher, self.session):
            process.terminate()
            process.wait()


def wait_for(find, seconds, what):
    """The first true answer of FIND, asked until SECONDS have passed; a failure naming WHAT then."""
    deadline = time.time() + seconds
    while True:
        found = find()
        if found:
            return found
        if time.time() > deadline:
            fail(what)
        time.sleep(0.1)


class Node:
    """What the walk needs to know of one accessible object, read at once: the tree changes under
    a running program, and an object asked later may be gone."""

    def __init__(self, accessible, window):
        self.accessible = accessible
        self.role = accessible.getRoleName()
        self.name = accessible.name or ""
        self.description = accessible.description or ""
        self.window = window

    def matches(self, role, name):
        if self.role != role:
            return False
        return bool(name.search(self.name)) if isinstance(name, re.Pattern) else self.name == name

    def extents(self):
        return tuple(self.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))

    def centre(self):
        x, y, width, height = self.extents()
        return x + width // 2, y + height // 2

    def __repr__(self):
        return "%s %r" % (self.role, self.name)


def player_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.name == "corvala":
            return application
    return None


def showing(accessible):
    states = accessible.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def shown_controls():
    """Every object on show in the player's windows, the windows first; empty while the player
    is not on the bus."""
    application = player_application()
    if application is None:
        return []
    found = []
    try:
        for index in range(application.childCount):
            window = application.getChildAtIndex(index)
            if window is None or not showing(window):
                continue
            window_node = Node(window, None)
            found.append(window_node)
            pending = [window.getChildAtIndex(i) for i in range(window.childCount)]
            while pending:
                accessible = pending.pop()
                if accessible is None or not showing(accessible):
                    continue
                found.append(Node(accessible, window_node))
                pending.extend(accessible.getChildAtIndex(i) for i in range(accessible.childCount))
    except GLib.Error:
        # An object went away while the tree was read: read it again.
        return []
    return found


def missing_from(controls, expected):
    return [(role, name) for role, name in expected if not any(node.matches(role, name) for node in controls)]


def screen(title, expected, seconds=30):
    """Waits until everything EXPECTED is on show, then checks that no push button on show is
    without a name; the controls on show."""
    controls = []

    def complete():
        nonlocal controls
        controls = shown_controls()
        return controls and not missing_from(controls, expected)

    deadline = time.time() + seconds
    while not complete():
        if time.time() > deadline:
            fail("%s: not found %s among %s" % (title, missing_from(controls, expected), controls))
        time.sleep(0.2)
    unnamed = [node for node in controls if node.role in CONTROL_ROLES and not node.name.strip()]
    if unnamed:
        fail("%s: controls without a name: %s" % (title, [(node, node.extents(), node.window) for node in unnamed]))
    print("%s: %d controls, all named" % (title, len(controls)))
    return controls


def find(controls, role, name):
    for node in controls:
        if node.matches(role, name):
            return node
    fail("no %s %r" % (role, name))


def click(controls, role, name, settle=0.3):
    """A click of the pointer where the screen reader says the control is."""
    x, y = find(controls, role, name).centre()
    xdo("mousemove", str(x), str(y), "click", "1")
    time.sleep(settle)


def fill(controls, role, name, text):
    """The text typed into the field in place of what it held."""
    click(controls, role, name, 0.2)
    xdo("key", "ctrl+a", "BackSpace")
    type_text(text, 0.2)


def answers(controls, role):
    return [node for node in controls if node.role == role and node.window and node.window.role != "alert"]


def check_answer_names(controls, role, title):
    """The choices of a question are named after their answers, with the letter on their box."""
    boxes = answers(controls, role)
    if len(boxes) < 2:
        fail("%s: %d %ss" % (title, len(boxes), role))
    for letter, box in zip("ABCDEFGH", sorted(boxes, key=lambda node: node.centre()[1])):
        if not re.match(r"^%s: \S" % letter, box.name):
            fail("%s: the %s of answer %s is named %r" % (title, role, letter, box.name))


def question_number(controls):
    for node in controls:
        found = re.match(r"^Question (\d+) of \d+$", node.name) if node.role == "label" else None
        if found:
            return int(found.group(1))
    return 0


def next_question_until(question_type_role, title):
    """Goes on through the questions until one answered with lettered QUESTION_TYPE_ROLE boxes."""
    for _ in range(15):
        controls = screen(title, QUESTION)
        if any(node.name.startswith("A: ") for node in answers(controls, question_type_role)):
            return controls
        number = question_number(controls)
        click(controls, "push button", "Next Question")
        wait_for(lambda: question_number(shown_controls()) == number + 1, 20, "%s: no question after %d" %
                 (title, number))
    fail("%s: no question with %ss" % (title, question_type_role))


def start_player(bus, environment, name):
    environment = dict(environment, **bus.environment())
    player = Player(PLAYER, DEMO, environment, os.path.join(WORK, name + ".log"))
    wait_for(player_application, 30, "the player did not appear on the accessibility bus")
    return player


def open_course(controls):
    click(controls, "list item", COURSE)
    click(screen("course list", COURSE_LIST), "push button", "Select", 1.0)
    click(screen("introduction", INTRODUCTION), "push button", "Continue", 1.0)
    click(screen("movie page", MOVIE_PAGE), "push button", "Test", 1.0)
    return screen("choice of test", TEST_CHOICE)


def exit_with_yes(player, controls):
    close = next(node for node in controls if node.matches("push button", "Close") and node.window.role != "dialog")
    xdo("mousemove", *map(str, close.centre()), "click", "1")
    exit_question = screen("exit question", EXIT_QUESTION)
    if "exit" not in find(exit_question, "dialog", "Exit").description:
        fail("the exit question does not say what it asks")
    click(exit_question, "push button", "Yes")
    if player.wait_for_end(30) != 0:
        fail("the player did not end cleanly")


def first_run(bus, environment):
    """Registration, the course, an open-book question answered and its verdict, the exit."""
    player = start_player(bus, environment, "first-run")
    controls = screen("registration", REGISTRATION)
    fill(controls, "text", "First Name", "Ann")
    for text in ["Lee", "ann", "Secret1", "Secret1"]:
        xdo("key", "Tab")
        type_text(text, 0.2)
    click(controls, "push button", "Enter", 1.0)
    controls = open_course(screen("course list", COURSE_LIST))
    click(controls, "push button", "Open Book", 1.0)
    controls = screen("open-book question", TRUE_FALSE)
    click(controls, "radio button", "True")
    click(controls, "push button", "Next Question", 0)
    # The verdict: an alert that names it, on show for a moment.
    verdict = wait_for(lambda: [node for node in shown_controls() if node.role == "alert"], 15,
                       "no verdict was announced")[0]
    if verdict.name not in ("Correct", "Incorrect"):
        fail("the verdict is announced as %r" % verdict.name)
    print("verdict: alert %r" % verdict.name)
    controls = wait_for(lambda: question_number(shown_controls()) == 2 and shown_controls(), 20,
                        "the second question did not follow the verdict")
    exit_with_yes(player, screen("second question", QUESTION))


def second_run(bus, environment):
    """A failed sign-in, the sign-in, and a closed-book test against the clock."""
    player = start_player(bus, environment, "second-run")
    controls = screen("sign-in", SIGN_IN)
    fill(controls, "text", "User Name", "ann")
    fill(controls, "password text", "Password", "wrong")
    click(controls, "push button", "Login", 1.0)
    click(screen("failed sign-in", FAILED_SIGN_IN), "push button", "OK", 0.5)
    controls = screen("sign-in again", SIGN_IN)
    fill(controls, "password text", "Password", "Secret1")
    click(controls, "push button", "Login", 1.0)
    controls = open_course(screen("course list", COURSE_LIST))
    click(controls, "push button", "Closed Book", 1.0)
    controls = screen("closed-book question", TRUE_FALSE + CLOSED_BOOK)
    clock = find(controls, "label", CLOCK)
    if clock.description != "Time Remaining":
        fail("the clock is described as %r" % clock.description)
    # The clock's name is the time left as it is now, read again when it has changed.
    wait_for(lambda: any(node.matches("label", CLOCK) and node.name != clock.name for node in shown_controls()),
             20, "the clock's name stays %s" % clock.name)
    check_answer_names(next_question_until("radio button", "single choice"), "radio button", "single choice")
    check_answer_names(next_question_until("check box", "multiple choice"), "check box", "multiple choice")
    exit_with_yes(player, screen("multiple choice", QUESTION))


def main():
    display, environment = prepare(TOOL, WORK, os.path.join(WORK, "shots"))
    bus = None
    try:
        bus = AccessibilityBus(WORK)
        first_run(bus, environment)
        second_run(bus, environment)
    finally:
        if bus:
            bus.close()
        display.close()


if __name__ == "__main__":
    main()
