#!/usr/bin/env python3
"""Loops against a Python model, in two families of random programs.

Random programs: a `for` loop (long or short control variable, any step,
zero to forty passes) whose body, on the `for` line or on lines of its own,
assigns expressions of one to three operands (numbers, short, long and
extra-long scalars, elements of a short and a long array, the control
variable) to any of them, uses `inc`/`dec` and `if [not] ... then`. The
model follows the rules of each statement: the pass count fixed at the
start, short locations holding -32767..32767 ("Overflow" otherwise, also in
`next`), array indices 0..7 ("Illegal array index"), the destination's index
checked before the value is formed. After each run every variable is
printed, so a run stopped by an error is compared in the state it left.

The second family works on integers of up to several hundred bits: long
and extra-long scalars, `op=` for + - * @ \, `@` and `\` with their
Euclidean rule ("Division by zero" for a zero divisor), `gcd(` and
`modpow(`, and, while the loop runs, statements that change what the
program's items mean: a `pokew` into the program's own first line (the
addend of `x=x+7`, reached by `gosub 2`), `word` (every long scalar starts
again at 0) and `point`.
"""

import argparse
import itertools
import math
import random
import subprocess
import sys
import tempfile

SHORTS = ["a%", "b%"]
LONGS = ["x", "y", "z#"]
ARRAYS = {"c%": True, "u": False}  # name -> short elements
MARK = "==="


class Stop(Exception):
    def __init__(self, message, line):
        super().__init__(message)
        self.message = message
        self.line = line


def fits_short(v):
    return -32767 <= v <= 32767


