#!/usr/bin/python3
"""The interface unit's status panel and the console mode, clicked in the built program.

An operator's clicks come from the screen clicker (tests/support/preload/ScreenClicker.cpp,
LD_PRELOAD): each control is clicked through its window's hit-testing once it shows. The
program runs offscreen, so its messages go to its output as "message (no screen, not shown)"
lines, which the script reads.

  unit_panels.py <build dir> unit
      The demo station with the interface unit on a pseudo-terminal (COM 3, its two USB codecs
      presented by the null audio output), as tests/e2e/corvex_unit.py runs it. Once the link is
      up: "B" opens the Corvex Status panel, "Classic Com Prt Mode" is ticked, the sound cards'
      "Test" runs the sound-card search, and "Test" beside the RS232 connection searches the
      ports again. Checks the marker file and the message, that the search's switcher commands
      and a second link start reached the unit, and saves the screen with the panel open.

  unit_panels.py <build dir> porttwo
      The same station: on the scheduler screen "Remote PC" (an on-air PC: it says what it is
      for); then on the setup page "Serial Ports", the second port set to COM 5 (a second
      pseudo-terminal) at 9600 baud, and its "Com Port 2 Test" sending "PLAY 3". Checks the
      message and the bytes on the second terminal, and saves the screen.

  unit_panels.py <build dir> console
      The demo station with "Zevra console mode.txt" and the console's port a stand-in
      (tests/support/preload/ModemLines.cpp). The Library Manager's RECORDER and SCHEDULER are
      clicked; then the air schedule is opened on the scheduler screen. Checks the two
      refusals; the screen saved shows the air schedule's legend without "S: Satellite".

  unit_panels.py <build dir> pconly
      The demo station with no codec at all (PC-only operation): the Library Manager's
      SCHEDULER does not refuse but shows the scheduler screen, where the air schedule offers
      no satellite hour.

  unit_panels.py <build dir> consolesetup [--screen WxH]
      The console station as above: MENU and SETUP open the setup page, saved as the operator
      sees it (with --screen on an X server of that size, through xvfb-run). Checks that the
      console's sound set-up assigned its devices (no cue) and that the page was reached.

Prints what it saw and the work folder; exits 0 when every check passed.
"""

import os
import select
import signal
import subprocess
import sys
import tempfile
import time
import tty

DEADLINE = 90.0
CODECS = "USB Audio CODEC: USB Audio (hw:1,0);USB Audio CODEC: USB Audio (hw:2,0)"
RECORDER_REFUSAL = "MESSAGE:  Timed Recording requires the Automation option to be active."
SCHEDULER_REFUSAL = "MESSAGE:  Scheduling requires the Automation option to be active."


def program_env(build, tmp, clicks, grab):
    drive = os.path.join(tmp, "drive")
    run = os.path.join(tmp, "run")
    os.makedirs(run, exist_ok=True)
    os.chmod(run, 0o700)
    env = dict(os.environ)
    env.update({
        "KESTRANE_SYSTEM_DRIVE": drive,
        "XDG_RUNTIME_DIR": run,
        "KESTRANE_AUDIO": "null",
        "QT_QPA_PLATFORM": "offscreen",
        "TZ": "UTC",
        "KESTRANE_TEST_CLICKS": ",".join(clicks),
        "KESTRANE_TEST_CLICKED": os.path.join(tmp, "clicked"),
        "KESTRANE_TEST_GRAB": "1500:" + grab,
    })
    return env, drive


def make_station(build, env, tmp):
    subprocess.run([os.path.join(build, "bin", "kestrane-demo-station")], env=env, check=True,
                   stdout=subprocess.DEVNULL, cwd=tmp)
    root = os.path.join(env["KESTRANE_SYSTEM_DRIVE"], "Velmora", "Ombrix")
    return root, os.path.join(root, "KestraneSetup")


def preload(build, *names):
    return ":".join(os.path.join(build, "tests", n) for n in names)


def output_lines(tmp, words):
    with open(os.path.join(tmp, "program.out"), encoding="utf-8", errors="replace") as f:
        return [l.rstrip() for l in f if any(w in l for w in words)]


