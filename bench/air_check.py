#!/usr/bin/python3
"""Air check of short carts back to back, played by the built program.

Makes a demo station with kestrane-demo-station, puts WAV tone carts of --seconds in its library
in place of its tone carts (each cart its own pitch, at one level), runs the built Kestrane-Ombrix
offscreen on the file output ($KESTRANE_AUDIO=file:<wav>) until it has played --carts carts
back to back in automation, stops it, and reads the recording back sample by sample: between
the first and the last sound of those carts, the longest stretch of silence (a gap between two
carts) and the longest stretch of two carts on the air at once (an overlap), in milliseconds.

  bench/air_check.py [--build build] [--carts 10] [--seconds 1.0] [--keep DIR]

Exits 1 when the longest gap or overlap reaches --limit-ms (5 by default).
"""

import argparse
import array
import os
import re
import shutil
import sys
import tempfile
import time
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from playout_cost import RATE, environment, make_station, plays, start, stop, write_tone  # noqa: E402

SILENT = 33  # a sample below this (0.001 of full scale) three times running is dead air
TWO_CARTS = 20000  # each tone peaks at 12000: two carts at once pass this


def tone_carts(library, seconds):
    """Replaces every tone cart by a WAV of `seconds` under the same cart number."""
    tenths = int(round(seconds * 10))
    runtime = f"{tenths // 600:02d}_{tenths // 10 % 60:02d}_{tenths % 10}"
    for i, name in enumerate(sorted(os.listdir(library))):
        m = re.match(r"(.*)\+\d\d_\d\d_\d\+\.wav$", name)
        if not m:
            continue
        os.remove(os.path.join(library, name))
        write_tone(os.path.join(library, f"{m.group(1)}+{runtime}+.wav"), seconds,
                   330.0 + 110.0 * i)


def read_levels(path):
    """The louder channel of every frame."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            sys.exit("the recording is not 16-bit PCM")
        channels = w.getnchannels()
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    levels = array.array("i", [0]) * (len(data) // channels)
    for f in range(len(levels)):
        levels[f] = max(abs(data[f * channels + c]) for c in range(channels))
    return levels, w.getframerate()


def air_check(levels, first, last):
    gap = run = 0
    gap_at = None
    overlap = 0
    loud_from = loud_last = -1
    for f in range(first, last + 1):
        m = levels[f]
        run = run + 1 if m <= SILENT else 0
        if run >= 3 and run > gap:
            gap, gap_at = run, f - run + 1
        if m > TWO_CARTS:
            if loud_from < 0 or f - loud_last > RATE // 100:
                loud_from = f
            loud_last = f
            overlap = max(overlap, loud_last - loud_from + 1)
    return gap, gap_at, overlap


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default="build")
    p.add_argument("--carts", type=int, default=10)
    p.add_argument("--seconds", type=float, default=1.0)
    p.add_argument("--limit-ms", type=float, default=5.0)
    p.add_argument("--keep", help="work in this folder and leave it")
    args = p.parse_args()
    build = os.path.abspath(args.build)
    work = args.keep or tempfile.mkdtemp(prefix="air-check-")
    output = os.path.join(work, "program.wav")
    env = environment(work, output, "offscreen", None)
    root, library = make_station(build, work, env)
    tone_carts(library, args.seconds)
    log = os.path.join(root, "KestraneLogs", "PCPlainLog.kst")
    proc = start(build, work, env)
    try:
        deadline = time.monotonic() + 120 + args.carts * args.seconds * 3
        # One more start than the carts measured: the last one measured has then played whole.
        while plays(log) < args.carts + 2 and proc.poll() is None and time.monotonic() < deadline:
            time.sleep(0.02)
        if proc.poll() is not None or plays(log) < args.carts + 2:
            sys.exit("the program did not play the carts; see " + work)
        time.sleep(0.5)
    finally:
        stop(proc)

    levels, rate = read_levels(output)
    first = next((f for f, m in enumerate(levels) if m > SILENT), None)
    if first is None:
        sys.exit("nothing went on the air; see " + work)
    # The measured stretch: from the first sound, the carts' length back to back.
    last = min(len(levels) - 1, first + int(args.carts * args.seconds * rate) - 1)
    gap, gap_at, overlap = air_check(levels, first, last)
    ms = 1000.0 / rate
    print(f"carts: {args.carts} x {args.seconds:g} s back to back, measured "
          f"{(last - first + 1) * ms / 1000:.3f} s from the first sound")
    where = f" at {(gap_at - first) * ms / 1000:.3f} s" if gap_at is not None else ""
    print(f"longest gap:     {gap * ms:.2f} ms{where}")
    print(f"longest overlap: {overlap * ms:.2f} ms")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)
    return 0 if gap * ms < args.limit_ms and overlap * ms < args.limit_ms else 1


if __name__ == "__main__":
    sys.exit(main())
