#!/usr/bin/env python3
"""Polynomial arithmetic of the built interpreter against PARI/GP and Python.

Random polynomials with integer, rational and modular coefficients (within
the 540-word limit) are built in one batch run of the interpreter; each
result is printed coefficient by coefficient and compared with PARI/GP:
sums, products, powers, quotients and remainders (divrem), derivatives,
gcds and lcms, modpow( (Mod(A, M)^e) and val( (subst). The gcd of number polynomials is
not normalised as PARI/GP's is: it is compared with PARI/GP up to a constant
factor and exactly with a small Python model of Euclid's algorithm on
fractions, which is the procedure the interpreter follows. The text form
(print) of the smaller results is compared with a formatter written here
from the rules of the text form. PARI/GP is required: without it the test
fails.
"""

import os
import random
import shutil
import subprocess
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalmir_batch import FAILURES, finish, kalmir_path, run_lines  # noqa: E402

PRIMES = [2, 3, 5, 7, 97, 251, 257, 7919, 32749, 65521]


# ---- Polynomials as Python lists of coefficients, degree 0 first ----------------------

def trim(c):
    c = list(c)
    while c and c[-1] == 0:
        c.pop()
    return c


def pdivmod(a, b):
    """Euclidean division over Q (exact), the remainder of degree < deg b."""
    a = [Fraction(x) for x in a]
    q = [Fraction(0)] * max(len(a) - len(b) + 1, 0)
    for k in range(len(a) - len(b), -1, -1):
        t = a[k + len(b) - 1] / b[-1]
        q[k] = t
        for j in range(len(b)):
            a[k + j] -= t * b[j]
    return trim(q), trim(a[:len(b) - 1])


def model_gcd(a, b):
    """The gcd as the interpreter's procedure defines it: the larger degree
    first, (A, B) -> (B, A mod B) until the remainder is 0, not normalised."""
    a, b = trim(a), trim(b)
    if not a:
        return b
    if not b:
        return a
    if len(a) == 1 or len(b) == 1:
        return [Fraction(1)]
    if len(b) > len(a):
        a, b = b, a
    while True:
        _, r = pdivmod(a, b)
        if not r:
            return b
        a, b = b, r


def pmul(a, b):
    if not a or not b:
        return []
    c = [Fraction(0)] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            c[i + j] += x * y
    return trim(c)


def proportional(a, b):
    if len(a) != len(b) or not a:
        return len(a) == len(b)
    f = Fraction(a[-1]) / Fraction(b[-1])
    return all(Fraction(x) == f * Fraction(y) for x, y in zip(a, b))


# ---- Text ----------------------------------------------------------------------------

def klit(c):
    """A coefficient as the interpreter reads it."""
    c = Fraction(c)
    s = str(abs(c.numerator)) if c.denominator == 1 else "%d//%d" % (abs(c.numerator), c.denominator)
    return ("-" if c < 0 else "") + s


def text_form(c, modular=False):
    """The text form of a polynomial by its rules: terms from the top, the
    sign as "-" first or " + "/" - " between terms, the magnitude (left out
    when it is 1 above degree 0, parenthesised when not an integer above
    degree 0), "*", "X", "^d"; between a leading and a trailing blank."""
    out, first = " ", True
    for d in range(len(c) - 1, -1, -1):
        x = Fraction(c[d])
        if x == 0:
            continue
        neg = x < 0
        out += ("-" if neg else "") if first else (" - " if neg else " + ")
        first = False
        m = abs(x)
        if not (m == 1 and d > 0):
            s = str(m.numerator) if m.denominator == 1 else "%d//%d" % (m.numerator, m.denominator)
            if m.denominator != 1 and d > 0:
                s = "(" + s + ")"
            out += s + ("*" if d > 0 else "")
        if d >= 1:
            out += "X"
        if d >= 2:
            out += "^%d" % d
    return out + " "


def words(c):
    """Data words of the polynomial value: the count word and each coefficient
    with its header (a rational holds two integers with their headers)."""
    def iw(n):
        return (abs(n).bit_length() + 15) // 16
    total = 1
    for x in c:
        x = Fraction(x)
        total += 1 + (iw(x.numerator) if x.denominator == 1 else 2 + iw(x.numerator) + iw(x.denominator))
    return total


def parse_coefficients(line):
    return trim(Fraction(t.replace("//", "/")) for t in line.split())


