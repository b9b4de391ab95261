#!/usr/bin/python3
"""Play-out and idle cost of the running program, against plain MPEG decoding and a play-out server.

Makes a demo station with kestrane-demo-station, puts MP3 carts (constant bit rate, made with
`lame`) in its library in place of the tone carts, and runs the built program on the file output
until it has played the carts back to back. In the same run it measures:

- play-out: the program's CPU time per second of audio played, split into the window thread,
  the audio threads (the decks' decoders and the outputs, which the program names "deck n" and
  "audio out n") and the rest (backups and other threads, those that ended among them);
- `mpg123 -w` decoding the same files (as fast as it can);
- a common open-source play-out server, liquidsoap, playing the same files in real time into a
  WAV file (when it is installed; otherwise `mpg123` paced in real time to a null output);
- idle with automation off: the program up on the station with nothing playing;
- idle with automation on and nothing playing: automation back on after an improper shutdown,
  with an empty week and no automated hours, so it has nothing to play;
- the automation animation alone (bench_animation_cost): the floor of the idle figure with
  automation on;
- two floors, measured bare with no station code: a Qt window of 300 boxes recolouring two of
  them ten times a second (bench_repaint_floor, the least the animation's repaint costs, and the
  least wake-ups of a window thread that repaints ten times a second), and a
  real-time file output mixing two sources into a WAV file every 100 ms (bench_file_output_floor,
  the least the program's output thread costs). With the program's own decoders they give the
  least program / server and audio threads / `mpg123 -w` that a program of this shape can reach;
- the wake-ups per second of each of the program's threads (voluntary context switches from
  /proc/<pid>/task/*/status), and apart from them its preemptions (involuntary switches: a busy
  machine taking the processor away), in each state.

Each is measured `--runs` times (three by default) and reported as min / median / max, on each
platform asked for: `offscreen` and `xvfb` (a real X server, Xvfb, started here).

CPU time is the kernel's account of the whole process: its CPU-time clock (the one
clock_getcpuclockid() names, to the nanosecond), which keeps the time of threads that have ended
(a decoder or a backup thread that finished, a server that ends its threads before it exits).
Adding up the threads still alive at the last look would lose them. The window thread's share
is that thread's own account (schedstat); the rest of the process is everything else.

  bench/playout_cost.py [--build build] [--runs 3] [--platforms offscreen,xvfb]
                        [--carts 10] [--seconds 30] [--kbps 192] [--idle-seconds 20]
                        [--keep DIR]

Needs `lame` and `mpg123` (scripts/setup installs both); `liquidsoap` and `xvfb` when present.
"""

import argparse
import math
import os
import re
import resource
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
    """{tid: (name, cpu seconds, (voluntary, involuntary) context switches)} of the threads
    alive now."""
    out = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        base = f"/proc/{pid}/task/{task}"
        try:
            with open(base + "/comm") as f:
                name = f.read().strip()
            with open(base + "/schedstat") as f:
                cpu = int(f.read().split()[0]) / 1e9
            woke = preempted = 0
            with open(base + "/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches"):
                        woke = int(line.split()[1])
                    elif line.startswith("nonvoluntary_ctxt_switches"):
                        preempted = int(line.split()[1])
            out[int(task)] = (name, cpu, (woke, preempted))
        except (FileNotFoundError, ProcessLookupError, IndexError, ValueError):
            pass
    return out


class Span:
    """What a process did between two looks: its whole CPU time, and each thread's."""

    def __init__(self, pid):
        self.pid = pid
        self.first = threads(pid)
        self.total0 = process_cpu(pid)
        self.at = time.monotonic()

    def end(self):
        last = threads(self.pid)
        self.total = process_cpu(self.pid) - self.total0
        self.wall = time.monotonic() - self.at
        self.rows = []  # (tid, name, cpu s, (wake-ups, preemptions))
        for tid, (name, cpu, (woke, preempted)) in last.items():
            c0, (w0, p0) = self.first[tid][1:] if tid in self.first else (0.0, (0, 0))
            self.rows.append((tid, name, cpu - c0, (woke - w0, preempted - p0)))
        # Threads that ended within the span (or between the two looks): what the process
        # spent that no living thread accounts for.
        self.ended = max(0.0, self.total - sum(cpu for _, _, cpu, _ in self.rows))
        return self

    def cpu(self, main_only=False, others_only=False):
        main = sum(cpu for tid, _, cpu, _ in self.rows if tid == self.pid)
        if main_only:
            return main
        if others_only:
            return self.total - main
        return self.total

    def deck_cpu(self):
        """The decks' decoders alone (threads named "deck n")."""
        return sum(cpu for tid, name, cpu, _ in self.rows
                   if tid != self.pid and name.startswith("deck"))

    def audio_cpu(self):
        """The audio threads' share: the decks' decoders and the outputs (the program names
        them "deck n", "audio out n", "audio in")."""
        return sum(cpu for tid, name, cpu, _ in self.rows
                   if tid != self.pid and name.startswith(("deck", "audio")))

    def wakes(self):
        """[(name, wake-ups per second, preemptions per second, ms of CPU per second)] of the
        threads that ran, and of the threads that ended within the span. A wake-up is a
        voluntary switch (the thread slept and was woken); a preemption an involuntary one (a
        busy machine gave its processor to another thread)."""
        out = []
        for tid, name, cpu, (woke, preempted) in sorted(self.rows):
            label = "window" if tid == self.pid else name
            if woke + preempted > 0 or cpu > 0:
                out.append((label, woke / self.wall, preempted / self.wall,
                            1000.0 * cpu / self.wall))
        if self.ended > 0:
            out.append(("(ended threads)", 0.0, 0.0, 1000.0 * self.ended / self.wall))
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


