#!/usr/bin/python3
"""Movies as a student meets them on a real X11 display: the course introduction and the first
clips must play to their ends with no notice, on an Xvfb server of the walk's own, with real X11
input,

  1. with a sound server whose only output plays into nothing (a PulseAudio null sink), the
     movies' sound reaching it; the player is then killed (SIGKILL) in the middle of a clip;
  2. with no sound server at all: the movies play silently. The student killed in pass 1 signs
     in again, and what she had watched before the kill is still marked done;
  3. while two busy processes load both cores.

The player's own log (its "corvala.media" messages) tells when a movie showed its first picture,
when it ended and whether it could not be played; every pass leaves screenshots.

usage: movie_walk.py PLAYER TOOL WORKDIR
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from x11_session import Player, fail, prepare, run, wait_until

PLAYER, TOOL, WORK = (os.path.abspath(argument) for argument in sys.argv[1:4])
SHOTS = os.path.join(WORK, "shots")
DEMO = os.path.join(WORK, "demo")

# The spreadsheet course: its introduction, then the first page's clips in the order they play.
INTRODUCTION = "wsintro.avi"
FIRST_CLIPS = ["ws0101.avi", "ws0102.avi"]
NEXT_CLIP = "ws0103.avi"
# Directory lines of the first button's and the second button's marks.
WORKSHEET_LINE, ENTERING_DATA_LINE = 1, 2


class SoundServer:
    """PulseAudio with one null sink, reached through a socket of the walk's own."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="corvala-walk-pulse-")
        self.socket = os.path.join(self.folder, "native")
        environment = dict(os.environ, HOME=self.folder, XDG_RUNTIME_DIR=self.folder,
                           XDG_CONFIG_HOME=self.folder, XDG_STATE_HOME=self.folder)
        self.server = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "--system=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disable-shm=yes", "--log-level=error", "-L", "module-null-sink", "-L",
             "module-native-protocol-unix auth-anonymous=1 socket=" + self.socket],
            env=environment, stdout=subprocess.DEVNULL)
        wait_until(lambda: os.path.exists(self.socket), 10, "the sound server did not start")
        self.address = "unix:" + self.socket

    def streams(self):
        listed = subprocess.run(["pactl", "list", "short", "sink-inputs"], capture_output=True, text=True,
                                env=dict(os.environ, PULSE_SERVER=self.address))
        return len(listed.stdout.splitlines()) if listed.returncode == 0 else -1

    def close(self):
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


class BusyCores:
    """Processes that keep the cores busy, as a virus scan on a classroom PC does."""

    def __init__(self, count):
        self.processes = [subprocess.Popen(["/usr/bin/python3", "-c", "while True: pass"]) for _ in range(count)]

    def close(self):
        for process in self.processes:
            process.kill()
            process.wait()


class MoviePass:
    """One start of the player, its movies followed through its log."""

    def __init__(self, name, environment):
        self.name = name
        self.player = Player(PLAYER, DEMO, environment, os.path.join(WORK, name + ".log"))
        self.shots = 0

    def shot(self, what):
        self.shots += 1
        return self.player.save(os.path.join(SHOTS, "%s-%02d-%s.png" % (self.name, self.shots, what)))

    def media_events(self):
        return re.findall(r'^corvala\.media: (first picture|ended|cannot play) "([^"]*)"', self.player.logged(),
                          re.MULTILINE)

    def happened(self, event, movie):
        return any(kind == event and file.endswith("/" + movie) for kind, file in self.media_events())

    def expect_no_failure(self):
        failed = [file for kind, file in self.media_events() if kind == "cannot play"]
        if failed:
            self.shot("failure")
            fail("%s: movies could not be played: %s" % (self.name, ", ".join(failed)))

    def wait_for(self, event, movie, seconds):
        deadline = time.time() + seconds
        while not self.happened(event, movie):
            self.expect_no_failure()
            if self.player.process.poll() is not None:
                fail("%s: the player ended (status %d) waiting for %s %s"
                     % (self.name, self.player.process.returncode, movie, event))
            if time.time() > deadline:
                self.shot("waited-in-vain")
                fail("%s: %s: no %s in %d s" % (self.name, movie, event, seconds))
            time.sleep(0.2)

    def choose_spreadsheets(self):
        self.shot("courses")
        self.player.click(230, 209)                # Working with Spreadsheets
        self.player.click(357, 436, settle=0.2)    # Select

    def watch_introduction_and_first_clips(self):
        """The introduction plays whole (nobody presses Continue), then the first button's clips."""
        self.wait_for("first picture", INTRODUCTION, 20)
        self.shot("introduction")
        self.wait_for("ended", INTRODUCTION, 40)
        for clip in FIRST_CLIPS:
            self.wait_for("first picture", clip, 20)
            self.shot(clip[:-4])
            self.wait_for("ended", clip, 40)
        self.wait_for("first picture", NEXT_CLIP, 20)
        self.expect_no_failure()

    def exit(self):
        self.player.exit_with_yes()
        if self.player.wait_for_end(15) != 0:
            fail("%s: the player did not end the run cleanly" % self.name)