class Program:
    def __init__(self, rng):
        self.rng = rng
        self.control = rng.choice(["i", "k%"])
        self.lines = []  # (number, [statement texts], statements as trees)

    # ---- Generation ---------------------------------------------------------------------

    def literal(self):
        r = self.rng.random()
        if r < 0.1:
            return ("num", 0)
        if r < 0.15:
            return ("num", self.rng.choice([65535, 70000, 123456789]))  # also items the fast path skips
        return ("num", self.rng.randrange(1, 20) if r < 0.8 else self.rng.randrange(1, 65536))

    def index(self):
        r = self.rng.random()
        if r < 0.02:
            return ("num", 8)  # outside
        if r < 0.8:
            return ("num", self.rng.randrange(0, 8))
        if r < 0.94:  # runs out of the bounds in a later pass, often
            return ("var", self.control)
        return ("var", self.rng.choice(["a%", "b%"]))

    def operand(self, small=False):
        """small: numbers below 20, short variables, short elements."""
        r = self.rng.random()
        if r < 0.3:
            return self.literal() if not small else ("num", self.rng.randrange(0, 20))
        if r < 0.5:
            return ("var", self.rng.choice(SHORTS + ([] if small else [self.control])))
        if r < 0.75 and not small:
            return ("var", self.rng.choice(LONGS))
        return ("elem", "c%" if small else self.rng.choice(list(ARRAYS)), self.index())

    def expression(self, short_target):
        a = self.operand(small=short_target and self.rng.random() < 0.8)
        r = self.rng.random()
        if r < 0.2:
            return ("expr", [a], [])
        if r < 0.3:  # three operands: the general evaluator's
            return ("expr", [a, self.operand(True), self.operand(True)],
                    [self.rng.choice("+-"), self.rng.choice("+-")])
        op = self.rng.choice(["+", "-", "+", "-", "*", "=", "<>", "<", ">", "<=", ">="])
        # Products keep one small factor, so that values stay far below the limits.
        b = self.operand(small=(op == "*" or short_target))
        if op == "*" and short_target:
            b = ("num", self.rng.randrange(0, 3))
        return ("expr", [a, b], [op])

    def target(self):
        r = self.rng.random()
        if r < 0.35:
            return ("var", self.rng.choice(SHORTS))
        if r < 0.75:
            return ("var", self.rng.choice(LONGS))
        if r < 0.8:
            return ("var", self.control)
        name = self.rng.choice(list(ARRAYS))
        return ("elem", name, self.index())

    def statement(self):
        r = self.rng.random()
        if r < 0.05:  # overflows a short location in a later pass, often
            t = self.rng.choice([("var", self.rng.choice(SHORTS)), ("elem", "c%", self.index())])
            return ("let", t, ("expr", [t, ("num", self.rng.randrange(500, 4000))], ["+"]))
        if r < 0.2:
            return ("inc" if self.rng.random() < 0.5 else "dec",
                    ("var", self.rng.choice(SHORTS + LONGS)))
        t = self.target()
        return ("let", t, self.expression(is_short(t)))

    def condition(self):
        return ("if", self.rng.random() < 0.3,
                ("expr", [self.operand(), self.operand()],
                 [self.rng.choice(["=", "<>", "<", ">", "<=", ">="])]))

    def build(self):
        rng = self.rng
        init = ["dim c%(7),u(7)"]
        for v in SHORTS:
            init.append("%s=%d" % (v, rng.randrange(-40, 40) if rng.random() < 0.7 else rng.randrange(-32767, 32768)))
        for v in LONGS:
            val = rng.randrange(-50, 50) if rng.random() < 0.6 else rng.randrange(-2**60, 2**60)
            init.append("%s=%d" % (v, val))
        for i in range(8):
            if rng.random() < 0.5:
                init.append("c%%(%d)=%d" % (i, rng.randrange(-9, 9)))
            if rng.random() < 0.5:
                init.append("u(%d)=%d" % (i, rng.randrange(-99, 99)))
        step = rng.choice([1, 1, 1, 2, 3, -1, -2])
        start = rng.randrange(0, 8) if rng.random() < 0.6 else rng.randrange(-20, 20)
        passes = rng.randrange(0, 41)
        stop = start + step * (passes - 1) if passes else start - step
        if self.control == "k%" and rng.random() < 0.1:  # `next` overflows the short variable
            start, stop, step = 32760, 32767, 3
        self.start, self.stop, self.step = start, stop, step
        head = "for %s=%d to %d" % (self.control, start, stop) + ("" if step == 1 else " step %d" % step)
        self.init = init
        self.layout(head)
        return self

    def layout(self, head):
        """The loop's lines: all of it on the `for` line, or a body of one to
        three lines (an `if` on some of them) and a line with the `next`."""
        rng = self.rng
        if rng.random() < 0.3:
            body = [self.statement() for _ in range(rng.randrange(1, 4))]
            self.lines = [(20, head, [("for",)] + body + [("next",)])]
            return
        self.lines = [(20, head, [("for",)])]
        n = 30
        for _ in range(rng.randrange(1, 4)):
            stmts = [self.statement() for _ in range(rng.randrange(0, 3))]
            if rng.random() < 0.5 or not stmts:
                stmts.append(self.condition())
                stmts.extend(self.statement() for _ in range(rng.randrange(1, 3)))
            self.lines.append((n, None, stmts))
            n += 10
        self.lines.append((n, None, [("next", rng.random() < 0.5)]))

    # ---- Text ---------------------------------------------------------------------------

    def text(self):
        return ["10 " + ":".join(self.init)] + loop_lines(
            self.lines, lambda st: statement_text(st, self.control))


def is_short(t):
    return (t[0] == "var" and t[1].endswith("%")) or (t[0] == "elem" and ARRAYS[t[1]])


def operand_text(o):
    if o[0] == "num":
        return str(o[1])
    if o[0] == "var":
        return o[1]
    return "%s(%s)" % (o[1], operand_text(o[2]))


def expr_text(e):
    s = operand_text(e[1][0])
    for op, o in zip(e[2], e[1][1:]):
        s += op + operand_text(o)
    return s


def statement_text(s, control):
    if s[0] == "let":
        return "%s=%s" % (operand_text(s[1]), expr_text(s[2]))
    if s[0] in ("inc", "dec"):
        return "%s %s" % (s[0], operand_text(s[1]))
    if s[0] == "if":
        return "if %s%s then" % ("not " if s[1] else "", expr_text(s[2]))
    if s[0] == "next":
        return "next %s" % control if len(s) > 1 and s[1] else "next"
    raise ValueError(s)


# ---- The model -----------------------------------------------------------------------------

