#!/usr/bin/env python3
"""Array block statements against a Python model.

Random programs dimension five arrays of one to three dimensions (two
short, two long under `word 8`, one extra-long), give every element a
random integer, and run three random block statements: fills, copies and
combinations (+ - * \\ @ //) with a value or with a region of any array
(the same one included, so regions overlap), `clr block`, `neg block` and
`swap block`. Regions are `*`, single indices and ranges, now and then out
of bounds. The model follows the rules of the statements: elements visited
in row-major order, each read when it is reached; short elements hold
-32767..32767 integers, long ones integers of at most eight words; the
elements paired before a count mismatch are processed; "Division by zero"
at the element whose divisor is 0. After each run every element is printed,
so a run stopped by an error is compared in the state it left.
"""

import itertools
import os
import random
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalmir_batch import kalmir_path, run_lines  # noqa: E402

MARK = "==="
WORD = 8
SHORT_MAX = 32767


class Stop(Exception):
    """The error a statement raises, as the interpreter prints it."""


class Unmodelled(Exception):
    """A statement whose outcome the model does not decide: not generated."""


class Array:
    def __init__(self, name, kind, bounds):
        self.name, self.kind, self.bounds = name, kind, bounds   # kind: short, long, xlong
        self.cells = {}

    def indices(self):
        return itertools.product(*[range(m + 1) for m in self.bounds])


def words(v):
    return (abs(v).bit_length() + 15) // 16


def fmt(v):
    if isinstance(v, Fraction):
        if v.denominator == 1:
            v = v.numerator
        else:
            return ("-" if v < 0 else " ") + "%d//%d " % (abs(v.numerator), v.denominator)
    return ("-" if v < 0 else " ") + str(abs(v)) + " "


def normal(v):
    if isinstance(v, Fraction) and v.denominator == 1:
        return v.numerator
    return v


def store(arr, key, v):
    """An element store by the block rules."""
    v = normal(v)
    if arr.kind == "short":
        if isinstance(v, Fraction) or abs(v) > SHORT_MAX:
            raise Stop("Overflow")
    elif arr.kind == "long":
        if isinstance(v, Fraction):
            raise Unmodelled()   # a rational's length is not what this model checks
        if words(v) > WORD:
            raise Stop("Overflow")
    arr.cells[key] = v


def apply(op, a, b):
    if op in ("\\", "@"):
        if isinstance(a, Fraction) or isinstance(b, Fraction):
            raise Unmodelled()
        if b == 0:
            raise Stop("Division by zero")
        r = a % abs(b)
        return r if op == "@" else (a - r) // b
    if op == "//":
        if b == 0:
            raise Stop("Division by zero")
        return Fraction(a) / Fraction(b)
    return {"+": a + b, "-": a - b, "*": a * b}[op]


class Region:
    def __init__(self, arr, ranges):
        self.arr, self.ranges = arr, ranges   # range: ("*",) | (i,) | (i, j)

    def text(self):
        parts = []
        for s in self.ranges:
            parts.append("*" if s == ("*",) else "..".join(str(x) for x in s))
        return "%s(%s)" % (self.arr.name, ",".join(parts))

    def keys(self):
        ranges = []
        for s, m in zip(self.ranges, self.arr.bounds):
            lo, hi = (0, m) if s == ("*",) else (s[0], s[-1])
            if hi > m or lo > hi:
                raise Stop("Illegal array index")
            ranges.append(range(lo, hi + 1))
        return list(itertools.product(*ranges))


