#!/usr/bin/env python3
"""String functions of the built interpreter against Python:

- chr( and asc( against int.to_bytes / int.from_bytes, on random integers of
  both signs and random byte strings of every length up to 1,080 bytes;
- str( of integers and rationals against Python's decimal text, and the
  round trips val(str(x)) = x for integers, rationals and complex numbers,
  str(val(str(x))) = str(x) for reals at several precisions, and val( of a
  quoted string;
- encode( and decode( against the lister: the decoded text encodes back to
  the same items, and it spells every item as `list` does;
- zenkaku( and hankaku( against Python's Shift JIS codec and Unicode's
  compatibility mapping (NFKC) of the half-width kana and the ASCII letters
  and digits.
"""

import fractions
import os
import random
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalmir_batch import (FAILURES, check, finish, kalmir_path, nums, run_lines,  # noqa: E402
                          set_integer)


def random_integer(rng, max_words):
    words = rng.choice([1, 2, rng.randint(1, max_words), max_words])
    x = rng.getrandbits(16 * words) | 1
    return -x if rng.random() < 0.4 else x


def string_expr(data):
    """A kalmir expression for the bytes: chr( of 32-byte pieces, a piece's
    zero bytes at its end added one by one."""
    parts = []
    for i in range(0, len(data), 32):
        piece = data[i:i + 32]
        stripped = piece.rstrip(b"\0")
        if stripped:
            parts.append("chr(0x%x)" % int.from_bytes(stripped, "little"))
        parts += ["chr(0)"] * (len(piece) - len(stripped))
    return parts


def set_string(var, data):
    lines = ['%s=""' % var]
    parts = string_expr(data)
    # Four pieces a line: a typed line may not pass five screen rows.
    for i in range(0, len(parts), 4):
        lines.append("%s=%s+%s" % (var, var, "+".join(parts[i:i + 4])))
    return lines


# ---- chr( and asc( ---------------------------------------------------------------------

