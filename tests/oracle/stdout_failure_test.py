#!/usr/bin/env python3
"""A failed write to standard output ends the run with a message on
standard error and status 1: a full disk (/dev/full) and a reader that has
gone (a closed pipe)."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalmir_batch import kalmir_path  # noqa: E402

PROGRAM = b"10 for i=1 to 200000: print i: next\nrun\n"


def main():
    kalmir = kalmir_path()
    failures = []
    with tempfile.TemporaryDirectory() as work:
        # Long output fails while the program runs; a short one only when it
        # is written at the end (by `system` or the end of input).
        for keys in (PROGRAM, b"print 1\nsystem\n", b"print 1\n"):
            with open("/dev/full", "wb") as full:
                p = subprocess.run([kalmir, "--quiet"], input=keys, stdout=full,
                                   stderr=subprocess.PIPE, cwd=work, timeout=120)
            if p.returncode != 1 or p.stderr.count(b"cannot write to standard output") != 1:
                failures.append("/dev/full %r: status %d, %r" % (keys[:20], p.returncode, p.stderr))

        p = subprocess.Popen([kalmir, "--quiet"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, cwd=work)
        p.stdout.close()   # nobody reads the output
        _, err = p.communicate(PROGRAM, timeout=120)
        if p.returncode != 1 or b"cannot write to standard output" not in err:
            failures.append("closed pipe: status %d, %r" % (p.returncode, err))

    for f in failures:
        print("FAIL", f)
    if failures:
        sys.exit(1)
    print("all output failure checks passed")


if __name__ == "__main__":
    main()
