#!/usr/bin/python3
"""A second run of scripts/setup asks the package manager nothing.

Once everything is installed, a station PC without a network or sudo must still start the
program through scripts/run, which runs scripts/setup first. This runs scripts/setup with
`apt-get`, `sudo` and `apt` shadowed in PATH by stand-ins that note each call and fail: it must
exit 0 without calling any of them.

Usage: setup_offline.py <checkout>
"""

import os
import stat
import subprocess
import sys
import tempfile


def main():
    checkout = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="kestrane-setup-") as tmp:
        calls = os.path.join(tmp, "calls")
        shadow = os.path.join(tmp, "bin")
        os.makedirs(shadow)
        for name in ("apt-get", "apt", "sudo"):
            path = os.path.join(shadow, name)
            with open(path, "w") as f:
                f.write('#!/bin/sh\necho "%s $*" >> "%s"\nexit 100\n' % (name, calls))
            os.chmod(path, stat.S_IRWXU)
        env = dict(os.environ, PATH=shadow + os.pathsep + os.environ.get("PATH", ""))
        run = subprocess.run(["bash", os.path.join(checkout, "scripts", "setup")], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        asked = open(calls).read() if os.path.exists(calls) else ""
        print(run.stdout, end="")
        if asked:
            print("the package manager was asked:\n" + asked, end="")
        print("exit %d" % run.returncode)
        ok = run.returncode == 0 and not asked
        print("PASS" if ok else "FAIL")
        return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