class Program:
    def __init__(self, rng):
        self.rng = rng
        kinds = [("a%", "short"), ("b%", "short"), ("l", "long"), ("m", "long"), ("x#", "xlong")]
        self.arrays = []
        for name, kind in kinds:
            d = rng.randrange(1, 4)
            self.arrays.append(Array(name, kind, [rng.randrange(0, 4) for _ in range(d)]))
        for arr in self.arrays:
            for key in arr.indices():
                arr.cells[key] = self.initial(arr.kind)
        self.statements = []

    def initial(self, kind):
        r = self.rng.random()
        if r < 0.15:
            return 0
        if kind == "short" or r < 0.6:
            return self.rng.randrange(-300, 301)
        bits = self.rng.choice([20, 60, 90, 128, 128])   # up to the eight words of an element
        return self.rng.choice([-1, 1]) * self.rng.randrange(1, 2 ** bits)

    def value(self):
        r = self.rng.random()
        if r < 0.1:
            return 0
        if r < 0.75:
            return self.rng.randrange(-20, 21)
        return self.rng.choice([-1, 1]) * self.rng.randrange(1, 2 ** self.rng.choice([16, 40, 100]))

    def region(self, arr=None):
        arr = arr or self.rng.choice(self.arrays)
        ranges = []
        for m in arr.bounds:
            r = self.rng.random()
            if r < 0.35:
                ranges.append(("*",))
            elif r < 0.6:
                ranges.append((self.rng.randrange(0, m + 2 if self.rng.random() < 0.05 else m + 1),))
            else:
                i = self.rng.randrange(0, m + 1)
                j = self.rng.randrange(i, m + 1)
                if self.rng.random() < 0.05:
                    i, j = j + 1, j
                ranges.append((i, j))
        return Region(arr, ranges)

    def partner(self, dst, arrays=None):
        """A second region, most often one with as many elements as dst."""
        arrays = arrays or self.arrays
        want = self.rng.random() < 0.8
        for _ in range(30):
            src = self.region(self.rng.choice(arrays))
            try:
                if not want or len(src.keys()) == len(dst.keys()):
                    return src
            except Stop:
                pass
        return src

    def statement(self):
        r = self.rng.random()
        dst = self.region()
        if r < 0.15:
            return ("fill", dst, self.value())
        if r < 0.35:
            return ("copy", dst, self.partner(dst))
        op = self.rng.choice(["+", "-", "*", "\\", "@", "//"])
        if r < 0.55:
            return ("combine", dst, op, self.value())
        if r < 0.75:
            return ("combine block", dst, op, self.partner(dst))
        if r < 0.83:
            return ("clr", dst)
        if r < 0.91:
            return ("neg", dst)
        same = [a for a in self.arrays if a.kind == dst.arr.kind]
        return ("swap", dst, self.partner(dst, same if self.rng.random() < 0.9 else None))

    def text_of(self, s):
        kind = s[0]
        if kind == "fill":
            return "block %s=%d" % (s[1].text(), s[2])
        if kind == "copy":
            return "block %s=block %s" % (s[1].text(), s[2].text())
        if kind == "combine":
            return "block %s%s=%d" % (s[1].text(), s[2], s[3])
        if kind == "combine block":
            return "block %s%s=block %s" % (s[1].text(), s[2], s[3].text())
        if kind == "clr":
            return "clr block %s" % s[1].text()
        if kind == "neg":
            return "neg block %s" % s[1].text()
        return "swap block %s,block %s" % (s[1].text(), s[2].text())

    def run_model(self, s):
        """Applies statement s to the arrays; raises Stop with its message."""
        kind = s[0]
        dst = s[1]
        dk = dst.keys()
        cells = dst.arr.cells
        if kind in ("fill", "clr"):
            v = 0 if kind == "clr" else s[2]
            if v != 0:
                store(dst.arr, dk[0], v)   # the value's check, before any element
            for k in dk:
                cells[k] = v
        elif kind == "neg":
            for k in dk:
                cells[k] = -cells[k]
        elif kind == "combine":
            for k in dk:
                store(dst.arr, k, apply(s[2], cells[k], s[3]))
        else:
            src = s[3] if kind == "combine block" else s[2]
            sk = src.keys()
            if kind == "swap" and src.arr.kind != dst.arr.kind:
                raise Stop("Type mismatch")
            for k, q in zip(dk, sk):
                if kind == "copy":
                    store(dst.arr, k, src.arr.cells[q])
                elif kind == "swap":
                    cells[k], src.arr.cells[q] = src.arr.cells[q], cells[k]
                else:
                    store(dst.arr, k, apply(s[2], cells[k], src.arr.cells[q]))
            if len(dk) != len(sk):
                raise Stop("Different members of blocks")

    def build(self, count=3):
        """Chooses the statements and works out the expected output."""
        self.messages = []
        for n in range(count):
            for _ in range(50):
                s = self.statement()
                saved = {a.name: dict(a.cells) for a in self.arrays}
                try:
                    self.run_model(s)
                    self.statements.append(s)
                    break
                except Stop as e:
                    self.statements.append(s)
                    self.messages.append("%s in %d" % (e, 500 + 10 * n))
                    return self
                except Unmodelled:
                    for a in self.arrays:
                        a.cells = saved[a.name]
        return self

    def setup_text(self):
        lines = ["10 word -%d" % WORD]
        dims = ["%s(%s)" % (a.name, ",".join(map(str, a.bounds))) for a in self.arrays]
        lines.append("20 dim " + ",".join(dims))
        return lines

    def initial_text(self, initial):
        lines, n = [], 30
        for a in self.arrays:
            items = ["%s(%s)=%d" % (a.name, ",".join(map(str, k)), v)
                     for k, v in initial[a.name].items()]
            for i in range(0, len(items), 8):
                lines.append("%d %s" % (n, ":".join(items[i:i + 8])))
                n += 1
        return lines

    def dumps(self):
        out = []
        for a in self.arrays:
            loops = "".join("for i%d=0 to %d:" % (k, m) for k, m in enumerate(a.bounds))
            elem = "%s(%s)" % (a.name, ",".join("i%d" % k for k in range(len(a.bounds))))
            out.append("%sprint %s;%s:print" % (loops, elem, ":next" * len(a.bounds)))
        return out

    def expected_dump(self):
        return ["".join(fmt(a.cells[k]) for k in a.indices()).strip() for a in self.arrays]


def make(rng):
    p = Program(rng)
    initial = {a.name: dict(a.cells) for a in p.arrays}
    p.build()
    text = p.setup_text() + p.initial_text(initial)
    text += ["%d %s" % (500 + 10 * n, p.text_of(s)) for n, s in enumerate(p.statements)]
    return text, p


def main():
    kalmir = kalmir_path()
    rng = random.Random(1994)
    programs = [make(rng) for _ in range(800)]
    typed = []
    for text, p in programs:
        typed.append("new")
        typed.extend(text)
        typed.append("run")
        typed.extend(p.dumps())
        typed.append('print "%s"' % MARK)
    chunks = [c.strip().split("\n") for c in "\n".join(run_lines(kalmir, typed)).split(MARK)]
    bad = stopped = 0
    for k, (text, p) in enumerate(programs):
        stopped += bool(p.messages)
        want = p.messages + p.expected_dump()
        got = [g.strip() for g in chunks[k]] if k < len(chunks) else []
        if got != want:
            bad += 1
            if bad <= 5:
                print("program %d differs:\n  %s\n  want %r\n  got  %r" % (
                    k, "\n  ".join(text[-3:]), want, got))
    print("%d block programs (%d stopped by an error), %d differ" % (len(programs), stopped, bad))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
