#!/usr/bin/env python3
"""freeze in one process, melt in another: a program stopped (by `stop`, by
Ctrl-C, or by freezing itself) inside nested loops and routines with locals
goes on with `cont` and prints what an uninterrupted run prints, with the
values Python computes; the redirection and data files are opened again
where they were; a truncated, changed or foreign file is refused with the session
left as it was; a failed freeze keeps the earlier file."""

import argparse
import os
import resource
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalmir_batch import FAILURES, finish  # noqa: E402


def session(kalmir, cwd, text, preexec=None):
    """One process in batch mode: the lines typed, the output printed."""
    p = subprocess.run([kalmir, "--quiet"], input=text.encode("latin-1"), stdout=subprocess.PIPE,
                       stderr=subprocess.PIPE, cwd=cwd, timeout=300, preexec_fn=preexec)
    return p.stdout.decode("latin-1")


def check(name, got, want):
    if got == want:
        print("ok   %s" % name)
        return
    FAILURES.append(name)
    print("FAIL %s\n  want %r\n  got  %r" % (name, want[:600], got[:600]))


def poly_text(coeffs):
    """A polynomial as print shows it: highest power first, 1 and 0 left out."""
    parts = []
    for e in range(len(coeffs) - 1, -1, -1):
        c = coeffs[e]
        if c == 0:
            continue
        x = "" if e == 0 else ("X" if e == 1 else "X^%d" % e)
        parts.append(str(c) if e == 0 else (x if c == 1 else "%d*%s" % (c, x)))
    return " ".join(" + ".join(parts).split())


def poly_mul(p, q, m):
    r = [0] * (len(p) + len(q) - 1)
    for i, a in enumerate(p):
        for j, b in enumerate(q):
            r[i + j] = (r[i + j] + a * b) % m
    return r


# Nested loops around a routine with parameters and locals, an array, long
# and extra-long variables, a real at POINT 8, a polynomial modulo 7, the
# random generator and a user function. Line 150 never stops here (s is 0);
# STOPPING stops there once.
NESTED = """\
10 point 8:modulus=7:randomize 1234
20 dim v#(20):t#=0:w=0:p=_x+1:q#=0
30 for a=1 to 3
40   for b=1 to 3
50     gosub *mix(a,b)
60     print a;b;t#;w;fn sq(a+b);p
70   next
80 next
90 print "r";rnd;rnd;q#;v#(5)
100 end
110 *mix(x,y):local k,z#
120 z#=2^(64*x)+y
130 for k=1 to x+y
140   t#=t#+z#*k:v#(k)=v#(k)+k:w=w+1:q#=q#+1/(x*y+k)
150   if s=1 and a=2 and b=2 and k=3 then stop
160 next
170 p=p*(_x+x)
180 return
190 *sq(n):return(n*n)
"""
STOPPING = NESTED.replace("s=1 and ", "")


def nested_expected():
    """The lines 60 prints, computed here."""
    lines, t, w, p = [], 0, 0, [1, 1]
    for a in range(1, 4):
        for b in range(1, 4):
            z = 2 ** (64 * a) + b
            for k in range(1, a + b + 1):
                t += z * k
                w += 1
            p = poly_mul(p, [a, 1], 7)
            lines.append(" %d  %d  %d  %d  %d  %s \n" % (a, b, t, w, (a + b) ** 2, poly_text(p)))
    return lines


def continues_after_stop(kalmir):
    with tempfile.TemporaryDirectory() as d:
        head = "Words for fractionals 8 (Decimals for display 38)\n"
        whole = session(kalmir, d, NESTED + "run\n")
        first = session(kalmir, d, STOPPING + "run\nfreeze \"ck\"\n")
        rest = session(kalmir, d, "melt \"ck\"\nprint a;b;k;x;y\ncont\n")
        want = nested_expected()
        # The uninterrupted run: the lines computed here, then the last line.
        check("uninterrupted run", whole[:len(head) + len("".join(want))], head + "".join(want))
        check("stopped inside the routine", first, head + "".join(want[:4]) + "Break in 150\n")
        # After the melt the locals and parameters of the routine are in force.
        check("melted and continued", rest, " 2  2  3  2  2 \n" + "".join(want[4:]) +
              whole[len(head) + len("".join(want)):])


