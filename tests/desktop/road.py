#!/usr/bin/env python3
"""One run of the real program on a real desktop, driven from outside as a
person drives it: real mouse clicks at the places where the windows put their
controls, real key presses, and checks on the pixels of the screen.

It starts its own Xvfb (a free display, 1920 x 1080 at 96 dpi) and, on it,
either a window manager with the program on the xcb platform (--platform xcb,
the default; --wm openbox, the default, or xfwm4 with its focus-stealing
prevention on), or weston with its X11 backend and the program on Wayland
(--platform wayland: QT_QPA_PLATFORM=wayland, a private runtime folder, no X
display for the program), or weston with its Xwayland and the program on xcb
through it (--platform xwayland). Keys and clicks go through xdotool on the
Xvfb every way: weston passes those on its window to its clients. It ends
everything it started when it is done, whatever happened. Only the standard
library is used; the tools come from the Debian packages xvfb, openbox, xfwm4,
dbus, weston, xwayland, xdotool, x11-utils and imagemagick.

    road.py --program build/app/morvelta [--platform xcb|wayland|xwayland]
            [--wm openbox|xfwm4] [--holds MS,MS,...]
            [--artifacts DIR] [--screenshots DIR] [--locale LANG]

--holds runs the whole road once for each hold: every click that shows a
window is made with the window manager stopped (SIGSTOP), and it goes on
(SIGCONT) that many milliseconds later, as on a loaded school computer.

The road: the title window; the calibration window, its refusal at 0,51 and
clicks on its bar (a middle and a left click on the track, the right arrow);
the constants window; the plot window's first tracing and its construction
played from the keyboard (F5, Space, Home, steps, Esc); on X11 another program
taking the focus while the plot window is minimized and restored, then the
plot window minimized with no other program about, so that the window manager
gives the keyboard to the constants window beneath, and restored (no set-up
runs either time); "RIPRENDI i dati" back to the constants window, a new
length, "AVANTI" tracing it over the old drawing; Ctrl+Z taking that tracing
back and Ctrl+Y in an increment box not making it again; on X11 and Xwayland a count
of the windows the program hid (none under an X11 window manager; under
weston's Xwayland the two open windows it was asked for, shown anew); "ESCI".

The program runs under Italian regional settings where the system has them,
otherwise under C.UTF-8, and the number typed follows them. With --screenshots
(X11 only) it also keeps a picture of each of the four windows, frame
included, and one of the plot window half-way through its construction. It
exits with 0 when the whole road passed, 1 with a message otherwise (logs and
the last screenshot stay in the artifacts folder).
"""

import argparse
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TIME_LIMIT = 60.0  # seconds for the whole run, start-up and end included
STEP_LIMIT = 10.0  # seconds to wait for any one thing to show
DPI = 96
SCREEN = (1920, 1080)

# Palette shades, as the program paints them.
RED = (0x80, 0x00, 0x00)  # the calibration circle; palette 4
BLUE = (0x00, 0x00, 0x80)  # palette 1: points 1 and 2 of the first tracing
GREEN = (0x00, 0x80, 0x00)  # palette 2: its point E, points 1 and 2 of the second
CYAN = (0x00, 0x80, 0x80)  # palette 3: point E of the second tracing
HEADING = (0xFF, 0x00, 0x00)  # the constants window's heading

