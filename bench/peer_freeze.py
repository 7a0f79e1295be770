#!/usr/bin/env python3
"""freeze and melt of a session with a full variable heap and open
redirection files, against CPython writing (with fsync) and reading back a
file of the same number of bytes.

  kalmir   a program fills an extra-long array that takes most of the
           variable heap (300 elements of 540 words) and opens `print =` and
           `input =` files; after it, direct statements open a value file for
           output (`for create`), a text file for input and a direct file (the
           end of a program closes its data files); then `freeze` is typed OPS
           times (or, in a second process, `close` and `melt` MELTS times: a
           melt is refused while data files are open). A freeze writes a temporary file,
           syncs it, renames it over KM.ICE and syncs the directory; a melt
           reads and checks the whole file, replaces the state and opens the
           five files again.
  CPython  the same number of bytes written to a file and fsync'ed, OPS
           times; then read back whole, OPS times.

kalmir's figure per operation is the difference between a process that
does OPS operations and one that does none, divided by OPS (medians of
runs taken in turns); CPython's is the median of its operations timed in
the process. Figures are medians; the ratios are kalmir / CPython (below 2
is the goal).

    python3 bench/peer_freeze.py [--repeat N] [--ops K] [--melts M] [--kalmir build/kalmir]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import DEFAULT_KALMIR  # noqa: E402

FILL = """\
10 dim a#(299):b#=2^8000
20 for i=0 to 299:a#(i)=b#+i:next
30 input = "in.txt"
40 print = "out.txt"+print
50 input x:print "first line";x
run
open "vals" for create as #1:print #1,b#
open "log.txt" for input as #2
open "arr" for create as file1(100)
"""


def run_kalmir(kalmir, cwd, text):
    t0 = time.perf_counter()
    p = subprocess.run([kalmir, "--quiet"], input=text.encode(), stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, cwd=cwd)
    elapsed = time.perf_counter() - t0
    if p.returncode != 0 or b"error" in p.stdout.lower() or b"Cannot" in p.stdout or \
            b"exists" in p.stdout or b"No file" in p.stdout or b"Not yet opened" in p.stdout or \
            b"Illegal" in p.stdout:
        raise SystemExit("kalmir failed: %r %r" % (p.stdout[-300:], p.stderr[-300:]))
    return elapsed


def python_figures(size, writes_n, reads_n, directory):
    data = os.urandom(size)
    path = os.path.join(directory, "peer.bin")
    writes, reads = [], []
    for _ in range(writes_n):
        t0 = time.perf_counter()
        with open(path, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        writes.append(time.perf_counter() - t0)
    for _ in range(reads_n):
        t0 = time.perf_counter()
        with open(path, "rb") as f:
            back = f.read()
        reads.append(time.perf_counter() - t0)
        assert len(back) == size
    return statistics.median(writes), statistics.median(reads)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repeat", type=int, default=7)
    ap.add_argument("--ops", type=int, default=40, help="freezes per process")
    ap.add_argument("--melts", type=int, default=400, help="melts per process")
    ap.add_argument("--kalmir", default=os.environ.get("KALMIR", DEFAULT_KALMIR))
    args = ap.parse_args()
    kalmir = os.path.abspath(args.kalmir)

    with tempfile.TemporaryDirectory() as d:
        for name in ("in.txt", "log.txt"):
            with open(os.path.join(d, name), "w") as f:
                f.write("12345\n")
        # The frozen state every melt reads.
        run_kalmir(kalmir, d, FILL + "freeze\n")
        # A melted session has every file open again.
        run_kalmir(kalmir, d, "melt\nprint eof(2)\nprint file1(0)\nclose\nmelt\n")
        size = os.path.getsize(os.path.join(d, "KM.ICE"))
        freeze_none, freeze_ops, melt_none, melt_ops = [], [], [], []
        for _ in range(args.repeat):
            freeze_none.append(run_kalmir(kalmir, d, FILL))
            freeze_ops.append(run_kalmir(kalmir, d, FILL + "freeze\n" * args.ops))
            melt_none.append(run_kalmir(kalmir, d, "close\n" * args.melts))
            melt_ops.append(run_kalmir(kalmir, d, "close\nmelt\n" * args.melts))
        k_freeze = (statistics.median(freeze_ops) - statistics.median(freeze_none)) / args.ops
        k_melt = (statistics.median(melt_ops) - statistics.median(melt_none)) / args.melts
        p_write, p_read = python_figures(size, args.ops * args.repeat, args.melts, d)

    print("file of %d bytes; %d freezes and %d melts per process, medians of %d runs" %
          (size, args.ops, args.melts, args.repeat))
    print("%-8s %14s %14s %8s" % ("", "kalmir ms", "CPython ms", "ratio"))
    print("%-8s %14.3f %14.3f %8.2f   (CPython: write + fsync)" %
          ("freeze", k_freeze * 1e3, p_write * 1e3, k_freeze / p_write))
    print("%-8s %14.3f %14.3f %8.2f   (CPython: read)" %
          ("melt", k_melt * 1e3, p_read * 1e3, k_melt / p_read))


if __name__ == "__main__":
    main()
