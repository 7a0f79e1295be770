#!/usr/bin/env python3
"""Ctrl-C (SIGINT) breaks a running program at the next statement boundary,
resumably, unless `stop 0` switched breaking off."""

import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import time


def run(kalmir, program, then):
    """Types `program` and run, interrupts it, then types `then`."""
    with tempfile.TemporaryDirectory() as work:
        p = subprocess.Popen([kalmir, "--quiet"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, cwd=work)
        p.stdin.write(program.encode() + b"run\n")
        p.stdin.flush()
        time.sleep(0.5)
        p.send_signal(signal.SIGINT)
        time.sleep(0.3)
        try:
            out, err = p.communicate(then.encode(), timeout=120)
        except subprocess.TimeoutExpired:
            p.kill()
            return None, "timed out"
        return p.returncode, out.decode("latin-1")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kalmir", required=True)
    ap.add_argument("--build")
    args = ap.parse_args()
    args.kalmir = os.path.abspath(args.kalmir)
    failures = []

    # A loop that runs until it is broken; cont resumes it, and the second
    # break is taken again (here by the end of the loop's count).
    rc, out = run(args.kalmir, "10 i=0\n20 i=i+1: if i<100000000 then 20\n30 print \"end\"\n",
                  "print i>0\ni=99999990\ncont\n")
    if rc != 0 or "Break in 20\n" not in out or " 1 \n" not in out or "end\n" not in out:
        failures.append("Ctrl-C did not break the loop resumably: %r" % out)

    # The same inside a `for` loop whose body runs without its handlers: the
    # break comes at a statement boundary and cont loses no pass.
    rc, out = run(args.kalmir, "10 for i=1 to 3*10^8: s=s+1: next\n20 print s\n", "print i>0\ncont\n")
    if rc != 0 or "Break in 10\n" not in out or " 1 \n" not in out or " 300000000 \n" not in out:
        failures.append("Ctrl-C did not break the for loop resumably: %r" % out)

    # And inside a `while` loop of lines of their own, which runs from its
    # `wend` the same way.
    rc, out = run(args.kalmir, "10 i=0\n20 while i<3*10^8\n30 i=i+1\n40 wend\n50 print i\n",
                  "print i>0\ni=299999990\ncont\n")
    if (rc != 0 or not re.search(r"Break in (20|30|40)\n", out) or " 1 \n" not in out or
            " 300000000 \n" not in out):
        failures.append("Ctrl-C did not break the while loop resumably: %r" % out)

    # With `stop 0` the interrupt is ignored and the program runs to its end.
    rc, out = run(args.kalmir,
                  "10 stop 0\n20 for i=1 to 6*10^7: next\n30 print \"done\"\n", "")
    if rc != 0 or "Break" in out or "done\n" not in out:
        failures.append("stop 0 did not keep the program running: %r" % out)

    for f in failures:
        print("FAIL", f)
    print("%d of 3 cases passed" % (3 - len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
