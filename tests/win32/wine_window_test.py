#!/usr/bin/env python3
"""The Windows program, run under Wine in a virtual X server with a window manager,
driven with the mouse as a person would, and checked by the pixels on screen.

    wine_window_test.py --exe build-win/prj_Pelorin.exe --work build-win/wine-test SCENARIO...

Scenarios: prefix (makes the Wine prefix the others use), start_scene, round, close.
Screenshots of every step go to WORK/shots. Timings are generous on purpose: these
check what a person sees, not how precisely it is timed.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time

import xscreen

TITLE = "Kelvara\u3000Sovrati"
CLIENT_W, CLIENT_H = 1000, 720

# The scene, in client DP (at 96 DPI one DP is one pixel).
PICTURE_LEFT = (50, 100, 250, 300)
PICTURE_RIGHT = (700, 100, 250, 300)
LABEL_BAND = (0, 405, CLIENT_W, 70)          # where the hand labels and cues sit
HEADING = (0, 0, 1001, 58)
LOGO = (2, 640, 71, 80)
PIE = (800, 550, 125, 125)
TIME_UP = (752, 591, 225, 56)
TIMER_LABEL = (792, 677, 125, 29)
START_BUTTON = (310, 550, 385, 129)


def near(rgb, target, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, target))


def is_white(r, g, b):
    return r > 235 and g > 235 and b > 235


def is_navy(r, g, b):
    return r < 70 and g < 70 and 90 < b < 170


def is_red(r, g, b):
    return r > 200 and g < 70 and b < 70


def is_yellow(r, g, b):
    return r > 200 and g > 200 and b < 80


def is_skyblue(r, g, b):
    return near((r, g, b), (0x87, 0xCE, 0xEB), 30)


def not_white(r, g, b):
    return not is_white(r, g, b)


def count(image, box, predicate):
    x, y, w, h = box
    return image.count(x, y, w, h, predicate)


def yellow_quarters(image):
    """Which quarters of the pie hold yellow, looking only above and below the rows of
    "Time Up", which is drawn over the pie's middle."""
    x, y, w, h = PIE
    cx, cy = x + w // 2, y + h // 2
    above = (y, TIME_UP[1] - y)
    below = (TIME_UP[1] + TIME_UP[3], y + h - TIME_UP[1] - TIME_UP[3])
    regions = {
        "top_left": (x, above[0], cx - x, above[1]),
        "top_right": (cx, above[0], x + w - cx, above[1]),
        "bottom_left": (x, below[0], cx - x, below[1]),
        "bottom_right": (cx, below[0], x + w - cx, below[1]),
    }
    return {name for name, box in regions.items() if count(image, box, is_yellow) > 150}


class CheckFailed(AssertionError):
    pass


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


def run_quietly(args, env=None, timeout=60):
    return subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                          timeout=timeout)


