#!/usr/bin/env python3
"""String, list and bit functions against CPython: the same programs in
kalmir and CPython 3, each written as a user would write it, timed in one
session (medians of whole runs) with the ratios to kalmir.

  1. A 1,000-byte string built one byte at a time, 1,000 times over.
  2. 10^5 mid( calls, then 10^5 instr( calls, on a 43-byte string.
  3. 10^5 bitcount( calls on a 540-word integer.
  4. 10^5 bitand( calls on two 540-word integers.

    python3 bench/peer_strings.py [--repeat N] [--kalmir build/kalmir] [--scale K]

--scale K runs every loop K times as often (the outer loop of task 1), so
that the start-up of the two processes weighs less in the ratios.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import run_tasks  # noqa: E402

BUILD_KALMIR = """\
10 for r=1 to 1000*SCALE
20   s="":for i=1 to 1000:s=s+"a":next
30 next
40 print len(s)
"""

BUILD_PYTHON = """\
for r in range(1000*SCALE):
    s = ""
    for i in range(1000):
        s = s + "a"
print(len(s))
"""

SUBSTRING_KALMIR = """\
10 s="the quick brown fox jumps over the lazy dog":c=0
20 for i=1 to 100000*SCALE:c=c+len(mid(s,i@40+1,3)):next
30 for i=1 to 100000*SCALE:c=c+instr(s,"lazy"):next
40 print c
"""

SUBSTRING_PYTHON = """\
s = "the quick brown fox jumps over the lazy dog"
c = 0
for i in range(1, 100000*SCALE + 1):
    c = c + len(s[i % 40:i % 40 + 3])
for i in range(1, 100000*SCALE + 1):
    c = c + s.find("lazy") + 1
print(c)
"""

BITCOUNT_KALMIR = """\
10 a#=2^8639-1-2^5000:c=0
20 for i=1 to 100000*SCALE:c=c+bitcount(a#):next
30 print c
"""

BITCOUNT_PYTHON = """\
a = 2**8639 - 1 - 2**5000
c = 0
for i in range(1, 100000*SCALE + 1):
    c = c + a.bit_count()
print(c)
"""

BITAND_KALMIR = """\
10 a#=2^8639-1-2^5000:b#=3^5450
20 for i=1 to 100000*SCALE:d#=bitand(a#,b#):next
30 print bitcount(d#)
"""

BITAND_PYTHON = """\
a = 2**8639 - 1 - 2**5000
b = 3**5450
for i in range(1, 100000*SCALE + 1):
    d = a & b
print(d.bit_count())
"""


def tasks(args):
    k = str(args.scale)
    scaled = lambda text: text.replace("SCALE", k)  # noqa: E731
    name = lambda text: text if args.scale == 1 else "%s x%d" % (text, args.scale)  # noqa: E731
    return [(name(n), scaled(a), scaled(b), None) for n, a, b in [
        ("build 1000-byte string x1000", BUILD_KALMIR, BUILD_PYTHON),
        ("10^5 mid( + 10^5 instr(", SUBSTRING_KALMIR, SUBSTRING_PYTHON),
        ("10^5 bitcount( 540 words", BITCOUNT_KALMIR, BITCOUNT_PYTHON),
        ("10^5 bitand( 540 words", BITAND_KALMIR, BITAND_PYTHON)]]


def main():
    run_tasks(tasks, repeat=5,
              extra_args=lambda ap: ap.add_argument("--scale", type=int, default=1))


if __name__ == "__main__":
    main()
