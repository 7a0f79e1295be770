#!/usr/bin/env python3
"""Graphics against Pillow: the same figures drawn by kalmir on its CGA screen
and by Pillow (python3-pil) on a 1-bit 640 x 200 image, each written as a
user would write it, timed in one session.

  1. 10,000 lines between points spread over the screen.
  2. 1,000 circle outlines of radius 10 to 99.
  3. 100 flood fills of the whole (cleared) screen.

Each program draws its figures `--rounds` times and measures that itself
(kalmir with its stopwatch, `clr time` and `time1000`; Python with
time.perf_counter), so start-up and importing Pillow stay out of the
figures; the figure of a task is the median over `--repeat` runs of the
time for one round. Run with the system's Python, where Pillow is:

    /usr/bin/python3 bench/peer_graphics.py [--repeat N] [--rounds N] [--kalmir build/kalmir]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

PYTHON_SETUP = """\
import time
from PIL import Image, ImageDraw
img = Image.new("1", (640, 200), 0)
draw = ImageDraw.Draw(img)
"""

TASKS = {
    "10000 lines": (
        "  for i=0 to 9999\n"
        "    line ((i*37)@640,(i*11)@200)-((i*53+100)@640,(i*29+50)@200)\n"
        "  next\n",
        "    for i in range(10000):\n"
        "        draw.line([((i * 37) % 640, (i * 11) % 200),"
        " ((i * 53 + 100) % 640, (i * 29 + 50) % 200)], fill=1)\n"),
    "1000 circles": (
        "  for i=0 to 999\n"
        "    x=(i*37)@640: y=(i*11)@200: r=10+i@90\n"
        "    circle (x,y),r\n"
        "  next\n",
        "    for i in range(1000):\n"
        "        x, y, r = (i * 37) % 640, (i * 11) % 200, 10 + i % 90\n"
        "        draw.ellipse([x - r, y - r, x + r, y + r], outline=1)\n"),
    "100 whole-screen fills": (
        "  for i=1 to 100\n"
        "    cls 2: paint (320,100)\n"
        "  next\n",
        "    for i in range(100):\n"
        "        draw.rectangle([0, 0, 639, 199], fill=0)\n"
        "        ImageDraw.floodfill(img, (320, 100), 1)\n"),
}


def kalmir_program(body, rounds):
    lines = ["screen: clr time", "for rep=1 to %d" % rounds] + body.rstrip("\n").split("\n")
    lines += ["next rep", "print time1000"]
    return "".join("%d %s\n" % (10 * (k + 1), l) for k, l in enumerate(lines)) + "run\n"


def python_program(body, rounds):
    return (PYTHON_SETUP + "t0 = time.perf_counter()\nfor rep in range(%d):\n" % rounds + body +
            "print(round((time.perf_counter() - t0) * 1000, 3))\n")


def median_ms(argv, stdin_text, repeat, rounds):
    """The median over runs of the milliseconds one round took, as the program measured it."""
    times = []
    for _ in range(repeat):
        p = subprocess.run(argv, input=stdin_text.encode(), stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
        try:
            times.append(float(p.stdout.split()[-1]) / rounds)
        except (IndexError, ValueError):
            raise SystemExit("%s failed: %s %s" % (argv[0], p.stdout[:200], p.stderr[:200]))
    return statistics.median(times)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repeat", type=int, default=7)
    ap.add_argument("--rounds", type=int, default=10)
    ap.add_argument("--kalmir", default=os.environ.get("KALMIR", os.path.join(ROOT, "build", "kalmir")))
    args = ap.parse_args()
    kalmir = [args.kalmir, "--quiet", "--no-window"]
    print("%-24s %12s %12s %14s" % ("task", "kalmir ms", "Pillow ms", "Pillow/kalmir"))
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "p.py")
        for task, (k_body, p_body) in TASKS.items():
            k = median_ms(kalmir, kalmir_program(k_body, args.rounds), args.repeat, args.rounds)
            # Pillow's flood fill takes seconds a round: one round is enough.
            rounds = 1 if "fills" in task else args.rounds
            with open(path, "w") as f:
                f.write(python_program(p_body, rounds))
            p = median_ms([sys.executable, path], "", args.repeat, rounds)
            print("%-24s %12.2f %12.2f %14.1f" % (task, k, p, p / k if k > 0 else float("nan")))


if __name__ == "__main__":
    main()