class Machine:
    def __init__(self):
        self.vars = {v: 0 for v in SHORTS + LONGS + ["i", "k%"]}
        self.arrays = {a: [0] * 8 for a in ARRAYS}

    def index_of(self, o, line):
        i = self.value(o, line)
        if not 0 <= i <= 7:
            raise Stop("Illegal array index", line)
        return i

    def value(self, o, line):
        if o[0] == "num":
            return o[1]
        if o[0] == "var":
            return self.vars[o[1]]
        return self.arrays[o[1]][self.index_of(o[2], line)]

    def expr(self, e, line):
        v = self.value(e[1][0], line)
        for op, o in zip(e[2], e[1][1:]):
            w = self.value(o, line)
            v = {"+": lambda: v + w, "-": lambda: v - w, "*": lambda: v * w,
                 "=": lambda: int(v == w), "<>": lambda: int(v != w), "<": lambda: int(v < w),
                 ">": lambda: int(v > w), "<=": lambda: int(v <= w), ">=": lambda: int(v >= w)}[op]()
        return v

    def store(self, t, v, line, where=None):
        if is_short(t) and not fits_short(v):
            raise Stop("Overflow", line)
        if t[0] == "var":
            self.vars[t[1]] = v
        else:
            self.arrays[t[1]][where] = v

    def execute(self, s, line):
        if s[0] == "let":
            t = s[1]
            where = self.index_of(t[2], line) if t[0] == "elem" else None
            v = self.expr(s[2], line)
            self.store(t, v, line, where)
        elif s[0] in ("inc", "dec"):
            t = s[1]
            self.store(t, self.vars[t[1]] + (1 if s[0] == "inc" else -1), line)
        else:
            raise ValueError(s)


def expected(p):
    """The output of running p, then printing every variable."""
    m = Machine()
    out = []
    for assignment in p.init[1:]:
        name, value = assignment.split("=")
        if "(" in name:
            a, i = name[:-1].split("(")
            m.arrays[a][int(i)] = int(value)
        else:
            m.vars[name] = int(value)
    try:
        run(p, m)
    except Stop as e:
        out.append("%s in %d" % (e.message, e.line))
    return out, m


def run(p, m):
    # The flat list of (line, statement) the loop walks; an `if` that is
    # false skips to its line's end.
    flat = []
    for number, head, stmts in p.lines:
        for s in stmts:
            flat.append((number, s))
    start = next(k for k, (_, s) in enumerate(flat) if s[0] == "for")
    nxt = next(k for k, (_, s) in enumerate(flat) if s[0] == "next")
    c = p.control
    m.vars[c] = p.start
    d = p.start - p.stop
    if p.step > 0:
        passes = 0 if d > 0 else (-d) // p.step + 1
    else:
        passes = 0 if d < 0 else d // (-p.step) + 1
    if passes == 0:
        return
    k = start + 1
    while True:
        line, s = flat[k]
        if s[0] == "next":
            v = m.vars[c] + p.step
            if c.endswith("%") and not fits_short(v):
                raise Stop("Overflow", line)
            m.vars[c] = v
            passes -= 1
            if passes == 0:
                return
            k = start + 1
            continue
        if s[0] == "if":
            truth = (m.expr(s[2], line) != 0) != s[1]
            if not truth:
                while flat[k + 1][0] == line:
                    k += 1
            k += 1
            continue
        m.execute(s, line)
        k += 1


def state_lines(m):
    def nums(vals):
        return "".join(("-" if v < 0 else " ") + str(abs(v)) + " " for v in vals).strip()
    return [nums([m.vars[v] for v in SHORTS + LONGS + ["i", "k%"]]),
            nums(m.arrays["c%"]), nums(m.arrays["u"])]


PRINTS = ["print " + ";".join(SHORTS + LONGS + ["i", "k%"]),
          "print " + ";".join("c%%(%d)" % i for i in range(8)),
          "print " + ";".join("u(%d)" % i for i in range(8))]


# ---- The second family: long integers and statements that change the text ------------

WIDE = ["x", "y", "z#"]
# Line 1 is `goto 10` (a record of 10 bytes); line 2, `x=x+7:return`, begins
# after it, and the 7's word lies 11 bytes into its items (`defseg=8192`, the
# data space, comes first).
ADDEND_AT = 0x0E08 + 10 + 5 + 11