def chr_asc_cases(rng):
    cases = []
    for _ in range(150):
        x = random_integer(rng, 540)
        m = abs(x)
        data = m.to_bytes(2 * ((m.bit_length() + 15) // 16), "little")
        if data[-1] == 0:
            data = data[:-1]
        setup = set_integer("x#", x)
        # hex( shows at most 540 bytes.
        cases.append((setup, "print hex(chr(x#))",
                      data.hex().upper() if len(data) <= 540 else "Overflow"))
        cases.append(([], "print asc(chr(x#))", nums(m)))
    for _ in range(150):
        n = rng.choice([0, 1, 2, 3, rng.randint(0, 1080), 1079, 1080])
        data = bytes(rng.choice([0, rng.randint(0, 255)]) for _ in range(n))
        setup = set_string("s#", data)
        cases.append((setup, "print len(s#);asc(s#)", nums(n, int.from_bytes(data, "little"))))
        if n:
            # chr( gives back every byte up to the last nonzero one.
            kept = len(data.rstrip(b"\0")) or 1
            cases.append(([], "print chr(asc(s#))=left(s#,%d)" % kept, "1"))
    cases.append(([], "print hex(chr(0));asc(chr(0))", "00 0"))
    return cases


# ---- str( and val( ---------------------------------------------------------------------

def plain(x):
    return (" " if x >= 0 else "-") + str(abs(x))


def within_display(point):
    """A real read back from its text lies within one shown digit of it:
    str( truncates to D digits (or rounds a final 9999 up by one), and val(
    truncates to P words, so the two differ by less than 10^-D + 65536^-P."""
    decimals = (8 * point * 0x9A20) >> 16
    limit = fractions.Fraction(65536 ** point, 10 ** decimals) + 1

    def test(text):
        number = text.strip()
        number = number[:-2] if number.endswith(".0") else number
        return abs(int(number)) < limit
    test.__doc__ = "|difference| < %s units" % float(limit)
    return test


def str_val_cases(rng):
    cases = []
    for _ in range(120):
        x = random_integer(rng, rng.choice([1, 10, 200]))
        if len(str(abs(x))) >= 1080:
            continue
        setup = set_integer("x#", x)
        cases.append((setup, "print str(x#)", plain(x)))
        cases.append(([], "print val(str(x#))=x#", " 1 "))
    for _ in range(120):
        a = random_integer(rng, rng.choice([1, 4, 60]))
        b = abs(random_integer(rng, rng.choice([1, 4, 60]))) + 1
        q = fractions.Fraction(a, b)
        setup = set_integer("a#", a) + set_integer("b#", b) + ["x#=a#//b#"]
        text = plain(q.numerator) + ("//%d" % q.denominator if q.denominator != 1 else "")
        cases.append((setup, "print str(x#)", text))
        cases.append(([], "print val(str(x#))=x#", " 1 "))
        cases.append(([], "x#=a#+b#*#i:print val(str(x#))=x#", " 1 "))
    for point in (2, 4, 7, 20, 4):
        cases.append(([], "point %d" % point, None))
        for _ in range(40):
            a = random_integer(rng, 3)
            b = abs(random_integer(rng, 2)) + 1
            setup = set_integer("a#", a) + set_integer("b#", b) + ["x#=a#/b#"]
            # The difference in units of the last fraction word (sft( by 16P
            # bits multiplies a real by 65536^P).
            line = "print sft(x#-val(str(x#)),%d)" % (16 * point)
            cases.append((setup, line, within_display(point)))
    for _ in range(40):
        text = "".join(rng.choice("abcXYZ019 ,;:+-*/()") for _ in range(rng.randint(0, 60)))
        expr = "+".join('"%s"' % p for p in text.split('"')) if text else '""'
        cases.append((["s#=" + expr], 'print val(chr(34)+s#+chr(34))=s#', " 1 "))
    return cases


# ---- encode( and decode( against the lister ----------------------------------------------

CORPUS = [
    "print a;b", "a=1", "x=3.14*y(1)+0xff", "for i=1 to 10 step 2:next", "if a then 'note  ",
    'print "a b";c$', "gosub *sub", "s=mid(t,2,*)+left$(u)", "x=y mod 3", "z#=-(2^100)//7",
    "b(1,2)=a%(3)", "erase q()", "k=and{a,b,or{c,d}}", "locate ,3", "dim a(10),b#(2,3)",
    "defseg=0x2000:poke 1,2", "on error goto 100", "print using(5,2),x", "y=fn f(1,2)",
    "input \"n\";n", "r=res+#i*#pi", "w=instr(3,s,\"x\")", "c=1<2<3:d=a<>b", "end",
]


def squeeze(text):
    """The text without its blanks, except inside string literals and the
    comment that may end it (the lister drops one blank at a line's end)."""
    out, quoted = [], False
    for i, ch in enumerate(text):
        if ch == '"':
            quoted = not quoted
        if ch == "'" and not quoted:
            out.append(text[i:].rstrip(" "))
            break
        if ch != " " or quoted:
            out.append(ch)
    return "".join(out)


def lister_checks(kalmir):
    lines = []
    for text in CORPUS:
        expr = "+chr(34)+".join('"%s"' % p for p in text.split('"'))
        lines += ["new", "10 " + text, "list", "s#=" + expr,
                  "print encode(decode(encode(s#)))=encode(s#)", "print decode(encode(s#))"]
    got = run_lines(kalmir, lines)
    bad = 0
    if len(got) != 3 * len(CORPUS):
        print("encode( and decode(: expected %d lines, got %d" % (3 * len(CORPUS), len(got)))
        FAILURES.append("encode( and decode(")
        return
    for k, text in enumerate(CORPUS):
        listed, same, decoded = got[3 * k:3 * k + 3]
        listed = listed[5:].lstrip(" ")
        if same.strip() != "1" or squeeze(listed) != squeeze(decoded):
            bad += 1
            print("   %s: list %r, decode %r, encodes back: %s" % (text, listed, decoded, same))
    print("%-34s %6d cases, %d differ" % ("encode( and decode( vs the lister", len(CORPUS), bad))
    if bad:
        FAILURES.append("encode( and decode(")


# ---- zenkaku( and hankaku( ---------------------------------------------------------------

def sjis(ch):
    try:
        return ch.encode("shift_jis")
    except UnicodeEncodeError:
        return None


def width_cases():
    cases = []
    wide = {}   # full-width Shift JIS bytes -> the half-width bytes they come from
    kana = [b for b in range(0xA6, 0xDE) if b != 0xB0]
    marks = {0xDE: b"\x81\x4A", 0xDF: b"\x81\x4B"}
    for b in kana:
        full = sjis(unicodedata.normalize("NFKC", bytes([b]).decode("shift_jis")))
        wide[full] = bytes([b])
        cases.append(([], "print hex(zenkaku(chr(%d)))" % b, full.hex().upper()))
        for mark in marks:
            composed = unicodedata.normalize("NFKC", bytes([b, mark]).decode("shift_jis"))
            if (b, mark) == (0xAF, 0xDE):
                continue   # small tsu takes the mark by the rule (unit tests); no oracle for it
            # u with a voiced mark (vu) is not voiced by the rule: it stays two characters.
            one = sjis(composed) if len(composed) == 1 and b != 0xB3 else None
            want = one if one else full + marks[mark]
            if one:
                wide[one] = bytes([b, mark])
            cases.append(([], "print hex(zenkaku(chr(%d)))" % (mark * 256 + b), want.hex().upper()))
    for ch in "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz":
        full = sjis(chr(ord(ch) + 0xFEE0))
        wide[full] = ch.encode()
        cases.append(([], "print hex(zenkaku(\"%s\"))" % ch, full.hex().upper()))
    for lead in (0x82, 0x83):
        for trail in range(0x40, 0x97):
            pair = bytes([lead, trail])
            if lead == 0x82 and pair not in wide:
                continue   # the rule maps every trail; only the letters and digits are checked
            want = wide.get(pair, pair)
            cases.append(([], "print hex(hankaku(chr(%d)))" % (trail * 256 + lead),
                          want.hex().upper()))
    return cases


def main():
    kalmir = kalmir_path()
    rng = random.Random(20240611)
    check("chr( and asc(", kalmir, chr_asc_cases(rng))
    check("str( and val(", kalmir, str_val_cases(rng), strip=False)
    lister_checks(kalmir)
    check("zenkaku( and hankaku(", kalmir, width_cases())
    return finish()


if __name__ == "__main__":
    sys.exit(main())
