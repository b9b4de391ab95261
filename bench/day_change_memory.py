#!/usr/bin/python3
"""Resident memory of the running program across several changes of the day.

Makes the demo station with kestrane-demo-station and runs the built program offscreen on the
null output, playing in automation, with its civil time moved (bench/shifted_civil_time.c, a
preload built here with cc): the real time plus an offset read from a file; its monotonic clock
and its timers are the real ones. The
offset puts the station's clock at 23:58:30; once it has passed midnight and the day's work
(the daily backup, 48 s after the change of day) is done, the offset moves it to 23:58:30 of
that new day, and so on for --days changes of the day. The resident set (VmRSS) is read every
few seconds; printed: just before each midnight, and --after seconds after it.

  bench/day_change_memory.py [--build build] [--days 4] [--after 100] [--lead 90] [--keep DIR]

A station whose memory is flat across days shows the same figure after every midnight from the
first on. What the first midnight adds is the first hour load of the run (the first change of
the hour): the hour loader reads the week file (PCSched.kst, about 4 MB) and keeps it as the week
last read, which a later load falls back on when the file cannot be read; a station started
more than an hour before midnight has it before the first midnight.
"""

import argparse
import datetime
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from playout_cost import stop  # noqa: E402

PRELOAD_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "shifted_civil_time.c")


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return -1.0


def write_offset(path, target):
    """The offset that makes the local time read `target` (a naive local datetime) now."""
    offset = int(round(target.timestamp() - time.time()))
    with open(path + ".new", "w") as f:
        f.write(f"{offset:+d}\n")
    os.replace(path + ".new", path)
    return offset


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default="build")
    p.add_argument("--days", type=int, default=4)
    p.add_argument("--after", type=float, default=100.0,
                   help="seconds after midnight at which the day's figure is read")
    p.add_argument("--lead", type=float, default=90.0,
                   help="seconds the station runs before the first midnight")
    p.add_argument("--keep", help="work in this folder and leave it")
    args = p.parse_args()
    build = os.path.abspath(args.build)
    work = args.keep or tempfile.mkdtemp(prefix="day-change-memory-")
    os.makedirs(work, exist_ok=True)
    preload = os.path.join(work, "shifted_civil_time.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", preload, PRELOAD_SOURCE, "-ldl"],
                   check=True)
    run = os.path.join(work, "run")
    drive = os.path.join(work, "drive")
    os.makedirs(run, mode=0o700, exist_ok=True)
    os.makedirs(drive, exist_ok=True)
    offset_file = os.path.join(work, "offset")
    day = datetime.date.today() + datetime.timedelta(days=1)
    write_offset(offset_file, datetime.datetime.combine(day + datetime.timedelta(days=1),
                                                        datetime.time(0, 0, 0)) -
                 datetime.timedelta(seconds=args.lead))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=run,
               KESTRANE_SYSTEM_DRIVE=drive, KESTRANE_AUDIO="null",
               LD_PRELOAD=preload, SHIFTED_TIME_FILE=offset_file)
    env.pop("KESTRANE_NO_DEMO", None)
    maker = dict(env)
    maker.pop("LD_PRELOAD")
    subprocess.run([os.path.join(build, "bin", "kestrane-demo-station")], cwd=work, env=maker,
                   check=True, stdout=subprocess.DEVNULL)
    out = open(os.path.join(work, "program.out"), "wb")
    proc = subprocess.Popen([os.path.join(build, "bin", "Kestrane-Ombrix")], cwd=work, env=env,
                            stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    rows = []
    try:
        for n in range(args.days):
            midnight = datetime.datetime.combine(day + datetime.timedelta(days=1),
                                                 datetime.time(0, 0, 0))
            before = after = -1.0
            while True:
                if proc.poll() is not None:
                    sys.exit("the program stopped; see " + work)
                local = datetime.datetime.fromtimestamp(time.time() + offset(offset_file))
                if local < midnight:
                    before = rss_mb(proc.pid)
                elif (local - midnight).total_seconds() >= args.after:
                    after = rss_mb(proc.pid)
                    break
                time.sleep(2)
            rows.append((midnight.date(), before, after))
            print(f"midnight into {midnight.date()}: {before:7.1f} MB before, {after:7.1f} MB "
                  f"{args.after:.0f} s after", flush=True)
            day = midnight.date()
            write_offset(offset_file, datetime.datetime.combine(day, datetime.time(23, 58, 30)))
            time.sleep(3)
    finally:
        stop(proc)
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    firsts = [a for _, _, a in rows]
    if len(firsts) > 1:
        print(f"after the first midnight: from {firsts[0]:.1f} to {firsts[-1]:.1f} MB "
              f"({firsts[-1] - firsts[0]:+.1f} MB over {len(firsts) - 1} more days)")


def offset(path):
    with open(path) as f:
        return int(f.read().strip())


if __name__ == "__main__":
    main()
