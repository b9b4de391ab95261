#!/usr/bin/python3
"""Play-out cost of the running program, side by side with a play-out server and bare floors.

Makes a demo station with kestrane-demo-station, puts MP3 carts (constant bit rate, made with
`lame`) in its library in place of the tone carts, and runs the built program on the file output.
In each round, at the same time on two processors (swapped each round, so that neither profits
from the quieter one):

- on one processor the program, playing the carts under automation;
- on the other a common open-source play-out server, liquidsoap, playing the same files back to
  back in real time into a WAV file (otherwise `mpg123` paced in real time to a null output), and
  the two floors, measured bare with no station code: a Qt window of 300 boxes recolouring two
  of them ten times a second (bench_repaint_floor, the least a window thread that repaints ten
  times a second costs) and a real-time file output mixing two sources into a WAV file every
  100 ms (bench_file_output_floor, the least the program's output thread costs).

The program and the server are each measured over two spans of their play: the first 30 s
(start-up page faults and all) and from 50 s on (steady state), each counted from its first
second of audio. For each span it reports the program's whole CPU time and its window thread's,
audio threads' (decoders "deck n", outputs "audio out n", the file writer "audio file n") and
other threads' share, against the floors:

- window thread / bare repaint;
- audio threads / (the program's own decoders + the bare file output);
- whole program / (bare repaint + the program's own decoders + the bare file output);
- whole program / server;

each as min / median / max over the rounds, and for each thread its wake-ups (voluntary
switches), preemptions (involuntary switches), page faults and CPU per second, and the program's
resident memory while it plays. Optionally (--idle) the program's idle cost too: up on the
station with automation off, and with automation on and nothing to play, against the
automation animation alone (bench_animation_cost).

CPU time is the kernel's account of the whole process: its CPU-time clock (the one
clock_getcpuclockid() names, to the nanosecond), which keeps the time of threads that have ended
(a decoder or a backup thread that finished, a server that ends its threads before it exits).
A thread's share is that thread's own account (schedstat), its page faults and switches from
/proc/<pid>/task/<tid>.

  bench/playout_cost.py [--build build] [--runs 3] [--platforms offscreen,xvfb]
                        [--cpus A,B] [--first 30] [--later-from 50] [--later 60]
                        [--seconds 45] [--kbps 192] [--idle] [--idle-seconds 20] [--keep DIR]

Needs `lame` and `mpg123` (scripts/setup installs both); `liquidsoap` and `xvfb` when present.
"""

import argparse
import math
import os
import re
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import wave

RATE = 44100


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


