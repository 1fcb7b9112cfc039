#!/usr/bin/python3
"""A student's whole journey through the demo installation, given as a person gives it: real X11
pointer and key events (xdotool, through the XTest extension) on a player that runs on an Xvfb
server of its own. Every step leaves a screenshot; the tables, the results export and the
certificate's PDF are checked at the end.

usage: demo_walk.py PLAYER TOOL WORKDIR
"""
import os
import subprocess
import sys
import time

from x11_session import Player, directory_ticks, fail, prepare, press, run, type_text, wait_until, xdo

PLAYER, TOOL, WORK = (os.path.abspath(argument) for argument in sys.argv[1:4])
SHOTS = os.path.join(WORK, "shots")
DEMO = os.path.join(WORK, "demo")
CERTIFICATE = os.path.join(WORK, "certificate.pdf")

# The demo's spreadsheet course test, in its order: what a student who knows the answers picks.
# trueFalse: True or False; single: the answer's row from 1; multiple: the rows to tick;
# simulation: the steps done in the simulation.
TEST_ANSWERS = [
    ("trueFalse", True), ("trueFalse", False), ("single", 2), ("single", 3), ("single", 1),
    ("single", 2), ("multiple", [1, 3, 4]), ("multiple", [1, 2, 4]), ("multiple", [1, 2, 4]),
    ("trueFalse", True), ("trueFalse", False), ("simulation", None), ("single", 1),
]

step_number = 0
player = None


def wait_for_picture(condition, seconds, what):
    """Waits until the window shows what the condition looks for."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition(player.grab()):
            return
        time.sleep(0.25)
    shot("waited-in-vain", 0)
    fail(what)


def simulation_shown(picture):
    # The simulated program's window: its yellow icon at the top left of the movie area.
    return picture.pixel(22, 22) == (255, 204, 51)


def next_shot(name, settle):
    """The file of the next step's screenshot, once the screen has had time to settle."""
    global step_number
    time.sleep(settle)
    step_number += 1
    return os.path.join(SHOTS, "%02d-%s.png" % (step_number, name))


def shot(name, settle=0.5):
    """Saves the window as SHOTS/NN-name.png and returns its pixels."""
    return player.save(next_shot(name, settle))


def shot_screen(name, settle=0.5):
    """Saves the whole screen, for windows beside the player's."""
    run("import", "-window", "root", next_shot(name, settle))


def answer_rows(picture):
    """The rows of a question's answers: the centres of the white boxes in their column."""
    rows, run_start = [], None
    for y in range(80, 400):
        white = min(picture.pixel(35, y)) > 225
        if white and run_start is None:
            run_start = y
        elif not white and run_start is not None:
            if 6 <= y - run_start <= 20:
                rows.append((run_start + y) // 2)
            run_start = None
    return rows


def registered_user():
    dump = run(TOOL, "db", "dump", os.path.join(DEMO, "data", "Users.dbf"))
    return "Ann" in dump and "Lee" in dump


def click(x, y, button=1, settle=0.6):
    player.click(x, y, button, settle)


# Buttons and fields of the screens, in window coordinates.
NEXT_QUESTION = (113, 454)


def take_the_test():
    for number, (kind, answer) in enumerate(TEST_ANSWERS, start=1):
        picture = shot("question-%d" % number, 0.8)
        if kind == "simulation":
            click(175, 296)            # cell B6
            type_text("=SUM(B2:B5)")
            press("Return", 1.5)
        else:
            rows = answer_rows(picture)
            wanted = {"trueFalse": [1 if answer else 2], "single": [answer], "multiple": answer}[kind]
            if len(rows) < max(wanted):
                fail("question %d shows %d answers" % (number, len(rows)))
            for row in wanted:
                click(35, rows[row - 1], settle=0.3)
        shot("answered-%d" % number, 0.3)
        # A finished simulation moves on to the next question by itself.
        if kind != "simulation":
            click(*NEXT_QUESTION, settle=1.0)


def window_named(prefix, seconds=10):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + prefix],
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.2)
    fail("no window " + prefix)


def print_certificate():
    """The certificate's preview, printed to a PDF file through the print dialog."""
    click(445, 357, settle=2.0)        # Print Certificate
    preview = window_named("Certificate")
    # Wide enough for the toolbar to show its print button at the right end.
    xdo("windowsize", preview, "1000", "600")
    time.sleep(1.0)
    shot_screen("certificate-preview")
    xdo("mousemove", "--window", preview, "672", "18", "click", "1")
    window_named("Print")
    time.sleep(0.5)
    press("alt+f")
    press("ctrl+a", 0.2)
    type_text(CERTIFICATE)
    shot_screen("print-dialog")
    press("Return", 3.0)
    wait_until(lambda: os.path.exists(CERTIFICATE) and os.path.getsize(CERTIFICATE) > 0, 10,
               "the certificate was not printed")


