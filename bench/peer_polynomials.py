#!/usr/bin/env python3
"""Polynomial arithmetic side by side with PARI/GP.

Five tasks, each the same work in both systems, timed as whole runs
(medians of several repetitions, in one session), each repeating its
operation in a loop so that start-up is a small part:

  (x+1)^90         the power over the integers (a polynomial must fit 540
                   words; (x+1)^100 does not), 20000 times
  modmul 250x250   the product of two modular polynomials of degree 250
                   over p = 65521, 4000 times
  modgcd 500       the gcd of two modular polynomials of degree 500 with a
                   common factor of degree 100, over p = 65521, 400 times
  Q gcd deg 7      the gcd over the rationals of two integer polynomials of
                   degree 7 sharing a planted factor of degree 3, 20000 times
  modpow deg 50    modpow( of a degree-49 polynomial to an exponent of 320
                   bits modulo a degree-50 polynomial over p = 65521, 200
                   times (gp: Mod(A, M)^e)

The polynomials are random with a fixed seed and the same in both systems.
Ratios above 1 mean kalmir is faster.

    python3 bench/peer_polynomials.py [--kalmir build/kalmir] [--repeat 5]
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import run_tasks  # noqa: E402

P = 65521


def kalmir_define(name, coeffs, first_line):
    """Numbered lines building name from its coefficients (degree 0 first),
    a few coefficients a line, by Horner steps."""
    lines, n, j = [], first_line, len(coeffs)
    chunks = []
    while j > 0:
        i = max(0, j - 20)
        chunks.append((i, j))
        j = i
    i, j = chunks[0]
    lines.append("%d %s = poly(%s)" % (n, name, ",".join(map(str, coeffs[i:j]))))
    for i, j in chunks[1:]:
        n += 1
        lines.append("%d %s = %s*_x^%d + poly(%s)" % (n, name, name, j - i,
                                                    ",".join(map(str, coeffs[i:j]))))
    return lines, n + 1


def gp_poly(coeffs, mod=None):
    v = "Polrev([%s])" % ",".join(map(str, coeffs))
    return "Mod(1,%d)*%s" % (mod, v) if mod else v


def mul_mod(a, b, p):
    c = [0] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            c[i + j] = (c[i + j] + x * y) % p
    return c


def rand_poly(rng, deg, lo, hi):
    c = [rng.randint(lo, hi) for _ in range(deg + 1)]
    c[-1] = c[-1] or 1
    return c


def program(setup, loop_body, reps, result):
    """A kalmir program: the setup lines, then the loop, then one print."""
    lines, n = [], 10
    for name, coeffs in setup:
        more, n = kalmir_define(name, coeffs, n)
        lines += more
    lines.append("%d for i = 1 to %d" % (n, reps))
    lines.append("%d %s" % (n + 1, loop_body))
    lines.append("%d next" % (n + 2))
    lines.append("%d print %s" % (n + 3, result))
    return "\n".join(lines)


def tasks(args):
    rng = random.Random(1)
    out = []

    k = program([], "r = (_x+1)^90", 20000, "coeff(r, 45)")
    g = "for(i=1,20000, r=(x+1)^90); print(polcoef(r,45))"
    out.append(("(x+1)^90", k, None, g))

    a, b = rand_poly(rng, 250, 0, P - 1), rand_poly(rng, 250, 0, P - 1)
    k = "5 modulus = %d\n" % P + program([("a", a), ("b", b)], "r = a*b", 4000, "coeff(r, 250)")
    g = "a=%s; b=%s; for(i=1,4000, r=a*b); print(lift(polcoef(r,250)))" % (
        gp_poly(a, P), gp_poly(b, P))
    out.append(("modmul 250x250", k, None, g))

    f = rand_poly(rng, 100, 0, P - 1)
    c1, c2 = rand_poly(rng, 400, 0, P - 1), rand_poly(rng, 400, 0, P - 1)
    a, b = mul_mod(f, c1, P), mul_mod(f, c2, P)
    k = "5 modulus = %d\n" % P + program([("a", a), ("b", b)], "g = gcd(a,b)", 400, "deg(g)")
    g = "a=%s; b=%s; for(i=1,400, r=gcd(a,b)); print(poldegree(r))" % (
        gp_poly(a, P), gp_poly(b, P))
    out.append(("modgcd 500", k, None, g))

    f = rand_poly(rng, 3, -20, 20)
    c1, c2 = rand_poly(rng, 4, -20, 20), rand_poly(rng, 4, -20, 20)
    a = [sum(f[i] * c1[n - i] for i in range(len(f)) if 0 <= n - i < len(c1)) for n in range(8)]
    b = [sum(f[i] * c2[n - i] for i in range(len(f)) if 0 <= n - i < len(c2)) for n in range(8)]
    k = program([("a", a), ("b", b)], "g = gcd(a,b)", 20000, "deg(g)")
    g = "a=%s; b=%s; for(i=1,20000, r=gcd(a,b)); print(poldegree(r))" % (gp_poly(a), gp_poly(b))
    out.append(("Q gcd deg 7", k, None, g))

    m, a = rand_poly(rng, 50, 0, P - 1), rand_poly(rng, 49, 0, P - 1)
    e = P ** 20 + 12345
    k = "5 modulus = %d\n" % P + program([("m", m), ("a", a)], "r = modpow(a, %d, m)" % e, 200,
                                          "coeff(r, 0)")
    g = "m=%s; a=%s; for(i=1,200, r=lift(Mod(a,m)^%d)); print(lift(polcoef(r,0)))" % (
        gp_poly(m, P), gp_poly(a, P), e)
    out.append(("modpow deg 50", k, None, g))
    return out


def main():
    run_tasks(tasks, repeat=5)


if __name__ == "__main__":
    main()
