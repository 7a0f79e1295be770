#!/usr/bin/env python3
"""The transcendental functions and real powers, word for word.

Every case is typed into one batch run of the built interpreter; each result
is read back exactly (its sign, integer part and all P fraction words, got by
multiplying the fraction out in chunks of words) and compared with the model
of the documented integer algorithms in transcendental_model.py, an
independent transcription in Python integers. The arguments are random and
placed at the reduction boundaries (multiples of pi/4, 0, 1, the thresholds
of the exp and atan reductions, very small and very large), for both signs,
at P = 2, 4, 10, 100 and 539. As a loose sanity bound, the model's results
are compared with mpmath at a higher precision where the function is well
conditioned.
"""

import argparse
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

POINTS = (2, 4, 10, 100, 539)
FAILURES = []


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
    is_real = "." in disp
    if "//" in disp:  # a rational is shown exactly
        num, den = disp.split("//")
        return Rat(int(num), int(den))
    if mag == 0:
        return 0
    if not is_real:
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


# ---- the cases ---------------------------------------------------------------------------

def real_arguments(M, rng):
    """Plain arguments: boundaries and random values, both signs."""
    P, ONE = M.P, M.ONE
    pi4 = M.const("pi", min(P + 2, 550)) >> (16 * (min(P + 2, 550) - P) + 2)
    vals = [0, 1, -1, 2, Real(ONE), Real(1), Real(-1), Real(ONE - 1), Real(ONE + 1),
            Real(ONE >> 1), Real(ONE >> 2), Real(ONE >> 3), Real((ONE >> 1) - 1),
            Real((ONE >> 2) - 1), Real((ONE >> 3) - 1), Real(4 * ONE // 33),
            Real(0x58B9 << (16 * (P - 1))), Real((0x58BA << (16 * (P - 1))) - 1),
            Real(0x58BA << (16 * (P - 1))), Rat(1, 3), Rat(-7, 2), Rat(22, 7)]
    for k in range(1, 9):
        for d in (-1, 0, 1):
            vals.append(Real(k * pi4 + d))
    for _ in range(8):
        vals.append(Real(rng.randrange(1, ONE) * rng.choice((1, -1))))
    for _ in range(5):
        vals.append(Real(rng.randrange(ONE, 100 * ONE) * rng.choice((1, -1))))
    for _ in range(3):
        vals.append(rng.randrange(2, 10 ** 6) * rng.choice((1, -1)))
    # Integer arguments of k words around the limit 2k + P <= 540 of sin and cos.
    kmax = (540 - P) // 2
    for k in sorted({1, 2, kmax, kmax + 1}):
        if k >= 1 and k + P <= 540:
            vals.append(rng.randrange(1 << (16 * (k - 1)), 1 << (16 * k)) * rng.choice((1, -1)))
    return vals


def exp_arguments(M, rng):
    P, ONE = M.P, M.ONE
    lim = int(16 * (540 - P) * 0.6931471805599453)
    vals = [lim, lim + 1, -lim, 5988, 5989, -5988, -5989, Real(5988 * ONE + ONE - 1),
            Real(-(5988 * ONE + ONE - 1)), 11, 12, -700]
    for _ in range(4):
        vals.append(Real(rng.randrange(1, 30 * ONE) * rng.choice((1, -1))))
    return vals


def log_arguments(M, rng):
    P, ONE = M.P, M.ONE
    vals = [Real(1), Real(3), (1 << (16 * (540 - P))) - 1, 65536, 65535, Real(ONE * 65536 - 1)]
    for w in (1, 3, max(1, (540 - P) // 2), 540 - P):
        vals.append(rng.randrange(1 << (16 * (w - 1)), 1 << (16 * w)))
    for _ in range(3):
        vals.append(Real(rng.randrange(1, ONE >> 32 if P > 2 else 100)))
    return vals


def complex_arguments(M, rng):
    ONE = M.ONE
    vals = [Cplx(0, 1), Cplx(0, -1), Cplx(1, 1), Cplx(-1, -1), Cplx(3, 4), Cplx(-3, -4),
            Cplx(Real(ONE >> 1), Real(-3 * ONE)), Cplx(0, Real(2 * ONE + 12345)),
            Cplx(Real(-ONE // 3), 2), Cplx(Real(1), Real(1)), Cplx(Real(5 * ONE), Real(-ONE // 7))]
    for _ in range(4):
        vals.append(Cplx(Real(rng.randrange(1, 4 * ONE) * rng.choice((1, -1))),
                         Real(rng.randrange(1, 4 * ONE) * rng.choice((1, -1)))))
    return vals


def cases_for(M, rng):
    """(kalmir expression over x and y, model thunk, args, mpmath check) for one P."""
    P = M.P
    plain = real_arguments(M, rng)
    cplx = complex_arguments(M, rng) if P <= 100 else complex_arguments(M, rng)[:4]
    out = []
    unary = [("sin", M.sin), ("cos", M.cos), ("tan", M.tan), ("atan", M.atan),
             ("asin", M.asin), ("acos", M.acos), ("exp", M.exp), ("log", M.log),
             ("sinh", M.sinh), ("cosh", M.cosh), ("sqrt", M.sqrt), ("abs", M.abs),
             ("arg", M.arg), ("pi", M.pi_times)]
    for name, f in unary:
        args = list(plain) + list(cplx)
        if name == "exp" or name in ("sinh", "cosh"):
            args += exp_arguments(M, rng)
        if name == "log":
            args += log_arguments(M, rng)
        for a in args:
            out.append(("%s(x)" % name, (a,), f, name))
    bases = [2, 3, Real(M.ONE >> 1), Real(3 * M.ONE + 7), Rat(2, 3), -8, 0, Cplx(1, 1)]
    exps = [Real(M.ONE >> 1), Real(-(M.ONE >> 1)), Real(5 * M.ONE >> 1), Real(-(5 * M.ONE >> 1)),
            Real(2 * M.ONE), Real(M.ONE // 3), Cplx(Real(M.ONE >> 1), 1)]
    for b in bases:
        for e in exps:
            out.append(("x^y", (b, e), M.power, "pow"))
    for n in (0, 1, 2, 5, 20):
        for x in (Real(M.ONE >> 1), Real(-7 * M.ONE // 3), 3, Rat(1, 3), Cplx(1, Real(M.ONE >> 2)),
                  0, 30):
            out.append(("besselj(%d,x)" % n, (n, x), lambda n, x: M.bessel(n, x, False), "besselj"))
            out.append(("besseli(%d,x)" % n, (n, x), lambda n, x: M.bessel(n, x, True), "besseli"))
    # Only arguments that a value can hold (a complex with long parts may not).
    return [c for c in out if all(value_words(a) <= 540 for a in c[1] if not isinstance(a, int))]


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


def sanity(name, args, got, M):
    """None when the model's result is within the loose bound of mpmath, else a note."""
    if name not in MP_FUNCS and name not in ("abs", "arg", "pi"):
        return None
    x = mp_value(args[0], M.ONE)
    if abs(x) > 100:
        return None  # reduction errors grow with |x|; the words are checked exactly anyway
    if 0 < abs(x) * M.ONE < 2 ** 32:
        return None  # a few units of the last word: too few digits to compare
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
    bound = 64 + 32 * M.P + 64 * abs(x)
    if ulps > bound:
        return "%s(%s): %s units from mpmath (bound %d)" % (name, mpmath.nstr(x, 8),
                                                          mpmath.nstr(ulps, 4), bound)
    return None


# ---- main ---------------------------------------------------------------------------------------

def check_point(kalmir, M, rng):
    P = M.P
    ext, c, n = extraction(P)
    lines = ["point -%d" % P, "mm=65536^%d" % c]
    expected = []   # (index of the case line among all output lines, description, model result)
    out_index = 0
    for expr, args, f, name in cases_for(M, rng):
        try:
            want = f(*args)
        except KErr as e:
            want = ("error", e.message)
        if len(args) == 1 or name == "pow":
            lines += set_value("x", args[0], "t")
            if name == "pow":
                lines += set_value("y", args[1], "s")
        else:
            lines += set_value("x", args[1], "t")
        lines.append("r=%s:u=re(r):%su=im(r):%sprint" % (expr, ext, ext))
        expected.append((len(lines) - 1, expr, args, want, name))
    out = run_batch(kalmir, lines)
    # Only the case lines print; map outputs in order.
    if len(out) != len(expected):
        FAILURES.append("P=%d: %d output lines for %d cases" % (P, len(out), len(expected)))
        return
    bad = 0
    loose = []
    for (_, expr, args, want, name), text in zip(expected, out):
        got = parse_result(text, P, c, n)
        if isinstance(want, tuple):
            ok = isinstance(got, tuple) and got[1] == want[1]
        else:
            ok = got == want
        if not ok:
            bad += 1
            if bad <= 8:
                print("   P=%d %s with %r: want %r, got %r" % (P, expr, args, want,
                                                              got if len(str(got)) < 300 else
                                                              str(got)[:300]))
        elif not isinstance(want, tuple) and mpmath is not None:
            note = sanity(name, args, want, M)
            if note:
                loose.append(note)
    print("P=%-4d %5d cases, %d differ, %d outside the loose bound" % (P, len(expected), bad,
                                                                     len(loose)))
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
    ap.add_argument("--points", default=",".join(map(str, POINTS)))
    args = ap.parse_args()
    if mpmath is None:
        sys.exit("transcendental_oracle_test: mpmath (python3-mpmath) is needed as the bound")
    mpmath.mp.prec = 16 * 560 + 64
    constants = os.path.join(args.build, "VEZUVOV7.DAT")
    rng = random.Random(20240617)
    for P in map(int, args.points.split(",")):
        check_point(args.kalmir, Model(constants, P), rng)
    if FAILURES:
        sys.exit("FAILED: " + ", ".join(FAILURES))
    print("all results agree word for word")


if __name__ == "__main__":
    main()