def parse_gp(text):
    text = text.strip()
    assert text.startswith("[") and text.endswith("]"), text
    inner = text[1:-1].strip()
    return trim(Fraction(t.strip()) for t in inner.split(",")) if inner else []


# ---- Building a session --------------------------------------------------------------------

class Session:
    """Typed lines for the interpreter and a gp script, case by case. Each
    case prints a marker line and then one result line."""

    def __init__(self):
        self.lines = []
        self.gp = []
        self.cases = []   # (name, kind, extra): kind "exact", "gcd", "lcm", "text"
        self.modulus = 0

    def set_modulus(self, p):
        if p != self.modulus:
            self.lines.append("modulus = %d" % p)
            self.modulus = p

    def define(self, name, coeffs):
        """name = the polynomial, built by Horner steps of a few coefficients."""
        c = trim(coeffs)
        if not c:
            self.lines.append("%s = 0" % name)
            return
        chunks, j = [], len(c)
        while j > 0:
            i, width = j, 0
            while i > 0 and width + len(klit(c[i - 1])) < 200:
                i -= 1
                width += len(klit(c[i])) + 1
            chunks.append((i, j))
            j = i
        i, j = chunks[0]
        self.lines.append("%s = poly(%s)" % (name, ",".join(klit(x) for x in c[i:j])))
        for i, j in chunks[1:]:
            self.lines.append("%s = %s*_x^%d + poly(%s)" % (
                name, name, j - i, ",".join(klit(x) for x in c[i:j])))

    def define_pair(self, a, b):
        """a and b defined in both systems; returns their gp forms."""
        self.define("a", a)
        self.define("b", b)
        return self.gp_poly(a), self.gp_poly(b)

    def gp_poly(self, coeffs):
        c = trim(coeffs) or [0]
        v = "Polrev([%s])" % ",".join(str(Fraction(x)) for x in c)
        return "(%s*Mod(1,%d))" % (v, self.modulus) if self.modulus else v

    def case(self, name, expr, gp_expr, kind="exact", extra=None, assign=None):
        k = len(self.cases)
        self.lines.append('print "@%d"' % k)
        if assign:
            self.lines.append(assign)
        # a polynomial coefficient by coefficient, a number (or 0) as it prints
        self.lines.append("r = %s: d = deg(r): if d < 1 then print r" % expr)
        self.lines.append("if d >= 1 then for i=0 to d: print coeff(r,i);: next: print")
        lift = "lift(%s)" if self.modulus else "%s"
        self.gp.append("print(Vecrev(%s))" % (lift % gp_expr))
        self.cases.append((name, kind, extra))

    def text_case(self, name, expr, coeffs):
        k = len(self.cases)
        self.lines.append('print "@%d"' % k)
        self.lines.append("print %s" % expr)
        self.gp.append('print("[]")')
        self.cases.append((name, "text", text_form(coeffs)))


def run_kalmir(kalmir, lines):
    """The output lines of each case, by the markers between them."""
    results, current = {}, None
    for line in run_lines(kalmir, lines, timeout=900):
        if line.startswith("@") and line[1:].strip().isdigit():
            current = int(line[1:])
            results[current] = []
        elif current is not None:
            results[current].append(line)
    return results


def run_gp(gp, script):
    p = subprocess.run([gp, "-q", "-f", "--default", "parisizemax=1G"],
                       input=(script + "\nquit\n").encode(), stdout=subprocess.PIPE, timeout=900)
    return p.stdout.decode().split("\n")