def wait_for(what, predicate, timeout, interval=0.1):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise CheckFailed("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(interval)


class Desktop:
    """Xvfb with openbox on one display number."""

    def __init__(self, display, log_dir):
        self.display = display
        self.log_dir = log_dir
        self.processes = []

    def __enter__(self):
        number = self.display.lstrip(":")
        stale = "/tmp/.X%s-lock" % number
        if os.path.exists(stale):
            raise CheckFailed("display %s is taken (%s exists)" % (self.display, stale))
        try:
            # -noreset: otherwise the server resets when its last client leaves, and the
            # probe below would leave it resetting just as the window manager connects.
            self._start(["Xvfb", self.display, "-screen", "0", "1280x1024x24", "-nolisten",
                         "tcp", "-noreset"], "xvfb.log")
            wait_for("the X server", lambda: run_quietly(
                ["xdpyinfo", "-display", self.display], timeout=10).returncode == 0, 15)
            self._start(["openbox"], "openbox.log")
            wait_for("the window manager", self._wm_running, 15)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        for p in reversed(self.processes):
            p.terminate()
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def _start(self, args, log):
        with open(os.path.join(self.log_dir, log), "w") as out:
            self.processes.append(subprocess.Popen(args, env=self.env(), stdout=out,
                                                   stderr=subprocess.STDOUT))

    def _wm_running(self):
        out = subprocess.run(["xprop", "-display", self.display, "-root",
                              "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True).stdout
        return "window id" in out


class WinePrefix:
    """A Wine prefix of our own, with fonts in its Windows font folder."""

    def __init__(self, path):
        self.path = os.path.abspath(path)

    def env(self, base):
        env = dict(base)
        env.update(WINEPREFIX=self.path, WINEARCH="win64",
                   WINEDEBUG=os.environ.get("PELORIN_WINEDEBUG", "-all"),
                   WINEDLLOVERRIDES="mscoree,mshtml=")
        return env

    def ready(self):
        return os.path.exists(os.path.join(self.path, ".pelorin-ready"))

    def create(self, base_env):
        if self.ready():
            return
        shutil.rmtree(self.path, ignore_errors=True)
        env = self.env(base_env)
        subprocess.run(["wineboot", "-i"], env=env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)
        subprocess.run(["wineserver", "-w"], env=env, check=True, timeout=300)
        fonts = os.path.join(self.path, "drive_c", "windows", "Fonts")
        os.makedirs(fonts, exist_ok=True)
        # Debian's prefix starts with an empty font folder; without Wine's own fonts in
        # it some GDI+ calls draw nothing. The kai face and Arial's metric twin are what
        # the scene asks for.
        sources = ["/usr/share/wine/fonts", "/usr/lib/x86_64-linux-gnu/wine/fonts",
                   "/usr/share/fonts/truetype/arphic", "/usr/share/fonts/truetype/liberation2"]
        for folder in sources:
            if not os.path.isdir(folder):
                continue
            for name in os.listdir(folder):
                if name.lower().endswith((".ttf", ".ttc", ".fon", ".otf")):
                    shutil.copy(os.path.join(folder, name), fonts)
        open(os.path.join(self.path, ".pelorin-ready"), "w").close()

    def stop(self, base_env):
        run_quietly(["wineserver", "-k"], env=self.env(base_env))


class Game:
    """prj_Pelorin.exe running under Wine on the desktop."""

    def __init__(self, exe, desktop, prefix, shots, scenario):
        self.exe = exe
        self.desktop = desktop
        self.prefix = prefix
        self.shots = shots
        self.scenario = scenario
        self.process = None
        self.window = None
        self.origin = (0, 0)
        self.shot_number = 0

    def start(self):
        env = self.prefix.env(self.desktop.env())
        self.started = time.monotonic()
        self.log = open(os.path.join(self.shots, "..", "%s-wine.log" % self.scenario), "w")
        self.process = subprocess.Popen(["wine", self.exe], env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.window = wait_for("the game's window", self._find_window, 60)
        self.origin = self._client_origin()
        # As a person finds it: the new window in front and active. Under load the
        # window manager may still be handing the focus over; an activation arriving
        # in the middle of a round would clear it, as it should.
        self.activate()
        # Painted: the board's black outline is on screen.
        wait_for("the first paint", lambda: self.grab().pixel(0, 0) == (0, 0, 0) and
                 is_white(*self.grab().pixel(CLIENT_W // 2, CLIENT_H // 3)), 30, 0.2)
        return self

    def _find_window(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                             env=self.desktop.env(), capture_output=True, text=True).stdout
        for line in out.split():
            name = subprocess.run(["xdotool", "getwindowname", line], env=self.desktop.env(),
                                  capture_output=True, text=True).stdout.strip()
            if name == TITLE:
                return line
        return None

    def _client_origin(self):
        out = subprocess.run(["xwininfo", "-id", self.window], env=self.desktop.env(),
                             capture_output=True, text=True, check=True).stdout
        values = {}
        for line in out.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                values[key.strip()] = value.strip()
        width, height = int(values["Width"]), int(values["Height"])
        expect((width, height) == (CLIENT_W, CLIENT_H),
               "client area is %dx%d, not %dx%d" % (width, height, CLIENT_W, CLIENT_H))
        return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])

    def grab(self):
        """The client area, as it is on screen now."""
        x, y = self.origin
        return xscreen.grab(self.desktop.display).crop(x, y, CLIENT_W, CLIENT_H)

    def shot(self, step):
        image = self.grab()
        self.shot_number += 1
        image.save_png(os.path.join(self.shots, "%s_%02d_%s.png" %
                                    (self.scenario, self.shot_number, step)))
        return image

    def click(self, x, y):
        sx, sy = self.origin[0] + int(x), self.origin[1] + int(y)
        subprocess.run(["xdotool", "mousemove", "--sync", str(sx), str(sy), "click", "1"],
                       env=self.desktop.env(), check=True)

    def activate(self):
        subprocess.run(["xdotool", "windowactivate", "--sync", self.window],
                       env=self.desktop.env(), check=True, timeout=15)

    def request_close(self):
        """What the title bar's close button does: the window manager asks the window."""
        subprocess.run(["wmctrl", "-i", "-c", self.window], env=self.desktop.env(), check=True)

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


# --- scenarios -----------------------------------------------------------------------


def check_start_scene(image):
    expect(image.pixel(0, 0) == (0, 0, 0) and image.pixel(CLIENT_W - 1, CLIENT_H - 1) == (0, 0, 0),
           "the board has no black outline at its corners")
    expect(is_white(*image.pixel(500, 300)) and is_white(*image.pixel(20, 300)),
           "the board is not white")
    quarters = yellow_quarters(image)
    expect(quarters == {"top_right"}, "the pie shows %s, not the top-right quarter" %
           sorted(quarters))
    expect(count(image, PIE, is_skyblue) > 50, "the pie has no sky-blue outline")
    for name, box in (("left", PICTURE_LEFT), ("right", PICTURE_RIGHT), ("logo", LOGO)):
        covered = count(image, box, not_white)
        expect(covered > 0.15 * box[2] * box[3], "the %s picture is missing" % name)
    left_label = count(image, (0, LABEL_BAND[1], 400, LABEL_BAND[3]), is_navy)
    right_label = count(image, (600, LABEL_BAND[1], 400, LABEL_BAND[3]), is_navy)
    expect(left_label > 300 and right_label > 300,
           "the hand labels are not navy (%d, %d navy pixels)" % (left_label, right_label))
    expect(count(image, HEADING, is_navy) > 300, "the heading is missing")
    expect(count(image, TIMER_LABEL, is_skyblue) > 50, "the timer label is missing")
    expect(count(image, START_BUTTON, lambda r, g, b: r < 80 and g < 80 and b < 80) > 500,
           "the start button has no text")
    expect(count(image, TIME_UP, is_red) == 0, "Time Up shows at the start")
    expect(count(image, (0, 60, CLIENT_W, 480), is_red) == 0, "a frame shows at the start")


def scenario_start_scene(game):
    image = game.shot("start")
    check_start_scene(image)


def cue_side(image):
    """'left' or 'right' when exactly one cue label shows, else None; and its centre X."""
    band_x, band_y, band_w, band_h = LABEL_BAND
    xs = [x for y in range(band_y, band_y + band_h) for x in range(band_x, band_x + band_w)
          if is_navy(*image.pixel(x, y))]
    if len(xs) < 300:
        return None, None
    left = sum(1 for x in xs if x < CLIENT_W // 2)
    right = len(xs) - left
    if left and right:
        return "both", None
    return ("left" if left else "right"), sum(xs) / len(xs)


def scenario_round(game):
    cx = START_BUTTON[0] + START_BUTTON[2] // 2
    cy = START_BUTTON[1] + START_BUTTON[3] // 2
    game.click(cx, cy)
    clicked = time.monotonic()

    time.sleep(0.5)
    before = time.monotonic()
    image = game.shot("half_second")
    # A shot that began after the cue was due says nothing about the moment before it.
    if before - clicked < 0.95:
        for name, box in (("left", PICTURE_LEFT), ("right", PICTURE_RIGHT)):
            expect(count(image, box, not_white) == 0, "the %s picture still shows" % name)
        expect(cue_side(image)[0] is None, "a cue shows before its second is up")
        expect(count(image, PIE, is_yellow) == 0, "the pie is not empty after Start")
    else:
        print("  (half-second shot came %.2f s after the click: skipped)" % (before - clicked))

    time.sleep(max(0.0, 1.5 - (time.monotonic() - clicked)))
    image = wait_for("one cue label", lambda: (lambda i: i if cue_side(i)[0] in ("left", "right")
                                               else None)(game.grab()), 3.5, 0.2)
    image = game.shot("cue")
    side, centre = cue_side(image)
    expect(side in ("left", "right"), "expected one cue label, saw %s" % side)
    expect(count(image, TIME_UP, is_red) == 0, "Time Up shows with the cue")

    # 5.75 s after the cue the answer comes; wait well past that.
    image = wait_for("Time Up", lambda: (lambda i: i if count(i, TIME_UP, is_red) > 200
                                         else None)(game.grab()), 15, 0.25)
    time.sleep(0.3)
    image = game.shot("time_up")
    expect(count(image, TIME_UP, is_red) > 200, "Time Up is not red")
    picture = (int(centre) - 125, 100, 250, 300)
    expect(count(image, picture, not_white) > 0.15 * 250 * 300,
           "the %s answer picture is not under its cue" % side)
    other = PICTURE_RIGHT if side == "left" else PICTURE_LEFT
    expect(count(image, other, not_white) == 0, "the other picture shows too")
    expect(len(yellow_quarters(image)) == 4, "the pie is not full at the end")

    # Clicking the answer picture puts the yellow frame with its red rim behind it,
    # 10 DP out from the picture's box.
    game.click(picture[0] + 125, 250)
    search = (picture[0] - 40, 300, 60, 1)
    image = wait_for("the frame", lambda: (lambda i: i if count(i, search, is_red) >= 4
                                           else None)(game.grab()), 5)
    image = game.shot("frame")
    frame_left = min(x for x in range(search[0], search[0] + search[2])
                     if is_red(*image.pixel(x, 300)))
    rim = (frame_left, 100, 5, 250)
    inner = (frame_left + 6, 100, 3, 250)
    expect(count(image, rim, is_red) > 0.9 * 5 * 250, "the frame's red rim is not 5 DP wide")
    expect(count(image, inner, is_yellow) > 0.9 * 3 * 250, "the frame is not yellow inside")
    expect(count(image, (frame_left, 90, 270, 5), is_red) > 0.9 * 270 * 5,
           "the frame's top rim is missing")
    expect(abs(frame_left + 10 - picture[0]) <= 12, "the frame is not around the picture")

    # Another window takes the focus, then ours comes back: the frame and Time Up go.
    other_window = subprocess.Popen(["xmessage", "-center", "another window"],
                                    env=game.desktop.env(), stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        image = game.shot("other_window")
        expect(count(image, TIME_UP, is_red) > 200 and count(image, rim, is_red) > 0,
               "losing the focus already cleared the round")
        game.activate()
        wait_for("the frame and Time Up to go", lambda: (lambda i: count(i, rim, is_red) == 0 and
                 count(i, TIME_UP, is_red) == 0)(game.grab()), 5, 0.2)
        image = game.shot("activated")
        expect(count(image, rim, is_red) == 0 and count(image, inner, is_yellow) == 0,
               "the frame stays after activation")
        expect(count(image, TIME_UP, is_red) == 0, "Time Up stays after activation")
        expect(count(image, picture, not_white) > 0.15 * 250 * 300,
               "the answer picture went with the frame")
    finally:
        other_window.terminate()
        other_window.wait()


def scenario_close(game):
    game.shot("before_close")
    asked = time.monotonic()
    game.request_close()
    try:
        code = game.process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        raise CheckFailed("the program still runs 10 s after its window was closed")
    print("  exited with %d, %.2f s after the close request" % (code, time.monotonic() - asked))
    expect(code == 0, "exit code %d, not 0" % code)


SCENARIOS = {
    "start_scene": scenario_start_scene,
    "round": scenario_round,
    "close": scenario_close,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--work", required=True, help="folder for the prefix, logs and shots")
    parser.add_argument("--display", default=os.environ.get("PELORIN_WINE_DISPLAY", ":101"))
    parser.add_argument("scenarios", nargs="+", choices=["prefix"] + list(SCENARIOS))
    args = parser.parse_args()

    work = os.path.abspath(args.work)
    shots = os.path.join(work, "shots")
    os.makedirs(shots, exist_ok=True)
    prefix = WinePrefix(os.path.join(work, "prefix"))
    passed = failed = 0
    for name in args.scenarios:
        print("[ RUN  ] %s" % name, flush=True)
        started = time.monotonic()
        try:
            if name == "prefix":
                prefix.create(os.environ)
            else:
                if not prefix.ready():
                    prefix.create(os.environ)
                with Desktop(args.display, work) as desktop:
                    game = Game(os.path.abspath(args.exe), desktop, prefix, shots, name)
                    try:
                        game.start()
                        SCENARIOS[name](game)
                    except CheckFailed:
                        if game.window:
                            game.shot("failed")
                            xscreen.grab(desktop.display).save_png(
                                os.path.join(shots, "%s_failed_screen.png" % name))
                        print("  program %s" % ("running" if game.process.poll() is None else
                                                "ended with %d" % game.process.returncode))
                        raise
                    finally:
                        game.stop()
                        prefix.stop(desktop.env())
            passed += 1
            print("[  OK  ] %s (%.1f s)" % (name, time.monotonic() - started), flush=True)
        except (CheckFailed, subprocess.SubprocessError, OSError, RuntimeError) as error:
            failed += 1
            print("[ FAIL ] %s: %s" % (name, error), flush=True)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
