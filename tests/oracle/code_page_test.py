#!/usr/bin/env python3
"""The code pages of batch mode, against Python's own codecs: with
--codepage=437 (or 932) the screen's bytes come out as UTF-8 and typed UTF-8
becomes the code page's bytes; without the option bytes pass unchanged."""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalmir_batch import kalmir_path  # noqa: E402


def run(kalmir, work, args, keys):
    p = subprocess.run([kalmir, "--quiet"] + args, input=keys, cwd=work, capture_output=True,
                       timeout=120)
    return p.returncode, p.stdout, p.stderr


def main():
    kalmir = kalmir_path()
    failures = []
    with tempfile.TemporaryDirectory() as work:
        # Every byte 0x80-0xFF (but 0xFF, which the screen editor leaves out
        # of a line, and the double quote) in a string of a program file.
        high = bytes(b for b in range(0x80, 0xFF))
        with open(os.path.join(work, "HIGH.KM"), "wb") as f:
            f.write(b'10 print "' + high + b'"\r\n')
        rc, out, err = run(kalmir, work, ["--codepage=437"], b'load "high"\nrun\n')
        expected = high.decode("cp437") + "\n"
        if rc != 0 or out.decode("utf-8", "replace") != expected:
            failures.append("437 output: %r, expected %r (%r)" % (out, expected, err))

        # Typed UTF-8 becomes code page 437 bytes in the program text.
        typed = "äöüßé═░"
        rc, out, err = run(kalmir, work, ["--codepage=437"],
                           ('10 a$="%s"\nsave "typed","a"\n' % typed).encode("utf-8"))
        saved = open(os.path.join(work, "typed.KM"), "rb").read()
        if rc != 0 or typed.encode("cp437") not in saved:
            failures.append("437 input: the file holds %r" % saved)

        # Shift-JIS: a double-byte character is one character of UTF-8 both ways.
        kana = "あ漢ｱ"
        rc, out, err = run(kalmir, work, ["--codepage=932"],
                           ('print "%s"\n' % kana).encode("utf-8"))
        if rc != 0 or out.decode("utf-8", "replace") != kana + "\n":
            failures.append("932: %r, expected %r (%r)" % (out, kana, err))

        # Without the option, batch mode passes the bytes as they are.
        rc, out, err = run(kalmir, work, [], b'load "high"\nrun\n')
        if rc != 0 or out != high + b"\n":
            failures.append("bytes: %r" % out)

    for f in failures:
        print("FAIL", f)
    if failures:
        sys.exit(1)
    print("all code page checks passed")


if __name__ == "__main__":
    main()