def euclid(a, b, line):
    if b == 0:
        raise Stop("Division by zero", line)
    m = a % abs(b)
    return m, (a - m) // b


class WideProgram(Program):
    """The second family; `condition` is the first family's, on these operands."""

    def big(self):
        r = self.rng.random()
        if r < 0.3:
            return self.rng.randrange(0, 100)
        return self.rng.randrange(1, 2 ** self.rng.choice([20, 64, 80, 128, 200, 300]))

    def operand(self, small=False):
        rng = self.rng
        r = rng.random()
        if small or r < 0.15:
            return ("num", rng.randrange(0, 30)) if rng.random() < 0.7 else ("var", rng.choice(SHORTS))
        if r < 0.3:
            return ("num", self.big())
        if r < 0.75:
            return ("var", rng.choice(WIDE + SHORTS + ["k%"]))
        if r < 0.87:
            return ("gcd", ("var", rng.choice(WIDE)), ("var", rng.choice(WIDE + SHORTS)))
        return ("modpow", ("var", rng.choice(WIDE + SHORTS)), ("num", rng.randrange(0, 40)),
                ("num", rng.choice([1, 7, 65537, 2 ** 61 - 1, 10 ** 30 + 57, self.big() + 1])))

    def expression(self):
        rng = self.rng
        terms = [self.operand()]
        ops = []
        for _ in range(rng.choice([0, 1, 1, 2])):
            op = rng.choice(["+", "-", "*", "@", "\\", "+", "-"])
            terms.append(self.operand(small=op == "*"))
            ops.append(op)
        return ("expr", terms, ops)

    def statement(self):
        rng = self.rng
        r = rng.random()
        if r < 0.08:
            return ("gosub",)
        if r < 0.13:
            return ("poke", rng.randrange(0, 30))
        if r < 0.16:
            return ("word",)
        if r < 0.19:
            return ("point", rng.choice([3, 4, 5]))
        t = ("var", rng.choice(WIDE + SHORTS))
        if r < 0.45:
            op = rng.choice(["+", "-", "*", "@", "\\"])
            return ("op=", t, op, ("expr", [self.operand(small=op == "*")], []))
        return ("let", t, self.expression())

    def build(self):
        rng = self.rng
        self.init = ["a%%=%d" % rng.randrange(-300, 300), "b%%=%d" % rng.randrange(-300, 300)]
        self.init += ["%s=%d" % (v, self.big() * rng.choice([1, -1])) for v in WIDE]
        self.start = rng.randrange(-5, 5)
        self.step = rng.choice([1, 1, 2, -1])
        passes = rng.randrange(0, 25)
        self.stop = self.start + self.step * (passes - 1) if passes else self.start - self.step
        head = "for k%%=%d to %d" % (self.start, self.stop) + ("" if self.step == 1 else " step %d" % self.step)
        self.lines = [(20, head, [("for",)])]
        n = 30
        for _ in range(rng.randrange(1, 4)):
            stmts = [self.statement() for _ in range(rng.randrange(1, 3))]
            if rng.random() < 0.4:
                stmts.insert(rng.randrange(0, len(stmts) + 1), self.condition())
            self.lines.append((n, None, stmts))
            n += 10
        self.lines.append((n, None, [("next", rng.random() < 0.5)]))
        return self

    def text(self):
        return ["1 goto 10", "2 x=x+7:return", "10 defseg=8192:" + ":".join(self.init)] + \
            loop_lines(self.lines, wide_text)


def loop_lines(lines, render):
    """The numbered lines of a loop's (number, head, statements), each
    statement written by `render` and `if ... then` taking the rest of its line."""
    out = []
    for number, head, stmts in lines:
        text = ""
        for st in stmts:
            if text:
                text += " " if text.endswith(" then") else ":"
            text += head if st[0] == "for" else render(st)
        out.append("%d %s" % (number, text))
    return out


def wide_operand_text(o):
    if o[0] == "num":
        return str(o[1])
    if o[0] == "var":
        return o[1]
    if o[0] == "gcd":
        return "gcd(%s,%s)" % (wide_operand_text(o[1]), wide_operand_text(o[2]))
    return "modpow(%s,%s,%s)" % tuple(wide_operand_text(a) for a in o[1:])


