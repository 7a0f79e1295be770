#!/usr/bin/env python3
"""The number-theory functions of the built interpreter against Python.

Each check types many direct lines `print f(...)` into one batch run and
compares every printed value with Python's own arithmetic: the Kronecker
symbol, pow, modular inverses, an independent implementation of the square
root procedure, math.isqrt, and for the prime functions a sieve and trial
division. The prime functions need the constants file: when the interpreter
has not loaded it (it prints no 2 for prm(1)) the test fails. Another check
compares kro( with PARI/GP; without gp the test fails, it never passes on a
check it could not make.
"""

import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

FAILURES = []


def run_lines(kalmir, lines):
    """Runs the direct lines in one batch; returns one output line per input line."""
    with tempfile.TemporaryDirectory() as d:
        p = subprocess.run([kalmir, "--quiet"], input=("\n".join(lines) + "\n").encode("latin-1"),
                           stdout=subprocess.PIPE, cwd=d, timeout=600)
    out = p.stdout.decode("latin-1").split("\n")
    if out and out[-1] == "":
        out.pop()
    if len(out) != len(lines):
        raise SystemExit("expected %d output lines, got %d" % (len(lines), len(out)))
    return [o.strip() for o in out]


def check(name, kalmir, cases):
    """cases: (typed line, expected output text)."""
    got = run_lines(kalmir, [c[0] for c in cases])
    bad = [(c[0], c[1], g) for c, g in zip(cases, got) if c[1] != g]
    print("%-28s %6d cases, %d differ" % (name, len(cases), len(bad)))
    for line, want, g in bad[:10]:
        print("   %s: want %r, got %r" % (line, want, g))
    if bad:
        FAILURES.append(name)


def nums(*values):
    """The numbers as print shows them (a sign or a blank, the digits, a blank), stripped."""
    return "".join(("-" if v < 0 else " ") + str(abs(v)) + " " for v in values).strip()


# ---- Oracles ---------------------------------------------------------------------------

def jacobi(a, n):
    assert n > 0 and n % 2 == 1
    a %= n
    s = 1
    while a:
        while a % 2 == 0:
            a //= 2
            if n % 8 in (3, 5):
                s = -s
        a, n = n, a
        if a % 4 == 3 and n % 4 == 3:
            s = -s
        a %= n
    return s if n == 1 else 0


def kronecker(a, b):
    """The symbol as the function defines it; None where it refuses."""
    if a == 0 or b == 0:
        return 0
    s = 1
    if b < 0:
        b = -b
        if a < 0:
            s = -s
    e = (b & -b).bit_length() - 1
    if e:
        if a % 2 == 0:
            return 0
        if a % 4 == 3:
            return None
        if e % 2 and a % 8 == 5:
            s = -s
        b >>= e
    return s * jacobi(a, b)


def procedure_root(a, p):
    a %= p
    if a == 0:
        return 0
    if p % 4 == 3:
        r = pow(a, (p + 1) // 4, p)
    else:
        n = 2
        while jacobi(n, p) != -1:
            n += 1
        q, s = p - 1, 0
        while q % 2 == 0:
            q //= 2
            s += 1
        r, t, c = pow(a, (q + 1) // 2, p), pow(a, q, p), pow(n, q, p)
        for k in range(s - 2, -1, -1):
            c2 = c * c % p
            if pow(t, 1 << k, p) != 1:
                r, t = r * c % p, t * c2 % p
            c = c2
    return r if r * r % p == a else None


def is_prime(n):
    if n < 2:
        return False
    for p in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37):
        if n % p == 0:
            return n == p
    d, s = n - 1, 0
    while d % 2 == 0:
        d //= 2
        s += 1
    for a in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37):
        x = pow(a, d, n)
        if x in (1, n - 1):
            continue
        for _ in range(s - 1):
            x = x * x % n
            if x == n - 1:
                break
        else:
            return False
    return True


def least_factor(n):
    if n % 2 == 0:
        return 2
    d = 3
    while d * d <= n:
        if n % d == 0:
            return d
        d += 2
    return n


def rand_int(rng, max_bits, signed=True):
    v = rng.getrandbits(rng.randint(1, max_bits))
    return -v if signed and rng.random() < 0.5 else v


# ---- Checks ------------------------------------------------------------------------------

def residue_checks(kalmir, rng):
    cases = []
    for i in range(4000):
        a, b = rand_int(rng, 300), rand_int(rng, 300)
        if i % 4 == 0:
            b <<= rng.randint(1, 4)
        k = kronecker(a, b)
        cases.append(("print kro(%d,%d)" % (a, b), "Illegal parameter" if k is None else nums(k)))
    check("kro(", kalmir, cases)

    cases = []
    for i in range(3000):
        m = rng.getrandbits(rng.randint(2, 400)) + 1
        a, b = rand_int(rng, 400), rng.getrandbits(rng.randint(0, 300))
        cases.append(("print modpow(%d,%d,%d)" % (a, b, m), nums(pow(a, b, m))))
    check("modpow(", kalmir, cases)

    cases = []
    for i in range(3000):
        m = rng.getrandbits(rng.randint(2, 500)) + 1
        a = rand_int(rng, 500)
        try:
            inv = pow(a, -1, m) if m > 1 else 0
        except ValueError:
            inv = 0
        cases.append(("print modinv(%d,%d)" % (a, m), nums(inv)))
    check("modinv(", kalmir, cases)

    cases = []
    for i in range(1500):
        p = rng.getrandbits(rng.randint(2, 250)) | 1
        while not is_prime(p):
            p += 2
        a = rand_int(rng, 260)
        if i % 2:
            a = a * a
        r = procedure_root(a, p)
        want = "Illegal parameter" if r is None else nums(r)
        cases.append(("print modsqrt(%d,%d)" % (a, p), want))
    check("modsqrt(", kalmir, cases)

    cases = []
    for i in range(3000):
        n = rng.getrandbits(rng.randint(1, 1200))
        r = math.isqrt(n)
        cases.append(("print isqrt(%d); res" % n, nums(r, n - r * r)))
    check("isqrt( and res", kalmir, cases)


