#!/usr/bin/python3
"""The demo station on the air while its processor is busy and its disk writes back.

Makes the demo station (build/bin/kestrane-demo-station) in a temporary system drive, starts
Kestrane-Ombrix offscreen on KESTRANE_AUDIO=file:<wav> under `taskset -c <cpu>` and, with --load,
puts on the same processor two busy loops and a disk writer (dd of 1000 MB to a file on the real
disk, then sync, over and over). After the given seconds the program is ended with SIGTERM, the
load is stopped and its file removed, and the figures are printed:

  - the "ERROR: MMRingBuffer empty error" lines of KestraneLogs/PCPlainLog.kst;
  - the silences (16-bit samples of magnitude 1 or less) in the program's WAV after its first
    sound: their count over 20 ms and the longest; the demo's carts are tones that run into each
    other, so every silence after the first sound is a drop-out;
  - the threads of the running program with their scheduling (ps -L).

With --stall=<ms>/<n> the program runs on storage that holds up every n-th read of 64 KB or more
(the players' block reads) for <ms> milliseconds (build/tests/kestrane_slow_reads.so preloaded into the program alone), as a
disk under a heavy write-back does now and then.

Usage: air_under_load.py <build dir> <seconds> [--cpu=N] [--load] [--disk-dir=<dir>]
       [--stall=<ms>/<n>] [--preload=<kestrane_slow_reads.so>] [--keep]
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from air_check import RATE, read_wav, silences  # noqa: E402


def start_load(cpu, disk_dir):
    procs = []
    for _ in range(2):
        procs.append(subprocess.Popen(["taskset", "-c", str(cpu), "sh", "-c", "while :; do :; done"],
                                      start_new_session=True))
    big = os.path.join(disk_dir, "air-under-load-%d.bin" % os.getpid())
    writer = ("while :; do dd if=/dev/zero of='%s' bs=1M count=1000 2>/dev/null; sync; done" % big)
    procs.append(subprocess.Popen(["taskset", "-c", str(cpu), "sh", "-c", writer],
                                  start_new_session=True))
    return procs, big


def stop_load(procs, big):
    for p in procs:
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        p.wait()
    if big and os.path.exists(big):
        os.remove(big)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    opts = dict(a[2:].split("=", 1) if "=" in a else (a[2:], "1")
                for a in sys.argv[1:] if a.startswith("--"))
    if len(args) != 2:
        print(__doc__)
        return 2
    build = os.path.abspath(args[0])
    seconds = float(args[1])
    cpu = int(opts.get("cpu", "5"))
    tmp = tempfile.mkdtemp(prefix="air-under-load-")
    drive = os.path.join(tmp, "drive")
    run_dir = os.path.join(tmp, "run")
    os.makedirs(drive)
    os.makedirs(run_dir, mode=0o700)
    wav = os.path.join(tmp, "program.wav")
    env = dict(os.environ)
    env.update({"KESTRANE_SYSTEM_DRIVE": drive, "XDG_RUNTIME_DIR": run_dir,
                "QT_QPA_PLATFORM": "offscreen", "KESTRANE_AUDIO": "file:" + wav})
    subprocess.run([os.path.join(build, "bin", "kestrane-demo-station")], env=env, cwd=tmp,
                   check=True, stdout=subprocess.DEVNULL)
    procs, big = [], None
    if "load" in opts:
        procs, big = start_load(cpu, opts.get("disk-dir", "/var/tmp"))
    if "stall" in opts:
        ms, every = opts["stall"].split("/")
        env["LD_PRELOAD"] = opts.get("preload", os.path.join(build, "tests",
                                                             "kestrane_slow_reads.so"))
        env["SLOW_READ_STALL_US"] = str(int(ms) * 1000)
        env["SLOW_READ_STALL_EVERY"] = every
        env["SLOW_READ_STALL_MIN_BYTES"] = str(64 * 1024)
    out = open(os.path.join(tmp, "program.out"), "w")
    p = subprocess.Popen(["taskset", "-c", str(cpu), os.path.join(build, "bin", "Kestrane-Ombrix")],
                         env=env, cwd=tmp, stdout=out, stderr=subprocess.STDOUT)
    threads = ""
    born = None
    try:
        started = time.time()
        while time.time() - started < seconds and p.poll() is None:
            time.sleep(0.01 if born is None else 1)
            if born is None and os.path.exists(wav):
                born = time.time()
            if not threads and time.time() - started > 20:
                # Thread names hold blanks: the scheduling columns come first.
                threads = subprocess.run(["ps", "-L", "-o", "tid,cls,rtprio,ni,comm", "-p",
                                          str(p.pid)], capture_output=True, text=True).stdout
                with open("/proc/%d/status" % p.pid) as status:
                    threads += "".join(l for l in status if l.startswith("VmRSS"))
        sent = time.time()
        p.send_signal(signal.SIGTERM)
        p.wait(timeout=120)
    finally:
        if p.poll() is None:
            p.kill()
        stop_load(procs, big)
    root = None
    for dirpath, dirnames, filenames in os.walk(drive):
        if "PCPlainLog.kst" in filenames and dirpath.endswith("KestraneLogs"):
            root = dirpath
    empty = 0
    if root:
        with open(os.path.join(root, "PCPlainLog.kst"), "rb") as f:
            lines = f.read().decode("latin-1").splitlines()
        empty = sum(1 for line in lines if "MMRingBuffer empty" in line)
        for line in lines:
            if "udio threads" in line:
                print("log:", line.strip())
    left = read_wav(wav)
    first = next((i for i, v in enumerate(left) if abs(v) > 1), len(left))
    gaps = silences(left, first, len(left) - 1) if first < len(left) else []
    # A run of silence at the end is the program stopping.
    gaps = [g for g in gaps if g[1] < len(left) - 1]
    long_gaps = [g for g in gaps if g[1] - g[0] > RATE // 50]
    longest = max((g[1] - g[0] for g in gaps), default=0)
    print("cpu %d, load %s, stalls %s, %.0f s on the air (WAV %.1f s)" %
          (cpu, "yes" if procs else "no", opts.get("stall", "none"), seconds, len(left) / RATE))
    print("MMRingBuffer empty lines: %d" % empty)
    if born is not None:
        # The output renders on the clock from the file's birth to the end; time it could not
        # render (its thread held up past its lead) is dropped, and the WAV comes out short.
        print("WAV short of the clock by %.2f s (%.1f s from the file's birth to the end)" %
              ((sent - born) - len(left) / RATE, sent - born))
    print("silences over 20 ms after the first sound: %d, longest %.1f ms" %
          (len(long_gaps), longest * 1000.0 / RATE))
    for g in long_gaps[:20]:
        print("  at %.2f s: %.1f ms" % (g[0] / RATE, (g[1] - g[0]) * 1000.0 / RATE))
    print(threads)
    if "keep" in opts:
        print("kept", tmp)
    else:
        subprocess.run(["rm", "-rf", tmp])
    return 0


if __name__ == "__main__":
    sys.exit(main())
