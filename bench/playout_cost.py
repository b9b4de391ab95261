#!/usr/bin/python3
"""Play-out cost of the running program against plain MPEG decoding, in one run.

Makes a demo station with kestrane-demo-station, puts MP3 carts (constant bit rate, made with
`lame`) in its library in place of the tone carts, and runs the built program offscreen on the
file output until it has played the carts back to back. Reports the program's CPU time per
second of audio played, the same for `mpg123 -w` decoding the same files, their ratio, and the
idle figure: the program up on the same station with nothing playing.

CPU time is the kernel's account of the process (all its threads, user and system).

  bench/playout_cost.py [--build build] [--carts 10] [--seconds 30] [--kbps 192]
                        [--idle-seconds 20] [--keep DIR]

Needs `lame` and `mpg123` (scripts/setup installs both).
"""

import argparse
import math
import os
import re
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

RATE = 44100
TICK = os.sysconf("SC_CLK_TCK")


def write_tone(path, seconds, frequency):
    frames = int(round(seconds * RATE))
    step = 2.0 * math.pi * frequency / RATE
    one = [int(12000 * math.sin(step * i)) for i in range(RATE)]
    period = bytearray()
    for s in one:
        period += struct.pack("<hh", s, s)
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        whole, rest = divmod(frames, RATE)
        for _ in range(whole):
            w.writeframes(period)
        w.writeframes(bytes(period[: rest * 4]))


def cpu_seconds(pid):
    """User + system time of a running process and its reaped threads."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def thread_cpu_seconds(pid):
    """Time on the processor of the threads alive now, to the nanosecond (the idle figure is
    too small for the clock ticks of cpu_seconds)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


def main_thread_cpu_seconds(pid):
    """Time on the processor of the program's main (window) thread."""
    with open(f"/proc/{pid}/task/{pid}/schedstat") as f:
        return int(f.read().split()[0]) / 1e9


def plays(log):
    try:
        with open(log, encoding="latin-1") as f:
            return sum(" played in play list" in line for line in f)
    except FileNotFoundError:
        return 0


def make_station(build, folder, env):
    os.makedirs(folder, exist_ok=True)
    subprocess.run([os.path.join(build, "bin", "kestrane-demo-station")], cwd=folder, env=env,
                   check=True, stdout=subprocess.DEVNULL)
    root = os.path.join(env["KESTRANE_SYSTEM_DRIVE"], "Velmora", "Ombrix")
    return root, os.path.join(root, "Library")


def environment(folder, output):
    env = dict(os.environ)
    run = os.path.join(folder, "run")
    drive = os.path.join(folder, "drive")
    os.makedirs(run, exist_ok=True)
    os.chmod(run, 0o700)
    os.makedirs(drive, exist_ok=True)
    env.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=run, KESTRANE_SYSTEM_DRIVE=drive,
               KESTRANE_AUDIO="file:" + output)
    env.pop("KESTRANE_NO_DEMO", None)
    return env


def start(build, folder, env):
    out = open(os.path.join(folder, "program.out"), "wb")
    return subprocess.Popen([os.path.join(build, "bin", "Kestrane-Ombrix")], cwd=folder, env=env,
                            stdout=out, stderr=subprocess.STDOUT)


def stop(proc):
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=60)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def mp3_carts(library, work, seconds, kbps):
    """Replaces every tone cart by an MP3 of `seconds` under the same cart number."""
    tenths = int(round(seconds * 10))
    runtime = f"{tenths // 600:02d}_{tenths // 10 % 60:02d}_{tenths % 10}"
    made = {}
    for i, name in enumerate(sorted(os.listdir(library))):
        m = re.match(r"(.*)\+\d\d_\d\d_\d\+\.wav$", name)
        if not m:
            continue
        tone = os.path.join(work, f"tone{i}.wav")
        write_tone(tone, seconds, 330.0 + 110.0 * i)
        coded = f"{m.group(1)}+{runtime}+.mp3"
        target = os.path.join(library, coded)
        subprocess.run(["lame", "--quiet", "--cbr", "-b", str(kbps), tone, target], check=True)
        os.remove(os.path.join(library, name))
        os.remove(tone)
        made[name.split("+", 1)[0]] = target
    return made


