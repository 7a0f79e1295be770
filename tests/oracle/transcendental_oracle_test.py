#!/usr/bin/env python3
"""The transcendental functions, constants, rounding and real powers, word for word.

Every case is typed into one batch run of the built interpreter per point
setting; each result is read back exactly (its sign, integer part and all P
fraction words, got by multiplying the fraction out in chunks of words) and
compared with transcendental_model.py, an independent transcription of the
documented integer algorithms in Python integers. The arguments are integers,
rationals, reals and complex numbers of both signs: fixed ones at the
reduction boundaries (multiples of pi/4, 0, 1, the thresholds of the exp and
atan reductions, the word limits of sin, cos, exp and log, very small and very
large) and random ones, at P = 2, 4, 10, 100, 270 and 539. As a loose sanity
bound, the model's results are compared with mpmath at a higher precision
where the function is well conditioned.
"""

import argparse
import math
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from transcendental_model import Model, KErr, Real, Rat, Cplx, value_words  # noqa: E402

try:
    import mpmath
except ImportError:  # the sanity bound needs it; the test fails without it
    mpmath = None

# (P, random cases of mixed kinds, random arguments per boundary family, share of the
# fixed cases kept): the model is slow at 539 words, so a random half of them is taken there.
POINTS = ((2, 1500, 8, 1), (4, 1500, 8, 1), (10, 1200, 6, 1), (100, 800, 4, 1), (270, 200, 2, 1),
          (539, 150, 1, 0.5))
FAILURES = []


def R(m):
    return Real(m) if m else 0


# ---- typing values and reading results back ------------------------------------------

def set_integer(var, n):
    """Direct lines that set the long variable `var` to the integer n."""
    digits = str(abs(n))
    chunk = 300
    lines = ["%s=%s" % (var, digits[:chunk])]
    for i in range(chunk, len(digits), chunk):
        part = digits[i:i + chunk]
        lines.append("%s=%s*10^%d+%s" % (var, var, len(part), part))
    if n < 0:
        lines.append("%s=-%s" % (var, var))
    return lines


def set_value(var, v, tmp):
    """Direct lines that set `var` to the model value v exactly."""
    if isinstance(v, int):
        return set_integer(var, v)
    if isinstance(v, Real):
        return set_integer(tmp, v.m) + ["%s=#eps*%s" % (var, tmp)]
    if isinstance(v, Rat):
        return set_integer(tmp, v.p) + ["%s=%s//%d" % (var, tmp, v.q)]
    return (set_value(var, v.im, tmp) + ["%s=%s*#i" % (var, var)] +
            set_value(tmp + "r", v.re, tmp) + ["%s=%s+%s" % (var, tmp + "r", var)])


