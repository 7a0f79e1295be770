#!/usr/bin/env python3
"""Runs language transcripts against the interpreter in batch mode.

A transcript file (*.kt) holds cases. Each case is what is typed and the
standard output expected from batch mode, byte for byte (echoes included):

    === name of the case
    %args --some-option          (optional: command-line arguments)
    %env NAME=value              (optional: environment for the run)
    %file NAME                   (optional: a fixture file, lines up to %end,
    ...                           written with LF line ends; %file-crlf for CR LF)
    %end
    %file-hex NAME 0d 0a 1a      (optional: a fixture file given as hex bytes)
    %mkfifo NAME                 (optional: a FIFO, a name that is no regular file)
    print 2^100                  (typed lines; each is followed by Enter)
    %keys 03                     (raw key bytes, typed without an Enter)
    ---
     1267650600228229401496703205376
    OK
    %match REGEX                 (an output line that must match the regular expression,
                                  for figures the host decides, such as free space)
    %no-eol                      (the output ends without a final line end)
    %exit 0                      (expected exit status, default 0)
    %expect-file NAME            (after the run, a file must hold these lines
    ...                           up to %end, LF line ends; -crlf / -hex too)
    %end
    %expect-no-file NAME         (after the run, no file of this name exists)

Lines of expected output are compared exactly, trailing blanks included;
empty lines at the end of a case only separate it from the next one (write
%empty for an expected empty last line).
Each case runs in a fresh temporary directory, which is the current directory
and drive C:. Unless the case has %raw, everything the interpreter prints up
to and including its first "OK " prompt line (the start-up text) is dropped
before the comparison.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


class Case:
    def __init__(self, name, line_no):
        self.name = name
        self.line_no = line_no
        self.args = []
        self.env = {}
        self.files = []          # (name, bytes)
        self.keys = bytearray()
        self.expected = []       # lines
        self.expect_eol = True
        self.exit_code = 0
        self.raw = False
        self.expect_files = []   # (name, bytes)
        self.fifos = []
        self.absent_files = []
        self.timeout = 60
        self.keep_last_empty = False


class Match:
    """An expected output line given as a regular expression."""

    def __init__(self, pattern):
        self.regex = re.compile(pattern.encode("latin-1"))


def lines_match(expected, out, eol):
    """The output against the expected lines, %match lines as patterns."""
    text = out
    if eol and expected:
        if not text.endswith(b"\n"):
            return False
        text = text[:-1]
    got = text.split(b"\n") if expected else ([] if not text else [text])
    if len(got) != len(expected):
        return False
    for want, line in zip(expected, got):
        if isinstance(want, Match):
            if not want.regex.fullmatch(line):
                return False
        elif line != want.encode("latin-1"):
            return False
    return True


def shown_line(e):
    return "%match " + e.regex.pattern.decode("latin-1") if isinstance(e, Match) else e


def parse_hex(text):
    return bytes(int(h, 16) for h in text.split())


def read_file_directive(line, word, lines, i, into):
    """A file given by `word NAME` (lines up to %end, LF), `word-crlf NAME`
    (CR LF) or `word-hex NAME hh hh ...`; returns the index after it."""
    kind, _, rest = line.partition(" ")
    if kind == word + "-hex":
        name, _, hexes = rest.partition(" ")
        into.append((name, parse_hex(hexes)))
        return i
    eol = "\r\n" if kind == word + "-crlf" else "\n"
    body = []
    while i < len(lines) and lines[i] != "%end":
        body.append(lines[i])
        i += 1
    into.append((rest, "".join(b + eol for b in body).encode("latin-1")))
    return i + 1


def parse(path):
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    cases = []
    case = None
    section = None
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if line.startswith("=== "):
            case = Case(line[4:].strip(), i)
            cases.append(case)
            section = "input"
            continue
        if case is None:
            continue  # file header comments
        if section == "input":
            if line == "---":
                section = "output"
            elif line.startswith("%args "):
                case.args += line[6:].split()
            elif line.startswith("%env "):
                k, _, v = line[5:].partition("=")
                case.env[k] = v
            elif line == "%raw":
                case.raw = True
            elif line.startswith("%timeout "):
                case.timeout = float(line.split()[1])
            elif line.startswith("%mkfifo "):
                case.fifos.append(line[8:])
            elif line.startswith("%file"):
                i = read_file_directive(line, "%file", lines, i, case.files)
            elif line.startswith("%keys "):
                case.keys += parse_hex(line[6:])
            elif line.startswith("%#"):
                pass  # comment inside a case
            else:
                case.keys += line.encode("latin-1") + b"\n"
        else:
            if line == "%no-eol":
                case.expect_eol = False
            elif line.startswith("%exit "):
                case.exit_code = int(line.split()[1])
            elif line.startswith("%expect-no-file "):
                case.absent_files.append(line[16:])
            elif line.startswith("%expect-file"):
                i = read_file_directive(line, "%expect-file", lines, i, case.expect_files)
            elif line.startswith("%#"):
                pass
            elif line.startswith("%match "):
                case.expected.append(Match(line[7:]))
            elif line == "%empty":
                case.expected.append("")
                case.keep_last_empty = True
            else:
                case.expected.append(line)
    for c in cases:
        while c.expected and c.expected[-1] == "" and not c.keep_last_empty:
            c.expected.pop()
    return cases


def strip_startup(out):
    marker = b"OK \n"
    pos = out.find(marker)
    return out if pos < 0 else out[pos + len(marker):]


def show(b):
    return b.decode("latin-1")


def run_case(kalmir, case):
    work = tempfile.mkdtemp(prefix="kalmir-t-")
    try:
        for name, data in case.files:
            p = os.path.join(work, name)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, "wb") as f:
                f.write(data)
        for name in case.fifos:
            os.mkfifo(os.path.join(work, name))
        # KALMIR_PLAIN passes: the test suite runs every transcript both ways.
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("KALMIR_") or k == "KALMIR_PLAIN"}
        env["KALMIR_PRINTER"] = os.path.join(work, "printer.out")
        env.update(case.env)
        try:
            proc = subprocess.run([kalmir] + case.args, input=bytes(case.keys), cwd=work,
                                  env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                  timeout=case.timeout)
        except subprocess.TimeoutExpired:
            return ["timed out"]
        out = proc.stdout if case.raw else strip_startup(proc.stdout)
        expected = "\n".join(shown_line(e) for e in case.expected).encode("latin-1")
        if case.expect_eol and case.expected:
            expected += b"\n"
        problems = []
        if not lines_match(case.expected, out, case.expect_eol):
            problems.append("output differs\n--- expected\n%s\n--- got\n%s\n--- stderr\n%s" %
                            (show(expected), show(out), show(proc.stderr)))
        if proc.returncode != case.exit_code:
            problems.append("exit status %d, expected %d\n%s" %
                            (proc.returncode, case.exit_code, show(proc.stderr)))
        for name, data in case.expect_files:
            p = os.path.join(work, name)
            if not os.path.exists(p):
                problems.append("file %s was not written" % name)
                continue
            with open(p, "rb") as f:
                got = f.read()
            if got != data:
                problems.append("file %s differs\n--- expected\n%r\n--- got\n%r" % (name, data, got))
        for name in case.absent_files:
            if os.path.lexists(os.path.join(work, name)):
                problems.append("file %s exists" % name)
        return problems
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kalmir", required=True)
    ap.add_argument("--case", help="run only cases whose name contains this text")
    ap.add_argument("files", nargs="+")
    args = ap.parse_args()
    kalmir = os.path.abspath(args.kalmir)
    failed = 0
    total = 0
    for path in args.files:
        for case in parse(path):
            if args.case and args.case not in case.name:
                continue
            total += 1
            problems = run_case(kalmir, case)
            if problems:
                failed += 1
                print("FAIL %s:%d: %s" % (os.path.basename(path), case.line_no, case.name))
                for p in problems:
                    print(p)
    print("%d of %d cases passed" % (total - failed, total))
    return 1 if failed or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