# Weston, as the Wayland road sets it up: a plain background and no panel, so
# that every pixel that is not the background belongs to a window. Qt draws
# the title bar itself there: 30 pixels above the client, 3 on the other sides.
WESTON_INI = """[core]
idle-time=0
require-input=false

[shell]
panel-position=none
background-color=0xff404040
locking=false
"""
BACKGROUND = (0x40, 0x40, 0x40)
WINDOW = (0xEF, 0xEF, 0xEF)  # the windows' own grey, title bar included
DECORATION = (3, 30, 3, 3)  # left, top, right, bottom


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
FORM2_OK = (px(3120), px(2880), px(1575), px(615))
FORM2_OK_CENTRE = (FORM2_OK[0] + FORM2_OK[2] // 2, FORM2_OK[1] + FORM2_OK[3] // 2)
FORM2_BAR = (px(480), px(1080), px(5895), px(255))
# The bar's arrows are as wide as the bar is tall, at its two ends.
FORM2_RIGHT_ARROW = (FORM2_BAR[0] + FORM2_BAR[2] - FORM2_BAR[3] // 2, FORM2_BAR[1] + FORM2_BAR[3] // 2)
# The track right of the thumb, near the right arrow, and left of it, just
# after the left arrow (the thumb stands at least 20 pixels further).
FORM2_TRACK_RIGHT = (FORM2_BAR[0] + FORM2_BAR[2] - FORM2_BAR[3] - 6, FORM2_RIGHT_ARROW[1])
FORM2_TRACK_LEFT = (FORM2_BAR[0] + FORM2_BAR[3] + 5, FORM2_RIGHT_ARROW[1])
FORM3_TEXT1 = centre(3720, 2040, 735, 495)
FORM3_AVANTI = centre(5160, 5640, 1935, 735)
FORM3_HEADING = (px(1800), px(360), px(6135), px(375))
FORM4_RIPRENDI = centre(960, 720, 1695, 615)
FORM4_ESCI = centre(960, 1800, 1695, 615)
FORM4_TEXT1 = centre(360 + 2160, 2880 + 480, 495, 375)  # in its frame

# The calibration figure, in the window's user units.
CAL_WIDTH = 146367.359375
CAL_CENTRE_X = CAL_WIDTH / 2 + 20000
CAL_RADIUS = 36367.36328125
# The plot window's user width, and its height at the ratio 0.55.
PLOT_WIDTH = 500.0
PLOT_HEIGHT = 275.0

# The default constants at ALFA 30 (points 1, 2 and E) and at ALFA 90 (point 1
# at A), in user units: the first tracing.
FIRST_TRACING = [(BLUE, 284.6638, 102.2765), (BLUE, 359.2239, 92.4764), (BLUE, 309.3276, 67.0529),
                 (GREEN, 334.5602, 127.6999)]
# The same with OA 60 in the next colours: the second tracing. A set-up run
# twice would draw a third in cyan and red over it.
SECOND_LENGTH = 60
SECOND_TRACING = [(GREEN, 277.2073, 112.9254), (GREEN, 344.3110, 113.7743), (GREEN, 294.4146, 88.3509),
                  (CYAN, 327.1037, 138.3489)]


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

    def extent(self, colour, box=None, least=100):
        """The rows and columns of box that hold at least `least` pixels of the
        colour, as (x, y, w, h), or None: a window of that colour, not the
        pointer over it."""
        columns, rows = {}, {}
        for x, y in self.find(colour, box):
            columns[x] = columns.get(x, 0) + 1
            rows[y] = rows.get(y, 0) + 1
        xs = sorted(x for x, n in columns.items() if n >= least)
        ys = sorted(y for y, n in rows.items() if n >= least)
        if not xs or not ys:
            return None
        return xs[0], ys[0], xs[-1] - xs[0] + 1, ys[-1] - ys[0] + 1

    def darkest(self, box):
        left, top, width, height = box
        return min((r * 299 + g * 587 + b * 114) // 1000 for y in range(top, top + height)
                   for x in range(left, left + width) for r, g, b in [self.pixel(x, y)])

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

    def changed(self, before, outside):
        """The bounding box of the pixels that differ from before, leaving out
        the boxes in outside; None when nothing else changed."""
        width = self.width * 3
        xs, ys = [], []
        for y in range(self.height):
            row = slice(y * width, (y + 1) * width)
            if self.data[row] == before.data[row]:
                continue
            for x in range(self.width):
                if self.pixel(x, y) != before.pixel(x, y) and not any(
                        l <= x < l + w and t <= y < t + h for l, t, w, h in outside):
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


class Desktop:
    """Xvfb and the program, and the tools that drive them. A subclass starts
    the desktop on the display and says how to find the program's windows."""

    platform = None

    def __init__(self, program, lang, artifacts):
        self.program = program
        self.lang = lang
        self.artifacts = artifacts
        self.deadline = time.monotonic() + TIME_LIMIT
        self.home = tempfile.mkdtemp(prefix="morvelta-desktop-")
        self.runtime = os.path.join(self.home, "runtime")
        self.processes = []
        self.logs = []
        self.app = None
        self.env = None
        self.last_screen = None
        self.step = "start-up"
        self.hold_ms = 0
        self.window_manager = None  # the process a hold stops and continues

    # -- start and stop

    def __enter__(self):
        try:
            os.mkdir(self.runtime, 0o700)
            read_end, write_end = os.pipe()
            xvfb = self.spawn(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                 "-dpi", str(DPI), "-nolisten", "tcp", "-noreset"], "xvfb", pass_fds=(write_end,))
            os.close(write_end)
            display = self._read_display(read_end, xvfb)
            self.env = dict(os.environ, DISPLAY=f":{display}", HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                            LANG=self.lang, LC_ALL=self.lang)
            for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                         "QT_FONT_DPI", "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME", "XDG_ACTIVATION_TOKEN"):
                self.env.pop(name, None)
            self.start_desktop()
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *_):
        for process in reversed(self.processes):
            if process.poll() is None:
                self._signal(process, signal.SIGTERM)
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self._signal(process, signal.SIGKILL)
                process.wait()
            # What a process started of its own (weston's shell) goes with it.
            self._signal(process, signal.SIGCONT)
            self._signal(process, signal.SIGKILL)
        for log in self.logs:
            log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    @staticmethod
    def _signal(process, number):
        try:
            os.killpg(process.pid, number)
        except (ProcessLookupError, PermissionError):
            pass

    def spawn(self, command, log, env=None, pass_fds=()):
        """Starts a process in a group of its own, which the end stops whole."""
        process = subprocess.Popen(command, env=env, pass_fds=pass_fds, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=self._log(log), start_new_session=True)
        self.processes.append(process)
        return process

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
        self.app = self.spawn([self.program], "morvelta", env=self.program_env())

    def program_output(self):
        for log in self.logs:
            log.flush()
        with open(os.path.join(self.artifacts, "morvelta.log"), errors="replace") as log:
            return log.read().strip()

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

    def move(self, x, y):
        """The pointer to a point of the screen (waiting for a move to the
        place where it already is would never end)."""
        if re.match(rf"x:{x} y:{y} ", self.tool("xdotool", "getmouselocation")) is None:
            self.tool("xdotool", "mousemove", "--sync", str(x), str(y), check=True)

    def click(self, client, point, button=1, shows=False):
        """A click at a point of a window's client area. One that makes a show
        request (shows) is made while the window manager, if any, is stopped,
        and it goes on hold_ms after the click, as on a loaded machine."""
        self.move(client[0] + point[0], client[1] + point[1])
        held = shows and self.hold_ms and self.window_manager is not None
        if held:
            self._signal(self.window_manager, signal.SIGSTOP)
        try:
            self.tool("xdotool", "click", str(button), check=True)
            if held:
                time.sleep(self.hold_ms / 1000)
        finally:
            if held:
                self._signal(self.window_manager, signal.SIGCONT)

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