def prime_checks(kalmir, rng):
    limit = 10 ** 5
    sieve = bytearray([1]) * (limit + 1)
    phi = list(range(limit + 1))
    mu = [1] * (limit + 1)
    sieve[0] = sieve[1] = 0
    for p in range(2, limit + 1):
        if not sieve[p]:
            continue
        for k in range(p * p, limit + 1, p):
            sieve[k] = 0
        for k in range(p, limit + 1, p):
            phi[k] -= phi[k] // p
            mu[k] = -mu[k]
        for k in range(p * p, limit + 1, p * p):
            mu[k] = 0
    ns = range(1, limit + 1)
    check("eul( up to 10^5", kalmir, [("print eul(%d)" % n, nums(phi[n])) for n in ns])
    check("moeb( up to 10^5", kalmir, [("print moeb(%d)" % n, nums(mu[n])) for n in ns])

    def totient_mu(n):
        ph, m, k = n, 1, n
        d = 2
        while d * d <= k:
            if k % d == 0:
                k //= d
                ph -= ph // d
                if k % d == 0:
                    m = 0
                    while k % d == 0:
                        k //= d
                else:
                    m = -m
            d += 1
        if k > 1:
            ph -= ph // k
            m = -m
        return ph, m

    cases = []
    for _ in range(600):
        n = rng.randint(1, 2 ** 32 - 1)
        ph, m = totient_mu(n)
        cases.append(("print eul(%d); moeb(%d)" % (n, n), nums(ph, m)))
    check("eul(, moeb( of 32 bits", kalmir, cases)

    def next_prime(x):
        x += 1
        while not is_prime(x):
            x += 1
        return x

    cases = []
    xs = list(range(65500, 65600)) + list(range(2 ** 32 - 400, 2 ** 32 + 3))
    xs += [rng.randint(0, 2 ** 32) for _ in range(1500)]
    for x in xs:
        np_ = next_prime(x)
        cases.append(("print nxtprm(%d)" % x, nums(np_ if np_ < 2 ** 32 else 0)))
    check("nxtprm( across the tables", kalmir, cases)

    cases = []
    ns = list(range(65500, 65600)) + [rng.randint(2, 2 ** 32 - 1) for _ in range(800)]
    ns += [2 ** 32 - k for k in range(1, 200)]
    for n in ns:
        cases.append(("print prmdiv(%d)" % n, nums(least_factor(n))))
    for _ in range(300):  # three words and more: table primes, or the 2^34 rule
        n = rng.getrandbits(rng.randint(33, 200))
        f = least_factor(n) if n < 2 ** 40 else None
        if f is None:
            f = next((p for p in range(2, 2 ** 17) if n % p == 0 and is_prime(p)), 0)
        elif f >= 2 ** 17:
            f = n if n < 2 ** 34 else 0
        cases.append(("print prmdiv(%d)" % n, nums(f)))
    check("prmdiv( across the tables", kalmir, cases)


def gp_checks(kalmir, rng):
    gp = shutil.which("gp")
    if not gp:
        print("kro( against PARI/GP: FAILED, gp (PARI/GP, the oracle) is not installed")
        FAILURES.append("kro( against PARI/GP (no gp)")
        return
    pairs = []
    while len(pairs) < 1000:
        a, b = rand_int(rng, 200), rand_int(rng, 200)
        if b % 2 == 0 and a % 4 == 3:
            continue
        if a == 0 or b == 0:
            continue
        pairs.append((a, b))
    script = "\n".join("print(kronecker(%d,%d))" % p for p in pairs) + "\nquit\n"
    out = subprocess.run([gp, "-q", "-f"], input=script.encode(), stdout=subprocess.PIPE).stdout
    want = out.decode().split()
    if len(want) != len(pairs):
        print("kro( against PARI/GP: FAILED, gp answered %d of %d lines" % (len(want), len(pairs)))
        FAILURES.append("kro( against PARI/GP (gp output)")
        return
    check("kro( against PARI/GP", kalmir,
          [("print kro(%d,%d)" % p, nums(int(w))) for p, w in zip(pairs, want)])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kalmir", required=True)
    ap.add_argument("--build")
    args = ap.parse_args()
    args.kalmir = os.path.abspath(args.kalmir)
    rng = random.Random(20240307)
    residue_checks(args.kalmir, rng)
    gp_checks(args.kalmir, rng)
    if run_lines(args.kalmir, ["print prm(1); prm(12251)"]) == [nums(2, 131071)]:
        prime_checks(args.kalmir, rng)
    else:
        print("prime functions: FAILED, the constants file (prime tables) is not loaded")
        FAILURES.append("prime functions (no constants file)")
    if FAILURES:
        print("FAILED:", ", ".join(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