def check_records(directory):
    """What the walk left in the tables, as the administrator's tools read them."""
    results = run(TOOL, "results", "export", DEMO, "--format", "csv").splitlines()
    attempts = [line for line in results[1:] if "WS100" in line or "Spreadsheets" in line]
    print("\n".join(results[:1] + attempts))
    if not any("1000" in line for line in attempts):
        fail("no closed-book attempt scored 1000 in the results")
    # The last and best results as stored in the course assignment, read by the student log.
    log = os.path.join(WORK, "student-log.pdf")
    run(TOOL, "report", "student-log", DEMO, "--pdf", log)
    rows = [line.split() for line in run("pdftotext", "-layout", log, "-").splitlines()]
    if not any("Spreadsheets" in row and row[-2:] == ["100%", "100%"] for row in rows):
        fail("the student log does not show 100% as the last and best result of the test")
    reprinted = os.path.join(WORK, "certificate-again.pdf")
    run(TOOL, "report", "certificate", DEMO, "ann", "1", "--pdf", reprinted)
    for pdf in (CERTIFICATE, reprinted):
        text = run("pdftotext", pdf, "-")
        if "Ann Lee" not in text or "Working with Spreadsheets" not in text:
            fail(pdf + " does not name the student and the course")
    # The directory ticks what was watched: the green check mark inside a box. The first page's
    # two buttons were watched to the end; the last page's Printing was never opened.
    if not (directory_ticks(directory, 97) and directory_ticks(directory, 115)) or directory_ticks(directory, 260):
        fail("the directory does not show the done marks of what was watched")


def start_player(environment):
    return Player(PLAYER, DEMO, environment, os.path.join(WORK, "player-%d.log" % step_number))


def main():
    global player
    display, environment = prepare(TOOL, WORK, SHOTS)
    started = time.time()
    try:
        player = start_player(environment)
        shot("first-user", 1.0)
        click(380, 240)
        for text in ["Ann", "Lee", "ann", "Secret1", "Secret1"]:
            type_text(text)
            press("Tab", 0.2)
        shot("registration-filled")
        click(380, 422, settle=1.5)
        wait_until(registered_user, 5, "the first user was not registered")
        shot("course-list")
        click(230, 209)                 # Working with Spreadsheets
        click(357, 436, settle=2.5)     # Select
        shot("introduction")
        click(110, 228, settle=2.0)     # Continue: the introduction is skipped
        shot("first-clip")
        # The first button's two clips and the second button's clip play to their ends, and the
        # next page's first clip begins.
        time.sleep(17)
        shot("clips-played")
        wait_for_picture(simulation_shown, 30, "the simulation clip did not follow the movies")
        # The simulation, done right: a value, a formula, the sheet renamed, Save pointed at and
        # the copy saved under a new name.
        shot("simulation")
        type_text("1250")
        press("Tab", 0.8)
        type_text("=B2*12")
        press("Tab", 0.8)
        shot("simulation-formula")
        click(80, 283, button=3)
        click(95, 214)                   # Rename
        type_text("Budget")
        press("Return", 0.8)
        xdo("mousemove", "--window", player.window, "127", "67")
        time.sleep(0.3)
        xdo("mousemove", "--window", player.window, "128", "68")
        shot("simulation-tooltip", 1.0)
        press("ctrl+s", 1.0)
        type_text("Budget 2024")
        press("Return", 2.0)
        shot("simulation-done")
        # The practice simulation, done wrong: Help where the File menu was asked for.
        click(109, 434, settle=0.5)      # Practice
        wait_for_picture(simulation_shown, 15, "the practice simulation did not start")
        shot("practice")
        click(155, 43, settle=0.6)
        shot("practice-incorrect", 0.2)
        click(320, 240, settle=1.0)
        # The directory, and a jump to another page.
        click(426, 410, settle=1.0)
        shot("directory")
        click(372, 242, settle=2.0)      # Number Formats
        shot("jumped")
        # The closed-book test, every question answered.
        click(584, 410, settle=1.5)      # Test
        shot("test-type")
        click(153, 324, settle=1.5)      # Closed Book
        take_the_test()
        shot("item-review")
        # The review: back to the first question, then through to the end again.
        click(1112 - 640, 444, settle=1.2)
        shot("reviewing")
        for _ in TEST_ANSWERS:
            click(*NEXT_QUESTION, settle=0.5)
        shot("item-review-again")
        click(948 - 640, 444, settle=2.0)  # Finish
        shot("exam-analysis")
        print_certificate()
        # Signing out: the title bar's close button, and Yes.
        click(626, 8, settle=1.0)
        shot_screen("exit-question")
        click(252, 282, settle=1.0)
        if player.wait_for_end(15) != 0:
            fail("the player did not end the run cleanly")
        player = None

        # Back again: signed in, the course chosen, the directory with its done marks.
        player = start_player(environment)
        shot("sign-in", 1.0)
        player.sign_in("ann", "Secret1")
        shot("courses-again")
        click(230, 209)
        click(357, 436, settle=3.0)
        shot("course-again")
        click(110, 228, settle=2.0)        # Continue
        click(426, 410, settle=1.0)        # Directory
        directory = shot("directory-again")
        click(584, 410, settle=1.5)        # Test
        shot("test-type-again")
        player.exit_with_yes()
        player.wait_for_end(15)
        player = None
        check_records(directory)
    finally:
        walked = time.time() - started
        print("walk: %.1f s" % walked)
        if player:
            player.process.terminate()
            player.wait_for_end(10)
        display.close()


if __name__ == "__main__":
    main()