# The same loops, but the routine freezes the state itself.
SELF = STOPPING.replace("then stop", "then freeze \"self\"")


def continues_after_freezing_itself(kalmir):
    with tempfile.TemporaryDirectory() as d:
        head = "Words for fractionals 8 (Decimals for display 38)\n"
        whole = session(kalmir, d, NESTED + "run\n")
        first = session(kalmir, d, SELF + "run\n")
        rest = session(kalmir, d, "melt \"self\"\ncont\n")
        want = nested_expected()
        check("a program that freezes itself stops there", first, head + "".join(want[:4]))
        check("and goes on after a melt", rest, whole[len(head) + len("".join(want[:4])):])


def continues_after_ctrl_c(kalmir):
    """A loop that would run for hours, broken with Ctrl-C and frozen; in
    another process it is melted, given an end near by and continued."""
    with tempfile.TemporaryDirectory() as d:
        program = ("10 n=10^9:s#=0:i=0\n"
                   "20 while i<n:i=i+1:s#=s#+i*i:wend\n"
                   "30 print s#;i\n")
        p = subprocess.Popen([kalmir, "--quiet"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, cwd=d)
        p.stdin.write(program.encode() + b"run\n")
        p.stdin.flush()
        time.sleep(0.5)
        p.send_signal(signal.SIGINT)
        time.sleep(0.2)
        out, _ = p.communicate(b"freeze\n", timeout=300)
        out = out.decode("latin-1")
        rest = session(kalmir, d, "melt\nprint i>0\nn=i+100000:print n\ncont\n").split("\n")
        if "Break in 20\n" not in out or len(rest) < 3 or rest[0] != " 1 ":
            FAILURES.append("ctrl-c")
            print("FAIL the loop was not broken and melted: %r %r" % (out, rest))
            return
        n = int(rest[1])
        check("broken by Ctrl-C, frozen, melted and continued", rest[2],
              " %d  %d " % (n * (n + 1) * (2 * n + 1) // 6, n))


REDIRECTED = """\
10 input = "data.txt"
20 print = "out.txt"+print
30 for i=1 to 4
40   input a
50   print i;a
60   if i=2 then stop
70 next
80 input = input:print = print
run
freeze "st"
"""


def redirection_files_reopen(kalmir):
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "data.txt"), "wb") as f:
            f.write(b"11\r\n22\r\n33\r\n44\r\n")
        first = session(kalmir, d, REDIRECTED)
        # The file grows after the freeze: it is opened again at its end.
        with open(os.path.join(d, "out.txt"), "ab") as f:
            f.write(b"between\r\n\x1a")
        rest = session(kalmir, d, "melt \"st\"\ncont\n")
        with open(os.path.join(d, "out.txt"), "rb") as f:
            body = f.read()
        check("redirected output before the freeze", first, " 1  11 \n 2  22 \nBreak in 60\n")
        check("input read on from its position", rest, " 3  33 \n 4  44 \n")
        check("output file appended to over its Ctrl-Z", body,
              b" 1  11 \r\n 2  22 \r\nbetween\r\n 3  33 \r\n 4  44 \r\n")


DATA_FILES = """\
10 open "vals" for output as #1
20 for i=1 to 5:print #1, 2^(100*i)+i:next
30 close #1
40 open "vals" for input as #2
50 open "log.txt" for output as #3
60 open "arr" as file1(10)
70 for i=1 to 5
80   input #2, x:print #3, i;x-2^(100*i):file1(i)=x
90   if i=2 then stop
100 next
110 print "end";file1(4)-2^400;eof(2)
120 close
run
freeze "df"
"""


def data_files_reopen(kalmir):
    """A value file read, a text file written and a direct file open at the
    freeze: after the melt reading goes on at the next value, the text file
    grows at its end and the direct file holds what was written."""
    with tempfile.TemporaryDirectory() as d:
        first = session(kalmir, d, DATA_FILES)
        rest = session(kalmir, d, "melt \"df\"\ncont\n")
        with open(os.path.join(d, "log.txt"), "rb") as f:
            log = f.read()
        check("data files open at a break", first, "Break in 90\n")
        check("go on after a melt", rest, "end 4  1 \n")
        check("the text file written on at its end", log,
              b"".join(b" %d  %d \r\n" % (i, i) for i in range(1, 6)))


def a_missing_file_is_named(kalmir):
    """The print = file is opened again first; when it is gone, its name and
    "No file", and the input file after it stays closed."""
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "in.txt"), "wb") as f:
            f.write(b"5\r\n")
        session(kalmir, d, '10 print 1\nprint = "out.txt"+print\ninput = "in.txt"\nfreeze\n')
        os.unlink(os.path.join(d, "out.txt"))
        out = session(kalmir, d, "melt\nprint 7\ninput a\n8\nprint a\n")
        check("a file that cannot be opened again is named", out, "out.txt\nNo file \n 7 \n? \n 8 \n")
        check("and nothing writes to it", os.path.exists(os.path.join(d, "out.txt")), False)