def process_cpu(pid):
    """CPU seconds of the whole process so far, ended threads included: the process's CPU-time
    clock (clock_getcpuclockid), else utime + stime of /proc/<pid>/stat."""
    try:
        return time.clock_gettime(((~pid) << 3) | 2)  # CPUCLOCK_SCHED of the process
    except OSError:
        pass
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def threads(pid):
    """{tid: (name, cpu seconds, (voluntary, involuntary) context switches, page faults)} of the
    threads alive now."""
    out = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        base = f"/proc/{pid}/task/{task}"
        try:
            with open(base + "/comm") as f:
                name = f.read().strip()
            with open(base + "/schedstat") as f:
                cpu = int(f.read().split()[0]) / 1e9
            with open(base + "/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            faults = int(fields[7]) + int(fields[9])
            woke = preempted = 0
            with open(base + "/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches"):
                        woke = int(line.split()[1])
                    elif line.startswith("nonvoluntary_ctxt_switches"):
                        preempted = int(line.split()[1])
            out[int(task)] = (name, cpu, (woke, preempted), faults)
        except (FileNotFoundError, ProcessLookupError, IndexError, ValueError):
            pass
    return out


def resident_mib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except (FileNotFoundError, ProcessLookupError):
        pass
    return None


class Look:
    """A process at one moment: its whole CPU time and each thread's figures."""

    def __init__(self, pid):
        self.threads = threads(pid)
        self.total = process_cpu(pid)
        self.at = time.monotonic()


class Span:
    """What a process did between two looks: its whole CPU time, and each thread's."""

    def __init__(self, pid, first=None, last=None):
        self.pid = pid
        self.first = first or Look(pid)
        if last:
            self.end(last)

    def end(self, last=None):
        last = last or Look(self.pid)
        self.total = last.total - self.first.total
        self.wall = last.at - self.first.at
        self.rows = []  # (tid, name, cpu s, (wake-ups, preemptions), page faults)
        for tid, (name, cpu, (woke, preempted), faults) in last.threads.items():
            if tid in self.first.threads:
                _, c0, (w0, p0), f0 = self.first.threads[tid]
            else:
                c0, w0, p0, f0 = 0.0, 0, 0, 0
            self.rows.append((tid, name, cpu - c0, (woke - w0, preempted - p0), faults - f0))
        # Threads that ended within the span (or between the two looks): what the process
        # spent that no living thread accounts for.
        self.ended = max(0.0, self.total - sum(row[2] for row in self.rows))
        return self

    def ms_per_s(self, seconds):
        return 1000.0 * seconds / self.wall

    def cpu(self, main_only=False, others_only=False):
        main = sum(row[2] for row in self.rows if row[0] == self.pid)
        if main_only:
            return main
        if others_only:
            return self.total - main
        return self.total

    def deck_cpu(self):
        """The decks' decoders alone (threads named "deck n")."""
        return sum(row[2] for row in self.rows
                   if row[0] != self.pid and row[1].startswith("deck"))

    def audio_cpu(self):
        """The audio threads' share: the decks' decoders, the outputs and the file output's
        writer (the program names them "deck n", "audio out n", "audio file n", "audio in")."""
        return sum(row[2] for row in self.rows
                   if row[0] != self.pid and row[1].startswith(("deck", "audio")))

    def faults_of(self, prefix):
        return sum(row[4] for row in self.rows if row[1].startswith(prefix) and row[0] != self.pid)

    def wakes(self):
        """[(name, wake-ups per second, preemptions per second, page faults per second, ms of
        CPU per second)] of the threads that ran, and of the threads that ended within the span.
        A wake-up is a voluntary switch (the thread slept and was woken); a preemption an
        involuntary one (a busy machine gave its processor to another thread)."""
        out = []
        for tid, name, cpu, (woke, preempted), faults in sorted(self.rows):
            label = "window" if tid == self.pid else name
            if woke + preempted + faults > 0 or cpu > 0:
                out.append((label, woke / self.wall, preempted / self.wall, faults / self.wall,
                            1000.0 * cpu / self.wall))
        if self.ended > 0:
            out.append(("(ended threads)", 0.0, 0.0, 0.0, 1000.0 * self.ended / self.wall))
        return out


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


def environment(folder, output, platform, display):
    env = dict(os.environ)
    run = os.path.join(folder, "run")
    drive = os.path.join(folder, "drive")
    os.makedirs(run, exist_ok=True)
    os.chmod(run, 0o700)
    os.makedirs(drive, exist_ok=True)
    env.update(XDG_RUNTIME_DIR=run, KESTRANE_SYSTEM_DRIVE=drive, KESTRANE_AUDIO="file:" + output)
    if platform == "xvfb":
        env["QT_QPA_PLATFORM"] = "xcb"
        env["DISPLAY"] = display
    else:
        env["QT_QPA_PLATFORM"] = "offscreen"
    env.pop("KESTRANE_NO_DEMO", None)
    return env


def pinned(cpu):
    """A preexec function that keeps the child to one processor."""
    return (lambda: os.sched_setaffinity(0, {cpu})) if cpu is not None else None


def start(build, folder, env, cpu=None):
    out = open(os.path.join(folder, "program.out"), "wb")
    return subprocess.Popen([os.path.join(build, "bin", "Kestrane-Ombrix")], cwd=folder, env=env,
                            stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                            preexec_fn=pinned(cpu))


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


def start_server(files, folder, cpu):
    """liquidsoap playing the files back to back, round and round, in real time into a WAV file;
    mpg123 paced in real time to a null output when liquidsoap is missing. (process, its WAV or
    None, its name)."""
    if shutil.which("liquidsoap"):
        listing = os.path.join(folder, "server.m3u")
        with open(listing, "w") as f:
            f.write("\n".join(files) + "\n")
        out = os.path.join(folder, "server.wav")
        script = os.path.join(folder, "server.liq")
        with open(script, "w") as f:
            f.write('settings.init.allow_root.set(true)\n'
                    'settings.log.stdout.set(false)\n'
                    f's = playlist(mode="normal", reload_mode="never", "{listing}")\n'
                    f'output.file(%wav, "{out}", fallible=true, s)\n')
        proc = subprocess.Popen(["liquidsoap", script], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                                preexec_fn=pinned(cpu))
        return proc, out, "liquidsoap"
    proc = subprocess.Popen(["mpg123", "-q", "-o", "null", "--realtime", "--loop", "-1"] + files,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=pinned(cpu))
    return proc, None, "mpg123 paced"


def start_floor(program, extra, seconds, env, cpu, folder, name):
    """A floor benchmark, in the background; its output goes to <folder>/<name>.out."""
    if not os.path.exists(program):
        return None
    out = open(os.path.join(folder, name + ".out"), "w")
    return subprocess.Popen([program] + extra + [str(seconds)], env=env, stdout=out,
                            stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                            preexec_fn=pinned(cpu))


def floor_figure(proc, folder, name, pattern):
    if proc is None:
        return None
    try:
        proc.wait(timeout=120)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return None
    with open(os.path.join(folder, name + ".out")) as f:
        m = re.search(pattern, f.read())
    return float(m.group(1)) if m else None


class Timeline:
    """Looks at a process at its first audio, after `first` seconds, at `later_from` and
    `later_from + later` seconds of play. started() says whether its first audio came."""

    def __init__(self, pid, marks):
        self.pid = pid
        self.marks = marks  # seconds after the first audio
        self.looks = []
        self.t0 = None
        self.rss = None

    def tick(self, playing_now):
        if self.t0 is None:
            if playing_now:
                self.looks.append(Look(self.pid))
                self.t0 = self.looks[0].at
            return
        k = len(self.looks) - 1  # marks reached so far
        if k < len(self.marks) and time.monotonic() - self.t0 >= self.marks[k]:
            if k == len(self.marks) - 1:
                self.rss = resident_mib(self.pid)
            self.looks.append(Look(self.pid))

    def done(self):
        return len(self.looks) == len(self.marks) + 1

    def span(self, a, b):
        return Span(self.pid, self.looks[a], self.looks[b])


def measure_round(args, folder, platform, display, cpus):
    """One round: the program on cpus[0], the server and the floors on cpus[1], at once."""
    env = environment(folder, os.path.join(folder, "program.wav"), platform, display)
    root, library = make_station(args.build, folder, env)
    files = sorted(mp3_carts(library, folder, args.seconds, args.kbps).values())
    log = os.path.join(root, "KestraneLogs", "PCPlainLog.kst")
    length = args.later_from + args.later
    marks = [args.first, args.later_from, length]
    window_env = dict(os.environ)
    if platform == "xvfb":
        window_env.update(QT_QPA_PLATFORM="xcb", DISPLAY=display)
    else:
        window_env["QT_QPA_PLATFORM"] = "offscreen"

    proc = start(args.build, folder, env, cpus[0])
    server, server_wav, server_name = start_server(files, folder, cpus[1])
    floors = {
        "repaint": start_floor(os.path.join(args.build, "bench", "bench_repaint_floor"), [],
                               length, window_env, cpus[1], folder, "repaint"),
        "output": start_floor(os.path.join(args.build, "bench", "bench_file_output_floor"),
                              [os.path.join(folder, "floor.wav")], length, window_env, cpus[1],
                              folder, "output"),
    }
    program = Timeline(proc.pid, marks)
    served = Timeline(server.pid, marks)
    try:
        deadline = time.monotonic() + 120 + length
        while not (program.done() and served.done()):
            if proc.poll() is not None or server.poll() is not None:
                sys.exit("the program or the server stopped; see " + folder)
            if time.monotonic() > deadline:
                sys.exit("no audio within the time; see " + folder)
            program.tick(plays(log) >= 1)
            # The server's first second of audio: its WAV holds more than a header.
            served.tick(server_wav is None or
                        (os.path.exists(server_wav) and os.path.getsize(server_wav) > 1 << 16))
            time.sleep(0.02)
    finally:
        stop(proc)
        server.terminate()
        try:
            server.wait(timeout=30)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
    repaint = floor_figure(floors["repaint"], folder, "repaint",
                           r"([0-9.]+) ms CPU per second, [0-9.]+ window-thread")
    output = floor_figure(floors["output"], folder, "output", r"([0-9.]+) ms CPU per second")
    return {
        "first": (program.span(0, 1), served.span(0, 1)),
        "later": (program.span(2, 3), served.span(2, 3)),
        "repaint": repaint,
        "output": output,
        "rss": program.rss,
        "server_name": server_name,
    }


def measure_idle(args, folder, platform, display, automation):
    """The program up on the demo station with nothing playing, for --idle-seconds."""
    env = environment(folder, os.path.join(folder, "idle.wav"), platform, display)
    root, _ = make_station(args.build, folder, env)
    # Without the start marker the station comes up with its carts and schedule and waits.
    os.remove(os.path.join(root, "KestraneSetup", "Play On Start.txt"))
    if automation:
        # Automation comes back on (as after an improper shutdown) with nothing to play: an
        # empty week and no automated hours, so neither the hour loads nor random play give it
        # a cart.
        open(os.path.join(root, "KestraneSetup", "Automation is On"), "w").close()
        os.remove(os.path.join(root, "KestraneSchdl", "PCSched.kst"))
        with open(os.path.join(root, "KestraneSetup", "AirSched.txt"), "w", newline="") as f:
            f.write("\r\n" * 168)
    proc = start(args.build, folder, env)
    try:
        time.sleep(args.settle)
        if proc.poll() is not None:
            sys.exit("the program stopped; see " + folder)
        span = Span(proc.pid)
        time.sleep(args.idle_seconds)
        span.end()
    finally:
        stop(proc)
    return span


def run_window_bench(program, args, platform, display):
    """Runs a window benchmark for the idle span on the platform; its standard output."""
    env = dict(os.environ)
    if platform == "xvfb":
        env.update(QT_QPA_PLATFORM="xcb", DISPLAY=display)
    else:
        env["QT_QPA_PLATFORM"] = "offscreen"
    return subprocess.run([program, str(args.idle_seconds)], env=env, capture_output=True,
                          text=True, check=True).stdout


def measure_animation(args, platform, display):
    program = os.path.join(args.build, "bench", "bench_animation_cost")
    if not os.path.exists(program):
        return None
    out = run_window_bench(program, args, platform, display)
    m = re.search(r"([0-9.]+) ms CPU per second, ([0-9.]+) window-thread", out)
    return (float(m.group(1)), float(m.group(2))) if m else None


def start_xvfb():
    if not shutil.which("Xvfb"):
        return None, None
    for n in range(90, 120):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            proc = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", "1280x1024x24", "-nolisten",
                                     "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                    return proc, f":{n}"
                time.sleep(0.05)
            proc.kill()
            proc.wait()
    return None, None


def spread(values):
    if not values:
        return "n/a"
    return f"{min(values):7.2f} / {statistics.median(values):7.2f} / {max(values):7.2f}"


def ratio(a, b):
    return a / b if a is not None and b else None


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default="build")
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--platforms", default="offscreen,xvfb")
    p.add_argument("--cpus", help="the two processors to use, A,B (default: the first two given)")
    p.add_argument("--first", type=float, default=30.0, help="seconds of the first span")
    p.add_argument("--later-from", type=float, default=50.0, help="the later span's start")
    p.add_argument("--later", type=float, default=60.0, help="seconds of the later span")
    p.add_argument("--seconds", type=float, default=45.0, help="length of each MP3 cart")
    p.add_argument("--kbps", type=int, default=192)
    p.add_argument("--idle", action="store_true", help="also measure the idle program")
    p.add_argument("--idle-seconds", type=float, default=20.0)
    p.add_argument("--settle", type=float, default=8.0, help="seconds after start before idle")
    p.add_argument("--keep", help="work in this folder and leave it")
    args = p.parse_args()
    args.build = os.path.abspath(args.build)
    for tool in ("lame", "mpg123"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed (scripts/setup installs it)")
    given = sorted(os.sched_getaffinity(0))
    cpus = [int(c) for c in args.cpus.split(",")] if args.cpus else given[:2]
    if len(cpus) != 2 or cpus[0] == cpus[1]:
        sys.exit("two different processors are needed (--cpus A,B)")
    work = args.keep or tempfile.mkdtemp(prefix="playout-cost-")
    for platform in [x.strip() for x in args.platforms.split(",") if x.strip()]:
        xvfb, display = (None, None)
        if platform == "xvfb":
            xvfb, display = start_xvfb()
            if not xvfb:
                print("xvfb: Xvfb is not installed; skipped")
                continue
        figures = {}
        rows = {}
        server_name = "server"

        def add(key, value):
            if value is not None:
                figures.setdefault(key, []).append(value)

        try:
            for run in range(args.runs):
                order = cpus if run % 2 == 0 else cpus[::-1]
                res = measure_round(args, os.path.join(work, f"{platform}-{run}"), platform,
                                    display, order)
                server_name = res["server_name"]
                add("repaint", res["repaint"])
                add("output", res["output"])
                add("rss", res["rss"])
                for span_name in ("first", "later"):
                    prog, server = res[span_name]
                    window = prog.ms_per_s(prog.cpu(main_only=True))
                    audio = prog.ms_per_s(prog.audio_cpu())
                    decks = prog.ms_per_s(prog.deck_cpu())
                    whole = prog.ms_per_s(prog.cpu())
                    serve = server.ms_per_s(server.cpu())
                    add(span_name + " program", whole)
                    add(span_name + " window", window)
                    add(span_name + " audio", audio)
                    add(span_name + " decks", decks)
                    add(span_name + " other", whole - window - audio)
                    add(span_name + " server", serve)
                    add(span_name + " output faults",
                        prog.faults_of("audio out") / prog.wall)
                    add(span_name + " window / repaint", ratio(window, res["repaint"]))
                    if res["output"] is not None:
                        add(span_name + " audio / floor", ratio(audio, decks + res["output"]))
                        if res["repaint"] is not None:
                            add(span_name + " program / floor",
                                ratio(whole, res["repaint"] + decks + res["output"]))
                    add(span_name + " program / server", ratio(whole, serve))
                    rows[span_name] = (prog.wakes(), server.wakes())
            if args.idle:
                off = measure_idle(args, os.path.join(work, f"{platform}-idle-off"), platform,
                                   display, False)
                on = measure_idle(args, os.path.join(work, f"{platform}-idle-on"), platform,
                                  display, True)
                anim = measure_animation(args, platform, display)
                add("idle off", off.ms_per_s(off.cpu()))
                add("idle on", on.ms_per_s(on.cpu()))
                if anim:
                    add("animation", anim[0])
        finally:
            if xvfb:
                xvfb.terminate()
                xvfb.wait()

        def line(label, key):
            print(f"  {label:<52} {spread(figures.get(key, []))}")

        print(f"== {platform}: {args.runs} rounds, the program on one processor and {server_name}"
              f" with the floors on the other ({cpus[0]} and {cpus[1]}, swapped each round); "
              f"{args.seconds:g} s MP3 carts at {args.kbps} kbit/s; min / median / max")
        print("floors, measured bare at the same time (ms CPU per s):")
        line("Qt repaint at 10 Hz (bench_repaint_floor)", "repaint")
        line("real-time file output (bench_file_output_floor)", "output")
        for span_name, title in (("first", f"the first {args.first:g} s of play"),
                                 ("later", f"from {args.later_from:g} s to "
                                           f"{args.later_from + args.later:g} s of play")):
            print(f"{title} (ms CPU per s of audio):")
            line("program", span_name + " program")
            line("  window thread", span_name + " window")
            line("  audio threads (decks, output, file writer)", span_name + " audio")
            line("    of them the decks' decoders", span_name + " decks")
            line("  other threads (and ended ones)", span_name + " other")
            line(server_name, span_name + " server")
            line("window thread / bare repaint (goal <= 1.5)", span_name + " window / repaint")
            line("audio threads / (decks + bare output) (goal <= 1.3)",
                 span_name + " audio / floor")
            line("page faults of the output thread per s (goal 0)", span_name + " output faults")
            line("program / (repaint + decks + output) (goal <= 1.5)",
                 span_name + " program / floor")
            line(f"program / {server_name}", span_name + " program / server")
        line("resident memory of the playing program (MiB)", "rss")
        if args.idle:
            print("idle (ms CPU per s):")
            line("automation off", "idle off")
            line("automation on, nothing to play", "idle on")
            line("the animation alone (bench_animation_cost)", "animation")
        for span_name, (prog_rows, server_rows) in rows.items():
            for who, table in (("program", prog_rows), (server_name, server_rows)):
                print(f"each thread of the {who}, {span_name} span (last round): "
                      "wake-ups, preemptions, page faults, CPU")
                for name, per_s, preempted, faults, ms in table:
                    print(f"    {name:<18} {per_s:8.1f} /s {preempted:8.1f} /s {faults:8.1f} /s "
                          f"{ms:8.3f} ms/s")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
