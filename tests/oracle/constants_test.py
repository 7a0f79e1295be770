#!/usr/bin/env python3
"""Checks the generated constants file VEZUVOV7.DAT word by word.

The real constants are compared with floor(c * 65536^550) computed by PARI/GP
at 3,000 decimal digits (an independent oracle); the prime tables with a
sieve of Eratosthenes written here.
"""

import argparse
import os
import shutil
import subprocess
import sys

FRACTION_WORDS = 550
CONSTANT_WORDS = FRACTION_WORDS + 1
CONSTANTS = [  # (byte offset, name, gp expression)
    (0x0000, "pi", "Pi"),
    (0x044E, "e", "exp(1)"),
    (0x0CEA, "ln 2", "log(2)"),
    (0x1138, "arctan(1/2)", "atan(1/2)"),
    (0x1586, "arctan(1/4)", "atan(1/4)"),
    (0x19D4, "Euler's gamma", "Euler"),
]


def words_at(data, offset, count):
    return [data[offset + 2 * i] | (data[offset + 2 * i + 1] << 8) for i in range(count)]


def gp_floors():
    gp = shutil.which("gp")
    if not gp:
        sys.exit("constants_test: PARI/GP (gp) is needed as the oracle")
    script = "default(realprecision, 3000);\n"
    for _, _, expr in CONSTANTS:
        script += "print(floor(%s * 2^%d));\n" % (expr, 16 * FRACTION_WORDS)
    out = subprocess.run([gp, "-q", "-f"], input=script + "quit\n", capture_output=True, text=True,
                         check=True).stdout
    return [int(line) for line in out.split()]


def sieve(limit):
    flags = bytearray([1]) * limit
    flags[0] = flags[1] = 0
    for p in range(2, int(limit ** 0.5) + 1):
        if flags[p]:
            flags[p * p::p] = bytearray(len(flags[p * p::p]))
    return [p for p in range(limit) if flags[p]]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kalmir")
    ap.add_argument("--build", required=True)
    args = ap.parse_args()
    with open(os.path.join(args.build, "VEZUVOV7.DAT"), "rb") as f:
        data = f.read()
    failures = []
    if len(data) != 32220:
        failures.append("file has %d bytes, not 32220" % len(data))

    for (offset, name, _), want in zip(CONSTANTS, gp_floors()):
        got = words_at(data, offset, CONSTANT_WORDS)
        value = sum(w << (16 * i) for i, w in enumerate(got))
        if value != want:
            bad = [i for i in range(CONSTANT_WORDS) if got[i] != (want >> (16 * i)) & 0xFFFF]
            failures.append("%s: %d words differ, the highest at word %d"
                            % (name, len(bad), bad[-1]))

    primes = sieve(1 << 17)
    small = [p for p in primes if p < 65536]
    large = [p for p in primes if p > 65536]
    table16 = words_at(data, 0x1E22, 1 + len(small) + 1)
    if table16 != [1] + small + [0]:
        failures.append("PrimeTable16 (with entry 0 and its end mark) differs")
    table17 = words_at(data, 0x5142, len(large))
    encoded = [((p - 65536) >> 1) | 0x8000 for p in large]
    if table17 != encoded:
        failures.append("PrimeTable17 differs")
    # The rotate-right encoding read back: 65536 + the word rotated left by one bit.
    decoded = [65536 + (((w << 1) | (w >> 15)) & 0xFFFF) for w in table17]
    if decoded != large:
        failures.append("PrimeTable17 does not decode to the primes above 65536")
    if (len(small), len(large)) != (6542, 5709):
        failures.append("sieve counts %d and %d" % (len(small), len(large)))

    for f in failures:
        print("FAIL:", f)
    if failures:
        sys.exit(1)
    print("constants file: 6 constants and 2 prime tables match")


if __name__ == "__main__":
    main()
