#!/usr/bin/env python3
"""User routines against their peers: the same programs in kalmir, CPython 3
and PARI/GP (gp -q), written as a user would write them, timed in one session
(medians of whole runs) with the ratios to kalmir.

  1. fib(25) by naive recursion through a user function with a parameter
     (242,785 calls, each with one saved parameter).
  2. 10^6 gosub/return pairs to a routine with one by-value parameter and
     one local.
  3. 2 x 10^5 reads of data items (a table of 100 numbers read 2,000 times,
     with restore).

The kalmir programs need for/next and if.

    python3 bench/peer_routines.py [--repeat N] [--kalmir build/kalmir]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import run_tasks  # noqa: E402

FIB_KALMIR = """\
10 print .fib(25)
20 end
100 *fib(n)
110   if n < 2 then return(n)
120   = .fib(n - 1) + .fib(n - 2)
"""

FIB_PYTHON = """\
def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)
print(fib(25))
"""

FIB_GP = """\
fib(n) = if (n < 2, n, fib(n - 1) + fib(n - 2));
print(fib(25))
"""

GOSUB_KALMIR = """\
10 s = 0
20 for i = 1 to 10^6: gosub *add(i): next
30 print s
40 end
100 *add(k): local t
110   t = k + 1: s = s + t: return
"""

GOSUB_PYTHON = """\
s = 0
def add(k):
    global s
    t = k + 1
    s = s + t
for i in range(1, 10**6 + 1):
    add(i)
print(s)
"""

GOSUB_GP = """\
s = 0;
add(k) = my(t = k + 1); s = s + t;
for (i = 1, 10^6, add(i));
print(s)
"""

DATA_KALMIR = """\
10 s = 0
20 for r% = 1 to 2000
30   restore *tbl
40   for i% = 1 to 100: read x: s = s + x: next
50 next
60 print s
70 end
100 *tbl: data 1, 2, 3, 4, 5, 6, 7, 8, 9, 10
""" + "".join("%d data %s\n" % (110 + 10 * k, ", ".join(str(10 * k + j) for j in range(11, 21)))
              for k in range(9))

DATA_PYTHON = """\
tbl = list(range(1, 101))
s = 0
for r in range(2000):
    for x in tbl:
        s = s + x
print(s)
"""

DATA_GP = """\
tbl = vector(100, i, i); s = 0;
for (r = 1, 2000, for (i = 1, 100, s = s + tbl[i]));
print(s)
"""


def main():
    run_tasks(lambda args: [("fib(25) by recursion", FIB_KALMIR, FIB_PYTHON, FIB_GP),
                            ("10^6 gosub/return", GOSUB_KALMIR, GOSUB_PYTHON, GOSUB_GP),
                            ("2*10^5 data reads", DATA_KALMIR, DATA_PYTHON, DATA_GP)])


if __name__ == "__main__":
    main()
