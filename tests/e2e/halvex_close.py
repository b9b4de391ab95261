#!/usr/bin/python3
"""Halvex ended in order from each of its screens, on a plain X server (Xvfb, no window manager).

The built program runs on its own Xvfb screen with the null sound output; an operator's clicks
come from the screen clicker (tests/support/preload/ScreenClicker.cpp, LD_PRELOAD), each through
its window's hit-testing once it shows: menu bar entries and menu items, buttons, message-box
buttons. Each case brings one screen to the front and then ends the program: with a termination
request (SIGTERM, as a service manager or `kill` sends it) or with its own "&Exit". Checked:

  - the program ends by itself, with exit code 0, within the deadline, whatever is open (its
    start-up questions, a file dialog, a question box, a pop-up panel, a mode's panel);
  - it ends in order: once its window was there, its close kept the splice list
    ("KestraneSetup/TempMix.txt"); during the start-up questions it kept what was answered and
    nothing of what was not (the question comes again at the next start);
  - its window fills the screen's height at the editor's scale (800 x 600 scaled), centred.

A picture of each screen is saved under <build dir>/screens/ as halvex-xvfb-<size>-<case>.png.

Usage: halvex_close.py <build dir> [--sizes=1024x768,2560x1440] [--keep]
Prints what it saw; exits 0 when every check passed.
"""

import array
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import wave

DEADLINE = 20.0  # seconds for the program to end once asked
SHOW = 60.0  # seconds for the clicks to reach their screen

SETUP_MESSAGE = "first-start library message"


class Case:
    def __init__(self, name, clicks, configured=True, end="sigterm", kept=(), absent=(),
                 settle=0.6, env=None, bed=False, check=None):
        self.name = name
        self.clicks = clicks
        self.configured = configured  # the start-up questions were answered before
        self.end = end  # "sigterm" or "exit" (the clicks end it themselves)
        self.kept = kept  # files of KestraneSetup there afterwards
        self.absent = absent  # files of KestraneSetup not there afterwards
        self.settle = settle
        self.env = env or {}  # more of the program's environment
        self.bed = bed  # a music bed (a tone) in the mix panel's bed folder
        self.check = check  # check(root) -> a fault, or None


CASES = [
    # The start-up questions of a first start, each ended while it waits for its answer.
    Case("setup-message", ["wait:500"], configured=False,
         absent=("ProdEditorPathToAudio.txt", "PathtoUpdateCommands", "TempMix.txt")),
    Case("library-file-dialog", ["button:OK", "wait:800"], configured=False,
         absent=("ProdEditorPathToAudio.txt", "PathtoUpdateCommands")),
    Case("setup-question", ["wait:500"], configured="library",
         kept=("ProdEditorPathToAudio.txt",), absent=("PathtoUpdateCommands", "TempMix.txt")),
    # Answered No: the answer is kept, the message after it is ended.
    Case("not-again-message", ["button:No", "wait:500"], configured="library",
         kept=("ProdEditorPathToAudio.txt", "PathtoUpdateCommands")),
    # The window and each of its screens.
    Case("edit", ["wait:800"], kept=("TempMix.txt",)),
    Case("library", ["menu:Library1", "wait:500"], kept=("TempMix.txt",)),
    Case("mass-convert", ["menu:File1/MassConvert1", "wait:500"], kept=("TempMix.txt",)),
    Case("splice", ["menu:Splice1", "wait:500"], kept=("TempMix.txt",)),
    Case("mix", ["menu:Mix1", "wait:500"], kept=("TempMix.txt",)),
    Case("help", ["menu:Help1", "wait:500"], kept=("TempMix.txt",)),
    Case("port-panel", ["menu:File1/Comport1/SelectComport1", "wait:500"], kept=("TempMix.txt",)),
    Case("about-box", ["menu:File1/AboutOmbrix1", "wait:500"], kept=("TempMix.txt",)),
    Case("question", ["menu:Mix1", "Panel2", "wait:500"], kept=("TempMix.txt",)),
    Case("open-file-dialog", ["menu:File1/OpenFile1", "wait:800"], kept=("TempMix.txt",)),
    # A mix recording on the loopback input: the bed, played on play device 0, is what record
    # device 0 hears; the meters show it and Mic.wav holds it.
    Case("mix-recording", ["flashtextlbl", "menu:Mix1", "mixpnl/btnrecord", "wait:2500"], kept=("TempMix.txt",),
         env={"KESTRANE_AUDIO_LOOPBACK": "0:0"}, bed=True, check=lambda root: mic_heard(root)),
    # Its own control.
    Case("exit", ["wait:500", "menu:File1/Exit1"], end="exit", kept=("TempMix.txt",)),
]


