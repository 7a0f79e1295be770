#!/usr/bin/env python3
"""print of integers and reals against Python's exact arithmetic.

Integers: random values of 1 to 540 words, positive and negative, built from
hexadecimal literals in direct lines and printed; Python's int gives the
digits. Reals: decimal literals, which the interpreter truncates to P
fraction words; Python's int computes that truncation, then the text the
printing rule asks for: the first D digits of the exact expansion, a final
9999 rounded up by one unit, trailing zeros stripped. At P = 4, and at
P = 2, 10 and 100 once `point` is available.
"""

import argparse
import random
import subprocess
import sys


def run(kalmir, lines):
    text = "\n".join(lines) + "\n"
    p = subprocess.run([kalmir, "--quiet"], input=text.encode("latin-1"),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    return p.stdout.decode("latin-1").split("\n")


def integer_lines(value):
    """Direct lines that leave value in the variable a (64-word hex chunks)."""
    mag = abs(value)
    digits = "%x" % mag
    head = len(digits) % 256 or 256
    lines = ["a=0x" + digits[:head]]
    for i in range(head, len(digits), 256):
        lines.append("a=a*2^1024+0x" + digits[i:i + 256])
    if value < 0:
        lines.append("a=-a")
    lines.append("print a")
    return lines


def integer_text(value):
    return ("-" if value < 0 else " ") + str(abs(value)) + " "


def check_integers(kalmir, rng):
    values = [0, 1, -1, 65535, 65536, 10**19, 10**19 - 1, -(2**(16 * 540) - 1), 2**(16 * 539)]
    for _ in range(150):
        words = rng.randint(1, 540)
        v = rng.getrandbits(16 * words) | (1 << (16 * words - 1))
        values.append(-v if rng.random() < 0.3 else v)
    lines = []
    for v in values:
        lines += integer_lines(v)
    out = [l for l in run(kalmir, lines) if l != ""]
    expected = [integer_text(v) for v in values]
    bad = [(v, o) for v, o, e in zip(values, out, expected) if o != e]
    if len(out) != len(expected) or bad:
        v, o = bad[0] if bad else (None, "%d lines for %d values" % (len(out), len(expected)))
        print("integer print differs: value %r printed %r" % (v, o[:200]))
        return False
    print("integers: %d values of up to 540 words agree" % len(values))
    return True


def decimals_for(p):
    return (8 * p * 0x9A20) >> 16


def real_text(int_part, frac_digits, negative, p):
    """The text of the literal int_part.frac_digits at P = p."""
    k = len(frac_digits)
    bits = 16 * p
    frac = (int(frac_digits) << bits) // 10**k        # the literal's truncation
    d = decimals_for(p)
    if frac == 0:
        if int_part == 0:
            return " 0 "                                # 0.000 is the number 0
        body = "%d.0" % int_part
    else:
        t = (frac * 10**d) >> bits
        digits = str(t).rjust(d, "0")
        ip = str(int_part)
        if digits.endswith("9999"):
            s = str(int_part * 10**d + t + 1).rjust(d + 1, "0")
            ip, digits = s[:-d], s[-d:]
        digits = digits.rstrip("0") or "0"
        body = ip + "." + digits
    return ("-" if negative else " ") + body + " "


def random_literal(rng):
    int_part = rng.choice([0, 0, rng.randint(1, 9), rng.getrandbits(rng.randint(1, 200))])
    k = rng.randint(1, 60)
    if rng.random() < 0.25:
        frac = "9" * k                                   # long runs of nines round up
    elif rng.random() < 0.25:
        frac = "0" * rng.randint(0, 10) + str(rng.randint(1, 999))
    else:
        frac = "".join(rng.choice("0123456789") for _ in range(k))
    return int_part, frac, rng.random() < 0.3


def check_reals(kalmir, rng, p):
    cases = [(0, "1", False), (0, "5", False), (2, "0", False), (0, "3" * 30, False),
             (0, "75", True), (1, "0" * 30 + "1", False)]
    cases += [random_literal(rng) for _ in range(200)]
    lines = [] if p == 4 else ["point -%d" % p]
    for ip, frac, neg in cases:
        lines.append("print %s%d.%s" % ("-" if neg else "", ip, frac))
    out = [l for l in run(kalmir, lines) if l != ""]
    if p != 4 and out and out[0].startswith("Syntax error"):
        print("reals at point %d: FAILED, point is refused: %r" % (p, out[0]))
        return False
    expected = [real_text(ip, frac, neg, p) for ip, frac, neg in cases]
    for case, o, e in zip(cases, out, expected):
        if o != e:
            print("real print differs at point %d for %r: got %r, expected %r" % (p, case, o, e))
            return False
    if len(out) != len(expected):
        print("reals at point %d: %d lines for %d literals" % (p, len(out), len(expected)))
        return False
    print("reals at point %d: %d literals agree" % (p, len(cases)))
    return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kalmir", required=True)
    ap.add_argument("--build")
    args = ap.parse_args()
    rng = random.Random(20240611)
    ok = check_integers(args.kalmir, rng)
    for p in (4, 2, 10, 100):
        ok = check_reals(args.kalmir, rng, p) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