def table(name):
    return json.loads(run(TOOL, "db", "dump", os.path.join(DEMO, "data", name + ".dbf"), "--format", "json"))


def stored_marks():
    """The progress marks of Ann's spreadsheet course as the tables hold them: a count byte, then
    a byte per directory line (1 done)."""
    ann = next(user["ID"] for user in table("Users") if user["USERNAME"] == "ann")
    course = next(row for row in table("Assign") if row["USERID"] == ann and row["PRODID"] == "1")
    marks = bytes.fromhex(course["EXCEPTIONS"])
    return list(marks[1:1 + marks[0]])


def ann_status():
    return next(user["STATUS"] for user in table("Users") if user["USERNAME"] == "ann")


def main():
    display, environment = prepare(TOOL, WORK, SHOTS)
    environment.update(QT_LOGGING_RULES="corvala.media.debug=true", QT_MESSAGE_PATTERN="%{category}: %{message}")
    sound = SoundServer()
    busy = None
    started = time.time()
    current = None
    try:
        # 1. Sound into a null sink; killed in the middle of the third clip.
        current = MoviePass("null-sink", dict(environment, PULSE_SERVER=sound.address))
        current.shot("first-user")
        current.player.register_first_user("Ann", "Lee", "ann", "Secret1")
        current.choose_spreadsheets()
        current.wait_for("first picture", INTRODUCTION, 20)
        wait_until(lambda: sound.streams() >= 1, 10, "the introduction's sound did not reach the sound server")
        current.watch_introduction_and_first_clips()
        time.sleep(1.0)
        current.player.process.send_signal(signal.SIGKILL)
        current.player.process.wait()
        # What was watched before the kill is stored; the clip under way is not done.
        marks = stored_marks()
        if marks[WORKSHEET_LINE] != 1 or marks[ENTERING_DATA_LINE] != 0:
            fail("after the kill the stored marks are %s" % marks)
        if ann_status() == 0:
            fail("the killed run left Ann signed out: the walk did not kill a run in the middle of a course")

        # 2. No sound server at all; Ann signs in again after the killed run.
        current = MoviePass("no-sound-server",
                            dict(environment, PULSE_SERVER="unix:/nonexistent/corvala-walk/no-sound-server"))
        current.shot("sign-in")
        current.player.sign_in("ann", "Secret1")
        current.choose_spreadsheets()
        current.watch_introduction_and_first_clips()
        current.exit()

        # 3. Both cores busy.
        busy = BusyCores(2)
        current = MoviePass("busy-cores", dict(environment, PULSE_SERVER=sound.address))
        current.player.sign_in("ann", "Secret1")
        current.choose_spreadsheets()
        current.watch_introduction_and_first_clips()
        current.exit()
        current = None
        if ann_status() != 0:
            fail("Ann is still marked signed in after a run that ended cleanly")
    finally:
        print("walk: %.1f s" % (time.time() - started))
        if busy:
            busy.close()
        if current and current.player.process.poll() is None:
            current.player.process.terminate()
            current.player.wait_for_end(10)
        sound.close()
        display.close()


if __name__ == "__main__":
    main()
