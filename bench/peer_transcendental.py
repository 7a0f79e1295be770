#!/usr/bin/env python3
"""exp, log, sin and atan of 0.3 in kalmir beside bc -l, the same series on
GMP's mpz (bench/transcendental_gmp.cpp, built with -DKALMIR_BENCH=ON) and
PARI/GP: calls at 2,596 digits (point 539) and at 19 digits (point 4),
timed in one session as medians of whole runs. Each peer's start-up (the
same program with no calls) is measured too and taken off, so the figures
are per call; bc, some thousand times slower, makes fewer calls (two at
2,596 digits) than the others, whose start-up would otherwise outweigh a
few calls. PARI/GP's algorithms differ; the GMP transcription does the work
kalmir's series do, with GMP's kernel.

    python3 bench/peer_transcendental.py [--repeat N] [--kalmir build/kalmir]
                                         [--gmp build/bench/transcendental_gmp]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FUNCTIONS = ("exp", "log", "sin", "atan")
BC_NAMES = {"exp": "e", "log": "l", "sin": "s", "atan": "a"}
# (point setting, decimal digits, calls, calls of bc)
SIZES = ((539, 2596, 20, 2), (4, 19, 10000, 1000))


def median_run(argv, stdin_text, repeat):
    times = []
    for _ in range(repeat):
        t0 = time.perf_counter()
        p = subprocess.run(argv, input=stdin_text.encode(), stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
        times.append(time.perf_counter() - t0)
        if p.returncode != 0:
            raise SystemExit("%s failed: %s" % (argv[0], p.stderr.decode()[:200]))
    return statistics.median(times)


def per_call(run, calls):
    """Seconds per call: the run with the calls minus the run without."""
    return max(0.0, run(calls) - run(0)) / calls


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repeat", type=int, default=5)
    ap.add_argument("--kalmir", default=os.path.join(ROOT, "build", "kalmir"))
    ap.add_argument("--gmp", default=os.path.join(ROOT, "build", "bench", "transcendental_gmp"))
    ap.add_argument("--constants", default=os.path.join(ROOT, "build", "VEZUVOV7.DAT"))
    args = ap.parse_args()
    bc, gp = shutil.which("bc"), shutil.which("gp")
    print("%-12s %12s %12s %12s %12s   %s" % ("task", "kalmir", "gmp series", "bc -l", "gp",
                                              "ratios"))
    for point, digits, calls, bc_calls in SIZES:
        for fn in FUNCTIONS:
            def kalmir(n):
                prog = "point -%d\nx=0.3\nfor i=1 to %d:y=%s(x):next\n" % (point, max(n, 1), fn)
                if n == 0:
                    prog = "point -%d\nx=0.3\n" % point
                return median_run([args.kalmir, "--quiet"], prog, args.repeat)

            def gmp(n):
                return median_run([args.gmp, args.constants, str(point), fn, str(n)], "",
                                  args.repeat)

            def bcrun(n):
                prog = "scale=%d\nx=0.3\nfor(i=0;i<%d;i++) y=%s(x)\n" % (digits, n, BC_NAMES[fn])
                return median_run([bc, "-lq"], prog, args.repeat)

            def gprun(n):
                prog = "\\p %d\nx=0.3;for(i=1,%d,y=%s(x));\nquit\n" % (digits, n, fn)
                return median_run([gp, "-q", "-f"], prog, args.repeat)

            k = per_call(kalmir, calls)
            g = per_call(gmp, calls) if os.path.exists(args.gmp) else float("nan")
            b = per_call(bcrun, bc_calls) if bc else float("nan")
            p = per_call(gprun, calls) if gp else float("nan")
            ratios = "bc/kalmir %.0f, kalmir/gmp %.2f, gp/kalmir %.2f" % (b / k, k / g, p / k)
            print("%-12s %10.1fus %10.1fus %10.1fus %10.1fus   %s" % (
                "%s P=%d" % (fn, point), k * 1e6, g * 1e6, b * 1e6, p * 1e6, ratios))
            sys.stdout.flush()


if __name__ == "__main__":
    main()
