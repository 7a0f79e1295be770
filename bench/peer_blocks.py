#!/usr/bin/env python3
"""Array block statements against CPython and PARI/GP: the same whole-array
work in kalmir (block statements), CPython 3 (list comprehensions over
ints) and PARI/GP (vector and matrix operations), timed in one session
(medians of whole runs) with the ratios to kalmir.

  1. With `word 8`, 9,800 multiword integers: a(1..9800) += b(1..9800),
     repeated 200 times. (Two long arrays of 10,001 elements of nine words
     need 360,128 bytes; the array area holds 356,176.)
  2. The same with `word 7` and 10,000 integers: a(1..10000) += b(1..10000).
  3. A 300 x 300 short array filled with one value, 200 times.
  4. The same array: += 1 on every element, 200 times.

    python3 bench/peer_blocks.py [--repeat N] [--kalmir build/kalmir] [--scale K]

--scale K repeats each operation K times as often, so that the start-up
and the set-up of the arrays weigh less in the ratios.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import run_tasks  # noqa: E402

LONG_ADD_KALMIR = """\
10 word -WORD
20 dim a(COUNT),b(COUNT)
30 for i=1 to COUNT:a(i)=2^100+i:b(i)=2^90+i:next
40 for r=1 to 200*SCALE:block a(1..COUNT)+=block b(1..COUNT):next
50 print a(COUNT)
"""

LONG_ADD_PYTHON = """\
a = [2**100 + i for i in range(1, COUNT + 1)]
b = [2**90 + i for i in range(1, COUNT + 1)]
for r in range(200*SCALE):
    a = [x + y for x, y in zip(a, b)]
print(a[-1])
"""

LONG_ADD_GP = """\
a = vector(COUNT, i, 2^100 + i); b = vector(COUNT, i, 2^90 + i);
for (r = 1, 200*SCALE, a = a + b);
print(a[COUNT]);
"""


def long_add(word, count):
    fill = lambda text: text.replace("WORD", str(word)).replace("COUNT", str(count))  # noqa: E731
    return fill(LONG_ADD_KALMIR), fill(LONG_ADD_PYTHON), fill(LONG_ADD_GP)


FILL_KALMIR = """\
10 dim a%(299,299)
20 for r=1 to 200*SCALE:block a%(*,*)=r@1000:next
30 print a%(299,299)
"""

FILL_PYTHON = """\
for r in range(1, 200*SCALE + 1):
    v = r % 1000
    a = [[v for j in range(300)] for i in range(300)]
print(a[299][299])
"""

FILL_GP = """\
for (r = 1, 200*SCALE, v = r % 1000; a = matrix(300, 300, i, j, v));
print(a[300, 300]);
"""

ADD_KALMIR = """\
10 dim a%(299,299)
20 for r=1 to 200*SCALE:block a%(*,*)+=1:next
30 print a%(299,299)
"""

ADD_PYTHON = """\
a = [[0] * 300 for i in range(300)]
for r in range(200*SCALE):
    a = [[x + 1 for x in row] for row in a]
print(a[299][299])
"""

ADD_GP = """\
a = matrix(300, 300); one = matrix(300, 300, i, j, 1);
for (r = 1, 200*SCALE, a = a + one);
print(a[300, 300]);
"""


def tasks(args):
    k = str(args.scale)
    scaled = lambda text: text.replace("SCALE", k)  # noqa: E731
    name = lambda text: text if args.scale == 1 else "%s x%d" % (text, args.scale)  # noqa: E731
    return [(name(n), scaled(a), scaled(b), scaled(c)) for n, a, b, c in [
        ("word 8: 9800 long += x200",) + long_add(8, 9800),
        ("word 7: 10^4 long += x200",) + long_add(7, 10000),
        ("300x300 short fill x200", FILL_KALMIR, FILL_PYTHON, FILL_GP),
        ("300x300 short += 1 x200", ADD_KALMIR, ADD_PYTHON, ADD_GP)]]


def main():
    run_tasks(tasks, repeat=5,
              extra_args=lambda ap: ap.add_argument("--scale", type=int, default=1))


if __name__ == "__main__":
    main()
