#!/usr/bin/python3
"""Air check of the built program: a station of tone carts on the `file` output, read back.

Builds a station in a temporary system drive (library of tone carts named in the cart file-name
format, the week schedule "PCSched.kst", every hour automated, "Play On Start.txt"), starts
Kestrane-Ombrix offscreen on KESTRANE_AUDIO=file:<wav> with the time zone set so that the local
time is where the scenario wants it, lets it play in real time, ends it with SIGTERM, and compares
the logs' start times with the air:

  - every cart's sound is found on the air by its tone (each cart its own frequency; a sine that
    begins at phase 0), and the order of the carts on the air is that of the "played" lines;
  - the longest gap (true silence between carts: 16-bit zero), the longest overlap (two carts at
    once) and any dropout (a silence inside a cart) are measured, silences the station means (a
    special event holding the air, a wait for a timed event) being named as holds;
  - a timed cart's start on the air is compared with its time of day, read from the time marks
    the file output keeps beside the WAV ("<wav>.times": the wall-clock time of each block as
    the output rendered it, as a recorder with timecode keeps it), so that no watcher of the
    file's birth, which a busy machine can keep waiting, decides the figure.

Usage: air_check.py <build dir> <scenario> [--keep] [--slow-reads=<us>]
Scenarios: timed, drop, special, hour (two tops of the hour: about 63 minutes), fade, random
(random play after the list over damaged carts: about 2.5 minutes), randomstart ("Play Random
On Start.txt" on an empty week: half a minute), earlyplay (a timed cart put in through NEW EVENT
and started early by PLAY on its line: two and a half minutes).
--slow-reads=<us> starts the program on storage that answers slowly: every read of a file waits
<us> microseconds (build/tests/kestrane_slow_reads.so preloaded into the program alone).
Prints what it measured; exits 0 when every figure is within its bound.
"""

import array
import math
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

RATE = 44100
SILENT = 1  # a 16-bit sample of magnitude 1 or 0 is silence
TWO_CARTS = int(0.8 * 32767)
SLOW_READ_US = 0  # --slow-reads


# ---- the station ---------------------------------------------------------------------------

def cart_file_name(cart, title, seconds, ctype="M"):
    tenths = int(round(seconds * 10))
    runtime = "%02d_%02d_%d" % (tenths // 600, tenths // 10 % 60, tenths % 10)
    return "+".join([cart, title, "Artist " + cart, "00.0", "00.0", ctype, "12_31_2000",
                     "12_31_2099", "0", runtime, ".wav"])


def write_tone(path, seconds, frequency, amplitude=0.5):
    n = int(round(seconds * RATE))
    samples = array.array("h")
    for i in range(n):
        v = int(round(amplitude * 32767 * math.sin(2 * math.pi * frequency * i / RATE)))
        samples.append(v)
        samples.append(v)
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())


