#!/usr/bin/python3
"""A student who uses no pointer at all: real X11 key events (xdotool, through the XTest
extension) on a player that runs on an Xvfb server of its own. The student registers, chooses a
course, moves through its buttons and pages and plays a clip, takes the closed-book test, leaves
it with a bookmark and ends the run. The movies are followed through the player's log; the
tables and the bookmark file are checked at the end, and every step leaves a screenshot.

usage: keyboard_walk.py PLAYER TOOL WORKDIR
"""
import configparser
import json
import os
import re
import sys
import time

from x11_session import Player, fail, prepare, press, run, type_text, xdo

PLAYER, TOOL, WORK = (os.path.abspath(argument) for argument in sys.argv[1:4])
SHOTS = os.path.join(WORK, "shots")
DEMO = os.path.join(WORK, "demo")


class Walk:
    def __init__(self, environment):
        self.player = Player(PLAYER, DEMO, environment, os.path.join(WORK, "player.log"))
        self.shots = 0

    def shot(self, what, settle=0.5):
        time.sleep(settle)
        self.shots += 1
        self.player.save(os.path.join(SHOTS, "%02d-%s.png" % (self.shots, what)))

    def pictures(self, movie):
        """How often the movie has shown its first picture so far."""
        return len(re.findall(r'^corvala\.media: first picture "[^"]*/%s"' % re.escape(movie), self.player.logged(),
                              re.MULTILINE))

    def ended(self, movie):
        return re.search(r'^corvala\.media: ended "[^"]*/%s"' % re.escape(movie), self.player.logged(), re.MULTILINE)

    def wait_for(self, condition, seconds, what):
        deadline = time.time() + seconds
        while not condition():
            if self.player.process.poll() is not None:
                fail("the player ended (status %d) waiting for %s" % (self.player.process.returncode, what))
            if time.time() > deadline:
                self.shot("waited-in-vain", 0)
                fail(what)
            time.sleep(0.2)

    def key_plays(self, keys, movie, what):
        """Presses the keys and waits for the movie to show its first picture once more."""
        before = self.pictures(movie)
        press(keys, 0.2)
        self.wait_for(lambda: self.pictures(movie) > before, 30, "%s: %s did not start" % (what, movie))
        self.shot(what)


def table(name):
    return json.loads(run(TOOL, "db", "dump", os.path.join(DEMO, "data", name + ".dbf"), "--format", "json"))


def check_records():
    """The student, the bookmarked closed-book attempt and the bookmark, as the tools read them."""
    users = [user for user in table("Users") if user["USERNAME"] == "kim"]
    if len(users) != 1:
        fail("the student was not registered once: %s" % users)
    results = run(TOOL, "results", "export", DEMO, "--format", "csv").splitlines()
    print("\n".join(results))
    header = results[0].split(",")
    sessions = [dict(zip(header, line.split(","))) for line in results[1:]]
    if not any(row["user"] == "kim" and row["mode"] == "movie-visit" for row in sessions):
        fail("the results hold no visit of the movie pages")
    # Two questions answered, both right: 2 of 13.
    if not any(row["user"] == "kim" and row["test"] == "WS100" and row["mode"] == "closed-book"
               and row["status"] == "bookmarked" and row["score"] == "154" for row in sessions):
        fail("the results hold no bookmarked closed-book attempt with the two right answers")
    bookmarks = configparser.ConfigParser(strict=False)
    bookmarks.read(os.path.join(DEMO, "NSTInf.ini"))
    if not any(bookmarks[section].get("HasBookMark") == "1" for section in bookmarks.sections()):
        fail("the bookmark file keeps no bookmark: %s" % bookmarks.sections())


def main():
    display, environment = prepare(TOOL, WORK, SHOTS)
    environment.update(QT_LOGGING_RULES="corvala.media.debug=true", QT_MESSAGE_PATTERN="%{category}: %{message}")
    started = time.time()
    walk = None
    try:
        walk = Walk(environment)
        # The window system gives the new window the keyboard, as a desktop's window manager would.
        xdo("windowfocus", "--sync", walk.player.window)
        walk.shot("first-user", 1.0)
        # The first-user form starts at the first name; Enter in the last field registers.
        for text in ["Kim", "Park", "kim", "Secret1"]:
            type_text(text, 0.1)
            press("Tab", 0.2)
        type_text("Secret1", 0.1)
        walk.shot("registration-filled")
        press("Return", 1.5)
        walk.shot("course-list")
        # The list has the keyboard: Enter chooses the first course; Enter again goes on from
        # the introduction to the movie pages.
        press("Return", 1.5)
        walk.shot("introduction")
        walk.key_plays("Return", "ws0101.avi", "first-clip")
        walk.key_plays("alt+n", "ws0103.avi", "next-button")
        walk.key_plays("Next", "ws0201.avi", "next-page")
        walk.key_plays("alt+n", "ws0203.avi", "next-button-on-the-page")
        walk.key_plays("alt+p", "ws0201.avi", "previous-button")
        walk.key_plays("Prior", "ws0101.avi", "previous-page")
        press("alt+u", 1.0)
        walk.shot("paused")
        press("alt+y", 0.2)
        walk.wait_for(lambda: walk.ended("ws0101.avi"), 30, "the clip did not play on to its end")
        walk.wait_for(lambda: walk.pictures("ws0102.avi") > 0, 30, "the next clip did not follow")
        walk.shot("clip-played")

        # The test: its key, the closed book below the open one, then the answers by keyboard.
        press("alt+t", 1.5)
        walk.shot("test-type")
        press("Tab", 0.3)
        press("Return", 1.5)
        walk.shot("question-1")
        press("space", 0.3)                 # True
        press("Return", 1.0)
        walk.shot("question-2")
        press("Down", 0.2)
        press("space", 0.3)                 # False
        walk.shot("question-2-answered")
        press("Return", 1.0)
        walk.shot("question-3")
        press("alt+m", 1.5)
        walk.shot("bookmark-question")
        press("Return", 1.5)                # Yes: keep the bookmark
        walk.shot("back-on-the-movie-pages")
        press("alt+F4", 1.0)
        walk.shot("exit-question", 0)
        press("Return", 0.5)                # Yes
        if walk.player.wait_for_end(15) != 0:
            fail("the player did not end the run cleanly")
        walk = None
        check_records()
    finally:
        print("walk: %.1f s" % (time.time() - started))
        if walk:
            walk.player.process.terminate()
            walk.player.wait_for_end(10)
        display.close()


if __name__ == "__main__":
    main()
