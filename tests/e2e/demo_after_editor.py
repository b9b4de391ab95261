#!/usr/bin/python3
"""The demo station is made on a PC where Halvex has started first.

Halvex, started first on a PC with no data root, makes the data root's folders before its first
question. The built Halvex runs offscreen on a new system drive (with no screen it answers its
start-up questions itself, so it leaves its own settings files too) and is ended (SIGTERM) as
soon as those folders are there; then the built demo-station maker runs as scripts/run runs it.
Checked:

  - the maker makes the demo station in that data root (its tone carts in Library, the week
    schedule, "Play On Start.txt") and says so;
  - run again, it finds the station, names the file it found and changes nothing.

Usage: demo_after_editor.py <build dir>
Prints what it saw; exits 0 when every check passed.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

DEADLINE = 60.0  # seconds for Halvex to make its folders, and to end once asked


def wait_for(test, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if test():
            return True
        time.sleep(0.05)
    return test()


def tree(root):
    found = {}
    for here, _, files in os.walk(root):
        for name in files:
            path = os.path.join(here, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, root)] = f.read()
    return found


def main():
    build = os.path.abspath(sys.argv[1])
    faults = []
    with tempfile.TemporaryDirectory(prefix="kestrane-demo-after-editor-") as tmp:
        drive = os.path.join(tmp, "drive")
        start = os.path.join(tmp, "start")  # holds no "Ombrix": the system drive's root is used
        runtime = os.path.join(tmp, "runtime")
        for folder in (drive, start, runtime):
            os.makedirs(folder)
        os.chmod(runtime, 0o700)
        env = dict(os.environ, KESTRANE_SYSTEM_DRIVE=drive, QT_QPA_PLATFORM="offscreen",
                   KESTRANE_AUDIO="null", XDG_RUNTIME_DIR=runtime, HOME=tmp)
        root = os.path.join(drive, "Velmora", "Ombrix")
        folders = ("Library", "KestraneSetup", "KestraneHelp", "TempFls", "TempBedFiles",
                   "TempMixFiles")

        editor = subprocess.Popen([os.path.join(build, "bin", "Halvex")], cwd=start, env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        made = wait_for(lambda: all(os.path.isdir(os.path.join(root, f)) for f in folders),
                        DEADLINE)
        editor.send_signal(signal.SIGTERM)
        try:
            editor.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            editor.kill()
            editor.wait()
            faults.append("Halvex did not end on SIGTERM")
        print("Halvex made %s: %s" % (root, "yes" if made else "NO"))
        if not made:
            faults.append("Halvex made no data root")
        print("left by Halvex: %s" % sorted(tree(root)))

        def maker():
            run = subprocess.run([os.path.join(build, "bin", "kestrane-demo-station")], cwd=start,
                                 env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 text=True)
            print(run.stdout, end="")
            return run

        first = maker()
        if first.returncode != 0 or "Created a demo station in %s" % root not in first.stdout:
            faults.append("the maker did not make the demo station after Halvex")
        library = os.path.join(root, "Library")
        carts = [n for n in os.listdir(library) if n.lower().endswith(".wav")] \
            if os.path.isdir(library) else []
        print("carts in Library: %d" % len(carts))
        if len(carts) != 4:
            faults.append("Library holds %d carts, not the demo's 4" % len(carts))
        for made_file in (os.path.join("KestraneSchdl", "PCSched.kst"),
                          os.path.join("KestraneSetup", "Play On Start.txt")):
            if not os.path.isfile(os.path.join(root, made_file)):
                faults.append("no %s" % made_file)

        before = tree(root)
        second = maker()
        if second.returncode != 0 or "holds a station (" not in second.stdout:
            faults.append("run again, the maker did not say the root holds a station")
        if tree(root) != before:
            faults.append("run again, the maker changed the station")

    for fault in faults:
        print("FAULT: " + fault)
    print("PASS" if not faults else "FAIL")
    return 0 if not faults else 1


if __name__ == "__main__":
    sys.exit(main())