def run_unit(build, tmp, port_two):
    grab = os.path.join(build, "screens", "e2e_serial_test_port_two.png" if port_two
                        else "e2e_corvex_status_panel.png")
    os.makedirs(os.path.dirname(grab), exist_ok=True)
    if port_two:
        # The scheduler screen's "Remote PC" on an on-air PC; then SETUP, "Serial Ports", the
        # second port set to COM 5 at 9600 baud and its test sending "PLAY 3".
        clicks = ["Label297", "schedpnlbtn", "wait:500", "remotepclbl", "wait:500", "Label495",
                  "setuppnlbtn", "wait:500", "Label556", "portbox2=5", "baudbox2=9600", "Button11",
                  "Edit23=PLAY 3", "Button120", "wait:1500"]
    else:
        clicks = ["opencorvexpnlbtn", "wait:500", "CheckBox9", "wait:500", "Panel148",
                  "wait:4000", "comlbl", "wait:6000", "opencorvexpnlbtn", "wait:300",
                  "opencorvexpnlbtn"]
    env, drive = program_env(build, tmp, clicks, grab)
    env.update({"KESTRANE_AUDIO_DEVICES": CODECS, "KESTRANE_AUDIO_INPUTS": CODECS,
                "KESTRANE_AUDIO_LOOPBACK": "0:0",
                "LD_PRELOAD": preload(build, "kestrane_screen_clicker.so")})
    root, setup = make_station(build, env, tmp)
    master, slave = os.openpty()
    tty.setraw(master)
    tty.setraw(slave)
    device = os.ttyname(slave)
    # The second port's device: a terminal of its own, COM 5.
    master2, slave2 = os.openpty()
    tty.setraw(master2)
    tty.setraw(slave2)
    ports = {3: device, 5: os.ttyname(slave2)}
    with open(os.path.join(drive, "Velmora", "registry.ini"), "w") as f:
        f.write("[SerialPorts]\r\n")
        for n in range(1, 21):
            f.write("COM%d=%s\r\n" % (n, ports.get(n, os.path.join(tmp, "no-port-%d" % n))))
    with open(os.path.join(setup, "CorvexComport.txt"), "w") as f:
        f.write("3\r\n")
    # The clicks begin once the start-up is over.
    env["KESTRANE_TEST_CLICKS_AFTER"] = os.path.join(setup, "Opening Ombrix.txt")

    program = subprocess.Popen([os.path.join(build, "bin", "Kestrane-Ombrix")], env=env, cwd=tmp,
                               stdout=open(os.path.join(tmp, "program.out"), "w"),
                               stderr=subprocess.STDOUT)
    start = time.monotonic()
    seen = []
    pending = b""
    state = {"PG": 0, "QU": 0, "RS": 0}

    def handle(command):
        seen.append((time.monotonic() - start, command))
        verb = command[1:3]
        if verb in state and "?" not in command and len(command) == 7:
            state[verb] = int(command[4:6])
        if verb == "PG" and "?" in command or verb == "QU" or verb == "RS" and "?" in command:
            os.write(master, ("%s=%02d\n\r" % (verb, state[verb])).encode())
        elif verb == "SL":
            os.write(master, b"SL=B\n\r")
        elif verb == "ID":
            # The unit names itself: the program finds its port so.
            os.write(master, b"ID=Corvex end-to-end unit\n\r")

    clicked = os.path.join(tmp, "clicked")
    until = time.monotonic() + DEADLINE
    done_at = None
    while time.monotonic() < until and program.poll() is None:
        if done_at is None and os.path.exists(clicked):
            done_at = time.monotonic()
        if done_at is not None and time.monotonic() > done_at + 3:
            break
        ready, _, _ = select.select([master], [], [], 0.05)
        if not ready:
            continue
        pending += os.read(master, 4096)
        while True:
            a = pending.find(b"!")
            b = pending.find(b"!", a + 1) if a >= 0 else -1
            if b < 0:
                pending = pending[a:] if a >= 0 else b""
                break
            handle(pending[a:b + 1].decode("latin-1"))
            pending = pending[b + 1:]
    program.send_signal(signal.SIGTERM)
    code = program.wait(timeout=60)
    os.set_blocking(master2, False)
    try:
        second = os.read(master2, 4096).decode("latin-1")
    except BlockingIOError:
        second = ""
    commands = [c for _, c in seen]
    print("commands the unit received: %d; !QU 00! %d times, !SH 0040! %d times"
          % (len(commands), commands.count("!QU 00!"), commands.count("!SH 0040!")))
    classic = os.path.exists(os.path.join(setup, "Classic Comport.txt"))
    messages = output_lines(tmp, ["Classic Com Port mode"])
    for m in messages:
        print("  output: " + m)
    clicked_names = open(clicked).read().splitlines() if os.path.exists(clicked) else []
    print("clicked: " + ", ".join(clicked_names))
    if port_two:
        shown = output_lines(tmp, ["PLAY 3", "Tavrin scheduling mode"])
        for m in shown:
            print("  output: " + m)
        print("the second port's device received: %r" % second)
        return [
            ("every control clicked", clicked_names == clicks),
            ("Remote PC on an on-air PC says so",
             any("This feature is used the the Tavrin scheduling mode" in m for m in shown)),
            ("Com Port 2 Test sent the text", second == "PLAY 3"),
            ("and showed it", any("message (no screen, not shown): PLAY 3" in m for m in shown)),
            ("screenshot saved", os.path.exists(grab)),
            ("exit 0", code == 0),
        ]
    checks = [
        ("every control clicked", clicked_names == clicks),
        ("Classic Comport.txt written", classic),
        ("classic message", any("You have selected Classic Com Port mode" in m
                                for m in messages)),
        # The link start's and the two sound-card searches' switchers to 0: start-up, "Test".
        ("sound cards' Test sent the switchers to 0", commands.count("!QU 00!") >= 2),
        # The RS232 "Test" searched, found the unit again and started the link again.
        ("RS232 Test linked again", commands.count("!SH 0040!") >= 2),
        ("screenshot saved", os.path.exists(grab)),
        ("exit 0", code == 0),
    ]
    return checks