def start_x(width, height):
    """A plain Xvfb screen of that size on a free display; (process, display)."""
    read, write = os.pipe()
    x = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                          "%dx%dx24" % (width, height), "-nolisten", "tcp"],
                         pass_fds=(write,), stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    deadline = time.time() + 30
    while not number.endswith(b"\n") and time.time() < deadline:
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    return x, ":" + number.decode().strip()


def mic_heard(root):
    """The take of the mix recording holds the bed's tone: a fault, or None."""
    path = os.path.join(root, "TempFls", "Mic.wav")
    try:
        with wave.open(path, "rb") as w:
            frames = w.readframes(w.getnframes())
    except (OSError, wave.Error) as e:
        return "no Mic.wav (%s)" % e
    samples = array.array("h")
    samples.frombytes(frames)
    peak = max((abs(v) for v in samples), default=0) / 32768.0
    return None if peak > 0.5 else "Mic.wav peaks at %.3f" % peak


def write_tone(path, seconds, frequency=440.0, amplitude=0.8):
    n = int(seconds * 44100)
    samples = array.array("h")
    for i in range(n):
        v = int(amplitude * 32767 * math.sin(2 * math.pi * frequency * i / 44100))
        samples.append(v)
        samples.append(v)
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(44100)
        w.writeframes(samples.tobytes())


def size_of(text):
    w, _, h = text.partition("x")
    return int(w), int(h)


def window_size(width, height):
    """The editor's 800 x 600 layout at the screen's scale (by width up to 4:3, else height)."""
    scale = width / 800.0 if width * 3 <= height * 4 else height / 600.0
    permille = int(scale * 1000 + 1e-9)
    return (800 * permille + 500) // 1000, (600 * permille + 500) // 1000


def make_root(tmp, configured):
    root = os.path.join(tmp, "drive", "Velmora", "Ombrix")
    setup = os.path.join(root, "KestraneSetup")
    library = os.path.join(root, "Library")
    os.makedirs(setup, exist_ok=True)
    os.makedirs(library, exist_ok=True)
    if configured:
        with open(os.path.join(setup, "ProdEditorPathToAudio.txt"), "w") as f:
            f.write(library + "\r\n")
    if configured is True:
        with open(os.path.join(setup, "PathtoUpdateCommands"), "w") as f:
            f.write("No path\r\n")
    return root


def windows_of(display):
    """The X server's top-level windows: (title, width, height, x, y) of those larger than 2x2."""
    out = subprocess.run(["xwininfo", "-display", display, "-root", "-children"],
                         capture_output=True, text=True).stdout
    found = []
    for line in out.splitlines():
        line = line.strip()
        if not line.startswith("0x") or '"' not in line:
            continue
        title = line.split('"')[1]
        geometry = line.rsplit(")", 1)[-1].split()
        if not geometry:
            continue
        size, _, place = geometry[0].partition("+")
        w, _, h = size.partition("x")
        x, _, y = place.partition("+")
        try:
            if int(w) > 2 and int(h) > 2:
                found.append((title, int(w), int(h), int(x), int(y)))
        except ValueError:
            continue
    return found