def refused_files_change_nothing(kalmir):
    with tempfile.TemporaryDirectory() as d:
        session(kalmir, d, "10 print \"frozen\"\na=1\nfreeze\n")
        with open(os.path.join(d, "KM.ICE"), "rb") as f:
            good = f.read()
        variants = {
            "cut after the header": good[:48],
            "cut in the middle": good[:len(good) // 2],
            "without its last byte": good[:-1],
            "with a byte more": good + b"\0",
        }
        for where in (0, 9, 20, 33, 60, 200, 5000, len(good) // 2, len(good) - 100, len(good) - 1):
            b = bytearray(good)
            b[where] ^= 0x10
            variants["byte %d changed" % where] = bytes(b)
        other = bytearray(good)
        other[16:32] = b"9.9.9".ljust(16, b"\0")   # another version
        variants["of another version"] = bytes(other)
        for name, data in variants.items():
            with open(os.path.join(d, "BAD.ICE"), "wb") as f:
                f.write(data)
            out = session(kalmir, d, "10 print \"other\"\na=42\nmelt \"bad\"\nprint a\nlist\n")
            check("a file %s is refused" % name, out, "Cannot melt \n 42 \n   10   print \"other\"\n")
        out = session(kalmir, d, "melt\nprint a\nlist\n")
        check("the good file melts", out, " 1 \n   10   print \"frozen\"\n")


def failed_freeze_keeps_the_old_file(kalmir):
    with tempfile.TemporaryDirectory() as d:
        session(kalmir, d, "10 print \"first\"\nfreeze\n")
        with open(os.path.join(d, "KM.ICE"), "rb") as f:
            old = f.read()

        def small_files():
            # Files may not grow past 64 KB: the write fails part way.
            resource.setrlimit(resource.RLIMIT_FSIZE, (65536, 65536))
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

        out = session(kalmir, d, "10 print \"second\"\nfreeze\n", preexec=small_files)
        with open(os.path.join(d, "KM.ICE"), "rb") as f:
            kept = f.read()
        check("a freeze that cannot write its file", out, "Disk full \n")
        check("leaves the earlier file as it was", kept == old, True)
        check("and no temporary file behind", sorted(os.listdir(d)), ["KM.ICE"])
        check("which still melts", session(kalmir, d, "melt\nlist\n"), "   10   print \"first\"\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kalmir", required=True)
    ap.add_argument("--build")
    args = ap.parse_args()
    kalmir = os.path.abspath(args.kalmir)
    continues_after_stop(kalmir)
    continues_after_freezing_itself(kalmir)
    continues_after_ctrl_c(kalmir)
    redirection_files_reopen(kalmir)
    a_missing_file_is_named(kalmir)
    data_files_reopen(kalmir)
    refused_files_change_nothing(kalmir)
    failed_freeze_keeps_the_old_file(kalmir)
    return finish()


if __name__ == "__main__":
    sys.exit(main())