def console_station(build, tmp, clicks, grab, console):
    """The demo station with the console's port a stand-in, ready to start: its environment,
    data root and setup folder. `console`: "Zevra console mode.txt" forces the console;
    otherwise no sound device has a codec's name (PC-only operation)."""
    env, drive = program_env(build, tmp, clicks, grab)
    lines = os.path.join(tmp, "lines")
    with open(lines, "w") as f:
        f.write("")
    env.update({"LD_PRELOAD": preload(build, "kestrane_screen_clicker.so",
                                      "kestrane_modem_lines.so"),
                "KESTRANE_TEST_MODEM_DEVICE": "/dev/ttyS0",
                "KESTRANE_TEST_MODEM_LINES": lines,
                "KESTRANE_TEST_MODEM_OPENED": os.path.join(tmp, "port opened")})
    if not console:
        env["KESTRANE_AUDIO_DEVICES"] = "Built-in Audio Analog Stereo"
    root, setup = make_station(build, env, tmp)
    os.remove(os.path.join(setup, "Play On Start.txt"))
    with open(os.path.join(setup, "Zevra Comport.txt"), "w", newline="") as f:
        f.write("0\r\n38400\r\n")
    if console:
        with open(os.path.join(setup, "Zevra console mode.txt"), "w") as f:
            f.write("\r\n")
    env["KESTRANE_TEST_CLICKS_AFTER"] = os.path.join(setup, "Opening Ombrix.txt")
    return env, root, setup


def wait_for_clicks(tmp, program, grab, settle):
    """Waits until the clicks were made and the screen saved, then ends the program; its exit
    code."""
    clicked = os.path.join(tmp, "clicked")
    t0 = time.monotonic()
    while time.monotonic() - t0 < DEADLINE and program.poll() is None:
        if os.path.exists(clicked) and os.path.exists(grab):
            break
        time.sleep(0.1)
    time.sleep(settle)
    program.send_signal(signal.SIGTERM)
    return program.wait(timeout=60)


