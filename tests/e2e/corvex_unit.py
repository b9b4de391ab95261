#!/usr/bin/python3
"""End-to-end check of the interface unit's link: the built program on a pseudo-terminal.

Creates the demo station in a temporary system drive, maps COM 3 to a pseudo-terminal in the
registry's [SerialPorts] section (every other COM port to a device that does not exist), lets the
null audio output present the unit's two USB codecs (two ALSA cards of one name, each with a play
and a record device, the first codec's record input hearing its own play device as the cue
codec's does), starts Kestrane-Ombrix offscreen and answers on the terminal as the unit would.
Once the link is up and polled it sends closure 72 ("Go to next") and closure 76, drops a remote
command file, then ends the program with SIGTERM and checks what the logs and the start-up log
show: among them that the sound-card search heard its cue tone on codec 1 and gave the program
to codec 2.

With --replug the unit's device has a stable name (a symbolic link, as a USB adapter's under
/dev/serial/by-id), and once the checks above have passed the terminal is closed and the name
removed, as when the adapter is pulled out or re-enumerates; a few seconds later a new terminal is
made under the same name. The program must log the loss once, open the port again at a poll after
the device is back, log the regained contact, repeat the link-start commands and take the unit's
closures and remote command files again.

With --chatter the unit talks at its full line rate from the link start on: about 500 reply
lines a second (answers of the tally, output and SH commands) through the program's whole
start-up minute, while the closures and the remote command file above go through them; then it
floods the line as fast as the terminal takes bytes, and the program is told to end (SIGTERM)
in the middle of the flood. The station must keep its time (no "TIMESKIP" in the event log),
play on, act on the closures, save its start-up log, and end within 2 seconds of the request.

With --backlog, once the remote command file above has gone out, 3000 more command files are
dropped into "RemoteComCommands" at once (a program gone wrong) while the station plays: every
one must reach the unit once, in name order, and the station keep its time (no "TIMESKIP").

Usage: corvex_unit.py <build dir> [--search] [--replug] [--chatter] [--backlog]
  (--search: no saved port, the program searches)
Prints what it saw; exits 0 when every check passed.
"""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import tty

DEADLINE = 90.0  # seconds for any one thing to happen: generous, nothing waits this long
CODECS = "USB Audio CODEC: USB Audio (hw:1,0);USB Audio CODEC: USB Audio (hw:2,0)"


