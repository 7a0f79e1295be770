#!/usr/bin/env python3
"""Output speed of the terminal back ends: 10,000 lines of `print` shown
in a pseudo-terminal whose output is drained to nothing, against the batch
back end writing the same to /dev/null, side by side in one run.

Each figure is the median of several runs of the whole process (the
program is the command-line tail and ends with `system`); the ratios are
terminal / batch, for the full screen and for the line back end (--line).
The first row is the start-up alone (curses and its terminal description
cost a few milliseconds once); the last column is the full screen's ratio
for the output alone, start-up taken off both. A report, never a pass or a
fail.

    /usr/bin/python3 bench/terminal_output.py [--kalmir build/kalmir] [--repeat 9]
"""

import argparse
import os
import pty
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import fcntl
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

PROGRAMS = {
    "start-up and system alone": "10 system\n",
    "10,000 numbers": "10 for i=1 to 10000: print i: next\n20 system\n",
    "10,000 lines of 60 characters":
        '10 a$="' + "x" * 60 + '"\n20 for i=1 to 10000: print a$: next\n30 system\n',
}


def run_in_pty(argv, cwd):
    """The process in an 80x25 pseudo-terminal, its output read and dropped."""
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
    t0 = time.perf_counter()
    pid, master = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.execve(argv[0], argv, env)
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    while True:
        try:
            if not os.read(master, 65536):
                break
        except OSError:
            break
    os.waitpid(pid, 0)
    elapsed = time.perf_counter() - t0
    os.close(master)
    return elapsed


def run_batch(argv, cwd):
    t0 = time.perf_counter()
    with open(os.devnull, "wb") as null, open(os.devnull, "rb") as empty:
        subprocess.run(argv, stdin=empty, stdout=null, stderr=null, cwd=cwd)
    return time.perf_counter() - t0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kalmir", default=os.path.join(ROOT, "build", "kalmir"))
    ap.add_argument("--repeat", type=int, default=9)
    args = ap.parse_args()
    kalmir = os.path.abspath(args.kalmir)
    print("%-32s %10s %10s %10s %8s %8s %9s" % ("task", "batch", "screen", "line", "screen/b",
                                                "line/b", "output/b"))
    base = None
    with tempfile.TemporaryDirectory() as work:
        for name, text in PROGRAMS.items():
            with open(os.path.join(work, "OUT.KM"), "w") as f:
                f.write(text)
            argv = [kalmir, "out.km"]
            times = {"batch": [], "screen": [], "line": []}
            for _ in range(args.repeat):   # interleaved, so that load changes hit all three
                times["batch"].append(run_batch(argv, work))
                times["screen"].append(run_in_pty(argv, work))
                times["line"].append(run_in_pty([kalmir, "--line", "out.km"], work))
            m = {k: statistics.median(v) for k, v in times.items()}
            output = ""
            if base is None:
                base = m
            elif m["batch"] > base["batch"]:
                output = "%9.2f" % ((m["screen"] - base["screen"]) / (m["batch"] - base["batch"]))
            print("%-32s %9.1fms %9.1fms %9.1fms %8.2f %8.2f %s" % (
                name, m["batch"] * 1e3, m["screen"] * 1e3, m["line"] * 1e3,
                m["screen"] / m["batch"], m["line"] / m["batch"], output))


if __name__ == "__main__":
    main()