def wide_expr_text(e):
    s = wide_operand_text(e[1][0])
    for op, o in zip(e[2], e[1][1:]):
        s += op + wide_operand_text(o)
    return s


def wide_text(st):
    kind = st[0]
    if kind == "let":
        return "%s=%s" % (st[1][1], wide_expr_text(st[2]))
    if kind == "op=":
        return "%s%s=%s" % (st[1][1], st[2], wide_expr_text(st[3]))
    if kind == "gosub":
        return "gosub 2"
    if kind == "poke":
        return "pokew %d,%d" % (ADDEND_AT, st[1])
    if kind == "word":
        return "word -540"
    if kind == "point":
        return "point -%d" % st[1]
    if kind == "if":
        return "if %s%s then" % ("not " if st[1] else "", wide_expr_text(st[2]))
    if kind == "next":
        return "next k%" if len(st) > 1 and st[1] else "next"
    raise ValueError(st)


class WideMachine:
    def __init__(self):
        self.vars = {v: 0 for v in WIDE + SHORTS + ["k%"]}
        self.addend = 7

    def value(self, o, line):
        if o[0] == "num":
            return o[1]
        if o[0] == "var":
            return self.vars[o[1]]
        if o[0] == "gcd":
            return math.gcd(self.value(o[1], line), self.value(o[2], line))
        return pow(self.value(o[1], line), self.value(o[2], line), self.value(o[3], line))

    def apply(self, op, v, w, line):
        if op == "+":
            return v + w
        if op == "-":
            return v - w
        if op == "*":
            return v * w
        if op in ("@", "\\"):
            m, q = euclid(v, w, line)
            return m if op == "@" else q
        return int({"=": v == w, "<>": v != w, "<": v < w, ">": v > w, "<=": v <= w, ">=": v >= w}[op])

    def expr(self, e, line):
        # Multiplication binds tighter than + and -, @ and \ as tightly as *.
        terms = [self.value(e[1][0], line)]
        ops = []
        for op, o in zip(e[2], e[1][1:]):
            w = self.value(o, line)
            if op in ("*", "@", "\\") and ops is not None:
                terms[-1] = self.apply(op, terms[-1], w, line)
            else:
                terms.append(w)
                ops.append(op)
        v = terms[0]
        for op, w in zip(ops, terms[1:]):
            v = self.apply(op, v, w, line)
        return v

    def store(self, name, v, line):
        if name.endswith("%") and not fits_short(v):
            raise Stop("Overflow", line)
        self.vars[name] = v

    def execute(self, st, line):
        kind = st[0]
        if kind == "let":
            self.store(st[1][1], self.expr(st[2], line), line)
        elif kind == "op=":
            name = st[1][1]
            self.store(name, self.apply(st[2], self.vars[name], self.expr(st[3], line), line), line)
        elif kind == "gosub":
            self.vars["x"] += self.addend
        elif kind == "poke":
            self.addend = st[1]
        elif kind == "word":
            for v in WIDE:
                self.vars[v] = 0
        elif kind != "point":
            raise ValueError(st)