def played_order(root, count):
    order = []
    with open(os.path.join(root, "KestraneLogs", "PCPlainLog.kst"), encoding="latin-1") as f:
        for line in f:
            m = re.search(r"Cart number: (\S+) played in play list", line)
            if m:
                order.append(m.group(1))
    return order[:count]


def measure_playout(args, folder):
    env = environment(folder, os.path.join(folder, "program.wav"))
    root, library = make_station(args.build, folder, env)
    files = mp3_carts(library, folder, args.seconds, args.kbps)
    log = os.path.join(root, "KestraneLogs", "PCPlainLog.kst")
    proc = start(args.build, folder, env)
    try:
        deadline = time.monotonic() + 120
        while plays(log) < 1 and proc.poll() is None and time.monotonic() < deadline:
            time.sleep(0.02)
        first_cpu, first_at = cpu_seconds(proc.pid), time.monotonic()
        first_window = main_thread_cpu_seconds(proc.pid)
        deadline = first_at + args.carts * args.seconds * 2 + 60
        while plays(log) < args.carts + 1 and proc.poll() is None and time.monotonic() < deadline:
            time.sleep(0.02)
        if proc.poll() is not None or plays(log) < args.carts + 1:
            sys.exit("the program did not play the carts; see " + folder)
        cpu, wall = cpu_seconds(proc.pid) - first_cpu, time.monotonic() - first_at
        window = main_thread_cpu_seconds(proc.pid) - first_window
    finally:
        stop(proc)
    order = played_order(root, args.carts)
    return cpu, window, wall, [files[c] for c in order]


def measure_decoder(files, folder):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    for i, path in enumerate(files):
        subprocess.run(["mpg123", "-q", "-w", os.path.join(folder, f"decoded{i}.wav"), path],
                       check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def measure_idle(args, folder):
    env = environment(folder, os.path.join(folder, "idle.wav"))
    root, _ = make_station(args.build, folder, env)
    # Without the start marker the station comes up with its carts and schedule and waits.
    os.remove(os.path.join(root, "KestraneSetup", "Play On Start.txt"))
    proc = start(args.build, folder, env)
    try:
        time.sleep(args.settle)
        if proc.poll() is not None:
            sys.exit("the program stopped; see " + folder)
        first = thread_cpu_seconds(proc.pid)
        time.sleep(args.idle_seconds)
        cpu = thread_cpu_seconds(proc.pid) - first
    finally:
        stop(proc)
    return cpu


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default="build")
    p.add_argument("--carts", type=int, default=10)
    p.add_argument("--seconds", type=float, default=30.0)
    p.add_argument("--kbps", type=int, default=192)
    p.add_argument("--idle-seconds", type=float, default=20.0)
    p.add_argument("--settle", type=float, default=8.0, help="seconds after start before idle")
    p.add_argument("--keep", help="work in this folder and leave it")
    args = p.parse_args()
    args.build = os.path.abspath(args.build)
    for tool in ("lame", "mpg123"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed (scripts/setup installs it)")
    work = args.keep or tempfile.mkdtemp(prefix="playout-cost-")
    try:
        cpu, window, wall, files = measure_playout(args, os.path.join(work, "playout"))
        decode = measure_decoder(files, os.path.join(work, "playout"))
        idle = measure_idle(args, os.path.join(work, "idle"))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    audio = args.carts * args.seconds
    program = 1000.0 * cpu / audio
    decoder = 1000.0 * decode / audio
    print(f"carts: {args.carts} x {args.seconds:g} s MP3 at {args.kbps} kbit/s, "
          f"{wall:.1f} s of wall time for {audio:g} s of audio")
    print(f"program play-out: {program:.2f} ms CPU per second of audio")
    print(f"mpg123 -w:        {decoder:.2f} ms CPU per second of audio")
    print(f"ratio program / mpg123: {program / decoder if decoder > 0 else float('inf'):.2f}")
    # The window thread paints the on-air read-outs and runs the station's timers; the other
    # threads decode, mix and write the audio.
    shown = 1000.0 * window / audio
    rest = max(0.0, program - shown)
    print(f"  window thread:  {shown:.2f} ms/s; audio and other threads: {rest:.2f} ms/s "
          f"({rest / decoder if decoder > 0 else float('inf'):.2f}x mpg123)")
    print(f"program idle:     {1000.0 * idle / args.idle_seconds:.2f} ms CPU per second "
          f"(nothing playing, {args.idle_seconds:g} s)")


if __name__ == "__main__":
    main()