def write_damaged(path, kind, seconds, frequency):
    """A cart file that cannot be played as its run time says. kind: "text" (True), "garbage"
    (random bytes), "header" (a WAV header whose format is nonsense), "empty" (no bytes),
    "truncated" (a tone cut to a quarter, its header still counting the whole)."""
    if kind is True or kind == "text":
        with open(path, "w") as f:
            f.write("This file holds no audio at all, only these words. " * 160)
    elif kind == "garbage":
        with open(path, "wb") as f:
            f.write(os.urandom(64 * 1024))
    elif kind == "header":
        fmt = struct.pack("<HHIIHH", 0x4242, 0, 0, 0, 0, 0)
        data = bytes(8192)
        body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + \
            struct.pack("<I", len(data)) + data
        with open(path, "wb") as f:
            f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
    elif kind == "empty":
        open(path, "wb").close()
    elif kind == "truncated":
        write_tone(path, seconds, frequency)
        os.truncate(path, os.path.getsize(path) // 4)
    else:
        raise ValueError(kind)


# The stored record: fields (offset, width, default), a length byte before each text.
FIELDS = [(0, 10, ""), (11, 8, ""), (20, 26, ""), (47, 10, ""), (58, 5, ""), (64, 5, ""),
          (70, 5, ""), (76, 8, ""), (85, 6, ""), (92, 6, ""), (99, 6, ""), (106, 3, "0"),
          (110, 6, "0"), (117, 6, "0"), (124, 6, "0"), (131, 6, "0"), (138, 2, "0"),
          (141, 2, "0"), (144, 3, "0"), (148, 3, "0"), (152, 2, "0"), (155, 2, "0"),
          (158, 3, "0"), (162, 3, "0"), (166, 5, "0"), (172, 6, "0"), (179, 2, "0"),
          (182, 6, "0"), (189, 6, "0"), (196, 6, "0"), (203, 6, "0"), (210, 6, "0"),
          (217, 3, "0"), (221, 3, "0"), (225, 6, "0"), (232, 6, "0")]
RECORD = 239
NAMES = {"start": 0, "cart": 1, "title": 2, "runtime": 3, "intro": 4, "extro": 5, "type": 6,
         "timed": 8, "startTenths": 12}


def record(values):
    out = bytearray(RECORD)
    for k, (offset, width, default) in enumerate(FIELDS):
        text = default
        for name, idx in NAMES.items():
            if idx == k and name in values:
                text = values[name]
        data = text.encode("utf-8")[:width]
        out[offset] = len(data)
        out[offset + 1:offset + 1 + len(data)] = data
    return bytes(out)


def tenths_text(t):
    return "%02d:%02d:%02d.%d" % (t // 36000, t // 600 % 60, t // 10 % 60, t % 10)


def seconds_text(s):
    return "%02d:%02d:%06.3f" % (s // 3600, s // 60 % 60, s % 60)


def runtime_text(t):
    return "%02d:%02d.%d" % (t // 600, t // 10 % 60, t % 10)


def write_week(path, hours):
    """hours: {hour: [event dict]} used for every day of the week."""
    data = bytearray(17000 * RECORD)
    blank = record({})
    for slot in range(17000):
        data[slot * RECORD:(slot + 1) * RECORD] = blank
    for day in range(7):
        for hour, events in hours.items():
            offset = hour * 36000
            for n, e in enumerate(events[:100]):
                t = int(round(e["seconds"] * 10))
                start = e.get("at", offset)
                values = {"cart": e["cart"], "title": e.get("title", "Title " + e["cart"]),
                          "runtime": runtime_text(t), "intro": "00.0", "extro": "00.0",
                          "type": e.get("type", "M"), "start": tenths_text(start),
                          "startTenths": str(start)}
                if "at" in e:
                    values["timed"] = "T"
                slot = day * 2400 + hour * 100 + n
                data[slot * RECORD:(slot + 1) * RECORD] = record(values)
                offset = start + t
    with open(path, "wb") as f:
        f.write(bytes(data))


def make_station(drive, carts, hours, markers=("Play On Start.txt",)):
    root = os.path.join(drive, "Velmora", "Ombrix")
    for folder in ("KestraneSetup", "KestraneSchdl", "Library"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for c in carts:
        path = os.path.join(root, "Library",
                            cart_file_name(c["cart"], "Title " + c["cart"], c["seconds"],
                                           c.get("type", "M")))
        damage = c.get("damaged")
        if damage:
            write_damaged(path, damage, c["seconds"], c.get("frequency", 440.0))
        else:
            write_tone(path, c["seconds"], c["frequency"])
    write_week(os.path.join(root, "KestraneSchdl", "PCSched.kst"), hours)
    setup = os.path.join(root, "KestraneSetup")
    with open(os.path.join(setup, "AirSched.txt"), "w") as f:
        f.write("A\r\n" * 168)
    for m in ("Windows 10 Selection.txt", "DoNotMessage.txt") + tuple(markers):
        open(os.path.join(setup, m), "w").close()
    # The station runs on every processor the check was given. By default a station keeps to
    # its first one; where several checks and the test shards share two processors (CI), every
    # checked program would sit on the first, and their output threads waited there for
    # hundreds of milliseconds at a time: time the file output drops, and the timed starts
    # after it read early. What is checked here is timing, not the choice of processor.
    given = len(os.sched_getaffinity(0))
    with open(os.path.join(setup, "Affinity.txt"), "w") as f:
        f.write(str((1 << min(given, 62)) - 1) + "\r\n")
    return root


# ---- running it ----------------------------------------------------------------------------

def tz_for(local_seconds_now):
    """A POSIX zone whose local time of day is `local_seconds_now` at this moment."""
    utc = time.time() % 86400
    offset = int(round(local_seconds_now - utc)) % 86400
    return "AIR-%02d:%02d:%02d" % (offset // 3600, offset // 60 % 60, offset % 60), offset


def run(build, tmp, root, tz, seconds, extra_env=None, done=None):
    """Runs the program for `seconds`, or until `done()` holds (checked every 0.2 s)."""
    wav = os.path.join(tmp, "program.wav")
    env = dict(os.environ)
    env.update({"KESTRANE_SYSTEM_DRIVE": os.path.join(tmp, "drive"),
                "XDG_RUNTIME_DIR": os.path.join(tmp, "run"), "QT_QPA_PLATFORM": "offscreen",
                "KESTRANE_AUDIO": "file:" + wav, "TZ": tz})
    env.update(extra_env or {})
    if SLOW_READ_US > 0:
        preload = os.path.join(build, "tests", "kestrane_slow_reads.so")
        env["LD_PRELOAD"] = " ".join(p for p in [env.get("LD_PRELOAD", ""), preload] if p)
        env["SLOW_READ_US"] = str(SLOW_READ_US)
    os.makedirs(os.path.join(tmp, "run"), mode=0o700, exist_ok=True)
    os.makedirs(os.path.join(tmp, "cwd"), exist_ok=True)
    out = open(os.path.join(tmp, "program.out"), "w")
    started = time.time()
    p = subprocess.Popen([os.path.join(build, "bin", "Kestrane-Ombrix")], env=env,
                         cwd=os.path.join(tmp, "cwd"), stdout=out, stderr=subprocess.STDOUT)
    while time.time() - started < seconds:
        if p.poll() is not None or (done and done()):
            break
        time.sleep(0.2)
    sent = time.time()
    p.send_signal(signal.SIGTERM)
    code = p.wait(timeout=60)
    return {"wav": wav, "exit": code, "close_ms": (time.time() - sent) * 1000, "root": root,
            "started": started}


# ---- reading the air -----------------------------------------------------------------------

def read_wav(path):
    with wave.open(path, "rb") as w:
        frames = w.readframes(w.getnframes())
    a = array.array("h")
    a.frombytes(frames)
    return a[0::2]  # the left channel (both carry the same)


def read_block_times(wav):
    """The file output's time marks: [(first frame of a block, wall-clock seconds)] in frame
    order; empty when the output kept none."""
    out = []
    try:
        with open(wav + ".times") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 2:
                    out.append((int(parts[0]), int(parts[1]) / 1e6))
    except OSError:
        return []
    return out


def wall_time_of(marks, frame):
    """The wall-clock time of `frame`, from the block it lies in; None outside the marks."""
    lo, hi = 0, len(marks) - 1
    if not marks or frame < marks[0][0]:
        return None
    while lo < hi:
        mid = (lo + hi + 1) // 2
        if marks[mid][0] <= frame:
            lo = mid
        else:
            hi = mid - 1
    first, wall = marks[lo]
    return wall + (frame - first) / RATE


def silences(left, first, last):
    out = []
    run_from = None
    for i in range(first, last + 1):
        if abs(left[i]) <= SILENT:
            if run_from is None:
                run_from = i
        else:
            if run_from is not None and i - run_from >= 3:
                out.append((run_from, i))
            run_from = None
    return out


def overlaps(left, first, last):
    out = []
    start = prev = None
    for i in range(first, last + 1):
        if abs(left[i]) > TWO_CARTS:
            if start is None or i - prev > RATE // 100:
                if start is not None:
                    out.append((start, prev + 1))
                start = i
            prev = i
    if start is not None:
        out.append((start, prev + 1))
    return out


def tone_starts(left, frequency):
    """Every frame where a run of four half periods of `frequency` begins after something
    else (silence or another tone)."""
    half = RATE / frequency / 2.0
    marks = []
    prev = 0
    for i in range(1, len(left)):
        v = left[i]
        sg = 0 if abs(v) <= SILENT else (1 if v > 0 else -1)
        if sg != 0 and sg != prev:
            marks.append(i - 1 if prev == 0 else i)
        if sg != 0 or prev == 0:
            prev = sg
    starts = []
    inside = False
    for k in range(len(marks) - 4):
        tone = all(abs((marks[j + 1] - marks[j]) - half) <= 2.0 for j in range(k, k + 4))
        if tone and not inside:
            starts.append(marks[k])
        inside = tone
    return starts


def log_lines(root, name):
    path = os.path.join(root, "KestraneLogs", name)
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().splitlines()
    except OSError:
        return []


def played_order(root):
    out = []
    for line in log_lines(root, "PCPlainLog.kst"):
        m = re.search(r"Cart number: (\S+(?: \S+)?) played in play list", line)
        if m:
            out.append(m.group(1))
    return out


# ---- the scenarios -------------------------------------------------------------------------

def freq_of(k):
    return 330.0 + 55.0 * k


def check_air(res, carts, holds_ms=(), timed=(), local_offset=0, until=None):
    """Measures the air and prints it. carts: [(cart, frequency)]; timed: [(cart, tenths of
    day)]; holds_ms: lengths of the silences the station means, in order; until: (cart, seconds)
    the last cart of the list and how long it plays: the air after it (random play of an empty
    list in an automated hour) is not measured."""
    left = read_wav(res["wav"])
    loud = [i for i in range(0, len(left), 1) if abs(left[i]) > SILENT]
    if not loud:
        print("  nothing on the air")
        return False
    first, last = loud[0], loud[-1]
    if until:
        freq = dict(carts)[until[0]]
        starts = tone_starts(left, freq)
        if starts:
            last = min(last, starts[0] + int(until[1] * RATE) - 1)
            print("  measured up to the end of %s at %.4f s" % (until[0], last / RATE))
    quiet = silences(left, first, last)
    both = overlaps(left, first, last)
    onsets = {}
    for cart, f in carts:
        onsets[cart] = [s / RATE for s in tone_starts(left, f)]
    print("  air: %.3f s of output, sound from %.4f to %.4f s" % (len(left) / RATE, first / RATE,
                                                                 last / RATE))
    for cart, f in carts:
        print("  %-9s on the air at %s" % (cart, ", ".join("%.4f" % t for t in onsets[cart])))
    holds = list(holds_ms)
    unexplained = []
    for a, b in quiet:
        ms = (b - a) * 1000.0 / RATE
        if holds and abs(ms - holds[0]) <= 5.0 + 1000:  # a hold, compared below
            print("  hold of %.2f ms at %.4f s (meant: %.0f ms, %+.2f ms)" %
                  (ms, a / RATE, holds[0], ms - holds[0]))
            if abs(ms - holds[0]) > 5.0:
                unexplained.append(ms - holds[0])
            holds.pop(0)
        else:
            unexplained.append(ms)
            print("  silence of %.2f ms at %.4f s" % (ms, a / RATE))
    longest_gap = max([abs(x) for x in unexplained], default=0.0)
    longest_overlap = max([(b - a) * 1000.0 / RATE for a, b in both], default=0.0)
    print("  longest gap %.2f ms, longest overlap %.2f ms, silences %d, overlaps %d" %
          (longest_gap, longest_overlap, len(quiet), len(both)))
    ok = longest_gap < 5.0 and longest_overlap < 5.0
    marks = read_block_times(res["wav"]) if timed else []
    if timed:
        print("  time marks of %d blocks beside the output's file" % len(marks))
    heard = []
    for cart, tenths in timed:
        if not onsets.get(cart):
            print("  timed %s: not on the air" % cart)
            ok = False
            continue
        got = onsets[cart][0]
        wall = wall_time_of(marks, int(round(got * RATE)))
        if wall is None:
            print("  timed %s: no time mark for its frame" % cart)
            ok = False
            continue
        # The local time of day of the frame, against the event's due time (same day).
        local = (wall + local_offset) % 86400
        error = local - tenths / 10.0
        print("  timed %s due %s: on the air %.4f s into the file, at %s local (%+.1f ms)" %
              (cart, tenths_text(tenths), got, seconds_text(local), error * 1000))
        ok = ok and abs(error) < 0.005
        heard.append((cart, tenths, got))
    # Between two timed starts the air keeps their times' distance, whatever the watcher saw.
    for (a, ta, ga), (b, tb, gb) in zip(heard, heard[1:]):
        apart = (gb - ga) - (tb - ta) / 10.0
        print("  timed %s to %s: %+.1f ms from their times' distance" % (a, b, apart * 1000))
        ok = ok and abs(apart) < 0.005
    return ok


def scenario_station(build, tmp, name):
    """Timed, drop and special layouts: one hour whose list starts 25 s after the program."""
    now_local = 3600 * 14 + 50 * 60  # 14:50:00 local, far from a top of the hour
    base = 14 * 36000 + 50 * 600 + 250  # 14:50:25.0: the first event after a note
    if name == "timed":
        layout = [("1001", 60.0, None), ("T1002", 20.0, base + 180), ("1003", 10.0, None),
                ("1004", 10.0, None), ("T1005", 20.0, base + 180 + 350), ("1006", 10.0, None)]
    elif name == "drop":
        # 1001 starts at the start of automation, a few seconds before 14:50:25; 1003 after
        # it could not start before the timed event at 14:50:35.
        layout = [("1001", 30.0, None), ("1003", 30.0, None), ("T1002", 20.0, base + 100),
                ("1004", 10.0, None)]
    elif name == "fade":
        layout = [("A100", 20.0, None), ("B200", 20.0, None), ("C300", 20.0, None),
                ("D400", 20.0, None)]
    else:  # special
        layout = [("A100", 5.0, None), ("SOURCE 5", 2.0, None), ("B200", 5.0, None),
                ("COMMAND", 2.0, None), ("C300", 5.0, None), ("D101", 5.0, "damaged"),
                ("E400", 5.0, None), ("D102", 5.0, "damaged"), ("D103", 5.0, "damaged"),
                ("D104", 5.0, "damaged"), ("D105", 5.0, "damaged"), ("F500", 5.0, None)]
    carts = []
    events = [{"cart": "NOTE", "title": "Before the list", "seconds": 50 * 60 + 25}]
    k = 0
    for cart, seconds, extra in layout:
        special = cart in ("SOURCE 5", "COMMAND")
        if not special:
            k += 1
            carts.append({"cart": cart, "seconds": seconds, "frequency": freq_of(k),
                          "damaged": extra == "damaged"})
        e = {"cart": cart, "seconds": seconds, "type": "9" if special else "M"}
        if special:
            e["title"] = "X<CR>" if cart == "COMMAND" else "Source 5"
        if isinstance(extra, int):
            e["at"] = extra
        events.append(e)
    root = make_station(os.path.join(tmp, "drive"), carts, {14: events})
    extra = None
    if name == "fade":
        # Once the start-up is over the operator presses "Fade" (A100 plays in Play 1); eight
        # seconds later (B200 alone in Play 2) the screen is saved.
        setup = os.path.join(root, "KestraneSetup")
        extra = {"LD_PRELOAD": os.path.join(build, "tests", "kestrane_screen_clicker.so"),
                 "KESTRANE_TEST_CLICKS": "Panel188",
                 "KESTRANE_TEST_CLICKS_AFTER": os.path.join(setup, "Opening Ombrix.txt"),
                 "KESTRANE_TEST_GRAB": "8000:" + os.path.join(tmp, "deck-2-alone.png")}
    # The zone is chosen as the program starts: making the tones takes seconds of its own, more
    # on a busy machine, and the list's times are counted from the program's start.
    tz, offset = tz_for(now_local)
    res = run(build, tmp, root, tz, {"special": 75, "fade": 60}.get(name, 105), extra)
    if name == "fade":
        print("  screen saved: %s" % os.path.join(tmp, "deck-2-alone.png"))
    order = played_order(root)
    print("  played (log): %s" % " ".join(order))
    dropped = [l for l in log_lines(root, "PCPlainLog.kst") if "dropped due to a timed" in l]
    failed = [l for l in log_lines(root, "PCPlainLog.kst") if "could not be played" in l]
    early = [l for l in log_lines(root, "PCPlainLog.kst") if "ran out of audio" in l]
    for l in dropped + failed + early:
        print("  log: " + l.strip())
    on_air = [(c["cart"], c["frequency"]) for c in carts if not c["damaged"]]
    timed = [(cart, extra) for cart, _, extra in layout if isinstance(extra, int)]
    holds = [2000.0, 2000.0] if name == "special" else []
    if name == "fade":
        # The fade: A100 fades to silence and ends there; B200 follows the fade's end.
        on_air = on_air[:3]
        carts = [c for c in carts if c["cart"] in ("A100", "B200", "C300")]
    last_cart = [c for c in carts if not c["damaged"]][-1]
    # Each file plays its run time less the PC-only set-up's 100 ms cut.
    ok = check_air(res, on_air, holds, timed, offset,
                   (last_cart["cart"], last_cart["seconds"] - 0.1))
    ok = ok and res["exit"] == 0 and not early
    print("  exit %s after %.0f ms" % (res["exit"], res["close_ms"]))
    return ok


def scenario_hour(build, tmp):
    """The demo station, Play On Start, over two tops of the hour (19:58:30 to 21:01:00)."""
    drive = os.path.join(tmp, "drive")
    env = dict(os.environ, KESTRANE_SYSTEM_DRIVE=drive)
    os.makedirs(os.path.join(tmp, "cwd"), exist_ok=True)
    subprocess.run([os.path.join(build, "bin", "kestrane-demo-station")], env=env,
                   cwd=os.path.join(tmp, "cwd"), check=True, stdout=subprocess.DEVNULL)
    root = os.path.join(drive, "Velmora", "Ombrix")
    tz, offset = tz_for(19 * 3600 + 58 * 60 + 30)
    res = run(build, tmp, root, tz, 62 * 60 + 30)
    order = played_order(root)
    loads = [l.strip() for l in log_lines(root, "PCPlainLog.kst") if "auto-loaded" in l]
    randoms = [l for l in log_lines(root, "PCPlainLog.kst") if "Random play" in l]
    for l in loads:
        print("  log: " + l)
    print("  played %d carts; random-play lines: %d" % (len(order), len(randoms)))
    pattern = ["1001", "2001", "2002", "2003"]
    in_order = all(order[k] == pattern[(k - 1) % 4] for k in range(1, len(order)))
    print("  hours 20 and 21 in the schedule's order: %s" % in_order)
    carts = [("1001", 880.0), ("2001", 440.0), ("2002", 554.37), ("2003", 659.25)]
    ok = check_air(res, carts, (), (), offset)
    print("  exit %s after %.0f ms" % (res["exit"], res["close_ms"]))
    return ok and in_order and len(loads) == 2 and res["exit"] == 0


def scenario_random(build, tmp):
    """Random play after the list ends, over a library of five good and five damaged carts: for
    two minutes the longest silence between the first and the last sound (a damaged pick must
    cost the air no more than a damaged cart in the list), and each damaged cart's log lines (the
    empty and the cut-short file: the scan's line that leaves it out of the directory)."""
    good = [("A100", 5.0), ("B200", 4.0), ("C300", 6.0), ("E400", 5.0), ("F500", 4.5)]
    damaged = [("D101", "garbage"), ("D102", "text"), ("D103", "header"), ("D104", "empty"),
               ("D105", "truncated")]
    carts = [{"cart": c, "seconds": sec, "frequency": freq_of(k + 1)}
             for k, (c, sec) in enumerate(good)]
    carts += [{"cart": c, "seconds": 5.0, "frequency": freq_of(len(good) + k + 1), "damaged": d}
              for k, (c, d) in enumerate(damaged)]
    # The hour's list: a note up to 14:50:25, then one cart; random play takes over after it.
    events = [{"cart": "NOTE", "title": "Before the list", "seconds": 50 * 60 + 25},
              {"cart": "A100", "seconds": 5.0}]
    root = make_station(os.path.join(tmp, "drive"), carts, {14: events})
    # The zone as the program starts: making the tones takes its time on a busy machine.
    tz, _ = tz_for(3600 * 14 + 50 * 60)
    res = run(build, tmp, root, tz, 25 + 5 + 120 + 5)
    lines = log_lines(root, "PCPlainLog.kst")
    order = played_order(root)
    print("  played (log): %d carts: %s" % (len(order), " ".join(order)))
    ok = res["exit"] == 0
    for cart, kind in damaged:
        mine = [l.strip() for l in lines if re.search(r"\b%s\b" % cart, l) and
                ("could not be played" in l or "ran out of audio" in l or "Random play" in l or
                 "left out of the directory" in l)]
        print("  %s (%s): %d log line(s)" % (cart, kind, len(mine)))
        for l in mine:
            print("    " + l)
        ok = ok and len(mine) <= 1
        # The scan keeps an empty file and one cut short out of the directory, by name.
        if kind in ("empty", "truncated"):
            ok = ok and len(mine) == 1 and "left out of the directory" in mine[0]
    left = read_wav(res["wav"])
    loud = [i for i in range(len(left)) if abs(left[i]) > SILENT]
    if not loud:
        print("  nothing on the air")
        return False
    first, last = loud[0], loud[-1]
    quiet = silences(left, first, last)
    longest = max([(b - a) * 1000.0 / RATE for a, b in quiet], default=0.0)
    long_ones = [(a / RATE, (b - a) * 1000.0 / RATE) for a, b in quiet if b - a > RATE // 200]
    for at, ms in long_ones:
        print("  silence of %.2f ms at %.3f s" % (ms, at))
    print("  air: sound from %.3f to %.3f s; silences over 5 ms: %d (%.1f ms in all); "
          "longest %.2f ms" % (first / RATE, last / RATE, len(long_ones),
                               sum(ms for _, ms in long_ones), longest))
    ok = ok and (last - first) / RATE >= 120.0 and longest <= 100.0
    print("  exit %s after %.0f ms" % (res["exit"], res["close_ms"]))
    return ok


def scenario_random_start(build, tmp):
    """"Play Random On Start.txt" on a week with nothing scheduled: random play's first cart is
    on the air within the start-up, the carts after it follow without a gap, and no start of
    automation failed."""
    good = [("J100", 4.0, "J"), ("A200", 5.0, "M"), ("B300", 4.5, "M"), ("C400", 5.5, "M")]
    carts = [{"cart": c, "seconds": sec, "frequency": freq_of(k + 1), "type": t}
             for k, (c, sec, t) in enumerate(good)]
    root = make_station(os.path.join(tmp, "drive"), carts, {},
                        markers=("Play Random On Start.txt",))
    tz, _ = tz_for(3600 * 14 + 50 * 60)
    res = run(build, tmp, root, tz, 30)
    lines = log_lines(root, "PCPlainLog.kst")
    order = played_order(root)
    print("  played (log): %d carts: %s" % (len(order), " ".join(order)))
    refused = [l.strip() for l in lines if "Automation was not started" in l]
    for l in refused:
        print("  log: " + l)
    times = read_block_times(res["wav"])
    left = read_wav(res["wav"])
    loud = [i for i in range(len(left)) if abs(left[i]) > SILENT]
    if not loud or not times:
        print("  nothing on the air")
        return False
    # The first sound against the program's start, by the output's time marks.
    first_wall = wall_time_of(times, loud[0])
    after = first_wall - res["started"] if first_wall is not None else None
    print("  first sound on the air %s s after the program was started" %
          ("?" if after is None else "%.3f" % after))
    ok = check_air(res, [(c["cart"], c["frequency"]) for c in carts])
    ok = ok and len(order) >= 3 and not refused and res["exit"] == 0
    ok = ok and after is not None and after < 10.0
    print("  exit %s after %.0f ms" % (res["exit"], res["close_ms"]))
    return ok


def scenario_early_play(build, tmp):
    """A timed cart started early by the operator's PLAY. An empty week; with automation off the
    operator puts 1002 into the list through NEW EVENT, timed three minutes on, starts
    automation (1002 waits on Play 1, random play fills the list) and clicks PLAY on its line.
    The cart starts at once, and the list goes on after it as after a start at its time: the
    random carts follow with no gap, every cart logged as played is on the air, none ran out of
    audio. The screen is saved a few seconds after the click."""
    good = [("J100", 20.0, "J"), ("1001", 20.0, "M"), ("1002", 20.0, "S"), ("1003", 20.0, "M")]
    carts = [{"cart": c, "seconds": sec, "frequency": freq_of(k + 1), "type": t}
             for k, (c, sec, t) in enumerate(good)]
    root = make_station(os.path.join(tmp, "drive"), carts, {}, markers=())
    setup = os.path.join(root, "KestraneSetup")
    screen = os.path.join(tmp, "early-play.png")
    clicked = os.path.join(tmp, "clicked.txt")
    now_local = 3600 * 14 + 50 * 60
    due = 14 * 36000 + 55 * 600  # 14:55:00.0, well after the run
    clicks = ["D1PNLBTN", "pnlJinglesInd", "neweventbtn", "existingsongslistbox@  1002",
              "b8", "neweventlistbox@Timed", "b9=" + tenths_text(due), "pnlPlay4Info",
              "Label464", "closeeventpnlbtn", "pnlAutomation", "wait:6000", "pnlPlay1"]
    extra = {"LD_PRELOAD": os.path.join(build, "tests", "kestrane_screen_clicker.so"),
             "KESTRANE_TEST_CLICKS": ",".join(clicks),
             "KESTRANE_TEST_CLICKED": clicked,
             "KESTRANE_TEST_CLICKS_AFTER": os.path.join(setup, "Opening Ombrix.txt"),
             "KESTRANE_TEST_GRAB": "4000:" + screen}
    tz, offset = tz_for(now_local)
    # Until the fourth cart after 1002 has started (the third has ended); four minutes at most.
    res = run(build, tmp, root, tz, 240, extra, lambda: len(played_order(root)) >= 5)
    try:
        with open(clicked) as f:
            done = f.read().split()
    except OSError:
        done = []
    print("  clicked: %s" % " ".join(done))
    print("  screen saved: %s" % screen)
    lines = log_lines(root, "PCPlainLog.kst")
    order = played_order(root)
    print("  played (log): %s" % " ".join(order))
    early = [l.strip() for l in lines if "ran out of audio" in l]
    for l in early:
        print("  log: " + l)
    ok = res["exit"] == 0 and not early and done and done[-1] == "pnlPlay1"
    ok = ok and len(order) >= 4 and order[0] == "1002"
    freq = dict((c["cart"], c["frequency"]) for c in carts)
    # Each cart logged as played is heard, in the logged order, each where the one before ends
    # (its run time less the PC-only set-up's 100 ms cut); measured up to the end of the third
    # cart after 1002.
    left = read_wav(res["wav"])
    heard = []
    for k, cart in enumerate(order[:4]):
        starts = [s / RATE for s in tone_starts(left, freq[cart])]
        heard.append(starts)
        print("  %s (%.0f Hz) on the air at %s" % (cart, freq[cart],
                                                   ", ".join("%.4f" % t for t in starts)))
    if not heard or not heard[0]:
        print("  1002 is not on the air")
        return False
    t0 = heard[0][0]
    for k, cart in enumerate(order[1:4], start=1):
        want = t0 + k * 19.9
        near = [t for t in heard[k] if abs(t - want) < 0.05]
        print("  %s expected at %.4f s: %s" % (cart, want, "heard" if near else "NOT HEARD"))
        ok = ok and bool(near)
    last = int((t0 + 4 * 19.9 - 0.05) * RATE)
    quiet = silences(left, int(t0 * RATE), min(last, len(left) - 1))
    longest = max([(b - a) * 1000.0 / RATE for a, b in quiet], default=0.0)
    for a, b in quiet:
        print("  silence of %.2f ms at %.4f s" % ((b - a) * 1000.0 / RATE, a / RATE))
    print("  from 1002's start to the end of the third cart after it: longest silence %.2f ms" % longest)
    marks = read_block_times(res["wav"])
    wall = wall_time_of(marks, int(t0 * RATE))
    if wall is not None:
        local = (wall + offset) % 86400
        print("  1002 on the air at %s local, %.1f s before its time %s" %
              (seconds_text(local), due / 10.0 - local, tenths_text(due)))
        ok = ok and local < due / 10.0 - 30
    ok = ok and longest < 100.0
    print("  exit %s after %.0f ms" % (res["exit"], res["close_ms"]))
    return ok


def main():
    build = os.path.abspath(sys.argv[1])
    name = sys.argv[2]
    keep = "--keep" in sys.argv[3:]
    global SLOW_READ_US
    for arg in sys.argv[3:]:
        if arg.startswith("--slow-reads="):
            SLOW_READ_US = int(arg.split("=", 1)[1])
    tmp = tempfile.mkdtemp(prefix="kestrane-air-")
    print("%s (in %s)" % (name, tmp))
    try:
        if name == "hour":
            ok = scenario_hour(build, tmp)
        elif name == "random":
            ok = scenario_random(build, tmp)
        elif name == "randomstart":
            ok = scenario_random_start(build, tmp)
        elif name == "earlyplay":
            ok = scenario_early_play(build, tmp)
        else:
            ok = scenario_station(build, tmp, name)
    finally:
        if not keep:
            shutil.rmtree(tmp, ignore_errors=True)
    print("PASS" if ok else "FAIL")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
