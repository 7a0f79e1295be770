#!/usr/bin/env python3
"""Value files against Python: the bytes print # writes for integers of every
length (checked word by word against Python's integers), the round trip of
every type through a second process (the file it writes back must be the
same bytes), and the POINT rescaling of reals on reading, against exact
integer arithmetic on the stored magnitudes."""

import os
import random
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalmir_batch import FAILURES, finish, kalmir_path, set_integer  # noqa: E402

HEADER = 16
TYPE_REAL, TYPE_COMPLEX = 0x4000, 0x2000


def run(kalmir, lines, cwd):
    p = subprocess.run([kalmir, "--quiet"], input=("\n".join(lines) + "\n").encode("latin-1"),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd, timeout=600)
    return p.stdout.decode("latin-1")


def read_values(path):
    """The header's POINT and the value images of a value file, each as a
    list of 16-bit words (header word first)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:2] == b"QS" and data[2:8] == bytes(6) and data[10:16] == bytes(6), data[:16]
    point = struct.unpack_from("<H", data, 8)[0]
    values, at = [], HEADER
    while at < len(data):
        h = struct.unpack_from("<H", data, at)[0]
        n = h & 0x3FF
        values.append(list(struct.unpack_from("<%dH" % (n + 1), data, at)))
        at += 2 * (n + 1)
    assert at == len(data), "a value is cut short"
    return point, values


def integer_image(x):
    mag, words = abs(x), []
    while mag:
        words.append(mag & 0xFFFF)
        mag >>= 16
    if not words:
        return [0]
    return [len(words) | (0x8000 if x < 0 else 0)] + words


def magnitude(words):
    return sum(w << (16 * i) for i, w in enumerate(words))


def report(name, bad, total):
    print("%-34s %6d cases, %d differ" % (name, total, len(bad)))
    for b in bad[:6]:
        print("   ", b)
    if bad:
        FAILURES.append(name)


def integers_written(kalmir, work):
    """Integers of 1 to 540 words, both signs: header word and words."""
    rng = random.Random(21)
    sizes = [1, 2, 3, 16, 17, 100, 255, 256, 539, 540]
    xs = []
    for n in sizes:
        x = rng.getrandbits(16 * n) | (1 << (16 * n - 1))
        xs += [x, -x]
    xs += [0, 65535, 65536, -1]
    lines = ['open "ints" for output as #1']
    for x in xs:
        lines += set_integer("x#", x)
        lines.append("print #1, x#")
    lines.append("close")
    out = run(kalmir, lines, work)
    point, got = read_values(os.path.join(work, "ints.KMD"))
    bad = [] if out == "" else ["output: " + out[:200]]
    if point != 4:
        bad.append("POINT in the header %d" % point)
    if len(got) != len(xs):
        bad.append("%d values for %d" % (len(got), len(xs)))
    for x, g in zip(xs, got):
        if g != integer_image(x):
            bad.append("%d words: %r..." % (len(integer_image(x)) - 1, g[:4]))
    report("integer images, 1..540 words", bad, len(xs))


# Expressions of every type; each is written by one process and read back by
# another, which writes what it read to a second file.
EVERY_TYPE = [
    "0", "1", "-1", "2^8639+3^4000", "-(7^3000)", "1//3", "-22//7", "(2^800+1)//3^200",
    "1/3", "-#pi", "2^0.5*10^30", "#eps", "1+2#i", "(1/3)+(2/7)*#i", "#i", "-5#i",
    "\"\"", "\"a\"", "\"ab\"", "spc(1079)+\"z\"", "spc(1080)", "chr$(0)+chr$(255)",
    "pack()", "pack(1,\"a\",2.5)", "pack(pack(1,2),pack(),1//2)", "_x", "(_x+1)^20",
    "poly(1//2,0,1+#i,2.5)", "-_x^3+5",
]


def every_type_round_trip(kalmir, work):
    write = ['open "all" for output as #1']
    write += ["print #1, %s" % e for e in EVERY_TYPE]
    write += ['close', 'modulus = 7', 'open "mod" for output as #1',
              'print #1, (_x+3)^5, poly(6,0,1)', 'close']
    read = ['modulus = 7', 'open "all" for input as #1', 'open "back" for output as #2']
    read += ['input #1, v : print #2, v'] * len(EVERY_TYPE)
    read += ['print eof(1)', 'close']
    read += ['open "mod" for input as #1', 'open "modback" for output as #2',
             'input #1, a, b : print #2, a; b', 'close']
    with tempfile.TemporaryDirectory() as first, tempfile.TemporaryDirectory() as second:
        out = run(kalmir, write, first)
        for name in ("all.KMD", "mod.KMD"):
            with open(os.path.join(first, name), "rb") as f, \
                    open(os.path.join(second, name), "wb") as g:
                g.write(f.read())
        out += run(kalmir, read, second)
        bad = [] if out.strip() == "1" else ["output: " + out[:300]]
        for a, b in (("all.KMD", "back.KMD"), ("mod.KMD", "modback.KMD")):
            _, va = read_values(os.path.join(first, a))
            _, vb = read_values(os.path.join(second, b))
            if va != vb:
                bad += ["%s: %r... read back as %r..." % (a, x[:4], y[:4])
                        for x, y in zip(va, vb) if x != y] or ["%d values, %d back" % (len(va), len(vb))]
        _, va = read_values(os.path.join(first, "all.KMD"))
        strings = [v for v in va if v[0] & 0x7C00 == 0x0800]
        if [(2 * (v[0] & 0x3FF) - (v[0] >> 15)) for v in strings] != [0, 1, 2, 1080, 1080, 2]:
            bad.append("string byte counts")
    report("every type read back by another run", bad, len(EVERY_TYPE) + 2)


def rescaled(words, d):
    """A plain real's image rescaled by d words: the magnitude times
    65536^d, truncated toward zero; zero becomes the single word 0."""
    m = magnitude(words[1:])
    m = m << (16 * d) if d > 0 else m >> (-16 * d)
    if m == 0:
        return [0]
    image = integer_image(m)
    return [image[0] | (words[0] & 0xC000)] + image[1:]


def expected_after(words, d):
    if words[0] & 0x7C00 == TYPE_REAL:
        return rescaled(words, d)
    if words[0] & 0x7C00 != TYPE_COMPLEX:
        return words
    parts, at = [], 1
    for _ in range(2):
        n = (words[at] & 0x3FF) + 1
        part = words[at:at + n]
        parts.append(rescaled(part, d) if part[0] & 0x7C00 == TYPE_REAL else part)
        at += n
    if parts[1] == [0]:
        return parts[0]
    inner = parts[0] + parts[1]
    return [TYPE_COMPLEX | len(inner)] + inner


RESCALED = ["1/3", "-#pi", "2^0.5*65536^3", "#eps", "1+1/65536", "(1/3)+(1/5)*#i",
            "3+(1/7)*#i", "(1/65536^2)*#i+1/3", "7", "1//3", "poly(1/3,1)", "pack(1/3)"]


def point_rescaling(kalmir, work):
    bad, total = [], 0
    for p1, p2 in ((4, 6), (6, 4), (2, 9), (9, 2), (4, 30), (30, 3), (5, 5)):
        lines = ["point %d" % p1, 'open "r" for output as #1']
        lines += ["print #1, %s" % e for e in RESCALED]
        lines += ["close", "point %d" % p2, 'open "r" for input as #1',
                  'open "s" for output as #2']
        lines += ["input #1, v : print #2, v"] * len(RESCALED)
        lines.append("close")
        out = run(kalmir, lines, work)
        total += len(RESCALED)
        _, written = read_values(os.path.join(work, "r.KMD"))
        point, back = read_values(os.path.join(work, "s.KMD"))
        if "Words for fractionals" not in out or point != p2:
            bad.append("point %d to %d: %r" % (p1, p2, out[:200]))
        for e, w, b in zip(RESCALED, written, back):
            if b != expected_after(w, p2 - p1):
                bad.append("point %d to %d, %s: %r read as %r" % (p1, p2, e, w[:6], b[:6]))
        for name in ("r.KMD", "s.KMD"):
            os.remove(os.path.join(work, name))
    # A real that grows past 540 words on reading.
    out = run(kalmir, ["point 2", 'open "g" for output as #1', "print #1, 65536^537+1/3",
                       "close", "point 4", 'open "g" for input as #1', "input #1, v"], work)
    if "Overflow" not in out:
        bad.append("a real grown past 540 words: %r" % out[-80:])
    report("POINT rescaling of reals", bad, total + 1)


def main():
    kalmir = kalmir_path()
    with tempfile.TemporaryDirectory() as work:
        integers_written(kalmir, work)
        every_type_round_trip(kalmir, work)
        point_rescaling(kalmir, work)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
