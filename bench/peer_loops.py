#!/usr/bin/env python3
"""The inner loop against its peers: the same two programs in kalmir,
CPython 3 and PARI/GP (gp -q), each written as a user would write it, timed
in one session (medians of whole runs) with the ratios to kalmir.

  1. 10^7 small-integer additions in a for loop.
  2. A sieve of Eratosthenes on an array of 65,000 short elements, run 100
     times, with an if test in the inner loops.

    python3 bench/peer_loops.py [--repeat N] [--kalmir build/kalmir]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import run_tasks  # noqa: E402

LOOP_KALMIR = """\
10 s=0
20 for i=1 to 10^7:s=s+i:next
30 print s
"""

LOOP_PYTHON = """\
s = 0
for i in range(1, 10**7 + 1):
    s = s + i
print(s)
"""

LOOP_GP = """\
s = 0; for (i = 1, 10^7, s = s + i); print(s)
"""

SIEVE_KALMIR = """\
10 for r=1 to 100
20   dim a%(65000):c=0
30   for i=2 to 255
40     if a%(i)=0 then for j=i*i to 65000 step i:a%(j)=1:next
50   next
60   for i=2 to 65000:if a%(i)=0 then inc c
70   next
80   erase a%()
90 next
100 print c
"""

SIEVE_PYTHON = """\
for r in range(100):
    a = [0] * 65001
    for i in range(2, 256):
        if a[i] == 0:
            for j in range(i * i, 65001, i):
                a[j] = 1
    c = 0
    for i in range(2, 65001):
        if a[i] == 0:
            c += 1
print(c)
"""

SIEVE_GP = """\
for (r = 1, 100, a = vector(65000); \
  for (i = 2, 255, if (a[i] == 0, forstep (j = i*i, 65000, i, a[j] = 1))); \
  c = 0; for (i = 2, 65000, if (a[i] == 0, c++))); \
print(c)
"""


def main():
    run_tasks(lambda args: [("loop 10^7 additions", LOOP_KALMIR, LOOP_PYTHON, LOOP_GP),
                            ("sieve 65000 x 100", SIEVE_KALMIR, SIEVE_PYTHON, SIEVE_GP)])


if __name__ == "__main__":
    main()