def judge(session, kresults, gp_lines):
    bad = {}
    counts = {}
    for k, (name, kind, extra) in enumerate(session.cases):
        counts[name] = counts.get(name, 0) + 1
        got = kresults.get(k, [])
        printed = [g for g in got if g != ""] if kind != "text" else got[:1]
        ok = False
        detail = ""
        if kind == "text":
            ok = len(printed) == 1 and printed[0] == extra
            detail = "want %r, got %r" % (extra, printed)
        elif len(got) >= 1 and not any(("error" in g or "Illegal" in g or "Overflow" in g)
                                       for g in got):
            mine = parse_coefficients(got[0]) if got else []
            want = parse_gp(gp_lines[k])
            if kind == "exact":
                ok = mine == want
            elif kind in ("gcd", "lcm"):
                ok = proportional(mine, want) and mine == extra
            detail = "want %s (model %s), got %s" % (want, extra, mine)
            if os.environ.get("POLY_ORACLE_DEBUG"):
                detail = "case %d: lengths want %d got %d; first diff at %s" % (
                    k, len(want), len(mine),
                    next((i for i, (x, y) in enumerate(zip(want, mine)) if x != y), None)) + detail
        elif kind == "exact" and got and got[0].strip() == "Overflow":
            want = parse_gp(gp_lines[k])
            # an operation whose quotient or remainder passes the limit
            size = max(words(want), extra or 0)
            ok = size > 540
            detail = "Overflow for %d words" % size
        else:
            detail = "got %r" % got
        if not ok:
            bad.setdefault(name, []).append(detail)
    for name in counts:
        n_bad = len(bad.get(name, []))
        print("%-34s %5d cases, %d differ" % (name, counts[name], n_bad))
        for d in bad.get(name, [])[:5]:
            print("    " + d[:400])
        if n_bad:
            FAILURES.append(name)


# ---- Random cases ------------------------------------------------------------------------

def rand_int_poly(rng, deg, bits):
    c = [rng.randint(-(1 << bits), 1 << bits) for _ in range(deg + 1)]
    while c and c[-1] == 0:
        c[-1] = rng.randint(1, 1 << bits)
    return c


def rand_rat_poly(rng, deg, bits):
    return [Fraction(rng.randint(-(1 << bits), 1 << bits), rng.randint(1, 1 << bits))
            for _ in range(deg)] + [Fraction(rng.randint(1, 1 << bits), rng.randint(1, 1 << bits))]


def rand_mod_poly(rng, deg, p):
    c = [rng.randrange(p) for _ in range(deg + 1)]
    c[-1] = rng.randrange(1, p)
    return c


def number_cases(s, rng):
    s.set_modulus(0)
    for t in range(120):
        da, db = rng.randint(0, 25), rng.randint(0, 25)
        bits = rng.choice([3, 16, 40, 70])
        a, b = rand_int_poly(rng, da, bits), rand_int_poly(rng, db, bits)
        if t % 3 == 2:
            a, b = rand_rat_poly(rng, da, 8), rand_rat_poly(rng, db, 8)
        ga, gb = s.define_pair(a, b)
        s.case("number +, -", "a+b", "%s+%s" % (ga, gb))
        s.case("number +, -", "a-b", "%s-%s" % (ga, gb))
        s.case("number *", "a*b", "%s*%s" % (ga, gb))
        q, r = pdivmod(a, b)
        size = max(words(q), words(r))
        s.case("number \\ (quotient)", "a\\b", "divrem(%s,%s)[1]" % (ga, gb), extra=size)
        s.case("number res after \\", "res", "divrem(%s,%s)[2]" % (ga, gb), extra=size,
               assign="q = a\\b")
        s.case("number @", "a@b", "divrem(%s,%s)[2]" % (ga, gb), extra=size)
        s.case("diff(", "diff(a)", "deriv(%s)" % ga)
        k = rng.randint(0, 6)
        if da * k <= 30 and bits <= 16:
            s.case("number ^", "a^%d" % k, "%s^%d" % (ga, k))
        if t < 40:
            s.text_case("number text form", "a", a)
        if da * db <= 60 and bits <= 16:
            s.case("val( composition", "val(a,b)", "subst(%s,x,%s)" % (ga, gb))
    # Long products near the limit, through the integer product.
    for _ in range(12):
        a, b = rand_int_poly(rng, rng.randint(100, 200), 8), rand_int_poly(rng, rng.randint(20, 60), 8)
        s.case("number * of high degree", "a*b", "%s*%s" % s.define_pair(a, b))
    s.case("number ^ (x+1)^90", "(_x+1)^90", "(x+1)^90")
    s.case("number ^ (x-3)^60", "(_x-3)^60", "(x-3)^60")