def main():
    build = os.path.abspath(sys.argv[1])
    search = "--search" in sys.argv[2:]
    replug = "--replug" in sys.argv[2:]
    chatter = "--chatter" in sys.argv[2:]
    backlog = "--backlog" in sys.argv[2:]
    # Built with the sanitizers: several times slower, so the station's timing is not checked.
    sanitized = "--sanitized" in sys.argv[2:]
    tmp = tempfile.mkdtemp(prefix="kestrane-e2e-")
    drive = os.path.join(tmp, "drive")
    os.makedirs(os.path.join(tmp, "run"))
    env = dict(os.environ)
    env.update({
        "KESTRANE_SYSTEM_DRIVE": drive,
        "XDG_RUNTIME_DIR": os.path.join(tmp, "run"),
        "KESTRANE_AUDIO": "null",
        "KESTRANE_AUDIO_DEVICES": CODECS,
        "KESTRANE_AUDIO_INPUTS": CODECS,
        "KESTRANE_AUDIO_LOOPBACK": "0:0",
        "QT_QPA_PLATFORM": "offscreen",
        "TZ": "UTC",
    })
    subprocess.run([os.path.join(build, "bin", "kestrane-demo-station")], env=env, check=True,
                   stdout=subprocess.DEVNULL, cwd=tmp)
    root = os.path.join(drive, "Velmora", "Ombrix")
    setup = os.path.join(root, "KestraneSetup")

    pty = {}

    def make_terminal():
        master, slave = os.openpty()
        tty.setraw(master)
        tty.setraw(slave)
        # The chatter never blocks the script: what the terminal does not take now waits.
        os.set_blocking(master, False)
        pty["master"], pty["slave"] = master, slave
        return os.ttyname(slave)

    device = make_terminal()
    stable = os.path.join(tmp, "serial", "by-id", "usb-Corvex-if00-port0")
    if replug:
        os.makedirs(os.path.dirname(stable))
        os.symlink(device, stable)
        device = stable
    with open(os.path.join(drive, "Velmora", "registry.ini"), "w") as f:
        f.write("[SerialPorts]\r\n")
        for n in range(1, 21):
            f.write("COM%d=%s\r\n" % (n, device if n == 3 else os.path.join(tmp, "no-port-%d" % n)))
    if not search:
        with open(os.path.join(setup, "CorvexComport.txt"), "w") as f:
            f.write("3\r\n")

    out = open(os.path.join(tmp, "program.out"), "w")
    program = subprocess.Popen([os.path.join(build, "bin", "Kestrane-Ombrix")], env=env, cwd=tmp,
                               stdout=out, stderr=subprocess.STDOUT)
    start = time.monotonic()
    seen = []  # (seconds since start, command)
    pending = b""
    state = {"PG": 0, "QU": 0, "RS": 0}
    events = {}

    def now():
        return time.monotonic() - start

    outgoing = bytearray()  # bytes for the terminal that it has not taken yet
    talk = {"since": None, "lines": 0, "flood": False, "flooded": 0}
    CHATTER = [b"ST=01+\n\r", b"OU=00\n\r", b"SH=0040\n\r"]
    RATE = 500  # reply lines a second: the unit's own line rate at 38400 baud

    def flush():
        while outgoing and pty["master"] is not None:
            try:
                n = os.write(pty["master"], bytes(outgoing[:4096]))
            except BlockingIOError:
                return
            del outgoing[:n]

    def reply(text):
        outgoing.extend(text.encode() + b"\n\r")
        flush()

    def speak():
        """The chatter due by now, or as much flood as the terminal takes."""
        if talk["since"] is None or pty["master"] is None:
            return
        if talk["flood"]:
            if not outgoing:
                block = b"".join(CHATTER) * 200
                outgoing.extend(block)
                talk["flooded"] += len(block)
        else:
            due = int((time.monotonic() - talk["since"]) * RATE) - talk["lines"]
            for i in range(max(0, due)):
                outgoing.extend(CHATTER[(talk["lines"] + i) % len(CHATTER)])
            talk["lines"] += max(0, due)
        flush()

    def handle(command):
        seen.append((now(), command))
        verb = command[1:3]
        query = "?" in command
        if verb in state and not query and len(command) == 7:
            state[verb] = int(command[4:6])
        if verb == "PG" and query or verb == "QU" or verb == "RS" and query:
            reply("%s=%02d" % (verb, state[verb]))
        elif verb == "SL":
            reply("SL=B")
        elif verb == "ID":
            # The unit names itself: the program finds its port so.
            reply("ID=Corvex end-to-end unit")
        elif verb in ("ST", "OU", "SH"):
            reply(verb + "=" + command[4:-1])

    def pump(seconds):
        nonlocal pending
        until = time.monotonic() + seconds
        while time.monotonic() < until:
            if program.poll() is not None:
                return
            if pty["master"] is None:  # pulled out
                time.sleep(0.05)
                continue
            speak()
            ready, _, _ = select.select([pty["master"]], [], [], 0.01 if chatter else 0.05)
            if not ready:
                continue
            pending += os.read(pty["master"], 4096)
            while True:
                a = pending.find(b"!")
                b = pending.find(b"!", a + 1) if a >= 0 else -1
                if b < 0:
                    pending = pending[a:] if a >= 0 else b""
                    break
                handle(pending[a:b + 1].decode("latin-1"))
                pending = pending[b + 1:]

    def wait_for(what, test):
        until = time.monotonic() + DEADLINE
        while time.monotonic() < until and program.poll() is None:
            if test():
                events[what] = now()
                return True
            pump(0.1)
        return False

    def commands():
        return [c for _, c in seen]

    def log_lines(name):
        # Lines end at CR LF only: the logs are Windows-1252, whose bytes a text reader's other
        # line ends (0x85 among them) may stand for.
        try:
            with open(os.path.join(root, "KestraneLogs", name), "rb") as f:
                lines = f.read().split(b"\r\n")
        except OSError:
            return []
        if lines and lines[-1] == b"":
            lines.pop()
        return [line.decode("latin-1") for line in lines]

    def plain_log():
        return log_lines("PCPlainLog.kst")

    checks = []
    checks.append(("probe", wait_for("probe", lambda: "!PG ?!" in commands())))
    checks.append(("link start", wait_for("link start", lambda: "!RS 00!" in commands())))
    if chatter:
        talk["since"] = time.monotonic()
        events["chatter starts"] = now()
    checks.append(("two polls after the link start",
                   wait_for("polls", lambda: commands().count("!PG ?!") >= 3)))
    plays_before = sum("played in play list" in line for line in plain_log())
    reply("CL=702")  # bank 7, input 2: go to next
    events["closure 72"] = now()
    checks.append(("closure 72 played the next event",
                   wait_for("next played", lambda: sum("played in play list" in line
                                                       for line in plain_log()) > plays_before)))
    reply("CL=720")  # bank 7, input 6
    events["closure 76"] = now()
    with open(os.path.join(root, "RemoteComCommands", "!QU 05!"), "w") as f:
        f.write("\r\n")
    checks.append(("remote command file", wait_for("remote", lambda: "!QU 05!" in commands())))

    if backlog:
        BACKLOG = 3000
        folder = os.path.join(root, "RemoteComCommands")
        sent_before = len(seen)
        plays_before_backlog = sum("played in play list" in line for line in plain_log())
        for n in range(BACKLOG):
            with open(os.path.join(folder, "!SH %04d!" % n), "w"):
                pass
        events["backlog dropped"] = now()
        checks.append(("backlog sent", wait_for("backlog sent", lambda: sum(
            c.startswith("!SH ") and c != "!SH 0040!" for c in commands()[sent_before:])
            >= BACKLOG - 1)))
        pump(1.0)
        backlog_sent = [c for c in commands()[sent_before:]
                        if c.startswith("!SH ") and c != "!SH 0040!"]
        expected = ["!SH %04d!" % n for n in range(BACKLOG) if n != 40]
        # The set is made once: made again for each command it held the emulated unit for
        # seconds on a loaded machine, and the program rightly took its silence for a loss.
        wanted = set(expected)
        checks.append(("backlog once each, in name order",
                       [c for c in backlog_sent if c in wanted] == expected))
        checks.append(("backlog folder empty", not os.listdir(folder)))
        print("== backlog of %d files sent in %.1f s" % (
            BACKLOG, events["backlog sent"] - events["backlog dropped"]))
        checks.append(("played on through the backlog", wait_for("play after backlog", lambda: sum(
            "played in play list" in line for line in plain_log()) > plays_before_backlog)))

    def corvex_lines():
        return [line for line in log_lines("PCLog.kst") if "CORVEX" in line]

    if replug:
        # Pulled out: the terminal closes under the program's open port, the name goes.
        os.close(pty["master"])
        os.close(pty["slave"])
        pty["master"] = pty["slave"] = None
        os.remove(stable)
        events["pulled out"] = now()
        checks.append(("loss logged", wait_for("loss logged", lambda: any(
            "No contact with Corvex" in line for line in log_lines("PCLog.kst")))))
        pump(4.0)
        # Back under the same name, on a new terminal.
        os.symlink(make_terminal(), stable)
        events["plugged in"] = now()
        sent_before = len(seen)
        checks.append(("regained contact logged", wait_for("regained", lambda: any(
            "Regained contact" in line for line in log_lines("PCLog.kst")))))
        checks.append(("link-start commands again", wait_for("link start again", lambda: all(
            c in commands()[sent_before:] for c in ("!QU 00!", "!SH 0040!", "!SL +!")))))
        plays_before = sum("played in play list" in line for line in plain_log())
        reply("CL=702")
        events["closure 72 again"] = now()
        checks.append(("closure 72 after the return", wait_for(
            "next played again",
            lambda: sum("played in play list" in line for line in plain_log()) > plays_before)))
        with open(os.path.join(root, "RemoteComCommands", "!QU 06!"), "w") as f:
            f.write("\r\n")
        checks.append(("remote command file after the return",
                       wait_for("remote again", lambda: "!QU 06!" in commands())))
    plays_at_chatter_end = 0
    if chatter:
        # Through the start-up minute (its capture ends 60 s after the main clock starts, which
        # a slow or sanitized start reaches later): the chatter goes on until the log is saved.
        pump(max(0.0, 66.0 - now()))
        checks.append(("start-up log saved during the chatter", wait_for(
            "start-up log saved",
            lambda: os.path.exists(os.path.join(setup, "Kestrane Startup Log.txt")))))
        events["chatter ends"] = now()
        plays_at_chatter_end = sum("played in play list" in line for line in plain_log())
        talk["flood"] = True
        events["flood starts"] = now()
        pump(3.0)
    else:
        pump(1.0)
    program.send_signal(signal.SIGTERM)
    asked = time.monotonic()
    events["asked to end"] = now()
    # The flood goes on until the program has gone.
    until = asked + DEADLINE
    while program.poll() is None and time.monotonic() < until:
        pump(0.02)
    ended = time.monotonic() - asked
    if program.poll() is None:
        program.kill()
        program.wait()
    events["ended"] = now()
    checks.append(("program ended", program.returncode is not None))
    if chatter:
        print("== chatter: %d lines at %d a second, then %d bytes of flood; ended %.3f s after "
              "SIGTERM" % (talk["lines"], RATE, talk["flooded"], ended))
        checks.append(("ended within 2 s of SIGTERM in the flood", ended < 2.0))

    startup = []
    try:
        with open(os.path.join(setup, "Kestrane Startup Log.txt"), encoding="latin-1") as f:
            startup = f.read().splitlines()
    except OSError:
        pass
    checks.append(("start-up log port line",
                   "COMPORT OPEN: and talking to Corvex on port 3" in startup))
    # Linux counts as Windows 6, where the port is found by the unit's answer to "!ID!".
    checks.append(("start-up log identity search", "   Found on: COM3" in startup))
    if chatter:
        # A minute of chatter: the capture keeps its last lines, the unit's talk among them.
        checks.append(("start-up log traffic", "COMPORT I/O TRAFFIC LOG" in startup and
                       "   IN  <<< ST=01+" in startup and "   IN  <<< SH=0040" in startup))
    elif backlog:
        # The capture keeps its last lines: the backlog's end among them.
        checks.append(("start-up log traffic", "COMPORT I/O TRAFFIC LOG" in startup and
                       "   OUT >>> !SH 2999!" in startup and "   IN  <<< SH=2999" in startup))
    else:
        checks.append(("start-up log traffic", "COMPORT I/O TRAFFIC LOG" in startup and
                       "   OUT >>> !SH 0040!" in startup and "   IN  <<< PG=00" in startup and
                       "   IN  <<< CL=702" in startup))
    event_log = log_lines("PCLog.kst")
    checks.append(("remote command logged", any("RemCom" in line for line in event_log)))
    if replug:
        corvex = [line for line in event_log if "CORVEX" in line]
        checks.append(("one loss, one return",
                       sum("No contact with Corvex" in line for line in corvex) == 1 and
                       sum("Regained contact" in line for line in corvex) == 1))
    else:
        checks.append(("no loss of contact", not any("CORVEX" in line for line in event_log)))
    checks.append(("every event log record 76 bytes", all(len(line) == 76 for line in event_log)))
    if chatter or backlog:
        # Once the start-up has handed over (the sound set-up has assigned the codecs), the
        # station keeps its time through the chatter and the backlog. (The start-up itself is
        # not held to it: on a loaded machine its sound-card search may take a second.)
        assigned = next((i for i, line in enumerate(event_log) if "SNDASSGN" in line), None)
        after = event_log[assigned:] if assigned is not None else event_log
        skips = [line for line in after if "TIMESKIP" in line]
        for line in skips:
            print("timeskip: " + line)
        checks.append(("no timeskip after the start-up",
                       assigned is not None and (sanitized or not skips)))
    if chatter:
        checks.append(("played on through the chatter",
                       plays_at_chatter_end > plays_before))

    def logged(code, text):
        return any(code in line and text in line for line in event_log)

    checks.append(("codecs enumerated", logged("SNDENUM", "P1:0 P2:1 R1:0 R2:1")))
    checks.append(("cue test started", logged("FNDCODEC", "Start to Look for Audio")))
    checks.append(("program on codec 2", logged("SNDASSGN", "PGM:1 CUE:0 REC:1")))
    checks.append(("start-up log cue found", "   Found cue on Codec1" in startup))

    print("== commands the unit received (seconds since the program started)")
    for at, command in seen:
        print("  %7.3f  %s" % (at, command))
    print("== events")
    for what, at in sorted(events.items(), key=lambda kv: kv[1]):
        print("  %7.3f  %s" % (at, what))
    print("== start-up log")
    for line in startup:
        print("  " + line)
    print("== event log (PCLog.kst)")
    for line in event_log:
        print("  " + line)
    print("== plays (PCPlainLog.kst)")
    for line in plain_log():
        print("  " + line)
    print("== checks")
    ok = True
    for name, passed in checks:
        print("  %-40s %s" % (name, "passed" if passed else "FAILED"))
        ok = ok and passed
    for end in ("master", "slave"):
        if pty[end] is not None:
            os.close(pty[end])
    if ok:
        shutil.rmtree(tmp, ignore_errors=True)
    else:
        print("(data root and program output kept in %s)" % tmp)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
