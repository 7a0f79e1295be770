"""Shared by the oracle scripts: running direct lines through the built
interpreter in one batch and comparing what the `print` lines show.

A case is (setup lines, a print line, the expected text). Setup lines print
nothing when they work; the print line prints exactly one line. Integers too
long for a typed line are built in parts (`set_integer`)."""

import argparse
import os
import subprocess
import tempfile

FAILURES = []


def kalmir_path():
    """The interpreter named by --kalmir (the oracle scripts' command line)."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--kalmir", required=True)
    ap.add_argument("--build")
    return os.path.abspath(ap.parse_args().kalmir)


def run_lines(kalmir, lines, timeout=600):
    """Runs the direct lines in one batch; returns the printed lines."""
    with tempfile.TemporaryDirectory() as d:
        p = subprocess.run([kalmir, "--quiet"], input=("\n".join(lines) + "\n").encode("latin-1"),
                           stdout=subprocess.PIPE, cwd=d, timeout=timeout)
    out = p.stdout.decode("latin-1").split("\n")
    if out and out[-1] == "":
        out.pop()
    return out


def check(name, kalmir, cases, strip=True):
    """cases: (setup lines, print line, expected text). Reports and records
    the cases whose output differs. The expected text may also be a test
    (a function of the output), or None for output that is not looked at
    (a statement such as `point` that shows its setting)."""
    lines = []
    for setup, line, _ in cases:
        lines += setup
        lines.append(line)
    got = run_lines(kalmir, lines)
    if len(got) != len(cases):
        print("%-34s expected %d output lines, got %d: %r" % (name, len(cases), len(got), got[:5]))
        FAILURES.append(name)
        return
    bad = []
    for (setup, line, want), g in zip(cases, got):
        text = g.strip() if strip else g
        ok = want is None or (want(text) if callable(want) else text == want)
        if not ok:
            bad.append((line, getattr(want, "__doc__", None) or str(want), g))
    print("%-34s %6d cases, %d differ" % (name, len(cases), len(bad)))
    for line, want, g in bad[:8]:
        print("   %s\n      want %r\n      got  %r" % (line[:160], want[:200], g[:200]))
    if bad:
        FAILURES.append(name)


def nums(*values):
    """Integers as print shows them (a sign or a blank, the digits, a blank), stripped."""
    return "".join(("-" if v < 0 else " ") + str(abs(v)) + " " for v in values).strip()


def set_integer(var, x):
    """Lines that give the extra-long variable `var` the integer x, sixteen
    words at a time from the top, as hexadecimal literals."""
    mag = abs(x)
    chunks = []
    while True:
        chunks.append(mag & ((1 << 256) - 1))
        mag >>= 256
        if mag == 0:
            break
    lines = ["%s=0" % var]
    for c in reversed(chunks):
        lines.append("%s=%s*65536^16+0x%x" % (var, var, c))
    if x < 0:
        lines.append("%s=-%s" % (var, var))
    return lines


def finish():
    if FAILURES:
        print("FAILED:", ", ".join(FAILURES))
        return 1
    return 0