def extraction(P):
    """Statements printing the plain value u as [display|sign|integer part|fraction]."""
    c = min(P, 540 - P)            # words multiplied out at a time
    n = -(-P // c)
    return ('print "[";u;"|";sgn(u);"|";abs(fix(u));"|";:f=abs(u-fix(u)):g=0:'
            'for j=1 to %d:f=f*mm:w=fix(f):f=f-w:g=g*mm+w:next:print g;"]";:' % n), c, n


PART = re.compile(r"\[([^|\]]*)\|\s*(-?\d+)\s*\|\s*(\d+)\s*\|\s*(\d+)\s*\]")


def parse_part(m, P, c, n):
    disp, sign, ip, g = m.group(1), int(m.group(2)), int(m.group(3)), int(m.group(4))
    frac = g >> (16 * (n * c - P))
    mag = (ip << (16 * P)) + frac
    if "//" in disp:  # a rational is shown exactly
        num, den = disp.split("//")
        return Rat(int(num), int(den))
    if mag == 0:
        return 0
    if "." not in disp:
        return sign * ip if frac == 0 else ("integer display with a fraction", disp)
    return Real(sign * mag)


def parse_result(text, P, c, n):
    ms = list(PART.finditer(text))
    if len(ms) != 2:
        return ("error", text.strip())
    re_, im_ = (parse_part(m, P, c, n) for m in ms)
    if im_ == 0:
        return re_
    return Cplx(re_, im_)


def run_batch(kalmir, lines):
    with tempfile.TemporaryDirectory() as d:
        p = subprocess.run([os.path.abspath(kalmir), "--quiet"], input=("\n".join(lines) + "\n").encode("latin-1"),
                           stdout=subprocess.PIPE, cwd=d, timeout=1200)
    out = p.stdout.decode("latin-1").split("\n")
    if out and out[-1] == "":
        out.pop()
    return out


# ---- the arguments ------------------------------------------------------------------------

def boundary_arguments(M, rng, many):
    """Plain arguments: boundaries of the reductions and random values, both signs."""
    P, ONE = M.P, M.ONE
    top = 16 * (P - 1)              # the top fraction word
    pi = M.const("pi", min(P + 2, 550)) >> (16 * (min(P + 2, 550) - P))
    vals = [0, 1, -1, 2, -3, R(ONE), R(1), R(-1), R(ONE - 1), R(ONE + 1), R(-(ONE - 1)),
            R(ONE >> 1), R(ONE >> 2), R(ONE >> 3), R((ONE >> 1) - 1), R((ONE >> 1) + 1),
            R((ONE >> 2) - 1), R((ONE >> 3) - 1), R(4 * ONE // 33), R(-(ONE >> 1)),
            R(0x58B9 << top), R((0x58BA << top) - 1), R(0x58BA << top), R(1 << top), R((1 << top) - 1),
            Rat(1, 3), Rat(-7, 2), Rat(22, 7), Rat(5, 2), Rat(-5, 2), Rat(1, 7),
            R(5 * ONE >> 1), R(-5 * ONE >> 1), R(ONE * 21 // 10), R(-(ONE * 21 // 10)),
            R(ONE * 4 // 10), R(ONE * 6 // 10)]
    for k in range(1, 13):             # multiples of pi/4, and a unit either side
        for d in (-1, 0, 1):
            v = (k * pi >> 2) + d
            vals.append(R(v))
            if k in (2, 4, 7):
                vals.append(R(-v))
    for _ in range(many):
        vals.append(R(rng.randrange(1, ONE) * rng.choice((1, -1))))
        vals.append(R((rng.randrange(1, ONE >> rng.randrange(1, 16 * P)) + 1) * rng.choice((1, -1))))
        vals.append(R(rng.randrange(ONE, 100 * ONE) * rng.choice((1, -1))))
    for _ in range(many // 2 + 1):
        vals.append(R(rng.randrange(ONE, ONE << rng.randrange(16, 200)) * rng.choice((1, -1))))
    for _ in range(3):
        vals.append(rng.randrange(2, 10 ** 6) * rng.choice((1, -1)))
        p, q = rng.randrange(1, 10 ** 6) * rng.choice((1, -1)), rng.randrange(2, 10 ** 4)
        g = math.gcd(p, q)
        if q != g:
            vals.append(Rat(p // g, q // g))
    # Arguments of k integer words around the limit 2k + P <= 540 of sin and cos.
    kmax = (540 - P) // 2
    for k in sorted({1, 2, 3, kmax - 1, kmax, kmax + 1}):
        if 1 <= k and k + P <= 540:
            vals.append(rng.randrange(1 << (16 * (k - 1)), 1 << (16 * k)) * rng.choice((1, -1)))
            vals.append(R(rng.randrange(1 << (16 * (k + P - 1)), 1 << (16 * (k + P)))))
    return vals


def exp_arguments(M, rng):
    P, ONE = M.P, M.ONE
    lim = int(16 * (540 - P) * 0.6931471805599453)   # the largest integer whose e^x fits
    vals = [lim, lim + 1, -lim, -lim - 1, 5988, 5989, -5988, -5989, R(5988 * ONE + ONE - 1),
            R(-(5988 * ONE + ONE - 1)), R(5989 * ONE), R(-5989 * ONE), 11, 12, -700, 700, 44, 45,
            R(11 * ONE + (ONE >> 1)), -12]
    for _ in range(4):
        vals.append(R(rng.randrange(1, 30 * ONE) * rng.choice((1, -1))))
    return vals


def log_arguments(M, rng):
    P, ONE = M.P, M.ONE
    vals = [R(1), R(3), (1 << (16 * (540 - P))) - 1, 65536, 65535, R(ONE * 65536 - 1),
            R(ONE * 2), R(ONE * 2 - 1), R(ONE * 2 + 1), R(ONE * 3 // 2), R(-ONE * 2)]
    for w in (1, 3, max(1, (540 - P) // 2), 540 - P):
        vals.append(rng.randrange(1 << (16 * (w - 1)), 1 << (16 * w)))
    for _ in range(3):
        vals.append(R(rng.randrange(1, ONE >> 32 if P > 2 else 100)))
    return vals


def complex_arguments(M, rng, many):
    ONE = M.ONE
    vals = [Cplx(0, 1), Cplx(0, -1), Cplx(1, 1), Cplx(-1, -1), Cplx(3, 4), Cplx(-3, -4),
            Cplx(-3, 4), Cplx(3, -4), Cplx(0, 2), Cplx(0, -2), Cplx(-1, 1), Cplx(1, -1),
            Cplx(R(ONE >> 1), R(-3 * ONE)), Cplx(0, R(2 * ONE + 12345)), Cplx(0, R(ONE >> 1)),
            Cplx(0, R(-(ONE >> 3))), Cplx(R(-ONE >> 1), R(ONE >> 2)),
            Cplx(R(-ONE // 3), 2), Cplx(R(1), R(1)), Cplx(R(5 * ONE), R(-ONE // 7)),
            Cplx(R(-2 * ONE), R(1)), Cplx(R(-2 * ONE), R(-1)), Cplx(R(ONE), R(ONE)),
            Cplx(-2, R(ONE // 3)), Cplx(0, R(1)), Cplx(0, R(-1)), Cplx(1, -40), Cplx(2, 60)]
    for _ in range(many):
        vals.append(Cplx(R(rng.randrange(1, 4 * ONE) * rng.choice((1, -1))),
                         R(rng.randrange(1, 4 * ONE) * rng.choice((1, -1)))))
    for _ in range(many // 2 + 1):
        vals.append(Cplx(R(rng.randrange(1, ONE) * rng.choice((1, -1))),
                         R(rng.randrange(1, ONE) * rng.choice((1, -1)))))
    return vals


def random_real(M, rng):
    ONE, P = M.ONE, M.P
    kind = rng.randrange(6)
    if kind == 0:
        m = rng.randrange(1, ONE)
    elif kind == 1:
        m = rng.randrange(1, ONE >> rng.randrange(1, 16 * P)) + 1
    elif kind == 2:
        m = rng.randrange(ONE, 40 * ONE)
    elif kind == 3:
        m = rng.randrange(ONE, ONE << rng.randrange(1, 16 * min(40, 540 - P)))
    elif kind == 4:                    # near a multiple of pi, pi/2 or pi/4
        m = max(1, (rng.randrange(1, 50) * M.const("pi") >> rng.choice((0, 1, 2))) + rng.randrange(-3, 4))
    else:                              # at a threshold of a top fraction word
        m = max(1, (rng.choice((0x8000, 0x4000, 0x2000, 0x58B9, 0x58BA, 0xFFFF, 1)) << (16 * (P - 1))) +
                rng.randrange(-2, 3))
    return R(m * rng.choice((1, -1)))


def random_value(M, rng):
    k = rng.randrange(10)
    if k < 5:
        return random_real(M, rng)
    if k == 5:
        return rng.randrange(-10 ** rng.randrange(1, 30), 10 ** rng.randrange(1, 30))
    if k == 6:
        q, p = rng.randrange(2, 10 ** rng.randrange(1, 8)), rng.randrange(-10 ** 9, 10 ** 9)
        g = math.gcd(p, q)
        return p // g if q == g else Rat(p // g, q // g)
    a = random_real(M, rng) if rng.random() < 0.7 else rng.randrange(-5, 6)
    b = random_real(M, rng) if rng.random() < 0.7 else (rng.randrange(-5, 6) or 1)
    return Cplx(a, b)


# ---- the cases ---------------------------------------------------------------------------

UNARY = ["sin", "cos", "tan", "atan", "asin", "acos", "exp", "log", "sinh", "cosh", "sqrt",
         "abs", "arg", "pi", "round", "int", "floor", "ceil", "fix", "absmax", "absadd", "sgn",
         "re", "im", "conj", "num", "den", "cvr"]
METHOD = {"pi": "pi_times", "int": "floor"}
TRANSCENDENTAL = UNARY[:14]


def bessel_case(M, n, x, modified):
    name = "besseli" if modified else "besselj"
    return ("%s(%d,x)" % (name, n), (n, x), lambda n, x: M.bessel(n, x, modified), name)


def cases_for(M, rng, mixed, many, keep=1):
    """(kalmir expression over x and y, args, model function, name) for one P."""
    ONE = M.ONE
    out = [("#%s" % c, (), (lambda c: lambda: M.constant(c))(c), "#" + c) for c in ("pi", "e", "euler", "eps")]
    out.append(("pai", (), lambda: M.constant("pi"), "#pi"))
    plain = boundary_arguments(M, rng, many)
    cplx = complex_arguments(M, rng, many)
    for name in UNARY:
        args = plain + cplx
        if name in ("exp", "sinh", "cosh"):
            args = args + exp_arguments(M, rng)
        if name == "log":
            args = args + log_arguments(M, rng)
        out += [("%s(x)" % name, (a,), getattr(M, METHOD.get(name, name)), name) for a in args]
    bases = [2, 3, -2, R(ONE >> 1), R(3 * ONE + 7), R(-(3 * ONE + 7)), Rat(2, 3), -8, 0,
             Cplx(1, 1), Cplx(R(ONE >> 1), R(-ONE // 3)), 10 ** 20, R(rng.randrange(1, 50 * ONE))]
    exps = [R(ONE >> 1), R(-(ONE >> 1)), R(5 * ONE >> 1), R(-(5 * ONE >> 1)), R(2 * ONE),
            R(-2 * ONE), R(ONE // 3), Cplx(R(ONE >> 1), 1), Cplx(2, R(-ONE // 5)), Cplx(0, 1),
            R(rng.randrange(1, 20 * ONE) * rng.choice((1, -1))), Rat(1, 2), 3, -3, 0]
    out += [("x^y", (b, e), M.power, "pow") for b in bases for e in exps]
    for n in (0, 1, 2, 5, 20):
        for x in (R(ONE >> 1), R(-7 * ONE // 3), 3, Rat(1, 3), Cplx(1, R(ONE >> 2)), 0, 30, -2,
                  R(ONE * 10 + 5)):
            out += [bessel_case(M, n, x, False), bessel_case(M, n, x, True)]
    out.append(bessel_case(M, 1015, 1, False))
    out = [c for c in out if keep >= 1 or rng.random() < keep]
    # Random arguments of every kind.
    for _ in range(mixed):
        f = rng.choice(TRANSCENDENTAL + ["round", "int", "ceil", "fix", "absmax", "absadd",
                                         "pow", "pow", "bessel"])
        if f == "pow":
            e = random_value(M, rng) if rng.random() < 0.6 else R(rng.randrange(-5 * ONE, 5 * ONE))
            out.append(("x^y", (random_value(M, rng), e), M.power, "pow"))
        elif f == "bessel":
            out.append(bessel_case(M, rng.choice((0, 1, 2, 3, 7, 30, 200)), random_value(M, rng),
                                   rng.random() < 0.5))
        else:
            out.append(("%s(x)" % f, (random_value(M, rng),), getattr(M, METHOD.get(f, f)), f))
    # Only arguments that a value can hold (a complex with long parts may not).
    return [c for c in out if all(value_words(a) <= 540 for a in c[1])]


# ---- the loose bound ------------------------------------------------------------------------

def mp_value(v, ONE):
    if isinstance(v, int):
        return mpmath.mpf(v)
    if isinstance(v, Real):
        return mpmath.mpf(v.m) / ONE
    if isinstance(v, Rat):
        return mpmath.mpf(v.p) / v.q
    return mpmath.mpc(mp_value(v.re, ONE), mp_value(v.im, ONE))


MP_FUNCS = {"sin": "sin", "cos": "cos", "atan": "atan", "exp": "exp", "log": "log",
            "sinh": "sinh", "cosh": "cosh", "sqrt": "sqrt", "asin": "asin", "acos": "acos",
            "tan": "tan"}


DERIVATIVES = {"sin": lambda x: mpmath.cos(x), "cos": lambda x: mpmath.sin(x),
               "tan": lambda x: 1 / mpmath.cos(x) ** 2, "atan": lambda x: 1 / (1 + x * x),
               "asin": lambda x: 1 / mpmath.sqrt(1 - x * x), "acos": lambda x: 1 / mpmath.sqrt(1 - x * x),
               "exp": lambda x: mpmath.exp(x), "log": lambda x: 1 / x, "sinh": lambda x: mpmath.cosh(x),
               "cosh": lambda x: mpmath.sinh(x), "sqrt": lambda x: 1 / mpmath.sqrt(x),
               "abs": lambda x: 1, "arg": lambda x: 1 / abs(x), "pi": lambda x: 4}

CONSTANTS = {"#pi": lambda ONE: +mpmath.pi, "#e": lambda ONE: +mpmath.e,
             "#euler": lambda ONE: +mpmath.euler, "#eps": lambda ONE: mpmath.mpf(1) / ONE}


def sanity(name, args, got, M):
    """None when the model's result is within the loose bound of mpmath, else a note.

    Every step truncates, so the error grows with the number of series terms
    (about P) and, through the reductions, with |x|."""
    if name in CONSTANTS:  # the constant truncated to P words
        d = (CONSTANTS[name](M.ONE) - mp_value(got, M.ONE)) * M.ONE
        return None if 0 <= d < 1 else "%s: %s units below the constant" % (name, mpmath.nstr(d, 4))
    if name not in MP_FUNCS and name not in ("abs", "arg", "pi"):
        return None
    x = mp_value(args[0], M.ONE)
    if abs(x) > 100:
        return None  # reduction errors grow with |x|; the words are checked exactly anyway
    if 0 < abs(x) * M.ONE < 2 ** 32:
        return None  # too few significant bits in the argument (|z| truncates them too)
    if name in ("asin", "acos") and abs(x) > mpmath.mpf(0.99):
        return None
    if name == "tan" and abs(mpmath.cos(x)) < 0.1:
        return None
    if name == "abs":
        want = abs(x)
    elif name == "arg":
        want = mpmath.arg(x)
    elif name == "pi":
        want = mpmath.pi * x
    else:
        want = getattr(mpmath, MP_FUNCS[name])(x)
    if isinstance(args[0], Cplx):
        if name == "atan" and args[0].re == 0:
            return None  # on the branch cut
        if name == "sqrt" and mpmath.im(x) < 0 and mpmath.re(x) < 0:
            want = -want  # the root taken for a negative real part has a positive imaginary part
    have = mp_value(got, M.ONE)
    ulps = abs(have - want) * M.ONE / max(1, abs(want))
    # A unit lost on the way (in |z| or in a reduced argument) costs |f'(x)| units.
    slope = abs(DERIVATIVES[name](x)) if x != 0 else 1
    bound = 32 + 4 * M.P + 2 * abs(x) + 8 * slope / max(1, abs(want))
    if ulps > bound:
        return "%s(%s): %s units from mpmath (bound %d)" % (name, mpmath.nstr(x, 8),
                                                          mpmath.nstr(ulps, 4), bound)
    return None


# ---- main ---------------------------------------------------------------------------------------

def check_point(kalmir, M, rng, mixed, many, keep):
    P = M.P
    ext, c, n = extraction(P)
    lines = ["point -%d" % P, "mm=65536^%d" % c]
    expected = []
    for expr, args, f, name in cases_for(M, rng, mixed, many, keep):
        try:
            want = f(*args)
        except KErr as e:
            want = ("error", e.message)
        if len(args) == 1 or name == "pow":
            lines += set_value("x", args[0], "t")
            if name == "pow":
                lines += set_value("y", args[1], "s")
        elif args:
            lines += set_value("x", args[1], "t")
        lines.append("r=%s:u=re(r):%su=im(r):%sprint" % (expr, ext, ext))
        expected.append((expr, args, want, name))
    out = run_batch(kalmir, lines)
    # Only the case lines print; map outputs in order.
    if len(out) != len(expected):
        FAILURES.append("P=%d: %d output lines for %d cases" % (P, len(out), len(expected)))
        return
    bad, errors, loose = 0, 0, []
    for (expr, args, want, name), text in zip(expected, out):
        got = parse_result(text, P, c, n)
        if isinstance(want, tuple):
            errors += 1
            ok = isinstance(got, tuple) and got[1] == want[1]
        else:
            ok = got == want
        if not ok:
            bad += 1
            if bad <= 8:
                print("   P=%d %s with %s: want %s, got %s" % (P, expr, str(args)[:200], str(want)[:200],
                                                              str(got)[:200]))
        elif not isinstance(want, tuple):
            note = sanity(name, args, want, M)
            if note:
                loose.append(note)
    print("P=%-4d %5d cases (%d errors), %d differ, %d outside the loose bound" % (
        P, len(expected), errors, bad, len(loose)))
    for note in loose[:8]:
        print("   " + note)
    if bad:
        FAILURES.append("P=%d words" % P)
    if loose:
        FAILURES.append("P=%d mpmath bound" % P)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kalmir", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--points", default=",".join(str(p[0]) for p in POINTS))
    ap.add_argument("--seed", type=int, default=20240617)
    args = ap.parse_args()
    if mpmath is None:
        sys.exit("transcendental_oracle_test: mpmath (python3-mpmath) is needed as the bound")
    constants = os.path.join(args.build, "VEZUVOV7.DAT")
    sizes = {p[0]: p[1:] for p in POINTS}
    rng = random.Random(args.seed)
    for P in map(int, args.points.split(",")):
        mixed, many, keep = sizes.get(P, (300, 2, 1))
        mpmath.mp.prec = 16 * (P + 16)   # 16 words beyond the result's
        check_point(args.kalmir, Model(constants, P), rng, mixed, many, keep)
    if FAILURES:
        sys.exit("FAILED: " + ", ".join(FAILURES))
    print("all results agree word for word")


if __name__ == "__main__":
    main()