def start(build, folder, env):
    out = open(os.path.join(folder, "program.out"), "wb")
    return subprocess.Popen([os.path.join(build, "bin", "Kestrane-Ombrix")], cwd=folder, env=env,
                            stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)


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


def measure_playout(args, folder, platform, display):
    env = environment(folder, os.path.join(folder, "program.wav"), platform, display)
    root, library = make_station(args.build, folder, env)
    files = mp3_carts(library, folder, args.seconds, args.kbps)
    log = os.path.join(root, "KestraneLogs", "PCPlainLog.kst")
    proc = start(args.build, folder, env)
    try:
        deadline = time.monotonic() + 120
        while plays(log) < 1 and proc.poll() is None and time.monotonic() < deadline:
            time.sleep(0.02)
        span = Span(proc.pid)
        deadline = span.at + args.carts * args.seconds * 2 + 60
        while plays(log) < args.carts + 1 and proc.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        if proc.poll() is not None or plays(log) < args.carts + 1:
            sys.exit("the program did not play the carts; see " + folder)
        span.end()
    finally:
        stop(proc)
    order = played_order(root, args.carts)
    return span, [files[c] for c in order]


def measure_decoder(files, folder):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    for i, path in enumerate(files):
        subprocess.run(["mpg123", "-q", "-w", os.path.join(folder, f"decoded{i}.wav"), path],
                       check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def measure_server(files, folder):
    """CPU seconds of liquidsoap playing the files back to back in real time into a WAV file,
    from its first written audio to its end; None when liquidsoap is missing."""
    if not shutil.which("liquidsoap"):
        return None
    listing = os.path.join(folder, "server.m3u")
    with open(listing, "w") as f:
        f.write("\n".join(files) + "\n")
    out = os.path.join(folder, "server.wav")
    script = os.path.join(folder, "server.liq")
    with open(script, "w") as f:
        f.write('settings.init.allow_root.set(true)\n'
                'settings.log.stdout.set(false)\n'
                f's = playlist(mode="normal", reload_mode="never", loop=false, "{listing}")\n'
                f'output.file(%wav, "{out}", fallible=true, on_stop=shutdown, s)\n')
    proc = subprocess.Popen(["liquidsoap", script], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    deadline = time.monotonic() + 120
    while (not os.path.exists(out) or os.path.getsize(out) < 1 << 16) and proc.poll() is None \
            and time.monotonic() < deadline:
        time.sleep(0.02)
    first = process_cpu(proc.pid)
    last = first
    # The process's own CPU clock keeps the time of the threads it ends before it exits; the
    # last look before its exit misses only the exit itself.
    while proc.poll() is None:
        try:
            last = process_cpu(proc.pid)
        except (FileNotFoundError, ProcessLookupError, OSError):
            break
        time.sleep(0.05)
    proc.wait()
    return last - first


def measure_paced_decoder(files):
    """The fallback of measure_server: mpg123 paced in real time to its null output."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    for path in files:
        subprocess.run(["mpg123", "-q", "-o", "null", "--realtime", path], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def measure_idle(args, folder, platform, display, automation):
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


def measure_floors(args, platform, display, folder):
    """(repaint floor ms/s, its window-thread wake-ups /s, file output floor ms per s of audio),
    each None when not built."""
    repaint = repaint_wakes = output = None
    program = os.path.join(args.build, "bench", "bench_repaint_floor")
    if os.path.exists(program):
        m = re.search(r"([0-9.]+) ms CPU per second, ([0-9.]+) window-thread",
                      run_window_bench(program, args, platform, display))
        if m:
            repaint, repaint_wakes = float(m.group(1)), float(m.group(2))
    program = os.path.join(args.build, "bench", "bench_file_output_floor")
    if os.path.exists(program):
        out = subprocess.run([program, os.path.join(folder, "floor.wav"), str(args.idle_seconds)],
                             capture_output=True, text=True, check=True).stdout
        m = re.search(r"([0-9.]+) ms CPU per second", out)
        output = float(m.group(1)) if m else None
    return repaint, repaint_wakes, output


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


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--build", default="build")
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--platforms", default="offscreen,xvfb")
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
    audio = args.carts * args.seconds
    server_name = "liquidsoap" if shutil.which("liquidsoap") else "mpg123 paced (no liquidsoap)"
    for platform in [x.strip() for x in args.platforms.split(",") if x.strip()]:
        xvfb, display = (None, None)
        if platform == "xvfb":
            xvfb, display = start_xvfb()
            if not xvfb:
                print("xvfb: Xvfb is not installed; skipped")
                continue
        results = {k: [] for k in ("program", "window", "audio", "other", "decoder", "server",
                                   "idle_off",
                                   "idle_on", "animation", "ratio_audio", "ratio_server",
                                   "ratio_on", "decks", "repaint_floor", "repaint_wakes", "output_floor",
                                   "least_server", "least_audio")}
        wakes = {}
        try:
            for run in range(args.runs):
                folder = os.path.join(work, f"{platform}-{run}")
                span, files = measure_playout(args, os.path.join(folder, "playout"), platform,
                                              display)
                decode = measure_decoder(files, os.path.join(folder, "playout"))
                server = measure_server(files, os.path.join(folder, "playout"))
                if server is None:
                    server = measure_paced_decoder(files)
                off = measure_idle(args, os.path.join(folder, "idle-off"), platform, display,
                                   False)
                on = measure_idle(args, os.path.join(folder, "idle-on"), platform, display, True)
                anim = measure_animation(args, platform, display)
                repaint_floor, repaint_wakes, output_floor = measure_floors(args, platform,
                                                                            display, folder)
                program = 1000.0 * span.cpu() / audio
                window = 1000.0 * span.cpu(main_only=True) / audio
                rest = 1000.0 * span.audio_cpu() / audio
                other = 1000.0 * span.cpu(others_only=True) / audio - rest
                decoder = 1000.0 * decode / audio
                served = 1000.0 * server / audio
                results["program"].append(program)
                results["window"].append(window)
                results["audio"].append(rest)
                results["other"].append(other)
                results["decoder"].append(decoder)
                results["server"].append(served)
                results["ratio_audio"].append(rest / decoder if decoder > 0 else float("inf"))
                results["ratio_server"].append(program / served if served > 0 else float("inf"))
                results["idle_off"].append(1000.0 * off.cpu() / off.wall)
                results["idle_on"].append(1000.0 * on.cpu() / on.wall)
                decks = 1000.0 * span.deck_cpu() / audio
                results["decks"].append(decks)
                if repaint_floor is not None and output_floor is not None:
                    results["repaint_floor"].append(repaint_floor)
                    results["repaint_wakes"].append(repaint_wakes)
                    results["output_floor"].append(output_floor)
                    if served > 0:
                        results["least_server"].append(
                            (repaint_floor + decks + output_floor) / served)
                    if decoder > 0:
                        results["least_audio"].append((decks + output_floor) / decoder)
                if anim:
                    results["animation"].append(anim[0])
                    results["ratio_on"].append(results["idle_on"][-1] / anim[0])
                wakes = {"play-out": span.wakes(), "idle, automation off": off.wakes(),
                         "idle, automation on": on.wakes()}
        finally:
            if xvfb:
                xvfb.terminate()
                xvfb.wait()
        print(f"== {platform}: {args.runs} runs, {args.carts} x {args.seconds:g} s MP3 at "
              f"{args.kbps} kbit/s; min / median / max")
        print(f"program play-out, ms CPU per s of audio:   {spread(results['program'])}")
        print(f"  window thread:                            {spread(results['window'])}")
        print(f"  audio threads (decks, output):            {spread(results['audio'])}")
        print(f"  other threads (backups, ended threads):   {spread(results['other'])}")
        print(f"mpg123 -w, ms CPU per s of audio:          {spread(results['decoder'])}")
        print(f"  audio threads / mpg123 -w:                {spread(results['ratio_audio'])}")
        print(f"{server_name} in real time, ms/s:  {spread(results['server'])}")
        print(f"  program / {server_name}:          {spread(results['ratio_server'])}")
        print(f"idle, automation off, ms CPU per s:        {spread(results['idle_off'])}")
        print(f"idle, automation on, nothing playing:      {spread(results['idle_on'])}")
        print(f"the animation alone (bench_animation_cost): {spread(results['animation'])}")
        print(f"  idle with automation on / animation:      {spread(results['ratio_on'])}")
        print(f"floors, measured bare (no station code):")
        print(f"  the decks' decoders, ms per s of audio:   {spread(results['decks'])}")
        print(f"  Qt repaint at 10 Hz (bench_repaint_floor): {spread(results['repaint_floor'])}")
        print(f"    its window-thread wake-ups per second:   {spread(results['repaint_wakes'])}")
        print(f"  real-time file output, ms per s of audio: {spread(results['output_floor'])}")
        print(f"  least program / {server_name} (repaint + decoders + output):"
              f" {spread(results['least_server'])}")
        print(f"  least audio threads / mpg123 -w (decoders + output):"
              f"       {spread(results['least_audio'])}")
        for state, rows in wakes.items():
            print(f"each thread, {state} (last run): wake-ups, preemptions, CPU")
            for name, per_s, preempted, ms in rows:
                print(f"    {name:<18} {per_s:8.1f} /s {preempted:8.1f} /s {ms:8.3f} ms/s")
    if not args.keep:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
