#!/usr/bin/env python3
"""The Lucas-Lehmer test against its peers: s = (s*s - 2) mod m for the
Mersenne number m = 2^p - 1 (p = 4253 by default: 266 words), p - 2 steps,
written as a user would write it in kalmir (`s=(s*s-2)@m`), PARI/GP (gp -q)
and CPython 3, timed in one session (medians of whole runs) with the ratios
to kalmir; the peers take turns run by run, so a changing load on a shared
machine weighs on all of them alike. Every step is one square of p bits and
one remainder of 2p bits by p bits, so the figures follow the integer
kernel. The test is run R times in one process (R = 20 by default) so that
the arithmetic rather than the start-up dominates; a second task runs it
once. Each program prints the last residue (0: m is prime).

    python3 bench/peer_lucas_lehmer.py [--repeat N] [--exponent P] [--rounds R]
                                       [--kalmir build/kalmir]

Pin it to one core on a shared machine: taskset -c 3 python3 bench/peer_lucas_lehmer.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import once_and_rounds, run_tasks  # noqa: E402

KALMIR = """\
10 m=2^{p}-1
20 for r=1 to {rounds}:s=4
30   for i=1 to {p}-2:s=(s*s-2)@m:next
40 next
50 print s
"""

PYTHON = """\
m = 2**{p} - 1
for r in range({rounds}):
    s = 4
    for i in range({p} - 2):
        s = (s * s - 2) % m
print(s)
"""

GP = """\
m = 2^{p} - 1; for (r = 1, {rounds}, s = 4; for (i = 1, {p} - 2, s = (s*s - 2) % m)); print(s)
"""


def lucas_lehmer_tasks(args):
    return once_and_rounds("lucas-lehmer M%d" % args.exponent, args.rounds, (KALMIR, PYTHON, GP),
                           p=args.exponent)


def extra_options(ap):
    ap.add_argument("--exponent", type=int, default=4253)
    ap.add_argument("--rounds", type=int, default=20)


def main():
    run_tasks(lucas_lehmer_tasks, repeat=7, extra_args=extra_options, interleave=True)


if __name__ == "__main__":
    main()
