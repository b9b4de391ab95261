#!/usr/bin/python3
"""Memory, library scan and start of the running program: the demo station, then the same
station with more coded carts (hard links of one of its tone carts) in its library folder, for
each count given (20,000 and 100,000 by default), in the same run.

For each it starts the built program offscreen on the null audio output, the station set to
play on start, notes the time from the start of the process to the first cart played (its
"played in play list" line in the plain log), waits until the start is over (its main thread
idle), and reads /proc: the resident set (VmRSS) and its peak (VmHWM), and the main thread's CPU
time for the whole start. The scan's share is the difference from the demo station's start. An
unsorted listing of the same folder (os.scandir, names only) is the anchor. A rescan of the
unchanged library is timed by bench_program_scan (the station with its windows, in one process).

  bench/program_library.py [--build build] [--carts 20000,100000] [--runs 3]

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
from playout_cost import plays, stop  # noqa: E402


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
    library = os.path.join(root, "Library")
    if extra:
        tone = sorted(n for n in os.listdir(library) if n.endswith(".wav"))[0]
        rest = tone.split("+", 1)[1]
        source = None
        for i in range(extra):
            # A file takes at most 65,000 names on ext4: a fresh copy (outside the library) every
            # 50,000.
            if i % 50000 == 0:
                source = os.path.join(folder, f"source{i // 50000}.wav")
                shutil.copyfile(os.path.join(library, tone), source)
            os.link(source, os.path.join(library, f"{30000 + i}+{rest}"))
    log = os.path.join(root, "KestraneLogs", "PCPlainLog.kst")
    started = time.monotonic()
    proc = subprocess.Popen([os.path.join(build, "bin", "Kestrane-Ombrix")], cwd=folder, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            stdin=subprocess.DEVNULL)
    first_audio = float("nan")
    deadline = started + 180
    while proc.poll() is None and time.monotonic() < deadline:
        if plays(log) > 0:
            first_audio = time.monotonic() - started
            break
        time.sleep(0.01)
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
    figures = (main_cpu(proc.pid), status_kb(proc.pid, "VmRSS"), status_kb(proc.pid, "VmHWM"),
               first_audio)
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
    p.add_argument("--carts", default="20000,100000")
    p.add_argument("--runs", type=int, default=3)
    args = p.parse_args()
    build = os.path.abspath(args.build)
    counts = [int(c) for c in args.carts.split(",") if c.strip()]
    rows = {}

    def add(key, value):
        rows.setdefault(key, []).append(value)

    files = {}
    for run in range(args.runs):
        work = tempfile.mkdtemp(prefix="program-library-")
        try:
            (cpu, rss, hwm, audio), _, _ = start_station(build, os.path.join(work, "demo"), 0)
            add("demo cpu", 1000 * cpu)
            add("demo rss", rss / 1024)
            add("demo hwm", hwm / 1024)
            add("demo audio", 1000 * audio)
            for n in counts:
                (bcpu, brss, bhwm, baudio), listing, files[n] = start_station(
                    build, os.path.join(work, f"big{n}"), n)
                add(f"{n} cpu", 1000 * bcpu)
                add(f"{n} rss", brss / 1024)
                add(f"{n} hwm", bhwm / 1024)
                add(f"{n} audio", 1000 * baudio)
                add(f"{n} scan", 1000 * (bcpu - cpu))
                add(f"{n} listing", 1000 * listing)
                add(f"{n} scan/listing", (bcpu - cpu) / listing if listing > 0 else float("inf"))
                add(f"{n} kb per cart", (brss - rss) / n)
                add(f"{n} audio ratio", baudio / audio if audio > 0 else float("inf"))
        finally:
            shutil.rmtree(work, ignore_errors=True)
    print(f"{args.runs} runs; min / median / max")
    print(f"demo station: start, main thread CPU ms        {spread(rows['demo cpu'])}")
    print(f"demo station: resident MB (VmRSS)              {spread(rows['demo rss'])}")
    print(f"demo station: peak resident MB (VmHWM)         {spread(rows['demo hwm'])}")
    print(f"demo station: start to first audio, ms         {spread(rows['demo audio'])}")
    for n in counts:
        print(f"+{n} carts ({files[n]} files):")
        print(f"  start, main thread CPU ms                    {spread(rows[f'{n} cpu'])}")
        print(f"  resident MB (VmRSS)                          {spread(rows[f'{n} rss'])}")
        print(f"  peak resident MB (VmHWM)                     {spread(rows[f'{n} hwm'])}")
        print(f"  KB a cart above the demo station (VmRSS)     {spread(rows[f'{n} kb per cart'])}")
        print(f"  the carts' share of the start (scan), ms     {spread(rows[f'{n} scan'])}")
        print(f"  unsorted listing of the folder, ms           {spread(rows[f'{n} listing'])}")
        print(f"  scan / listing                               {spread(rows[f'{n} scan/listing'])}")
        print(f"  start to first audio, ms                     {spread(rows[f'{n} audio'])}")
        print(f"  start to first audio / demo station's        {spread(rows[f'{n} audio ratio'])}")
    if len(counts) > 1:
        a, b = counts[0], counts[-1]
        ratios = [y / x for x, y in zip(rows[f"{a} scan"], rows[f"{b} scan"]) if x > 0]
        print(f"scan of {b} / scan of {a} carts                {spread(ratios)}")


if __name__ == "__main__":
    main()
