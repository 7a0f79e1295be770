#!/usr/bin/env python3
"""Arrays in expanded memory against ordinary arrays, by a random model.

Each case is one random sequence of operations, typed twice: once on
elements of ema( arrays and once, element for element, on an ordinary long
array whose elements hold exactly as many words (`word` set to the EMA
capacity S/2 - 1). Both sessions must print the same lines: the values read
back, and the messages of the operations that fail ("Overflow" for a value
one word too long, "Illegal parameter" for `inc` of a string, ...).

The operations are assignments of values of every type (integers up to the
capacity and one word beyond, rationals, reals, complex numbers, strings,
packed lists, polynomials), compound assignments, `inc`, `dec`, `clr`,
`swap` and reads. The ema( elements are spread over several arrays of one
and two indices, some megabytes apart, so that the operations keep mapping
other banks into the page frame; a `swap` or a compound assignment often
has its two elements in different banks.
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalmir_batch import FAILURES, finish, kalmir_path, run_lines  # noqa: E402

# (capacity c = S/2 - 1, EMA arrays as (number, a, b), mirrored elements)
CONFIGS = [
    (3, [(0, 20000, 0), (9, 300, 199)], 400),
    (31, [(0, 30000, 0), (4, 99, 999), (15, 5000, 0)], 600),
    (127, [(2, 20000, 0), (0, 199, 99), (11, 9000, 0)], 500),
    (511, [(0, 3000, 0), (7, 99, 49), (1, 2000, 0)], 150),
]


ERRORS = {"Overflow", "Illegal parameter", "Must be integer", "Type mismatch",
          "Division by zero", "Syntax error"}


class Case:
    def __init__(self, rng, capacity, arrays, mirrored):
        self.rng = rng
        self.capacity = capacity
        # Distinct elements spread over all arrays, each with its mirror index.
        chosen = set()
        self.elements = []
        while len(self.elements) < mirrored:
            n, a, b = rng.choice(arrays)
            e = (n, rng.randint(0, a), rng.randint(0, b), b)
            if e[:3] not in chosen:
                chosen.add(e[:3])
                self.elements.append(e)
        self.arrays = arrays
        self.ema_lines, self.plain_lines = [], []

    def ema_ref(self, k):
        n, i, j, b = self.elements[k]
        index = "%d,%d" % (i, j) if b else "%d" % i
        # Array 0 is also written without its number.
        return "ema(%s)" % index if n == 0 and self.rng.random() < 0.5 else "ema(%d;%s)" % (n, index)

    def plain_ref(self, k):
        return "a(%d)" % k

    def value(self):
        rng, c = self.rng, self.capacity
        kind = rng.random()
        if kind < 0.35:
            words = rng.choice([1, 2, c - 1, c, c, c + 1, rng.randint(1, c + 1)])
            words = max(words, 1)
            top = 16 * words - 1
            sign = rng.choice(["", "-"])
            return "%s(2^%d+%d)" % (sign, top, rng.randint(0, 10 ** 6))
        if kind < 0.45:
            return str(rng.randint(-40000, 40000))
        if kind < 0.55:
            return "%d//%d" % (rng.randint(-10 ** 9, 10 ** 9), rng.randint(2, 10 ** 6))
        if kind < 0.62:
            return "%d/%d" % (rng.randint(-1000, 1000), rng.randint(1, 97))
        if kind < 0.70:
            return "(%d+%d#i)" % (rng.randint(-99, 99), rng.randint(1, 99))
        if kind < 0.80:
            text = "".join(rng.choice("abcxyz019 ") for _ in range(rng.randint(0, 60)))
            return '"%s"' % text
        if kind < 0.88:
            return "pack(%s)" % ",".join(str(rng.randint(-500, 500)) for _ in range(rng.randint(1, 6)))
        return "(_x%+d)^%d" % (rng.randint(-9, 9), rng.randint(0, min(8, c)))

    def add(self, template, *ks):
        """A statement on elements k...: `template` has one {} per element."""
        self.ema_lines.append(template.format(*(self.ema_ref(k) for k in ks)))
        self.plain_lines.append(template.format(*(self.plain_ref(k) for k in ks)))

    def generate(self, operations):
        rng, m = self.rng, len(self.elements)
        for _ in range(operations):
            r = rng.random()
            k, k2 = rng.randrange(m), rng.randrange(m)
            if r < 0.35:
                self.add("{} = " + self.value(), k)
            elif r < 0.45:
                op = rng.choice(["+", "-", "*"])
                right = rng.choice(["1", "65535", "2^100", "{}"])
                self.add("{} %s= %s" % (op, right), *([k, k2] if right == "{}" else [k]))
            elif r < 0.55:
                self.add(rng.choice(["inc {}", "dec {}"]), k)
            elif r < 0.60:
                self.add("clr {}", k)
            elif r < 0.72:
                self.add("swap {}, {}", k, k2)
            elif r < 0.80:
                self.add("{} = {} + 1", k, k2)
            else:
                self.add("print {}", k)
        for k in range(m):
            self.add("print {}", k)

    def sessions(self):
        c = self.capacity
        common = ["word -%d" % c]
        dims = ["dim ema(%d;%d,%d)" % (n, a, b) if b else "dim ema(%d;%d)" % (n, a)
                for n, a, b in self.arrays]
        ema = common + ["emaword -%d" % c] + dims + self.ema_lines
        plain = common + ["dim a(%d)" % (len(self.elements) - 1)] + self.plain_lines
        return ema, plain


def main():
    kalmir = kalmir_path()
    rng = random.Random(9303)
    checked = 0
    for capacity, arrays, mirrored in CONFIGS:
        for round_ in range(3):
            case = Case(rng, capacity, arrays, mirrored)
            case.generate(3 * mirrored)
            ema, plain = case.sessions()
            got_ema, got_plain = run_lines(kalmir, ema), run_lines(kalmir, plain)
            name = "capacity %d, round %d" % (capacity, round_)
            values = [g for g in got_plain if g.strip() not in ERRORS]
            if got_ema != got_plain:
                FAILURES.append(name)
                diff = next(i for i, (x, y) in enumerate(zip(got_ema + [None], got_plain + [None]))
                            if x != y)
                print("%-26s differs at output line %d:\n   ema   %r\n   plain %r"
                      % (name, diff, (got_ema + [None])[diff], (got_plain + [None])[diff]))
            elif len(values) < len(case.elements):
                # Every element is printed at the end: too few values means
                # the sessions failed before doing the work.
                FAILURES.append(name)
                print("%-26s only %d values printed" % (name, len(values)))
            else:
                print("%-26s %5d output lines agree (%d values)" % (name, len(got_plain), len(values)))
                checked += 1
    return finish()


if __name__ == "__main__":
    sys.exit(main())