def run_console(build, tmp, console):
    name = "e2e_air_schedule_console.png" if console else "e2e_air_schedule_pc_only.png"
    grab = os.path.join(build, "screens", name)
    os.makedirs(os.path.dirname(grab), exist_ok=True)
    # MENU, LIBRARY; the manager's MENU, RECORDER and MENU, SCHEDULER, which refuse in console
    # mode; then AIR, and on the air screen MENU, SCHEDULER. A PC-only station's SCHEDULER
    # takes it to the scheduler screen. There "Air Sched" opens the air schedule.
    clicks = ["Label297", "exitpnlbtn", "wait:1000"]
    if console:
        # A refusal leaves the manager's menu open.
        clicks += ["menubtn", "recordbtn", "wait:1000", "schedbtn", "wait:1000", "airbtn",
                   "wait:1000", "Label297", "schedpnlbtn"]
    else:
        clicks += ["menubtn", "schedbtn"]
    clicks += ["wait:1000", "airschedlbl", "wait:500"]
    env, root, setup = console_station(build, tmp, clicks, grab, console)
    program = subprocess.Popen([os.path.join(build, "bin", "Kestrane-Ombrix")], env=env, cwd=tmp,
                               stdout=open(os.path.join(tmp, "program.out"), "w"),
                               stderr=subprocess.STDOUT)
    code = wait_for_clicks(tmp, program, grab, 2)
    clicked = os.path.join(tmp, "clicked")
    refusals = output_lines(tmp, ["requires the Automation option"])
    for r in refusals:
        print("  output: " + r)
    clicked_names = open(clicked).read().splitlines() if os.path.exists(clicked) else []
    print("clicked: " + ", ".join(clicked_names))
    recorder = any(RECORDER_REFUSAL in r for r in refusals)
    scheduler = any(SCHEDULER_REFUSAL in r for r in refusals)
    checks = [
        ("every control clicked", clicked_names == clicks),
        ("RECORDER refused" if console else "no RECORDER refusal", recorder == console),
        ("SCHEDULER refused" if console else "no SCHEDULER refusal", scheduler == console),
        ("screenshot saved", os.path.exists(grab)),
        ("exit 0", code == 0),
    ]
    return checks


def run_console_setup(build, tmp, screen):
    name = "e2e_setup_console%s.png" % ("" if not screen else "_" + screen)
    grab = os.path.join(build, "screens", name)
    os.makedirs(os.path.dirname(grab), exist_ok=True)
    clicks = ["Label297", "setuppnlbtn", "wait:1000"]
    env, root, setup = console_station(build, tmp, clicks, grab, True)
    command = [os.path.join(build, "bin", "Kestrane-Ombrix")]
    if screen:
        # A real X server of that size: the program lays its window out for the screen.
        env["QT_QPA_PLATFORM"] = "xcb"
        preloads = env.pop("LD_PRELOAD")
        command = ["xvfb-run", "-a", "-s", "-screen 0 %sx24" % screen, "env",
                   "LD_PRELOAD=" + preloads] + command
    program = subprocess.Popen(command, env=env, cwd=tmp,
                               stdout=open(os.path.join(tmp, "program.out"), "w"),
                               stderr=subprocess.STDOUT)
    code = wait_for_clicks(tmp, program, grab, 1)
    clicked = os.path.join(tmp, "clicked")
    clicked_names = open(clicked).read().splitlines() if os.path.exists(clicked) else []
    print("clicked: " + ", ".join(clicked_names))
    # The console's sound set-up: its codec (here the PC's only device) on the air, no cue.
    assigned = []
    try:
        with open(os.path.join(root, "KestraneLogs", "PCPlainLog.kst"), encoding="latin-1") as f:
            assigned = [l.rstrip() for l in f if "sound cards have been assigned" in l]
    except OSError:
        pass
    for l in assigned:
        print("  log: " + l)
    print("screen saved: " + grab)
    return [
        ("every control clicked", clicked_names == clicks),
        ("the console's devices assigned", any("CUE:-1" in l for l in assigned)),
        ("screenshot saved", os.path.exists(grab)),
        ("exit 0", code == 0 or screen is not None),
    ]


def main():
    build = os.path.abspath(sys.argv[1])
    mode = sys.argv[2]
    screen = sys.argv[sys.argv.index("--screen") + 1] if "--screen" in sys.argv else None
    tmp = tempfile.mkdtemp(prefix="unit-panels-")
    if mode in ("unit", "porttwo"):
        checks = run_unit(build, tmp, mode == "porttwo")
    elif mode == "consolesetup":
        checks = run_console_setup(build, tmp, screen)
    else:
        checks = run_console(build, tmp, mode == "console")
    ok = True
    for name, passed in checks:
        print("%-48s %s" % (name, "ok" if passed else "FAILED"))
        ok = ok and passed
    print("work: " + tmp)
    print("PASS" if ok else "FAIL")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
