#!/usr/bin/env python3
"""Exact rational arithmetic against its peers: the harmonic sum
1//1 + 1//2 + ... + 1//N (N = 2500 by default: a numerator and a
denominator of about 1,090 digits, 226 words, at the end) in kalmir,
CPython's fractions and PARI/GP (gp -q), timed in one session (medians of
whole runs) with the ratios to kalmir. Each program prints the sum, so the
outputs can be compared by eye. A second task forms the same sum R times in
one run (R = 50 by default), so that the arithmetic rather than the start-up
of each process dominates the figures.

    python3 bench/peer_harmonic.py [--repeat N] [--terms N] [--rounds R] [--kalmir build/kalmir]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import once_and_rounds, run_tasks  # noqa: E402

KALMIR = """\
10 for r=1 to {rounds}:s=0
20   for k=1 to {n}:s=s+1//k:next
30 next
40 print s
"""

PYTHON = """\
from fractions import Fraction
for r in range({rounds}):
    s = Fraction(0)
    for k in range(1, {n} + 1):
        s = s + Fraction(1, k)
print(s)
"""

GP = """\
for (r = 1, {rounds}, s = 0; for (k = 1, {n}, s = s + 1/k)); print(s)
"""


def harmonic_tasks(args):
    return once_and_rounds("harmonic %d" % args.terms, args.rounds, (KALMIR, PYTHON, GP), n=args.terms)


def extra_options(ap):
    ap.add_argument("--terms", type=int, default=2500)
    ap.add_argument("--rounds", type=int, default=50)


def main():
    run_tasks(harmonic_tasks, repeat=7, extra_args=extra_options)


if __name__ == "__main__":
    main()
