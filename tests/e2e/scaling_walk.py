#!/usr/bin/python3
"""The player on a 1920 x 1080 X11 screen, started as a person starts it: it scales its windows by
two (the largest whole factor that fits), centred, and takes a person's clicks at the screen's
pixels; turned off on the command line or in the user's settings, or left to the person's own
Qt scaling, it keeps the design's 640 x 480. Screenshots of the screen land in WORKDIR/shots.

usage: scaling_walk.py PLAYER TOOL WORKDIR
"""
import os
import subprocess
import sys
import time

from x11_session import Player, fail, prepare, press, run, type_text, wait_until, xdo

PLAYER, TOOL, WORK = (os.path.abspath(argument) for argument in sys.argv[1:4])
SHOTS = os.path.join(WORK, "shots")
DEMO = os.path.join(WORK, "demo")
CONFIG = os.path.join(WORK, "config")


def start(environment, name, arguments=(), width=640, height=480):
    return Player(PLAYER, DEMO, environment, os.path.join(WORK, name + ".log"), arguments, width, height)


def end(player):
    player.process.terminate()
    if player.wait_for_end(15) != 0:
        fail("the player did not end its run normally: " + player.logged())


def shoot_screen(name):
    run("import", "-window", "root", os.path.join(SHOTS, name + ".png"))


def click_screen_pixel(player, x, y, settle=0.6):
    """Clicks the screen pixel (x, y) of the window: the screen's, not the design's."""
    xdo("mousemove", str(player.left + x), str(player.top + y), "click", "1")
    time.sleep(settle)


def registered_user():
    return "Ann" in run(TOOL, "db", "dump", os.path.join(DEMO, "data", "Users.dbf"))


def main():
    display, environment = prepare(TOOL, WORK, SHOTS, "1920x1080")
    environment["XDG_CONFIG_HOME"] = CONFIG
    for own in ["QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_USE_PHYSICAL_DPI",
                "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"]:
        environment.pop(own, None)
    try:
        # Twice the design, in the middle of the screen.
        player = start(environment, "scaled", width=1280, height=960)
        if (player.left, player.top) != ((1920 - 1280) // 2, (1080 - 960) // 2):
            fail("the scaled window is not centred: %d, %d" % (player.left, player.top))
        time.sleep(1.0)
        shoot_screen("scaled")
        # The first user, registered with clicks at the screen's pixels: the last screen pixel
        # of each field's and the button's design pixel.
        click_screen_pixel(player, 2 * 380 + 1, 2 * 240 + 1)
        for text in ["Ann", "Lee", "ann", "Secret1", "Secret1"]:
            type_text(text)
            press("Tab", 0.2)
        shoot_screen("scaled-registration")
        click_screen_pixel(player, 2 * 380 + 1, 2 * 422 + 1, settle=1.5)
        wait_until(registered_user, 5, "the first user was not registered through the scaled window")
        shoot_screen("scaled-course-list")
        end(player)

        # Turned off on the command line.
        end(start(environment, "off-by-option", ["--scaling=off"]))
        # A scaling the command line cannot make ends the start.
        refused = run_status([PLAYER, "--scaling=large"], environment)
        if refused != 2:
            fail("--scaling=large was not refused (exit status %d)" % refused)

        # Turned off in the user's settings; the command line goes before them.
        os.makedirs(os.path.join(CONFIG, "corvala"), exist_ok=True)
        with open(os.path.join(CONFIG, "corvala", "corvala.conf"), "w") as settings:
            settings.write("[General]\nScaling=off\n")
        player = start(environment, "off-by-setting")
        shoot_screen("off")
        end(player)
        end(start(environment, "on-by-option", ["--scaling=auto"], width=1280, height=960))

        # The person's own scaling of Qt programs stands.
        os.remove(os.path.join(CONFIG, "corvala", "corvala.conf"))
        end(start(dict(environment, QT_SCALE_FACTOR="1"), "persons-own"))
    finally:
        display.close()
    print("scaling walk passed; screenshots in " + SHOTS)


def run_status(command, environment):
    return subprocess.run(command, cwd=DEMO, env=environment, capture_output=True).returncode


if __name__ == "__main__":
    main()
