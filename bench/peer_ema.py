#!/usr/bin/env python3
"""Arrays in expanded memory against ordinary arrays and CPython: filling and
summing 100,000 elements of 20 words each (the values 2^304 + j).

  ema          one ema( array of 1,000 x 100 elements (98 banks of the page
               frame), filled and summed PASSES times.
  ordinary     the same loops over an ordinary long array, which holds only
               50 x 100 such elements in the variable heap: filled and
               summed 20 x PASSES times, as many elements in all.
  interleaved  two ema( arrays of 25,000 elements, 1.6 MB apart: each
               statement reads one and writes the other, so that every
               access maps another bank (the worst case of the page frame).
  CPython      a list of 100,000 integers, filled and summed PASSES times.

Each figure is a median of whole runs; the runs of all programs take turns,
so that a change in the machine's load falls on all of them alike. The
start-up (kalmir: empty loops of the same shape, or an empty program for the
interleaved case; CPython: an empty program) is taken off before the figures
per element are compared.

    python3 bench/peer_ema.py [--repeat N] [--passes P] [--kalmir build/kalmir]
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

ROWS, COLUMNS = 1000, 100         # an index of an ema( array is one word
N = ROWS * COLUMNS
ORDINARY_ROWS = 50


def programs(passes):
    ema = """\
10 emaword -20:dim ema(%d,%d):b=2^304:s#=0
20 for r=1 to %d
30   for i=0 to %d:for j=0 to %d:ema(i,j)=b+j:next:next
40   for i=0 to %d:for j=0 to %d:s#=s#+ema(i,j):next:next
50 next
60 print s#-%d*b
""" % (ROWS - 1, COLUMNS - 1, passes, ROWS - 1, COLUMNS - 1, ROWS - 1, COLUMNS - 1, passes * N)
    ordinary = """\
10 word -20:dim a(%d,%d):b=2^304:s#=0
20 for r=1 to %d
30   for i=0 to %d:for j=0 to %d:a(i,j)=b+j:next:next
40   for i=0 to %d:for j=0 to %d:s#=s#+a(i,j):next:next
50 next
60 print s#-%d*b
""" % (ORDINARY_ROWS - 1, COLUMNS - 1, passes * ROWS // ORDINARY_ROWS, ORDINARY_ROWS - 1,
       COLUMNS - 1, ORDINARY_ROWS - 1, COLUMNS - 1, passes * N)
    # Array 1 starts 25,000 elements of 64 bytes after array 0.
    interleaved = """\
10 emaword -20:dim ema(0;24999):dim ema(1;24999):b=2^304
20 for i=0 to 24999:ema(0;i)=b+i:ema(1;i)=ema(0;i)+1:next
30 s#=0:for i=0 to 24999:s#=s#+ema(1;i)-ema(0;i):next
40 print s#
"""
    empty = """\
10 b=2^304:s#=0
20 for r=1 to %d
30   for i=0 to %d:for j=0 to %d:next:next
40   for i=0 to %d:for j=0 to %d:next:next
50 next
60 print 0
""" % (passes, ROWS - 1, COLUMNS - 1, ROWS - 1, COLUMNS - 1)
    python = """\
n = %d
b = 2 ** 304
a = [0] * n
s = 0
for r in range(%d):
    for i in range(%d):
        for j in range(%d):
            a[i * %d + j] = b + j
    for i in range(n):
        s = s + a[i]
print(s - %d * n * b)
""" % (N, passes, ROWS, COLUMNS, COLUMNS, passes)
    return {"ema": ("kalmir", ema), "ordinary": ("kalmir", ordinary),
            "interleaved": ("kalmir", interleaved), "kalmir start-up": ("kalmir", empty),
            "kalmir process": ("kalmir", "10 print 0\n"),
            "CPython": ("python", python), "CPython start-up": ("python", "print(0)\n")}


def run_once(kind, text, kalmir, script):
    if kind == "kalmir":
        argv, stdin = [kalmir, "--quiet"], (text + "run\n").encode()
    else:
        argv, stdin = [sys.executable, script], b""
    t0 = time.perf_counter()
    p = subprocess.run(argv, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return time.perf_counter() - t0, p.stdout.decode("latin-1").strip().splitlines()[-1:]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repeat", type=int, default=9)
    ap.add_argument("--passes", type=int, default=5)
    ap.add_argument("--kalmir", default=os.environ.get("KALMIR", DEFAULT_KALMIR))
    args = ap.parse_args()
    progs = programs(args.passes)
    times = {name: [] for name in progs}
    outputs = {}
    scripts = {}
    with tempfile.TemporaryDirectory() as d:
        for name, (kind, text) in progs.items():
            scripts[name] = os.path.join(d, "%d.py" % len(scripts))
            with open(scripts[name], "w") as f:
                f.write(text)
        for _ in range(args.repeat):
            for name, (kind, text) in progs.items():
                t, out = run_once(kind, text, args.kalmir, scripts[name])
                times[name].append(t)
                outputs[name] = out
    med = {name: statistics.median(ts) for name, ts in times.items()}
    for name in progs:
        print("%-18s %8.4f s   output %s" % (name, med[name], outputs[name]))
    elements = args.passes * N

    def per(name, base, n):
        return (med[name] - med[base]) / n * 1e9
    ema = per("ema", "kalmir start-up", elements)
    ordinary = per("ordinary", "kalmir start-up", elements)
    inter = per("interleaved", "kalmir process", 50000)
    py = per("CPython", "CPython start-up", elements)
    print("per element, fill + sum: ema %.0f ns, ordinary %.0f ns, CPython %.0f ns, "
          "interleaved ema %.0f ns" % (ema, ordinary, py, inter))
    print("ema / ordinary = %.2f   CPython / ema = %.2f" % (ema / ordinary, py / ema))


if __name__ == "__main__":
    main()
