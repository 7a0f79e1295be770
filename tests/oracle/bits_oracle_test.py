#!/usr/bin/env python3
"""The bit functions and sft( of the built interpreter against Python's own
integers, on random integers of one to 540 words of both signs (and the
values at the edges: 0, single bits, all ones).

bit( reads a bit of the magnitude; bitand(, bitor(, bitxor(, bitset(,
bitreset(, bitreverse( and bitcount( take non-negative integers only (a
negative one is "Illegal parameter"); sft( shifts the magnitude, keeping
the sign, and is "Overflow" beyond 540 words.
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalmir_batch import check, finish, kalmir_path, nums, set_integer  # noqa: E402

LIMIT_BITS = 540 * 16
IP = "Illegal parameter"
OVERFLOW = "Overflow"


def random_integer(rng, max_words=540):
    """Random magnitudes of every size, with runs of ones and zeros."""
    words = rng.choice([1, 2, 3, rng.randint(1, 40), rng.randint(1, max_words), max_words])
    bits = rng.randint(16 * words - 15, 16 * words)
    kind = rng.random()
    if kind < 0.15:
        x = (1 << bits) - 1
    elif kind < 0.3:
        x = 1 << (bits - 1)
    else:
        x = rng.getrandbits(bits) | (1 << (bits - 1))
    return x


def sft(x, n):
    m = abs(x)
    m = m << n if n >= 0 else m >> -n
    if m.bit_length() > LIMIT_BITS:
        return OVERFLOW
    return nums(-m if x < 0 else m)


def bit_cases(rng, count):
    cases = []
    for _ in range(count):
        x = random_integer(rng)
        y = random_integer(rng)
        sx = -x if rng.random() < 0.3 else x
        setup = set_integer("x#", sx) + set_integer("y#", y)
        length = x.bit_length()
        n = rng.choice([0, 1, 15, 16, rng.randint(0, length + 20), length - 1, length,
                        rng.randint(0, LIMIT_BITS - 1), LIMIT_BITS - 1])
        cases.append((setup, "print bit(%d,x#)" % n, nums((abs(sx) >> n) & 1)))
        ops = [("bitand", lambda a, b: a & b), ("bitor", lambda a, b: a | b),
               ("bitxor", lambda a, b: a ^ b)]
        for name, f in ops:
            want = IP if sx < 0 else nums(f(sx, y))
            cases.append(([], "print %s(x#,y#)" % name, want))
        cases.append(([], "print bitcount(x#)", IP if sx < 0 else nums(bin(sx).count("1"))))
        for name, f in [("bitset", lambda a, k: a | (1 << k)),
                        ("bitreset", lambda a, k: a & ~(1 << k)),
                        ("bitreverse", lambda a, k: a ^ (1 << k))]:
            want = IP if sx < 0 else nums(f(sx, n))
            cases.append(([], "print %s(%d,x#)" % (name, n), want))
    return cases


# Word counts at the edges of the loops: a limb is four words, a vector
# sixteen; 540 is the largest value.
EDGE_WORDS = [1, 3, 4, 5, 15, 16, 17, 33, 539, 540]


def with_words(rng, words):
    """A random magnitude of exactly `words` words."""
    return rng.getrandbits(16 * words) | (1 << (16 * words - 1))


def argument_form_cases(rng):
    """bitand(, bitor(, bitxor( on operands of the edge lengths, each pair
    shorter-longer, longer-shorter and equal, with the arguments in the
    forms the functions read differently: variables read where they stand,
    evaluated expressions, a variable whose second argument is not a plain
    operand; both operands must come through unchanged."""
    ops = [("bitand", lambda a, b: a & b), ("bitor", lambda a, b: a | b),
           ("bitxor", lambda a, b: a ^ b)]
    forms = ["%s(x#,y#);x#;y#", "%s(x#+0,y#)", "%s(x#,(y#))", "%s((x#),y#+0)"]
    cases = []
    for lx in EDGE_WORDS:
        for ly in sorted({lx, 1, 17, 540}):
            x, y = with_words(rng, lx), with_words(rng, ly)
            setup = set_integer("x#", x) + set_integer("y#", y)
            for name, f in ops:
                for k, form in enumerate(forms):
                    want = nums(f(x, y), x, y) if k == 0 else nums(f(x, y))
                    cases.append((setup, "print " + form % name, want))
                    setup = []
            cases.append(([], "print bitcount(x#);bitcount(x#+0);len(x#);x#",
                          nums(bin(x).count("1"), bin(x).count("1"), x.bit_length(), x)))
            cases.append(([], "print bitand(x#,x#);bitxor(x#,x#);bitor(x#,x#)", nums(x, 0, x)))
    # A negative operand in either place, read in place or evaluated.
    x, y = with_words(rng, 17), with_words(rng, 540)
    setup = set_integer("x#", -x) + set_integer("y#", y)
    for name, _ in ops:
        for line in ("print %s(x#,y#)", "print %s(y#,x#)", "print %s(y#+0,x#)"):
            cases.append((setup, line % name, IP))
            setup = []
    cases.append(([], "print bitcount(x#)", IP))
    # bit( with its position in a long, a short and an extra-long variable.
    y = with_words(rng, 540)
    for n in (0, 15, 16, 8639):
        cases.append((set_integer("y#", y) + ["n=%d:m%%=%d:k#=%d" % (n, n, n)],
                      "print bit(n,y#);bit(m%,y#);bit(k#,y#)", nums(*([(y >> n) & 1] * 3))))
    # Long variables (of W words) read in place.
    cases.append((["a=12345:b=678"], "print bitand(a,b);bitor(a,b);bitxor(a,b);bitcount(a)",
                  nums(12345 & 678, 12345 | 678, 12345 ^ 678, bin(12345).count("1"))))
    return cases


def shift_cases(rng, count):
    cases = []
    for _ in range(count):
        x = random_integer(rng)
        if rng.random() < 0.5:
            x = -x
        length = abs(x).bit_length()
        n = rng.choice([1, 7, 8, 9, 15, 16, 17, rng.randint(1, 100),
                        rng.randint(1, LIMIT_BITS), LIMIT_BITS - length, LIMIT_BITS - length + 1,
                        length, length - 1, rng.randint(1, length + 40)])
        if rng.random() < 0.5:
            n = -n
        if n < -32767 or n > 65535:
            continue
        cases.append((set_integer("x#", x), "print sft(x#,%d)" % n, sft(x, n)))
    return cases


def main():
    kalmir = kalmir_path()
    rng = random.Random(20240519)
    check("bit functions, random integers", kalmir, bit_cases(rng, 150))
    check("bit functions, argument forms", kalmir, argument_form_cases(rng))
    check("sft(, random integers", kalmir, shift_cases(rng, 400))
    edges = [(set_integer("x#", x), "print sft(x#,%d)" % n, sft(x, n))
             for x in (1, -1, 65535, (1 << LIMIT_BITS) - 1, 1 << (LIMIT_BITS - 1))
             for n in (-LIMIT_BITS, -1, 1, LIMIT_BITS - 1, LIMIT_BITS)]
    check("sft(, edges", kalmir, edges)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
