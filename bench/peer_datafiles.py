#!/usr/bin/env python3
"""Value files against CPython: 10,000 integers of 100 words written to a
file with one `print #` per value and read back with one `input #` per
value, beside a CPython loop that writes and reads the same integers with
one os.write / os.read per value, and, for reference, pickle of the whole
list. Each program times its own two phases (kalmir with time1000, Python
with perf_counter); the figures are medians over the runs, all in one
session, with the ratios to kalmir.

    python3 bench/peer_datafiles.py [--repeat N] [--kalmir build/kalmir] [--count N]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

KALMIR = """\
10 b=2^1599 : n=COUNT
20 open "bench" for create as #1
30 clr time
40 for i=1 to n : print #1, b+i : next
50 w=time1000
60 close #1 : open "bench" for input as #1
70 clr time
80 for i=1 to n : input #1, v : next
90 r=time1000
100 print w; r; v=b+n
run
"""

PYTHON_LOOP = """\
import os, time
b = 2**1599
n = COUNT
fd = os.open("bench.bin", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o666)
t = time.perf_counter()
for i in range(1, n + 1):
    os.write(fd, (b + i).to_bytes(200, "little"))
w = time.perf_counter() - t
os.close(fd)
fd = os.open("bench.bin", os.O_RDONLY)
t = time.perf_counter()
for i in range(1, n + 1):
    v = int.from_bytes(os.read(fd, 200), "little")
r = time.perf_counter() - t
os.close(fd)
print(w * 1000, r * 1000, v == b + n)
"""

PYTHON_PICKLE = """\
import pickle, time
b = 2**1599
n = COUNT
values = [b + i for i in range(1, n + 1)]
t = time.perf_counter()
with open("bench.pkl", "wb") as f:
    pickle.dump(values, f)
w = time.perf_counter() - t
t = time.perf_counter()
with open("bench.pkl", "rb") as f:
    back = pickle.load(f)
r = time.perf_counter() - t
print(w * 1000, r * 1000, back[-1] == b + n)
"""


def phases(argv, stdin_text, work):
    p = subprocess.run(argv, input=stdin_text.encode(), stdout=subprocess.PIPE, cwd=work)
    words = p.stdout.decode().split()
    if len(words) < 3 or words[2] not in ("1", "True"):
        raise SystemExit("unexpected output of %s: %r" % (argv[0], p.stdout))
    return float(words[0]), float(words[1])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repeat", type=int, default=7)
    ap.add_argument("--count", type=int, default=10000)
    ap.add_argument("--kalmir", default=os.environ.get("KALMIR", os.path.join(ROOT, "build", "kalmir")))
    args = ap.parse_args()
    count = str(args.count)
    runs = {"kalmir": [], "python loop": [], "python pickle": []}
    with tempfile.TemporaryDirectory() as work:
        loop = os.path.join(work, "bench_loop.py")
        pickled = os.path.join(work, "bench_pickle.py")
        with open(loop, "w") as f:
            f.write(PYTHON_LOOP.replace("COUNT", count))
        with open(pickled, "w") as f:
            f.write(PYTHON_PICKLE.replace("COUNT", count))
        for _ in range(args.repeat):   # interleaved, so that load on the machine hits all alike
            runs["kalmir"].append(phases([args.kalmir, "--quiet"], KALMIR.replace("COUNT", count), work))
            runs["python loop"].append(phases([sys.executable, loop], "", work))
            runs["python pickle"].append(phases([sys.executable, pickled], "", work))
    med = {k: (statistics.median(w for w, _ in v), statistics.median(r for _, r in v))
           for k, v in runs.items()}
    kw, kr = med["kalmir"]
    print("%d values of 100 words, medians of %d runs (ms)" % (args.count, args.repeat))
    print("%-16s %10s %10s   %s" % ("", "write", "read", "ratios (peer / kalmir)"))
    for name, (w, r) in med.items():
        ratio = "" if name == "kalmir" else "write %.2f, read %.2f" % (w / kw, r / kr)
        print("%-16s %10.1f %10.1f   %s" % (name, w, r, ratio))


if __name__ == "__main__":
    main()
