#!/usr/bin/python3
"""Memory and library scan of the running program: the demo station, then the same station with
20,000 more coded carts (hard links of one of its tone carts) in its library folder.

For each it starts the built program offscreen on the null audio output, waits until the start
is over (its main thread idle), and reads /proc: the resident set (VmRSS) and its peak (VmHWM),
and the main thread's CPU time for the whole start. The scan's share is the difference between
the two starts. An unsorted listing of the same folder (os.scandir, names only) is the anchor.
A rescan of the unchanged library is the setup screen's "Load Directory" in a window test; here
the start's figures are given.

  bench/program_library.py [--build build] [--carts 20000] [--runs 3]

What each large table of the station costs is printed by bench_library_memory (same carts).
"""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from playout_cost import stop  # noqa: E402


def status_kb(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return -1


def main_cpu(pid):
    with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e9


def start_station(build, folder, extra):
    run = os.path.join(folder, "run")
    drive = os.path.join(folder, "drive")
    os.makedirs(run, mode=0o700)
    os.makedirs(drive)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=run,
               KESTRANE_SYSTEM_DRIVE=drive, KESTRANE_AUDIO="null")
    subprocess.run([os.path.join(build, "bin", "kestrane-demo-station")], cwd=folder, env=env,
                   check=True, stdout=subprocess.DEVNULL)
    root = os.path.join(drive, "Velmora", "Ombrix")
    os.remove(os.path.join(root, "KestraneSetup", "Play On Start.txt"))
    library = os.path.join(root, "Library")
    if extra:
        tone = sorted(n for n in os.listdir(library) if n.endswith(".wav"))[0]
        rest = tone.split("+", 1)[1]
        for i in range(extra):
            os.link(os.path.join(library, tone), os.path.join(library, f"{30000 + i}+{rest}"))
    proc = subprocess.Popen([os.path.join(build, "bin", "Kestrane-Ombrix")], cwd=folder, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            stdin=subprocess.DEVNULL)
    # The start is over when the main thread has used no more than 20 ms in a second.
    last = 0.0
    deadline = time.monotonic() + 180
    time.sleep(3)
    while time.monotonic() < deadline:
        now = main_cpu(proc.pid)
        if now - last < 0.02 and last > 0:
            break
        last = now
        time.sleep(1)
    figures = (main_cpu(proc.pid), status_kb(proc.pid, "VmRSS"), status_kb(proc.pid, "VmHWM"))
    stop(proc)
    listing = time.perf_counter()
    names = [e.name for e in os.scandir(library)]
    listing = time.perf_counter() - listing
    return figures, listing, len(names)


def spread(values):
    return f"{min(values):8.1f} / {statistics.median(values):8.1f} / {max(values):8.1f}"


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default="build")
    p.add_argument("--carts", type=int, default=20000)
    p.add_argument("--runs", type=int, default=3)
    args = p.parse_args()
    build = os.path.abspath(args.build)
    rows = {k: [] for k in ("demo_cpu", "demo_rss", "demo_hwm", "big_cpu", "big_rss", "big_hwm",
                            "scan", "listing")}
    for run in range(args.runs):
        work = tempfile.mkdtemp(prefix="program-library-")
        try:
            (cpu, rss, hwm), _, _ = start_station(build, os.path.join(work, "demo"), 0)
            (bcpu, brss, bhwm), listing, files = start_station(build, os.path.join(work, "big"),
                                                               args.carts)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        rows["demo_cpu"].append(1000 * cpu)
        rows["demo_rss"].append(rss / 1024)
        rows["demo_hwm"].append(hwm / 1024)
        rows["big_cpu"].append(1000 * bcpu)
        rows["big_rss"].append(brss / 1024)
        rows["big_hwm"].append(bhwm / 1024)
        rows["scan"].append(1000 * (bcpu - cpu))
        rows["listing"].append(1000 * listing)
    print(f"{args.runs} runs; min / median / max")
    print(f"demo station: start, main thread CPU ms     {spread(rows['demo_cpu'])}")
    print(f"demo station: resident MB (VmRSS)           {spread(rows['demo_rss'])}")
    print(f"demo station: peak resident MB (VmHWM)      {spread(rows['demo_hwm'])}")
    print(f"+{args.carts} carts ({files} files): start, main thread CPU ms {spread(rows['big_cpu'])}")
    print(f"+{args.carts} carts: resident MB (VmRSS)       {spread(rows['big_rss'])}")
    print(f"+{args.carts} carts: peak resident MB (VmHWM)  {spread(rows['big_hwm'])}")
    print(f"the carts' share of the start (scan), ms    {spread(rows['scan'])}")
    print(f"unsorted listing of the folder, ms          {spread(rows['listing'])}")
    ratios = [s / l for s, l in zip(rows["scan"], rows["listing"]) if l > 0]
    print(f"scan / listing                              {spread(ratios)}")


if __name__ == "__main__":
    main()