# xfwm4 with its focus-stealing prevention on, read by its settings daemon
# from this file (the daemon comes through a private D-Bus session).
XFWM4_SETTINGS = """<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfwm4" version="1.0">
  <property name="general" type="empty">
    <property name="prevent_focus_stealing" type="bool" value="true"/>
    <property name="use_compositing" type="bool" value="false"/>
  </property>
</channel>
"""


class XDesktop(Desktop):
    """A window manager on the Xvfb (openbox, or xfwm4 with focus-stealing
    prevention), the program on xcb: its windows found by name. A watcher of
    the root window counts the program's windows withdrawn (hidden by the
    program), which no step of the road does."""

    platform = "xcb"
    can_minimize = True
    wm = "openbox"
    frame_slack = 0  # pixels of a maximized window's width that its frame keeps

    def start_desktop(self):
        self.start_window_manager()
        self.watch_withdrawals()

    def start_window_manager(self):
        if self.wm == "xfwm4":
            folder = os.path.join(self.home, ".config", "xfce4", "xfconf", "xfce-perchannel-xml")
            os.makedirs(folder)
            with open(os.path.join(folder, "xfwm4.xml"), "w") as settings:
                settings.write(XFWM4_SETTINGS)
            env = dict(self.env, XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
            self.window_manager = self.spawn(["dbus-run-session", "--", "xfwm4", "--compositor=off"], "xfwm4",
                                             env=env)
        else:
            self.window_manager = self.spawn(["openbox"], "openbox", env=self.env)
        self.wait_until(lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                        f"{self.wm} to manage the screen")

    def client_env(self):
        return self.env

    def x(self, *command, check=False):
        """A tool that asks the X server the program's windows live on."""
        saved = self.env
        self.env = self.client_env()
        try:
            return self.tool(*command, check=check)
        finally:
            self.env = saved

    def watch_withdrawals(self):
        # A client hiding a window tells the root window with a synthetic
        # UnmapNotify (ICCCM); xev prints each.
        self.withdrawals_log = os.path.join(self.artifacts, "withdrawals.log")
        self.spawn_output(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"], self.withdrawals_log)

    def spawn_output(self, command, path):
        os.makedirs(self.artifacts, exist_ok=True)
        self.logs.append(open(path, "w"))
        process = subprocess.Popen(command, env=self.client_env(), stdin=subprocess.DEVNULL, stdout=self.logs[-1],
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        self.processes.append(process)

    def withdrawn(self, windows):
        """How many times the program withdrew one of these windows."""
        for log in self.logs:
            log.flush()
        time.sleep(0.2)
        with open(self.withdrawals_log, errors="replace") as log:
            text = log.read()
        ids = {f"0x{w:x}" for w in windows}
        # The first window is the root, which the event was sent to.
        pattern = (r"UnmapNotify event, serial \d+, synthetic YES, window 0x[0-9a-f]+,\s+"
                   r"event 0x[0-9a-f]+, window (0x[0-9a-f]+)")
        return sum(1 for m in re.finditer(pattern, text) if m.group(1) in ids)

    def program_env(self):
        return dict(self.client_env(), QT_QPA_PLATFORM="xcb")

    def windows_named(self, name):
        out = self.x("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(name)}$")
        return [int(w) for w in out.split()]

    def window_id(self, name, what):
        found = self.wait_until(lambda: self.windows_named(name), what)
        if len(found) != 1:
            raise Failure(f"{len(found)} visible windows named {name!r}, expected one")
        return found[0]

    def geometry(self, window):
        """Client area of a window on the screen: x, y, width, height."""
        out = self.x("xwininfo", "-id", str(window), check=True)
        value = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            match = re.search(rf"{key}:\s+(-?\d+)", out)
            if not match:
                raise Failure(f"xwininfo gave no {key!r} for window {window}")
            value[key] = int(match.group(1))
        return (value["Absolute upper-left X"], value["Absolute upper-left Y"], value["Width"], value["Height"])

    def maximized(self, window):
        state = self.x("xprop", "-id", str(window), "_NET_WM_STATE")
        return "_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state

    def active(self):
        out = self.x("xdotool", "getactivewindow").strip()
        return int(out) if out.isdigit() else None

    def title_window(self):
        window = self.window_id("Form1", "the title window Form1")
        placed = []

        def designed_size():
            placed[:] = self.geometry(window)
            return None if tuple(placed[2:]) == FORM1_CLIENT else f"client {placed[2]}x{placed[3]}"

        self.expect(designed_size, f"Form1 at its designed client size {FORM1_CLIENT[0]}x{FORM1_CLIENT[1]}")
        if self.maximized(window):
            raise Failure("Form1 opened maximized")
        return tuple(placed)

    def maximized_window(self, name, what):
        """Waits for the window to be maximized and active; its client area."""
        window = self.window_id(name, what)
        self.expect(lambda: None if self.maximized(window) else "not maximized", f"{what} maximized")
        self.expect_in_front(name, what)
        x, y, w, h = self.geometry(window)
        if not SCREEN[0] - self.frame_slack <= w <= SCREEN[0] or not SCREEN[1] - 60 <= h <= SCREEN[1]:
            raise Failure(f"the maximized client of {what} is {w}x{h}")
        return x, y, w, h

    def expect_in_front(self, name, what):
        window = self.window_id(name, what)
        self.expect(lambda: None if self.active() == window else f"window {self.active()} is active",
                    f"{what} in front and active")

    def box_opens(self, action, under, button):
        """Does the action, and waits for the program's message box."""
        action()
        box = self.wait_until(lambda: self.windows_named("MORVELTA") or self.windows_named(" "),
                              "the message box")
        if not self.windows_named("MORVELTA"):
            raise Failure("the constants window opened instead of a message box")
        return box[0]

    def box_closes(self, box, action):
        action()
        self.expect(lambda: "still open" if box in self.windows_named("MORVELTA") else None,
                    "the message box to close on Return")

    def no_box_open(self):
        if self.windows_named("MORVELTA"):
            raise Failure("a message box is open")

    def minimize_and_restore(self, name, another_program):
        """Another program takes the focus, the window is minimized and
        restored as the task bar does it."""
        window = self.window_id(name, name)
        other = self.window_id("morvelta-other", "another program's window")
        self.x("xdotool", "windowactivate", "--sync", str(other), check=True)
        self.expect(lambda: None if self.active() == other else f"window {self.active()} is active",
                    "the other program in front")
        self.x("xdotool", "windowminimize", "--sync", str(window), check=True)
        self.expect(lambda: "still shown" if "IsViewable" in self.x("xwininfo", "-id", str(window)) else None,
                    f"{name} minimized")
        # Restored while the other program has the focus: closing that one
        # first would let openbox activate another window of the program.
        self.x("xdotool", "windowactivate", "--sync", str(window), check=True)
        self.expect(lambda: None if "IsViewable" in self.x("xwininfo", "-id", str(window)) else "not shown",
                    f"{name} restored")
        another_program.terminate()

    def minimize_handing_on(self, name):
        """The window minimized with no other program about: the window
        manager gives the keyboard to a window of the program beneath it. Then
        restored from the task bar. Returns the name of the window that had
        the keyboard meanwhile."""
        window = self.window_id(name, name)
        self.x("xdotool", "windowminimize", "--sync", str(window), check=True)
        self.expect(lambda: "still shown" if "IsViewable" in self.x("xwininfo", "-id", str(window)) else None,
                    f"{name} minimized")
        handed = self.wait_until(lambda: self.active() not in (None, window) and self.active(),
                                 "the window manager to give the keyboard to another window")
        time.sleep(0.3)  # nothing more is to happen: no input reaches that window
        taker = self.x("xdotool", "getwindowname", str(handed)).rstrip("\n")
        self.x("xdotool", "windowactivate", "--sync", str(window), check=True)
        self.expect(lambda: None if "IsViewable" in self.x("xwininfo", "-id", str(window)) else "not shown",
                    f"{name} restored")
        return taker

    def picture(self, name, path, scale):
        """A picture of one window and its frame as the last screenshot shows it."""
        window = self.window_id(name, name)
        x, y, w, h = self.geometry(window)
        extents = re.findall(r"\d+", self.x("xprop", "-id", str(window), "_NET_FRAME_EXTENTS").split("=")[-1])
        if len(extents) == 4:
            left, right, top, bottom = (int(e) for e in extents)
            x, y, w, h = max(x - left, 0), max(y - top, 0), w + left + right, h + top + bottom
        subprocess.run(["convert", "-size", f"{SCREEN[0]}x{SCREEN[1]}", "-depth", "8", "rgb:-",
                        "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-resize", f"{scale}%", "-strip", "+dither",
                        "-colors", "128", path],
                       input=self.last_screen.data, check=True, capture_output=True, timeout=20)


class WaylandDesktop(Desktop):
    """weston nested in the Xvfb with its X11 backend, its output the whole
    screen; the program on Wayland. No window has an X name there: a window is
    found by its pixels, and whether it is active by the buttons of the title
    bar that Qt draws (black when active, grey when not)."""

    platform = "wayland"
    can_minimize = False  # weston has no task bar to bring a window back from
    socket = "morvelta-wayland"

    def start_desktop(self):
        config = os.path.join(self.home, "weston.ini")
        with open(config, "w") as ini:
            ini.write(WESTON_INI)
        self.spawn(["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={SCREEN[0]}",
                    f"--height={SCREEN[1]}", f"--socket={self.socket}", f"--config={config}"],
                   "weston", env=self.env)
        self.wait_until(lambda: os.path.exists(os.path.join(self.runtime, self.socket))
                        and self.tool("xdotool", "search", "--class", "^Weston Compositor$"),
                        "weston to open its output")
        # Away from the middle, where weston first draws its pointer.
        quarters = ((SCREEN[0] // 4, SCREEN[1] // 4), (3 * SCREEN[0] // 4, 3 * SCREEN[1] // 4))
        self.expect_on_screen(lambda s: None if all(s.pixel(x, y) == BACKGROUND for x, y in quarters)
                              else "no background yet", "weston's background")
        # weston moves its pointer by how much the X pointer moves; from the
        # two corners on, both stand at the same place.
        for x, y in ((0, 0), (SCREEN[0] - 1, SCREEN[1] - 1)):
            self.move(x, y)

    def program_env(self):
        env = dict(self.env, QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.socket)
        env.pop("DISPLAY")
        return env

    @staticmethod
    def title_bar(client):
        x, y, w, _ = client
        return x - DECORATION[0], y - DECORATION[1], w + DECORATION[0] + DECORATION[2], DECORATION[1]

    def active_bar(self, screen, client):
        """None when the title bar of the window with that client area shows it active."""
        bar = self.title_bar(client)
        buttons = (bar[0] + bar[2] - 90, bar[1] + 4, 86, bar[3] - 8)
        darkest = screen.darkest(buttons)
        return None if darkest < 20 else f"its title bar is inactive (its buttons no darker than {darkest})"

    def title_window(self):
        # The pointer stays out of the way (weston puts windows anywhere).
        self.move(SCREEN[0] - 1, SCREEN[1] - 1)
        found = []

        def placed(screen):
            frame = screen.extent(WINDOW)
            if frame is None:
                return "no window on the screen"
            x, y, w, h = frame
            client = (x + DECORATION[0], y + DECORATION[1], w - DECORATION[0] - DECORATION[2],
                      h - DECORATION[1] - DECORATION[3])
            if client[2:] != FORM1_CLIENT:
                return f"client {client[2]}x{client[3]}"
            document = screen.extent((255, 255, 255), client)
            if document != (client[0] + FORM1_OLE1[0], client[1] + FORM1_OLE1[1]) + FORM1_OLE1[2:]:
                return f"the title page's container at {document}, client at {client[:2]}"
            found[:] = client
            return self.active_bar(screen, client)

        self.expect_on_screen(placed, f"Form1 at its designed client size {FORM1_CLIENT[0]}x{FORM1_CLIENT[1]}")
        return tuple(found)

    def maximized_window(self, name, what):
        """Waits for a maximized window to be active; its client area. Which
        window it is, its content tells."""
        client = (DECORATION[0], DECORATION[1], SCREEN[0] - DECORATION[0] - DECORATION[2],
                  SCREEN[1] - DECORATION[1] - DECORATION[3])

        def covered(screen):
            edges = [(x, y) for x in range(0, SCREEN[0], 8) for y in (0, SCREEN[1] - 1)]
            edges += [(x, y) for y in range(0, SCREEN[1], 8) for x in (0, SCREEN[0] - 1)]
            bare = sum(1 for x, y in edges if screen.pixel(x, y) == BACKGROUND)
            return f"{bare} of {len(edges)} points of the screen's edges are bare" if bare else \
                self.active_bar(screen, client)

        self.expect_on_screen(covered, f"{what} maximized and active")
        return client

    def expect_in_front(self, name, what):
        self.maximized_window(name, what)

    def box_opens(self, action, under, button):
        """Does the action, and waits for a new window over the one under it:
        what changed on the screen, less the button pressed and the title bar
        going inactive."""
        self.move(under[0] + button[0] + button[2] // 2, under[1] + button[1] + button[3] // 2)
        time.sleep(0.3)
        before = self.screen()
        left_out = [self.title_bar(under), (under[0] + button[0] - 4, under[1] + button[1] - 4,
                                             button[2] + 8, button[3] + 8)]
        action()
        box = []

        def opened(screen):
            changed = screen.changed(before, left_out)
            if changed is None:
                return "nothing new on the screen"
            if not (100 <= changed[2] <= 800 and 40 <= changed[3] <= 400):
                return f"a change of {changed[2]}x{changed[3]} pixels, not a message box"
            box[:] = [changed, before, left_out]
            return None

        self.expect_on_screen(opened, "the message box")
        return box

    def box_closes(self, box, action):
        where, before, left_out = box
        action()
        self.expect_on_screen(lambda s: None if s.changed(before, left_out) is None
                              else f"{where} still differs from before the box", "the message box to close on Return")

    def no_box_open(self):
        pass  # the checks of the window under it have found what they looked for


class XWaylandDesktop(XDesktop):
    """weston nested in the Xvfb as on Wayland, with its Xwayland; the program
    on xcb through it, its windows found by name on the Xwayland display, keys
    and clicks sent to weston's window on the Xvfb. Whether a window is in
    front the screen's pixels tell (the road looks for each window's content),
    since there X's own stacking is not what weston shows."""

    platform = "xwayland"
    can_minimize = False  # weston has no task bar to bring a window back from
    socket = "morvelta-xwayland"
    frame_slack = 12  # weston frames a maximized X window with its borders

    def start_desktop(self):
        config = os.path.join(self.home, "weston.ini")
        with open(config, "w") as ini:
            ini.write(WESTON_INI)
        self.spawn(["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={SCREEN[0]}",
                    f"--height={SCREEN[1]}", f"--socket={self.socket}", f"--config={config}", "--xwayland"],
                   "weston", env=self.env)
        weston_log = os.path.join(self.artifacts, "weston.log")

        def display():
            self.logs[-1].flush()
            with open(weston_log, errors="replace") as log:
                found = re.search(r"xserver listening on display (:\d+)", log.read())
            return found.group(1) if found else None

        self.xwayland = self.wait_until(display, "weston's Xwayland to listen")
        self.wait_until(lambda: self.tool("xdotool", "search", "--class", "^Weston Compositor$"),
                        "weston to open its output")
        for x, y in ((0, 0), (SCREEN[0] - 1, SCREEN[1] - 1)):
            self.move(x, y)
        self.watch_withdrawals()

    def client_env(self):
        return dict(self.env, DISPLAY=self.xwayland, WAYLAND_DISPLAY=self.socket)

    def title_window(self):
        """Its size as X reports it; its place on the screen from its pixels
        (weston puts a new window anywhere, and not where X says)."""
        window = self.window_id("Form1", "the title window Form1")
        self.expect(lambda: None if tuple(self.geometry(window)[2:]) == FORM1_CLIENT else "another size",
                    f"Form1 at its designed client size {FORM1_CLIENT[0]}x{FORM1_CLIENT[1]}")
        if self.maximized(window):
            raise Failure("Form1 opened maximized")
        found = []

        def placed(screen):
            document = screen.extent((255, 255, 255))
            if document is None:
                return "nothing white on the screen"
            # weston's title bar is white too: the container is the longest
            # run of white rows, a grey row away from it.
            x, _, w, _ = document
            rows = sorted({y for _, y in screen.find((255, 255, 255), (x, 0, w, SCREEN[1]))})
            runs, start = [], None
            for i, y in enumerate(rows):
                if start is None:
                    start = y
                if i + 1 == len(rows) or rows[i + 1] != y + 1:
                    runs.append((y - start + 1, start))
                    start = None
            height, top = max(runs)
            document = (x, top, w, height)
            if tuple(document[2:]) != FORM1_OLE1[2:]:
                return f"the title page's container at {document}"
            found[:] = (document[0] - FORM1_OLE1[0], document[1] - FORM1_OLE1[1]) + FORM1_CLIENT
            return None

        self.expect_on_screen(placed, "the title page's container on the screen")
        return tuple(found)

    def watch_withdrawals(self):
        # Xwayland starts with its first client: the watcher is that client.
        super().watch_withdrawals()
        self.wait_until(lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                        "weston's window manager on Xwayland")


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
    def picture(name, file, scale):
        if pictures:
            desk.picture(name, os.path.join(pictures, f"{file}.png"), scale)

    desk.start_program()

    # The title window: a normal window of its designed size, with the title
    # page's first and fifth lines in their places and nothing between them.
    desk.step = "title window"
    x, y, _, _ = form1 = desk.title_window()
    ole = (x + FORM1_OLE1[0], y + FORM1_OLE1[1], FORM1_OLE1[2], FORM1_OLE1[3])

    def title_page(screen):
        rows = {r - ole[1] for r in screen.dark_rows(ole)}
        first = {r for r in rows if r < FORM1_LINE}
        fifth = {r for r in rows if 4 * FORM1_LINE <= r < 5 * FORM1_LINE}
        if not first or not fifth or rows - first - fifth:
            return f"ink in rows {sorted(rows)} of the container"
        return None

    desk.expect_on_screen(title_page, "the title page's first and fifth lines")
    picture("Form1", "form1", 100)

    # The calibration window: maximized, with the red circle at the ratio 0.51.
    desk.step = "calibration window"
    desk.click(form1, FORM1_AVANTI, shows=True)
    x, y, w, h = form2 = desk.maximized_window("Form2", "the calibration window Form2 after AVANTI")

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
    picture("Form2", "form2", 50)

    # At 0.51 the window refuses to go on; Return closes the message, and the
    # window and its figure stay as they were.
    desk.step = "refusal at 0.51"
    box = desk.box_opens(lambda: desk.click(form2, FORM2_OK_CENTRE), form2, FORM2_OK)
    desk.box_closes(box, lambda: desk.key("Return"))
    desk.expect_on_screen(circle, "the circle at 0.51 after the message")

    # The bar: each click on its track steps by one, whichever button, and so
    # does a click on its arrow. A higher ratio is drawn over the circles
    # before it; a lower one clears them first.
    desk.step = "scroll bar"
    middle = sum(circle_extent(0.55)[:2]) / 2

    def tops(shown, cleared=()):
        def check(screen):
            for ratio in shown:
                if not near(screen, RED, middle, circle_extent(ratio)[2]):
                    return f"no red at the top of the circle of {ratio}"
            for ratio in cleared:
                if near(screen, RED, middle, circle_extent(ratio)[2]):
                    return f"the circle of {ratio} is still drawn"
            return None
        return check

    desk.click(form2, FORM2_TRACK_RIGHT, button=2)
    desk.expect_on_screen(tops((0.51, 0.55), (0.57,)), "the circle at 0.55 after a middle click on the track")
    desk.click(form2, FORM2_RIGHT_ARROW)
    desk.expect_on_screen(tops((0.51, 0.55, 0.57)), "the circle at 0.57 after a click on the right arrow")
    desk.click(form2, FORM2_TRACK_LEFT)
    desk.expect_on_screen(tops((0.55,), (0.51, 0.57)), "the circle at 0.55 alone after a click on the track")

    # The constants window, maximized; the length of OA typed anew in the
    # regional format.
    desk.step = "constants window"
    desk.click(form2, FORM2_OK_CENTRE, shows=True)
    form3 = desk.maximized_window(" ", "the constants window after OK - continua at 0.55")
    heading = (form3[0] + FORM3_HEADING[0], form3[1] + FORM3_HEADING[1]) + FORM3_HEADING[2:]

    def constants_window(screen):
        return None if screen.find(HEADING, heading) else "no red heading"

    desk.expect_on_screen(constants_window, "the heading \"IMPOSTARE I VALORI DELLE COSTANTI\"")
    desk.no_box_open()
    picture(" ", "form3", 50)
    desk.click(form3, FORM3_TEXT1)
    desk.key("ctrl+a")
    desk.type(f"86{decimal_separator(desk.lang)}0")

    # The plot window: the first tracing, points 1 and 2 in palette 1 and
    # point E in palette 2, at the scale of the ratio 0.55.
    desk.step = "plot window"
    desk.click(form3, FORM3_AVANTI, shows=True)
    x, y, w, h = form4 = desk.maximized_window("Form4", "the plot window Form4 after AVANTI")

    def tracing(points, absent=()):
        def check(screen):
            for colour, ux, uy in points:
                sx, sy = x + ux / PLOT_WIDTH * w, y + uy / PLOT_HEIGHT * h
                if not near(screen, colour, sx, sy):
                    return f"no #{bytes(colour).hex()} at ({sx:.0f}, {sy:.0f}), user ({ux}, {uy})"
            for colour in absent:
                if screen.find(colour, (x, y, w, h)):
                    return f"#{bytes(colour).hex()} in the plot: another set-up ran"
            return None
        return check

    desk.expect_on_screen(tracing(FIRST_TRACING, (CYAN,)), "the first tracing's points")
    desk.no_box_open()
    picture("Form4", "form4", 50)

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
    picture("Form4", "player", 50)
    desk.key("Escape")
    desk.expect_on_screen(tracing(FIRST_TRACING + later, (CYAN,)), "the whole tracing again once the player is closed")

    # The exploration from the keyboard: F6 opens "Esplora" beside the
    # controls with the keyboard on its first slider; the next tracing's
    # points (E in palette 3) lie over the drawing and follow the arrows;
    # Esc closes it and the drawing is as it was.
    desk.step = "exploration"

    def explored(screen):
        return None if screen.find(CYAN, (x, y, w, h)) else "no point of the next tracing over the drawing"

    desk.key("F6")
    desk.expect_on_screen(explored, "the next tracing's points over the drawing")
    desk.key("--repeat", "30", "Right")
    desk.expect_on_screen(explored, "the next tracing's points after OA grew")
    desk.no_box_open()
    picture("Form4", "explorer", 50)
    desk.key("Escape")
    desk.expect_on_screen(tracing(FIRST_TRACING + later, (CYAN,)), "the drawing as it was once the exploration is closed")

    # Another program takes the focus, the plot window is minimized and
    # restored: that is no switch between the program's windows, so no
    # set-up runs and no second tracing is drawn.
    if desk.can_minimize:
        desk.step = "minimize and restore"
        other = desk.spawn(["xmessage", "-name", "morvelta-other", "-title", "morvelta-other", "altro programma"],
                           "xmessage", env=desk.env)
        desk.minimize_and_restore("Form4", other)
        desk.maximized_window("Form4", "the plot window restored")
        desk.expect_on_screen(tracing(FIRST_TRACING, (CYAN,)), "the same drawing after the restore")

        # Minimized with no other program about, the window manager hands the
        # keyboard to the window of the program beneath: minimizing is not
        # leaving, so restoring the plot window draws no second tracing.
        desk.step = "minimize handing the keyboard on"
        taker = desk.minimize_handing_on("Form4")
        desk.maximized_window("Form4", "the plot window restored after the hand-off")
        desk.expect_on_screen(tracing(FIRST_TRACING, (CYAN,)),
                              f"the same drawing after the keyboard went to {taker!r} and came back")
        print(f"  {desk.wm}: minimizing the plot window gave the keyboard to {taker!r}")

    # "RIPRENDI i dati": the constants window comes to the front, open as it
    # was, though the window system may not raise an open window by itself.
    desk.step = "RIPRENDI i dati"
    desk.click(form4, FORM4_RIPRENDI, shows=True)
    desk.expect_on_screen(constants_window, "the constants window in front after RIPRENDI i dati")
    desk.expect_in_front(" ", "the constants window after RIPRENDI i dati")

    # A new length of OA, the other constants as they were: "AVANTI" brings
    # the plot window back, which traces it once, in the next colours, over
    # the first tracing.
    desk.step = "AVANTI again"
    desk.click(form3, FORM3_TEXT1)
    desk.key("ctrl+a")
    desk.type(str(SECOND_LENGTH))
    desk.click(form3, FORM3_AVANTI, shows=True)
    desk.expect_on_screen(tracing(SECOND_TRACING + FIRST_TRACING[2:], (RED,)),
                          "the second tracing over the first")
    desk.expect_in_front("Form4", "the plot window after AVANTI")
    desk.no_box_open()

    # Ctrl+Z with the focus on "RIPRENDI i dati" takes back the second
    # tracing; Ctrl+Y in an increment box is the box's own redo, and does not
    # make the tracing again.
    desk.step = "Ctrl+Y in an increment box"
    second_gone = [(colour, ux, uy) for colour, ux, uy in SECOND_TRACING if colour == GREEN]

    def absent(points):
        def check(screen):
            for colour, ux, uy in points:
                sx, sy = x + ux / PLOT_WIDTH * w, y + uy / PLOT_HEIGHT * h
                if near(screen, colour, sx, sy, 1):
                    return f"#{bytes(colour).hex()} still at ({sx:.0f}, {sy:.0f}), user ({ux}, {uy})"
            return None
        return check

    desk.key("ctrl+z")
    desk.expect_on_screen(absent(second_gone), "the second tracing taken back by Ctrl+Z")
    desk.click(form4, FORM4_TEXT1)
    desk.key("ctrl+y")
    time.sleep(0.5)
    complaint = absent(second_gone)(desk.screen())
    if complaint:
        raise Failure(f"Ctrl+Y in the increment box made the tracing again: {complaint}")

    # On X11 the window manager has every show request: the program hides
    # none of its windows to show it anew, least of all one being mapped.
    # Under weston's Xwayland it shows anew exactly the two open windows that
    # were asked for ("RIPRENDI i dati" and the second "AVANTI").
    if desk.platform in ("xcb", "xwayland"):
        desk.step = "windows hidden"
        names = ("Form2", " ", "Form4")
        withdrawn = desk.withdrawn([w for name in names for w in desk.windows_named(name)])
        expected = 2 if desk.platform == "xwayland" else 0
        if withdrawn != expected:
            raise Failure(f"the program hid its windows {withdrawn} times, expected {expected}")

    # "ESCI" ends the program.
    desk.step = "ESCI"
    desk.click(form4, FORM4_ESCI)
    try:
        code = desk.app.wait(timeout=min(STEP_LIMIT, desk.remaining()))
    except subprocess.TimeoutExpired:
        raise Failure(f"the program was still running {STEP_LIMIT:.0f} s after ESCI") from None
    if code != 0:
        raise Failure(f"the program ended with exit code {code} after ESCI; see morvelta.log")
    if desk.program_output():
        raise Failure(f"the program printed: {desk.program_output()[:500]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the morvelta binary")
    parser.add_argument("--platform", choices=("xcb", "wayland", "xwayland"), default="xcb",
                        help="X11 with a window manager, Wayland through weston, or X11 through weston's Xwayland")
    parser.add_argument("--wm", choices=("openbox", "xfwm4"), default="openbox",
                        help="the X11 window manager (xcb only)")
    parser.add_argument("--holds", default="0",
                        help="comma-separated milliseconds for which the window manager is stopped after each"
                             " click that shows a window, one whole road each (xcb only)")
    parser.add_argument("--artifacts", help="folder for logs and the screenshot of a failure")
    parser.add_argument("--screenshots", help="folder for a picture of each window (X11 only)")
    parser.add_argument("--locale", help="LANG for the program (default: Italian if installed, else C.UTF-8)")
    options = parser.parse_args()
    if options.screenshots and options.platform != "xcb":
        parser.error("--screenshots needs --platform xcb")
    holds = [int(h) for h in options.holds.split(",")]
    if options.platform != "xcb" and holds != [0]:
        parser.error("--holds needs --platform xcb")

    artifacts = options.artifacts or tempfile.mkdtemp(prefix="morvelta-road-")
    if options.screenshots:
        os.makedirs(options.screenshots, exist_ok=True)
    lang = options.locale or choose_locale()
    desktop = {"xcb": XDesktop, "wayland": WaylandDesktop, "xwayland": XWaylandDesktop}[options.platform]
    desktop.wm = options.wm
    where = f"{options.platform} ({options.wm})" if options.platform == "xcb" else options.platform
    failed = False
    for hold in holds:
        started = time.monotonic()
        desk = None
        folder = os.path.join(artifacts, f"hold-{hold}") if len(holds) > 1 else artifacts
        try:
            with desktop(os.path.abspath(options.program), lang, folder) as desk:
                desk.hold_ms = hold
                try:
                    road(desk, options.screenshots)
                except Failure:
                    shot = desk.save_screen("failure")
                    if shot:
                        print(f"last screenshot: {shot}", file=sys.stderr)
                    raise
        except (Failure, subprocess.TimeoutExpired, OSError) as failure:
            step = desk.step if desk is not None else "start-up"
            print(f"desktop road FAILED on {where}, window manager held {hold} ms, at {step} ({lang}): {failure}",
                  file=sys.stderr)
            print(f"logs in {folder}", file=sys.stderr)
            failed = True
            continue
        print(f"desktop road passed on {where}, window manager held {hold} ms after each show,"
              f" in {time.monotonic() - started:.1f} s ({lang})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