def gcd_cases(s, rng):
    s.set_modulus(0)
    for t in range(80):
        f = rand_int_poly(rng, rng.randint(1, 4), 6)
        if t % 4 == 3:
            f = rand_rat_poly(rng, rng.randint(1, 3), 5)
        a = pmul(f, rand_int_poly(rng, rng.randint(0, 5), 6))
        b = pmul(f, rand_int_poly(rng, rng.randint(0, 5), 6))
        if t % 5 == 0:
            b = rand_int_poly(rng, rng.randint(1, 6), 6)   # usually coprime
        ga, gb = s.define_pair(a, b)
        g = model_gcd(a, b)
        s.case("gcd( over Q", "gcd(a,b)", "gcd(%s,%s)" % (ga, gb), "gcd", g)
        if g:
            l, r = pdivmod(pmul(a, b), g)
            assert not r
            if max(words(pmul(a, b)), words(l)) <= 540:   # the product A * B comes first
                s.case("lcm( over Q", "lcm(a,b)", "lcm(%s,%s)" % (ga, gb), "lcm", l)


def modular_cases(s, rng):
    for t in range(150):
        p = PRIMES[t % len(PRIMES)]
        s.set_modulus(p)
        da, db = rng.randint(0, 40), rng.randint(0, 40)
        if t % 10 == 0:
            da, db = rng.randint(200, 269), rng.randint(200, 269)
        a, b = rand_mod_poly(rng, da, p), rand_mod_poly(rng, db, p)
        ga, gb = s.define_pair(a, b)
        s.case("modular +, -", "a-b", "%s-%s" % (ga, gb))
        s.case("modular *", "a*b", "%s*%s" % (ga, gb))
        s.case("modular \\ (quotient)", "a\\b", "divrem(%s,%s)[1]" % (ga, gb))
        s.case("modular res after \\", "res", "divrem(%s,%s)[2]" % (ga, gb), assign="q = a\\b")
        s.case("diff( modular", "diff(a)", "deriv(%s)" % ga)
        ka, kb, gga, ggb = "a", "b", ga, gb
        if t % 3 == 0:   # a planted common factor
            f = rand_mod_poly(rng, rng.randint(1, 30), p)
            c1, c2 = rand_mod_poly(rng, rng.randint(0, 200), p), rand_mod_poly(rng, rng.randint(0, 200), p)
            s.define("f", f)
            s.define("c1", c1)
            s.define("c2", c2)
            ka, kb = "f*c1", "f*c2"
            gga = "(%s*%s)" % (s.gp_poly(f), s.gp_poly(c1))
            ggb = "(%s*%s)" % (s.gp_poly(f), s.gp_poly(c2))
        s.case("modular gcd( (monic)", "gcd(%s,%s)" % (ka, kb),
               "(g=gcd(%s,%s))/pollead(g)" % (gga, ggb))
        k = rng.randint(0, 12)
        if da * k <= 537:
            s.case("modular ^", "a^%d" % k, "%s^%d" % (ga, k))
        m = rand_mod_poly(rng, rng.choice([1, 2, 7, 50]), p)
        e = rng.getrandbits(rng.choice([1, 8, 64, 300]))
        s.define("m", m)
        gm = s.gp_poly(m)
        s.case("modpow( modular", "modpow(a,%d,m)" % e,
               "lift(Mod(%s,%s)^%d)" % (s.gp_poly(a), gm, e))
        if t < 30 and da < 30:
            s.text_case("modular text form", "a", a)
        v = rng.randint(-10 ** 6, 10 ** 6)
        s.case("val( modular at an integer", "val(a,%d)" % v, "subst(%s,x,Mod(%d,%d))" % (ga, v, p))
    s.set_modulus(0)


def number_modpow_cases(s, rng):
    s.set_modulus(0)
    for t in range(25):
        m = rand_int_poly(rng, rng.randint(1, 4), 4)
        m[-1] = 1 if t % 2 == 0 else m[-1]
        a = rand_int_poly(rng, rng.randint(0, 6), 4)
        e = rng.randint(0, 20)
        s.define("a", a)
        s.define("m", m)
        s.case("modpow( over Q", "modpow(a,%d,m)" % e,
               "lift(Mod(%s,%s)^%d)" % (s.gp_poly(a), s.gp_poly(m), e))


def main():
    kalmir = kalmir_path()
    gp = shutil.which("gp")
    if not gp:
        print("PARI/GP (gp) is not installed: the polynomial oracle cannot run")
        return 1
    rng = random.Random(20240611)
    s = Session()
    number_cases(s, rng)
    gcd_cases(s, rng)
    modular_cases(s, rng)
    number_modpow_cases(s, rng)
    kres = run_kalmir(kalmir, s.lines)
    gp_lines = run_gp(gp, "\n".join(s.gp))
    judge(s, kres, gp_lines)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