def wide_expected(p):
    m = WideMachine()
    for assignment in p.init:
        name, value = assignment.split("=")
        m.vars[name] = int(value)
    flat = [(number, st) for number, _, stmts in p.lines for st in stmts]
    start = next(k for k, (_, st) in enumerate(flat) if st[0] == "for")
    m.vars["k%"] = p.start
    d = p.start - p.stop
    passes = (0 if d > 0 else (-d) // p.step + 1) if p.step > 0 else (0 if d < 0 else d // (-p.step) + 1)
    try:
        k = start + 1
        while passes:
            line, st = flat[k]
            if st[0] == "next":
                v = m.vars["k%"] + p.step
                if not fits_short(v):
                    raise Stop("Overflow", line)
                m.vars["k%"] = v
                passes -= 1
                k = start + 1
            elif st[0] == "if":
                if (m.expr(st[2], line) != 0) == st[1]:
                    while flat[k + 1][0] == line:
                        k += 1
                k += 1
            else:
                m.execute(st, line)
                k += 1
    except Stop as e:
        return ["%s in %d" % (e.message, e.line)], m
    return [], m


WIDE_PRINT = "print " + ";".join(SHORTS + WIDE + ["k%"])


def wide_state(m):
    return "".join(("-" if v < 0 else " ") + str(abs(v)) + " " for v in
                   [m.vars[v] for v in SHORTS + WIDE + ["k%"]]).strip()


# ---- The third family: array elements in every role ------------------------------------

# name -> (short elements, maximum indices); dimensioned in this order, so that
# erasing c% moves every other block.
SHAPES = {"c%": (True, [7]), "u": (False, [7]), "w#": (False, [3]), "m%": (True, [2, 3]),
          "g": (False, [3, 2])}
ARRAY_SCALARS = ["a%", "b%", "x", "y"]


def bounds_text(name):
    return "%s(%s)" % (name, ",".join(str(m) for m in SHAPES[name][1]))


class ArrayProgram(Program):
    """Elements of short, long and extra-long arrays of one and two dimensions
    as targets (`=`, `op=`, `inc`, `dec`) and operands, their indices numbers,
    scalars, sums, remainders or elements; now and then an index out of its
    range or one index too few or too many, and arrays erased and dimensioned
    again between the passes."""

    def index(self, depth=0):
        rng = self.rng
        r = rng.random()
        if r < 0.35:
            return ("num", rng.randrange(0, 3) if rng.random() < 0.98 else rng.choice([8, 70000]))
        if r < 0.45:  # runs out of the bounds in a later pass, now and then
            return ("var", self.control)
        if r < 0.5:
            return ("var", rng.choice(["a%", "b%"]))
        if r < 0.6:
            return ("bin", rng.choice("+-"), ("var", self.control), ("num", rng.randrange(0, 2)))
        if r < 0.95 or depth > 0:
            return ("bin", "@", ("var", self.control), ("num", rng.choice([2, 3])))
        return self.element(depth + 1, name="c%")

    def element(self, depth=0, name=None):
        rng = self.rng
        name = name or rng.choice(list(SHAPES))
        d = len(SHAPES[name][1])
        count = d
        if rng.random() < 0.01:
            count = d + rng.choice([-1, 1]) if d > 1 else 2
        return ("elem", name, [self.index(depth) for _ in range(count)])

    def operand(self, small=False):
        rng = self.rng
        r = rng.random()
        if r < 0.2:
            return ("num", rng.randrange(0, 20))
        if r < 0.35:
            return ("var", rng.choice(["a%", "b%"] if small else ARRAY_SCALARS + [self.control]))
        e = self.element()
        if small and not SHAPES[e[1]][0]:
            e = ("elem", "c%", e[2][:1])
        return e

    def expression(self, short_target):
        rng = self.rng
        a = self.operand(small=short_target)
        r = rng.random()
        if r < 0.3:
            return ("expr", [a], [])
        if r < 0.45:
            return ("expr", [a, self.operand(True), self.operand(True)],
                    [rng.choice("+-"), rng.choice("+-")])
        op = rng.choice(["+", "-", "+", "*", "=", "<>", "<", ">="])
        b = ("num", rng.randrange(0, 3)) if op == "*" else self.operand(small=short_target)
        return ("expr", [a, b], [op])

    def target(self):
        return ("var", self.rng.choice(ARRAY_SCALARS)) if self.rng.random() < 0.25 else self.element()

    def statement(self):
        rng = self.rng
        r = rng.random()
        if r < 0.04:
            return ("redim", rng.choice(list(SHAPES)))
        if r < 0.05:
            return ("erase", rng.choice(list(SHAPES)))
        if r < 0.2:
            return (rng.choice(["inc", "dec"]), self.target())
        t = self.target()
        if r < 0.35:
            op = rng.choice("+-*")
            return ("op=", t, op, ("expr", [("num", rng.randrange(0, 3)) if op == "*" else
                                            self.operand(small=is_array_short(t))], []))
        return ("let", t, self.expression(is_array_short(t)))

    def build(self):
        rng = self.rng
        self.init = ["dim " + ",".join(bounds_text(n) for n in SHAPES)]
        self.init += ["%s=%d" % (v, rng.randrange(0, 3)) for v in ARRAY_SCALARS]
        self.start = rng.randrange(0, 3)
        self.step = rng.choice([1, 1, 2, -1])
        passes = rng.randrange(0, 12)
        self.stop = self.start + self.step * (passes - 1) if passes else self.start - self.step
        head = "for %s=%d to %d" % (self.control, self.start, self.stop) + (
            "" if self.step == 1 else " step %d" % self.step)
        self.layout(head)
        return self

    def text(self):
        return ["10 " + ":".join(self.init)] + loop_lines(
            self.lines, lambda st: array_statement_text(st, self.control))


def is_array_short(t):
    return t[1].endswith("%") if t[0] == "var" else SHAPES[t[1]][0]


def array_operand_text(o):
    if o[0] == "num":
        return str(o[1])
    if o[0] == "var":
        return o[1]
    if o[0] == "bin":
        return array_operand_text(o[2]) + o[1] + array_operand_text(o[3])
    return "%s(%s)" % (o[1], ",".join(array_operand_text(i) for i in o[2]))


def array_statement_text(st, control):
    kind = st[0]
    if kind == "let":
        e = st[2]
        return "%s=%s" % (array_operand_text(st[1]), array_expr_text(e))
    if kind == "op=":
        return "%s%s=%s" % (array_operand_text(st[1]), st[2], array_expr_text(st[3]))
    if kind in ("inc", "dec"):
        return "%s %s" % (kind, array_operand_text(st[1]))
    if kind == "redim":
        return "erase %s():dim %s" % (st[1], bounds_text(st[1]))
    if kind == "erase":
        return "erase %s()" % st[1]
    if kind == "if":
        return "if %s%s then" % ("not " if st[1] else "", array_expr_text(st[2]))
    if kind == "next":
        return "next %s" % control if len(st) > 1 and st[1] else "next"
    raise ValueError(st)


def array_expr_text(e):
    s = array_operand_text(e[1][0])
    for op, o in zip(e[2], e[1][1:]):
        s += op + array_operand_text(o)
    return s


class ArrayMachine:
    def __init__(self):
        self.vars = {v: 0 for v in ARRAY_SCALARS + ["i", "k%"]}
        self.arrays = {}
        for name in SHAPES:
            self.dim(name)

    def dim(self, name):
        size = 1
        for m in SHAPES[name][1]:
            size *= m + 1
        self.arrays[name] = [0] * size

    def resolve(self, ref, line):
        """An element's place, found as the plain resolver finds it: the
        array, then each index in turn, then the separator after it."""
        _, name, given = ref
        if self.arrays[name] is None:
            raise Stop("Undefined array/variable", line)
        maxima = SHAPES[name][1]
        place = 0
        for k, m in enumerate(maxima):
            v = self.value(given[k], line)
            if not 0 <= v <= m:
                raise Stop("Illegal array index", line)
            place = place * (m + 1) + v
            if k + 1 < len(maxima) and len(given) == k + 1:
                raise Stop("Illegal array index", line)  # ")" where a "," belongs
        if len(given) > len(maxima):
            raise Stop("Syntax error", line)  # "," where the ")" belongs
        return name, place

    def value(self, o, line):
        kind = o[0]
        if kind == "num":
            return o[1]
        if kind == "var":
            return self.vars[o[1]]
        if kind == "bin":
            a, b = self.value(o[2], line), self.value(o[3], line)
            return a + b if o[1] == "+" else a - b if o[1] == "-" else a % b
        name, place = self.resolve(o, line)
        return self.arrays[name][place]

    def expr(self, e, line):
        vals = [self.value(o, line) for o in e[1]]  # operands in text order, then the operators
        v = vals[0]
        for op, w in zip(e[2], vals[1:]):
            v = {"+": lambda: v + w, "-": lambda: v - w, "*": lambda: v * w,
                 "=": lambda: int(v == w), "<>": lambda: int(v != w), "<": lambda: int(v < w),
                 ">": lambda: int(v > w), "<=": lambda: int(v <= w), ">=": lambda: int(v >= w)}[op]()
        return v

    def store(self, where, short, v, line):
        if short and not fits_short(v):
            raise Stop("Overflow", line)
        if where[0] == "var":
            self.vars[where[1]] = v
        else:
            self.arrays[where[1]][where[2]] = v

    def locate(self, t, line):
        if t[0] == "var":
            return ("var", t[1]), self.vars[t[1]]
        name, place = self.resolve(t, line)
        return ("elem", name, place), self.arrays[name][place]

    def execute(self, st, line):
        kind = st[0]
        if kind in ("redim", "erase"):
            if self.arrays[st[1]] is None:
                raise Stop("Undefined array/variable", line)
            self.arrays[st[1]] = None
            if kind == "redim":
                self.dim(st[1])
            return
        where, old = self.locate(st[1], line)
        short = is_array_short(st[1])
        if kind == "let":
            v = self.expr(st[2], line)
        elif kind == "op=":
            w = self.expr(st[3], line)
            v = old + w if st[2] == "+" else old - w if st[2] == "-" else old * w
        else:
            v = old + (1 if kind == "inc" else -1)
        self.store(where, short, v, line)


def array_expected(p):
    m = ArrayMachine()
    for assignment in p.init[1:]:
        name, value = assignment.split("=")
        m.vars[name] = int(value)
    out = []
    try:
        run(p, m)
    except Stop as e:
        out.append("%s in %d" % (e.message, e.line))
    return out, m


ARRAY_PRINTS = ["print " + ";".join(ARRAY_SCALARS + ["i", "k%"])] + [
    "print " + ";".join("%s(%s)" % (name, ",".join(str(i) for i in index))
                        for index in itertools.product(*(range(m + 1) for m in SHAPES[name][1])))
    for name in SHAPES]


def array_state(m):
    def nums(vals):
        return "".join(("-" if v < 0 else " ") + str(abs(v)) + " " for v in vals).strip()
    lines = [nums([m.vars[v] for v in ARRAY_SCALARS + ["i", "k%"]])]
    for name in SHAPES:
        a = m.arrays[name]
        lines.append("Undefined array/variable" if a is None else nums(a))
    return lines


def run_family(args, programs, prints, expect, label):
    """Types every program with the prints of its state after it; compares
    the output with `expect(program)`, the lines it must print. Returns how
    many differ."""
    typed = []
    for p in programs:
        typed.append("new")
        typed.extend(p.text())
        typed.append("run")
        typed.extend(prints)
        typed.append('print "%s"' % MARK)
    with tempfile.TemporaryDirectory() as d:
        r = subprocess.run([args.kalmir, "--quiet"], input=("\n".join(typed) + "\n").encode("latin-1"),
                           stdout=subprocess.PIPE, cwd=d, timeout=600)
    chunks = [c.strip().split("\n") for c in r.stdout.decode("latin-1").split(MARK)]
    bad = errors = 0
    for k, p in enumerate(programs):
        want, stopped = expect(p)
        errors += stopped
        got = [g.strip() for g in chunks[k]] if k < len(chunks) else []
        if got != want:
            bad += 1
            if bad <= 5:
                print("%s %d differs:\n  %s\n  want %r\n  got  %r" % (label, k, "\n  ".join(p.text()), want, got))
    print("%d %ss (%d stopped by an error), %d differ" % (len(programs), label, errors, bad))
    return bad


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kalmir", required=True)
    ap.add_argument("--build")
    ap.add_argument("--programs", type=int, default=600)
    ap.add_argument("--seed", type=int, default=1990)
    args = ap.parse_args()
    rng = random.Random(args.seed)

    def expect_loop(p):
        out, m = expected(p)
        return out + state_lines(m), bool(out)

    def expect_wide(p):
        out, m = wide_expected(p)
        return out + [wide_state(m)], bool(out)

    bad = run_family(args, [Program(rng).build() for _ in range(args.programs)], PRINTS,
                     expect_loop, "loop program")
    bad += run_family(args, [WideProgram(rng).build() for _ in range(args.programs // 2)],
                      [WIDE_PRINT], expect_wide, "long-integer program")

    def expect_array(p):
        out, m = array_expected(p)
        return out + array_state(m), bool(out)

    bad += run_family(args, [ArrayProgram(rng).build() for _ in range(args.programs)],
                      ARRAY_PRINTS, expect_array, "array program")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
