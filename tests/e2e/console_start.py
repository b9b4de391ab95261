#!/usr/bin/python3
"""The console line of the built program, on a new demo station without "Play On Start.txt".

The console's port is a stand-in (tests/support/preload/ModemLines.cpp): the first serial port
the PC lists (Qt's list; /dev/ttyS0 unless --device says otherwise) opens a pseudo-terminal in
its place, whose carrier, DSR and CTS the script sets. "Zevra Comport.txt" names that port.

  console_start.py <build dir> on-at-open   the inputs are on from the start; later they go off
                                            and on again
  console_start.py <build dir> rise         the inputs rise 0.3 s after the port opened, before
                                            the program's sound set-up

Prints when the start-up ended (the opening marker removed: the sound set-up has finished),
when "Automation is On" was written, whether the phone recorder records, the automation starts
and the improper-shutdown restarts in the logs. Exits 0 when nothing started before the
sound set-up, automation started once (after the inputs' change) and no restart after an
improper shutdown was made.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time


def log_lines(root, name, words):
    path = os.path.join(root, "KestraneLogs", name)
    try:
        with open(path, encoding="latin-1") as f:
            return [l.rstrip() for l in f if any(w in l for w in words)]
    except OSError:
        return []


def main():
    build = os.path.abspath(sys.argv[1])
    mode = sys.argv[2]
    device = sys.argv[sys.argv.index("--device") + 1] if "--device" in sys.argv else "/dev/ttyS0"
    tmp = tempfile.mkdtemp(prefix="console-start-")
    drive, run, cwd = (os.path.join(tmp, d) for d in ("drive", "run", "cwd"))
    for d in (drive, run, cwd):
        os.makedirs(d, exist_ok=True)
    os.chmod(run, 0o700)
    env = dict(os.environ, KESTRANE_SYSTEM_DRIVE=drive, XDG_RUNTIME_DIR=run,
               QT_QPA_PLATFORM="offscreen", KESTRANE_AUDIO="file:" + os.path.join(tmp, "out.wav"))
    subprocess.run([os.path.join(build, "bin", "kestrane-demo-station")], cwd=cwd, env=env,
                   check=True, stdout=subprocess.DEVNULL)
    root = os.path.join(drive, "Velmora", "Ombrix")
    setup = os.path.join(root, "KestraneSetup")
    os.remove(os.path.join(setup, "Play On Start.txt"))
    with open(os.path.join(setup, "Zevra Comport.txt"), "w", newline="") as f:
        f.write("0\r\n38400\r\n")
    lines = os.path.join(tmp, "lines")

    def set_lines(text):
        with open(lines, "w") as f:
            f.write(text)

    set_lines("CDS" if mode == "on-at-open" else "")
    port_opened = os.path.join(tmp, "port opened")
    env.update(LD_PRELOAD=os.path.join(build, "tests", "kestrane_modem_lines.so"),
               KESTRANE_TEST_MODEM_DEVICE=device, KESTRANE_TEST_MODEM_LINES=lines,
               KESTRANE_TEST_MODEM_OPENED=port_opened)
    marker = os.path.join(setup, "Automation is On")
    opening = os.path.join(setup, "Opening Ombrix.txt")
    phone = os.path.join(root, "TempFiles", "TempPhoner.wav")
    t0 = time.time()
    p = subprocess.Popen([os.path.join(build, "bin", "Kestrane-Ombrix")], cwd=cwd, env=env,
                         stdout=open(os.path.join(tmp, "program.out"), "w"),
                         stderr=subprocess.STDOUT)
    marker_at = phone_at = setup_end = opened_at = risen_at = None
    risen = mode == "on-at-open"
    while time.time() - t0 < 60 and p.poll() is None:
        now = time.time() - t0
        if opened_at is None and os.path.exists(port_opened):
            opened_at = now
            print("console port opened at %.3f s" % now)
        if not risen and opened_at is not None and now >= opened_at + 0.3:
            set_lines("CDS")
            risen = True
            risen_at = now
            print("inputs on at %.3f s" % now)
        if setup_end is None and os.path.isdir(os.path.join(root, "KestraneLogs")) and \
                not os.path.exists(opening):
            setup_end = now
        if marker_at is None and os.path.exists(marker):
            marker_at = now
        if phone_at is None and os.path.exists(phone):
            phone_at = now
        if setup_end is not None and now > setup_end + 8:
            break
        time.sleep(0.005)
    fmt = lambda t: "never" if t is None else "%.3f s" % t
    print("sound set-up over (opening marker removed) at %s" % fmt(setup_end))
    print("\"Automation is On\" written at %s; phone take begun at %s" % (fmt(marker_at),
                                                                        fmt(phone_at)))
    early = [t for t in (marker_at, phone_at) if t is not None and setup_end is not None
             and t < setup_end]
    if mode == "on-at-open":
        ok_quiet = marker_at is None and phone_at is None
        set_lines("")
        time.sleep(1.5)
        set_lines("CDS")
        time.sleep(6)
        print("after the inputs went off and on again: automation marker %s, phone take %s"
              % (os.path.exists(marker), os.path.exists(phone)))
    else:
        ok_quiet = True
    p.send_signal(signal.SIGTERM)
    code = p.wait(timeout=60)
    starts = log_lines(root, "PCLog.kst", ("StrtAuto",))
    boot = [l for l in starts if "on Boot" in l]
    for l in log_lines(root, "PCPlainLog.kst", ("console", "automation was", "Automation was")):
        print("  log: " + l)
    print("automation starts logged: %d, restarts after an improper shutdown: %d; exit %d"
          % (len(starts), len(boot), code))
    missed = mode == "rise" and (risen_at is None or setup_end is None or risen_at >= setup_end)
    if missed:
        print("the inputs did not rise between the port's opening and the sound set-up: the run "
              "proves nothing")
    ok = code == 0 and not early and ok_quiet and len(starts) == 1 and not boot and not missed
    print("work: " + tmp)
    print("PASS" if ok else "FAIL")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
