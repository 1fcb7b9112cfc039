"""What the walks through the player share: an Xvfb server of their own, the player started on
it, and a person's input through real X11 events (xdotool, through the XTest extension)."""
import os
import shutil
import subprocess
import sys
import time


def fail(message):
    print("FAILED: " + message, file=sys.stderr)
    sys.exit(1)


def run(*command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options).stdout


def run_bytes(*command):
    return subprocess.run(command, check=True, capture_output=True).stdout


def wait_until(condition, seconds, what):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return
        time.sleep(0.25)
    fail(what)


def prepare(tool, work, shots, screen="1024x768"):
    """Starts a walk afresh: WORK emptied, a demo installation in WORK/demo written by the tool,
    an Xvfb server of the walk's own with a screen of the size. The display and the environment
    the player starts in."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(shots)
    run(tool, "demo", os.path.join(work, "demo"))
    display = Display(screen)
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    environment = dict(os.environ, DISPLAY=display.name, XDG_RUNTIME_DIR=runtime)
    environment.pop("QT_QPA_PLATFORM", None)
    os.environ.update(DISPLAY=display.name)
    return display, environment


class Display:
    """An Xvfb server of the walk's own, found through -displayfd."""

    def __init__(self, screen="1024x768"):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen + "x24",
                                        "-nolisten", "tcp"], pass_fds=[write_end],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            self.name = ":" + numbers.readline().strip()
        if self.name == ":":
            fail("Xvfb did not start")

    def close(self):
        self.server.terminate()
        self.server.wait()


class Player:
    """The player started in an installation, and its main window: WIDTH x HEIGHT screen pixels,
    the design's 640 x 480 unless the player scales it."""

    def __init__(self, program, installation, environment, log_file, arguments=(), width=640, height=480):
        self.log_file = log_file
        self.log = open(log_file, "w")
        self.environment = environment
        self.width, self.height = width, height
        self.process = subprocess.Popen([program, *arguments], cwd=installation, env=environment, stdout=self.log,
                                        stderr=self.log)
        self.window = None
        # A busy machine may take a while to show it: the start-up picture comes first.
        deadline = time.time() + 45
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "corvala"],
                                   capture_output=True, text=True, env=environment).stdout.split()
            for window in found:
                # The start-up picture's window may be gone by the time it is asked about.
                geometry = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True,
                                          env=environment).stdout
                if "%dx%d" % (width, height) in geometry:
                    self.window = window
            if self.window:
                break
            time.sleep(0.1)
        if not self.window:
            fail("the player's main window did not appear")
        geometry = run("xdotool", "getwindowgeometry", "--shell", self.window, env=environment)
        values = dict(line.split("=") for line in geometry.split())
        self.left, self.top = int(values["X"]), int(values["Y"])

    def wait_for_end(self, seconds):
        try:
            return self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail("the player did not end")

    def logged(self):
        """What the player has written to its log so far."""
        self.log.flush()
        with open(self.log_file, errors="replace") as text:
            return text.read()

    def window_crop(self):
        """The arguments that cut the player's window out of a picture of the screen."""
        return ["-crop", "%dx%d+%d+%d" % (self.width, self.height, self.left, self.top), "+repage"]

    def grab(self):
        return Picture(run_bytes("import", "-window", "root", *self.window_crop(), "-depth", "8", "ppm:-"))

    def save(self, path):
        run("import", "-window", "root", *self.window_crop(), path)
        return Picture(run_bytes("convert", path, "-depth", "8", "ppm:-"))

    def click(self, x, y, button=1, settle=0.6):
        xdo("mousemove", "--window", self.window, str(x), str(y), "click", str(button))
        time.sleep(settle)

    def sign_in(self, user, password):
        self.click(365, 282)
        type_text(user)
        self.click(365, 329)
        type_text(password)
        self.click(316, 376, settle=2.0)  # Login

    def register_first_user(self, first, last, user, password):
        self.click(380, 240)
        for text in [first, last, user, password, password]:
            type_text(text)
            press("Tab", 0.2)
        self.click(380, 422, settle=1.5)

    def exit_with_yes(self):
        """Signing out: the title bar's close button, and Yes."""
        self.click(626, 8, settle=1.0)
        self.click(252, 282, settle=1.0)


class Picture:
    """A screenshot of the player's window, read from a binary PPM."""

    def __init__(self, data):
        # "P6", width, height and the largest value, each ended by one whitespace byte.
        fields, at = [], 0
        while len(fields) < 4:
            end = at
            while data[end:end + 1] not in (b" ", b"\n", b"\t", b"\r"):
                end += 1
            if end > at:
                fields.append(data[at:end])
            at = end + 1
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[at:]

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.pixels[at:at + 3])


def xdo(*arguments):
    run("xdotool", *arguments)


def type_text(text, settle=0.4):
    xdo("type", "--delay", "30", text)
    time.sleep(settle)


def press(key, settle=0.5):
    xdo("key", key)
    time.sleep(settle)


def directory_ticks(directory, row_y):
    """Whether the directory window in the picture shows the green check mark of a done line."""
    return any(g > max(r, b) + 40 for y in range(row_y - 3, row_y + 4) for x in range(309, 316)
               for r, g, b in [directory.pixel(x, y)])
