#!/usr/bin/env python3
"""One run of the real program in an X server, driven from outside as a person
drives it: real mouse clicks at the places where the windows put their
controls, real key presses, and checks on the pixels of the screen.

It starts its own Xvfb (a free display, 1920 x 1080 at 96 dpi) and openbox,
runs the program there on the xcb platform and ends them all when it is done,
whatever happened. Only the standard library is used; the X tools come from
the Debian packages xvfb, openbox, xdotool, x11-utils and imagemagick.

    road.py --program build/app/morvelta [--artifacts DIR] [--screenshots DIR]
            [--locale LANG]

The program runs under Italian regional settings where the system has them,
otherwise under C.UTF-8, and the number typed follows them. With --screenshots
it also keeps a picture of each of the four windows, frame included, and one
of the plot window half-way through its construction. It exits
with 0 when the whole road passed, 1 with a message otherwise (logs and the
last screenshot stay in the artifacts folder).
"""

import argparse
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

TIME_LIMIT = 60.0  # seconds for the whole run, start-up and end included
STEP_LIMIT = 10.0  # seconds to wait for any one thing to show
DPI = 96
SCREEN = (1920, 1080)

# Palette shades, as the program paints them.
RED = (0x80, 0x00, 0x00)  # the calibration circle
BLUE = (0x00, 0x00, 0x80)  # palette 1: points 1 and 2 of the first tracing
GREEN = (0x00, 0x80, 0x00)  # palette 2: its point E


def px(twips):
    """Twips to pixels at 96 dpi, rounded as the program rounds them."""
    return int(twips * DPI / 1440 + 0.5)


def centre(left, top, width, height):
    """The middle of a control laid out in twips, in client pixels."""
    return px(left) + px(width) // 2, px(top) + px(height) // 2