def run_case(build, tmp, display, size, case):
    root = make_root(tmp, case.configured)
    setup = os.path.join(root, "KestraneSetup")
    if case.bed:
        os.makedirs(os.path.join(root, "TempBedFiles"), exist_ok=True)
        write_tone(os.path.join(root, "TempBedFiles", "bed.wav"), 10.0)
    run = os.path.join(tmp, "run")
    cwd = os.path.join(tmp, "cwd")
    os.makedirs(run, mode=0o700, exist_ok=True)
    os.makedirs(cwd, exist_ok=True)
    clicked = os.path.join(tmp, "clicked.txt")
    env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
    env.update({
        "DISPLAY": display,
        "QT_QPA_PLATFORM": "xcb",
        "KESTRANE_SYSTEM_DRIVE": os.path.join(tmp, "drive"),
        "XDG_RUNTIME_DIR": run,
        "KESTRANE_AUDIO": "null",
        "LD_PRELOAD": os.path.join(build, "tests", "kestrane_screen_clicker.so"),
        "KESTRANE_TEST_CLICKS": ",".join(case.clicks),
        "KESTRANE_TEST_CLICKED": clicked,
    })
    env.update(case.env)
    out = open(os.path.join(tmp, "halvex.out"), "w")
    program = subprocess.Popen([os.path.join(build, "bin", "Halvex")], env=env, cwd=cwd,
                               stdout=out, stderr=subprocess.STDOUT)
    ok = True
    started = time.time()
    while not os.path.exists(clicked) and program.poll() is None and \
            time.time() - started < SHOW:
        time.sleep(0.1)
    reached = os.path.exists(clicked)
    shown = []
    if case.end == "sigterm":
        if not reached:
            print("  %s: the clicks did not reach their screen" % case.name)
            ok = False
        time.sleep(case.settle)
        shown = windows_of(display)
        # The picture is for a person to look at; without ImageMagick's "import" the case is
        # still checked, only not pictured.
        if shutil.which("import"):
            picture = os.path.join(build, "screens",
                                   "halvex-xvfb-%s-%s.png" % (size, case.name))
            subprocess.run(["import", "-display", display, "-window", "root", picture],
                           capture_output=True)
        else:
            print("  %s: no picture (ImageMagick's import is not installed)" % case.name)
        program.send_signal(signal.SIGTERM)
    asked = time.time()
    try:
        code = program.wait(timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
        print("  %s: still running %.0f s after it was asked to end" % (case.name, DEADLINE))
        return False
    out.close()
    took = time.time() - asked
    if code != 0:
        print("  %s: ended with code %d" % (case.name, code))
        ok = False
    if case.end == "sigterm" and case.configured is True:
        want = window_size(*size_of(size))
        editor = [w for w in shown if w[0].strip().startswith("Halvex-pro  (")]
        if not editor or editor[0][1:3] != want or editor[0][3] != (size_of(size)[0] - want[0]) // 2:
            print("  %s: the window is %s, not %dx%d in the middle" %
                  (case.name, editor[0][1:] if editor else "not shown", *want))
            ok = False
    for name in case.kept:
        if not os.path.exists(os.path.join(setup, name)):
            print("  %s: %s was not kept" % (case.name, name))
            ok = False
    for name in case.absent:
        if os.path.exists(os.path.join(setup, name)):
            print("  %s: %s was written for a question not answered" % (case.name, name))
            ok = False
    if case.check:
        fault = case.check(root)
        if fault:
            print("  %s: %s" % (case.name, fault))
            ok = False
    print("  %-20s ended in %.2f s, code %s; windows: %s" %
          (case.name, took, code, "; ".join("%s %dx%d+%d+%d" % w for w in shown) or "-"))
    return ok


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.abspath(sys.argv[1])
    keep = "--keep" in sys.argv
    sizes = [(1024, 768), (2560, 1440)]
    for arg in sys.argv[2:]:
        if arg.startswith("--sizes="):
            sizes = [tuple(int(n) for n in s.split("x")) for s in arg[8:].split(",")]
    if not shutil.which("Xvfb") or not shutil.which("xwininfo"):
        print("Xvfb and xwininfo are needed")
        return 1
    os.makedirs(os.path.join(build, "screens"), exist_ok=True)
    failed = []
    for width, height in sizes:
        size = "%dx%d" % (width, height)
        x, display = start_x(width, height)
        print("Xvfb %s on %s" % (size, display))
        try:
            for case in CASES:
                tmp = tempfile.mkdtemp(prefix="halvex-close-")
                keep_it = True
                try:
                    if not run_case(build, tmp, display, size, case):
                        failed.append("%s %s" % (size, case.name))
                        keep_it = True
                    else:
                        keep_it = keep
                finally:
                    if not keep_it:
                        shutil.rmtree(tmp, ignore_errors=True)
                    else:
                        print("  kept %s" % tmp)
        finally:
            x.terminate()
            x.wait()
    if failed:
        print("FAILED: " + ", ".join(failed))
        return 1
    print("every case ended in order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
