#!/usr/bin/python3
"""scripts/run says what it is doing before each long step.

A cold build keeps cmake and the compiler busy for minutes; without a word from scripts/run a
newcomer cannot tell it is working. This runs a copy of scripts/run in a stand-in checkout whose
cmake, demo-station maker and program are stand-ins that note each call, and checks that a line
of scripts/run saying what comes next precedes each of them: the configuring, the build (naming
its targets), the demo station and the start of the program.

Usage: run_says_what.py <checkout>
"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile


def stand_in(path, name):
    with open(path, "w") as f:
        # On stderr: scripts/configure sends cmake's standard output away.
        f.write('#!/bin/sh\necho "<%s $*>" >&2\nexit 0\n' % name)
    os.chmod(path, stat.S_IRWXU)


def main():
    checkout = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="kestrane-run-") as tmp:
        copy = os.path.join(tmp, "checkout")
        os.makedirs(os.path.join(copy, "scripts"))
        for script in ("run", "configure"):
            shutil.copy(os.path.join(checkout, "scripts", script),
                        os.path.join(copy, "scripts", script))
        # Everything is installed: scripts/setup has nothing to do.
        with open(os.path.join(copy, "scripts", "setup"), "w") as f:
            f.write("#!/usr/bin/env bash\nexit 0\n")
        shadow = os.path.join(tmp, "bin")
        os.makedirs(shadow)
        stand_in(os.path.join(shadow, "cmake"), "cmake")
        bin_dir = os.path.join(copy, "build", "bin")
        os.makedirs(bin_dir)
        stand_in(os.path.join(bin_dir, "kestrane-demo-station"), "demo")
        stand_in(os.path.join(bin_dir, "Kestrane-Ombrix"), "program")
        env = dict(os.environ, PATH=shadow + os.pathsep + os.environ.get("PATH", ""))
        env.pop("KESTRANE_NO_DEMO", None)
        run = subprocess.run(["bash", os.path.join(copy, "scripts", "run")], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        lines = run.stdout.splitlines()
        print(run.stdout, end="")
        print("exit %d" % run.returncode)

        def said_before(call, *words):
            # The line of scripts/run just before the stand-in's call names the step.
            for i, line in enumerate(lines):
                if line.startswith(call):
                    before = [l for l in lines[:i] if not l.startswith("<")]
                    return bool(before) and all(w in before[-1] for w in words)
            return False

        checks = [
            ("configuring", said_before("<cmake -S", "configuring")),
            ("building", said_before("<cmake --build", "building", "Kestrane-Ombrix",
                                     "kestrane-demo-station")),
            ("demo station", said_before("<demo", "demo station")),
            ("starting", said_before("<program", "starting", "Kestrane-Ombrix")),
        ]
        ok = run.returncode == 0
        for name, passed in checks:
            print("%s: %s" % (name, "said" if passed else "NOT SAID"))
            ok = ok and passed
        print("PASS" if ok else "FAIL")
        return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