# The designed client sizes and controls, in twips.
FORM1_CLIENT = (px(11670), px(7305))
FORM1_OLE1 = (px(1410), px(330), px(7815), px(5055))
FORM1_LINE = px(272)  # distance between two lines of the title page
FORM1_AVANTI = centre(3600, 5640, 2895, 855)
FORM2_OK = centre(3120, 2880, 1575, 615)
FORM2_BAR = (px(480), px(1080), px(5895), px(255))
# The bar's right arrow: as tall as the bar and as wide, at its right end.
FORM2_RIGHT_ARROW = (FORM2_BAR[0] + FORM2_BAR[2] - FORM2_BAR[3] // 2, FORM2_BAR[1] + FORM2_BAR[3] // 2)
FORM3_TEXT1 = centre(3720, 2040, 735, 495)
FORM3_AVANTI = centre(5160, 5640, 1935, 735)
FORM4_ESCI = centre(960, 1800, 1695, 615)

# The calibration figure, in the window's user units.
CAL_WIDTH = 146367.359375
CAL_CENTRE_X = CAL_WIDTH / 2 + 20000
CAL_RADIUS = 36367.36328125
# The plot window's user width, and its height at the ratio 0.55.
PLOT_WIDTH = 500.0
PLOT_HEIGHT = 275.0


class Failure(Exception):
    pass


class Screen:
    """One screenshot of the whole screen as raw RGB bytes."""

    def __init__(self, data, width, height):
        if len(data) != width * height * 3:
            raise Failure(f"screenshot of {len(data)} bytes, expected {width}x{height} RGB")
        self.data = data
        self.width = width
        self.height = height

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def find(self, colour, box=None):
        """Every (x, y) of exactly this colour, within box (x, y, w, h) if given."""
        left, top, width, height = box or (0, 0, self.width, self.height)
        needle = bytes(colour)
        found = []
        for y in range(max(top, 0), min(top + height, self.height)):
            row = y * self.width * 3
            start = row + max(left, 0) * 3
            end = row + min(left + width, self.width) * 3
            i = self.data.find(needle, start, end)
            while i >= 0:
                if (i - row) % 3 == 0:
                    found.append(((i - row) // 3, y))
                i = self.data.find(needle, i + 1, end)
        return found

    def dark_rows(self, box, darkest=96):
        """The rows of box that hold pixels much darker than a page."""
        left, top, width, height = box
        rows = set()
        for y in range(top, top + height):
            for x in range(left, left + width):
                r, g, b = self.pixel(x, y)
                if (r * 299 + g * 587 + b * 114) // 1000 < darkest:
                    rows.add(y)
                    break
        return rows


class Desktop:
    """Xvfb, openbox and the program, and the tools that drive them."""

    def __init__(self, program, lang, artifacts):
        self.program = program
        self.lang = lang
        self.artifacts = artifacts
        self.deadline = time.monotonic() + TIME_LIMIT
        self.home = tempfile.mkdtemp(prefix="morvelta-desktop-")
        self.processes = []
        self.logs = []
        self.app = None
        self.env = None
        self.last_screen = None
        self.step = "start-up"

    # -- start and stop

    def __enter__(self):
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
             "-dpi", str(DPI), "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=self._log("xvfb"))
        self.processes.append(xvfb)
        os.close(write_end)
        display = self._read_display(read_end, xvfb)
        self.env = dict(os.environ, DISPLAY=f":{display}", HOME=self.home, XDG_RUNTIME_DIR=runtime,
                        LANG=self.lang, LC_ALL=self.lang, QT_QPA_PLATFORM="xcb")
        for name in ("WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                     "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME"):
            self.env.pop(name, None)
        self.processes.append(subprocess.Popen(["openbox"], env=self.env, stdin=subprocess.DEVNULL,
                                               stdout=subprocess.DEVNULL, stderr=self._log("openbox")))
        self.wait_until(lambda: "window id" in self.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                        "openbox to manage the screen")
        return self

    def __exit__(self, *_):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        for log in self.logs:
            log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def _log(self, name):
        os.makedirs(self.artifacts, exist_ok=True)
        self.logs.append(open(os.path.join(self.artifacts, f"{name}.log"), "w"))
        return self.logs[-1]

    def _read_display(self, fd, xvfb):
        text = b""
        while not text.endswith(b"\n"):
            ready, _, _ = select.select([fd], [], [], min(STEP_LIMIT, self.remaining()))
            if not ready or xvfb.poll() is not None:
                raise Failure("Xvfb did not start (see xvfb.log)")
            chunk = os.read(fd, 16)
            if not chunk:
                raise Failure("Xvfb did not report its display (see xvfb.log)")
            text += chunk
        os.close(fd)
        return int(text)

    def start_program(self):
        self.app = subprocess.Popen([self.program], env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=self._log("morvelta"))
        self.processes.append(self.app)

    # -- tools

    def remaining(self):
        left = self.deadline - time.monotonic()
        if left <= 0:
            raise Failure(f"the run took more than {TIME_LIMIT:.0f} s")
        return left

    def tool(self, *command, check=False):
        result = subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                                timeout=min(STEP_LIMIT, self.remaining()))
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode(errors="replace")

    def wait_until(self, condition, what):
        """Retries condition until it holds (truthy) or the time is up."""
        give_up = min(time.monotonic() + STEP_LIMIT, self.deadline)
        while True:
            self.check_program_alive(what)
            result = condition()
            if result:
                return result
            if time.monotonic() + 0.1 > give_up:
                raise Failure(f"timed out waiting for {what}")
            time.sleep(0.1)

    def check_program_alive(self, what):
        if self.app is not None and self.app.poll() is not None:
            raise Failure(f"the program ended (exit code {self.app.returncode}) while waiting for {what};"
                          " see morvelta.log")

    def windows_named(self, name):
        out = self.tool("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(name)}$")
        return [int(w) for w in out.split()]

    def window(self, name, what):
        found = self.wait_until(lambda: self.windows_named(name), what)
        if len(found) != 1:
            raise Failure(f"{len(found)} visible windows named {name!r}, expected one")
        return found[0]

    def geometry(self, window):
        """Client area of a window on the screen: x, y, width, height."""
        out = self.tool("xwininfo", "-id", str(window), check=True)
        value = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            match = re.search(rf"{key}:\s+(-?\d+)", out)
            if not match:
                raise Failure(f"xwininfo gave no {key!r} for window {window}")
            value[key] = int(match.group(1))
        return (value["Absolute upper-left X"], value["Absolute upper-left Y"], value["Width"], value["Height"])

    def maximized(self, window):
        state = self.tool("xprop", "-id", str(window), "_NET_WM_STATE")
        return "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state

    def click(self, window, point):
        x, y = point
        self.tool("xdotool", "mousemove", "--sync", "--window", str(window), str(x), str(y), check=True)
        self.tool("xdotool", "click", "1", check=True)

    def key(self, *keys):
        self.tool("xdotool", "key", *keys, check=True)

    def type(self, text):
        self.tool("xdotool", "type", "--delay", "30", text, check=True)

    def screen(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=min(STEP_LIMIT, self.remaining())).stdout
        self.last_screen = Screen(data, *SCREEN)
        return self.last_screen

    def expect(self, check, what):
        """Retries check until it returns None, or fails with its last complaint."""
        complaint = [None]

        def attempt():
            complaint[0] = check()
            return complaint[0] is None

        try:
            self.wait_until(attempt, what)
        except Failure as failure:
            raise Failure(f"{failure}: {complaint[0]}") from None

    def expect_on_screen(self, check, what):
        """Takes screenshots until check(screen) returns None."""
        self.expect(lambda: check(self.screen()), what)

    def save_screen(self, name):
        if self.last_screen is None:
            return None
        path = os.path.join(self.artifacts, f"{name}.png")
        subprocess.run(["convert", "-size", f"{SCREEN[0]}x{SCREEN[1]}", "-depth", "8", "rgb:-", path],
                       input=self.last_screen.data, capture_output=True, timeout=20)
        return path

    def picture(self, window, path, scale):
        """A picture of one window and its frame as the last screenshot shows it."""
        x, y, w, h = self.geometry(window)
        extents = re.findall(r"\d+", self.tool("xprop", "-id", str(window), "_NET_FRAME_EXTENTS").split("=")[-1])
        if len(extents) == 4:
            left, right, top, bottom = (int(e) for e in extents)
            x, y, w, h = max(x - left, 0), max(y - top, 0), w + left + right, h + top + bottom
        subprocess.run(["convert", "-size", f"{SCREEN[0]}x{SCREEN[1]}", "-depth", "8", "rgb:-",
                        "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-resize", f"{scale}%", "-strip", "+dither",
                        "-colors", "128", path],
                       input=self.last_screen.data, check=True, capture_output=True, timeout=20)


def near(screen, colour, x, y, reach=3):
    """Whether the colour lies within reach pixels of (x, y)."""
    return bool(screen.find(colour, (int(x) - reach, int(y) - reach, 2 * reach + 1, 2 * reach + 1)))


def choose_locale():
    """Italian where the system has it, else C.UTF-8."""
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if any(name.lower().replace("-", "") == "it_it.utf8" for name in listed):
        return "it_IT.UTF-8"
    return "C.UTF-8"


def decimal_separator(lang):
    return "," if lang.startswith("it_") else "."


def road(desk, pictures):
    def picture(window, name, scale):
        if pictures:
            desk.picture(window, os.path.join(pictures, f"{name}.png"), scale)

    def one_of(first, second, what):
        """Waits for a window named first or one named second; returns which."""
        return desk.wait_until(lambda: (first if desk.windows_named(first) else None)
                               or (second if desk.windows_named(second) else None), what)

    desk.start_program()

    # The title window: a normal window of its designed size, with the title
    # page's first and fifth lines in their places and nothing between them.
    desk.step = "title window"
    form1 = desk.window("Form1", "the title window Form1")
    placed = []

    def designed_size():
        placed[:] = desk.geometry(form1)
        return None if tuple(placed[2:]) == FORM1_CLIENT else f"client {placed[2]}x{placed[3]}"

    desk.expect(designed_size, f"Form1 at its designed client size {FORM1_CLIENT[0]}x{FORM1_CLIENT[1]}")
    if desk.maximized(form1):
        raise Failure("Form1 opened maximized")
    x, y = placed[:2]
    ole = (x + FORM1_OLE1[0], y + FORM1_OLE1[1], FORM1_OLE1[2], FORM1_OLE1[3])

    def title_page(screen):
        rows = {r - ole[1] for r in screen.dark_rows(ole)}
        first = {r for r in rows if r < FORM1_LINE}
        fifth = {r for r in rows if 4 * FORM1_LINE <= r < 5 * FORM1_LINE}
        if not first or not fifth or rows - first - fifth:
            return f"ink in rows {sorted(rows)} of the container"
        return None

    desk.expect_on_screen(title_page, "the title page's first and fifth lines")
    picture(form1, "form1", 100)

    # The calibration window: maximized, with the red circle at the ratio 0.51.
    desk.step = "calibration window"
    desk.click(form1, FORM1_AVANTI)
    form2 = desk.window("Form2", "the calibration window Form2 after AVANTI")
    desk.expect(lambda: None if desk.maximized(form2) else "not maximized", "Form2 maximized")
    x, y, w, h = desk.geometry(form2)
    if w != SCREEN[0] or not SCREEN[1] - 60 <= h <= SCREEN[1]:
        raise Failure(f"Form2's maximized client is {w}x{h}")

    def circle_extent(ratio):
        height = ratio * CAL_WIDTH
        return ((CAL_CENTRE_X - CAL_RADIUS) / CAL_WIDTH * w + x, (CAL_CENTRE_X + CAL_RADIUS) / CAL_WIDTH * w + x,
                (height / 2 - CAL_RADIUS) / height * h + y, (height / 2 + CAL_RADIUS) / height * h + y)

    def circle(screen):
        red = screen.find(RED, (x, y, w, h))
        if len(red) < 1000:
            return f"{len(red)} red pixels"
        found = (min(p[0] for p in red), max(p[0] for p in red), min(p[1] for p in red), max(p[1] for p in red))
        expected = circle_extent(0.51)
        if any(abs(a - b) > 3 for a, b in zip(found, expected)):
            return (f"red spans x {found[0]}..{found[1]}, y {found[2]}..{found[3]}; expected about"
                    f" x {expected[0]:.0f}..{expected[1]:.0f}, y {expected[2]:.0f}..{expected[3]:.0f}")
        return None

    desk.expect_on_screen(circle, "the red calibration circle at the ratio 0.51")
    picture(form2, "form2", 50)

    # At 0.51 the window refuses to go on; Return closes the message.
    desk.step = "refusal at 0.51"
    desk.click(form2, FORM2_OK)
    if one_of("MORVELTA", " ", "the message box after OK - continua") != "MORVELTA":
        raise Failure("the constants window opened at the ratio 0.51")
    box = desk.window("MORVELTA", "the message box")
    desk.key("Return")
    desk.expect(lambda: "still open" if box in desk.windows_named("MORVELTA") else None,
                "the message box to close on Return")

    # One click on the bar's right arrow: 0.55, drawn over the first circle
    # (a higher ratio clears nothing).
    desk.step = "scroll bar"
    desk.click(form2, FORM2_RIGHT_ARROW)
    left, right, top, _ = circle_extent(0.55)
    middle = (left + right) / 2
    desk.expect_on_screen(lambda s: None if near(s, RED, middle, top) and near(s, RED, middle, circle_extent(0.51)[2])
                          else f"the circles' tops at ({middle:.0f}, {top:.0f}) and above are not both red",
                          "the circle at the ratio 0.55")

    # The constants window, maximized; the length of OA typed anew in the
    # regional format.
    desk.step = "constants window"
    desk.click(form2, FORM2_OK)
    if one_of(" ", "MORVELTA", "the constants window after OK - continua at 0.55") != " ":
        raise Failure("a message box instead of the constants window at the ratio 0.55")
    form3 = desk.window(" ", "the constants window")
    desk.expect(lambda: None if desk.maximized(form3) else "not maximized", "the constants window maximized")
    x, y, w, h = desk.geometry(form3)
    heading = (x + px(1800), y + px(360), px(6135), px(375))
    desk.expect_on_screen(lambda s: None if s.find((255, 0, 0), heading) else "no red heading",
                          "the heading \"IMPOSTARE I VALORI DELLE COSTANTI\"")
    picture(form3, "form3", 50)
    desk.click(form3, FORM3_TEXT1)
    desk.key("ctrl+a")
    desk.type(f"86{decimal_separator(desk.lang)}0")

    # The plot window: the first tracing, points 1 and 2 in palette 1 and
    # point E in palette 2, at the scale of the ratio 0.55.
    desk.step = "plot window"
    desk.click(form3, FORM3_AVANTI)
    if one_of("Form4", "MORVELTA", "the plot window Form4 after AVANTI") != "Form4":
        raise Failure("a message box instead of the plot window: a constant was rejected")
    form4 = desk.window("Form4", "the plot window")
    desk.expect(lambda: None if desk.maximized(form4) else "not maximized", "Form4 maximized")
    x, y, w, h = desk.geometry(form4)

    # The default constants at ALFA 30 (points 1, 2 and E) and at ALFA 90
    # (point 1 at A), in user units.
    expected = [(BLUE, 284.6638, 102.2765), (BLUE, 359.2239, 92.4764), (BLUE, 309.3276, 67.0529),
                (GREEN, 334.5602, 127.6999)]

    def triangle(screen):
        for colour, ux, uy in expected:
            sx, sy = x + ux / PLOT_WIDTH * w, y + uy / PLOT_HEIGHT * h
            if not near(screen, colour, sx, sy):
                return f"no #{bytes(colour).hex()} at ({sx:.0f}, {sy:.0f}), user ({ux}, {uy})"
        return None

    desk.expect_on_screen(triangle, "the first tracing's points")
    if desk.windows_named("MORVELTA"):
        raise Failure("a message box is open over the plot window")
    picture(form4, "form4", 50)

    # The construction player from the keyboard alone: F5 plays the tracing,
    # Space pauses it, Home and 45 steps to the right bring it half-way. The
    # points of the later steps are hidden until Esc closes it.
    desk.step = "construction player"
    later = [(BLUE, 302.7189, 76.4910), (GREEN, 389.1420, 120.5258)]  # points 1 and E at ALFA 60

    def hidden(screen):
        for colour, ux, uy in later:
            sx, sy = x + ux / PLOT_WIDTH * w, y + uy / PLOT_HEIGHT * h
            if near(screen, colour, sx, sy, 1):
                return f"#{bytes(colour).hex()} still at ({sx:.0f}, {sy:.0f}), user ({ux}, {uy})"
        return None

    desk.key("F5")
    desk.key("space")
    desk.key("Home")
    desk.key("--repeat", "45", "Right")
    desk.expect_on_screen(hidden, "the points of ALFA 60 hidden half-way through the tracing")
    picture(form4, "player", 50)
    desk.key("Escape")
    desk.expect_on_screen(lambda s: triangle(s) or ("the later points still hidden" if hidden(s) is None else None),
                          "the whole tracing again once the player is closed")

    # "ESCI" ends the program.
    desk.step = "ESCI"
    desk.click(form4, FORM4_ESCI)
    try:
        code = desk.app.wait(timeout=min(STEP_LIMIT, desk.remaining()))
    except subprocess.TimeoutExpired:
        raise Failure(f"the program was still running {STEP_LIMIT:.0f} s after ESCI") from None
    if code != 0:
        raise Failure(f"the program ended with exit code {code} after ESCI; see morvelta.log")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the morvelta binary")
    parser.add_argument("--artifacts", help="folder for logs and the screenshot of a failure")
    parser.add_argument("--screenshots", help="folder for a picture of each window")
    parser.add_argument("--locale", help="LANG for the program (default: Italian if installed, else C.UTF-8)")
    options = parser.parse_args()

    artifacts = options.artifacts or tempfile.mkdtemp(prefix="morvelta-road-")
    if options.screenshots:
        os.makedirs(options.screenshots, exist_ok=True)
    lang = options.locale or choose_locale()
    started = time.monotonic()
    desk = None
    try:
        with Desktop(os.path.abspath(options.program), lang, artifacts) as desk:
            try:
                road(desk, options.screenshots)
            except Failure:
                shot = desk.save_screen("failure")
                if shot:
                    print(f"last screenshot: {shot}", file=sys.stderr)
                raise
    except (Failure, subprocess.TimeoutExpired, OSError) as failure:
        step = desk.step if desk is not None else "start-up"
        print(f"desktop road FAILED at {step} ({lang}): {failure}", file=sys.stderr)
        print(f"logs in {artifacts}", file=sys.stderr)
        return 1
    print(f"desktop road passed in {time.monotonic() - started:.1f} s ({lang})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
