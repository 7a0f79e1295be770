#!/usr/bin/env python3
"""Graphics against Pillow: the same figures drawn by kalmir on its CGA screen
and by Pillow (python3-pil) on a 1-bit 640 x 200 image, each written as a
user would write it, timed in one session.

  1. 10,000 lines between points spread over the screen.
  2. 1,000 circle outlines of radius 10 to 99.
  3. 100 flood fills of the whole (cleared) screen.

Each figure is the median of whole runs of the program minus the median of
whole runs of the same program without its drawing loop (start-up, entering
graphics mode, importing Pillow), so that the figures and their ratios are
those of the drawing. Run with the system's Python, where Pillow is:

    /usr/bin/python3 bench/peer_graphics.py [--repeat N] [--kalmir build/kalmir]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

KALMIR_SETUP = "10 screen\n"
PYTHON_SETUP = """\
from PIL import Image, ImageDraw
img = Image.new("1", (640, 200), 0)
draw = ImageDraw.Draw(img)
"""

TASKS = {
    "10000 lines": (
        "20 for i=0 to 9999\n"
        "30   line ((i*37)@640,(i*11)@200)-((i*53+100)@640,(i*29+50)@200)\n"
        "40 next\n",
        "for i in range(10000):\n"
        "    draw.line([((i * 37) % 640, (i * 11) % 200), ((i * 53 + 100) % 640, (i * 29 + 50) % 200)],"
        " fill=1)\n"),
    "1000 circles": (
        "20 for i=0 to 999\n"
        "30   x=(i*37)@640: y=(i*11)@200: r=10+i@90\n"
        "40   circle (x,y),r\n"
        "50 next\n",
        "for i in range(1000):\n"
        "    x, y, r = (i * 37) % 640, (i * 11) % 200, 10 + i % 90\n"
        "    draw.ellipse([x - r, y - r, x + r, y + r], outline=1)\n"),
    "100 whole-screen fills": (
        "20 for i=1 to 100\n"
        "30   cls 2: paint (320,100)\n"
        "40 next\n",
        "for i in range(100):\n"
        "    draw.rectangle([0, 0, 639, 199], fill=0)\n"
        "    ImageDraw.floodfill(img, (320, 100), 1)\n"),
}


def median_run(argv, stdin_text, repeat):
    times = []
    for _ in range(repeat):
        t0 = time.perf_counter()
        p = subprocess.run(argv, input=stdin_text.encode(), stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
        times.append(time.perf_counter() - t0)
        if p.returncode != 0 or p.stdout.strip():
            raise SystemExit("%s failed: %s %s" % (argv[0], p.stdout[:200], p.stderr[:200]))
    return statistics.median(times)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--repeat", type=int, default=7)
    ap.add_argument("--kalmir", default=os.environ.get("KALMIR", os.path.join(ROOT, "build", "kalmir")))
    args = ap.parse_args()
    kalmir = [args.kalmir, "--quiet", "--no-window"]
    with tempfile.TemporaryDirectory() as work:
        def python(body):
            path = os.path.join(work, "p.py")
            with open(path, "w") as f:
                f.write(PYTHON_SETUP + body)
            return median_run([sys.executable, path], "", args.repeat)

        k_base = median_run(kalmir, KALMIR_SETUP + "run\n", args.repeat)
        p_base = python("")
        print("%-24s %12s %12s %10s" % ("task", "kalmir ms", "Pillow ms", "Pillow/kalmir"))
        for task, (k_prog, p_prog) in TASKS.items():
            k = median_run(kalmir, KALMIR_SETUP + k_prog + "run\n", args.repeat) - k_base
            p = python(p_prog) - p_base
            print("%-24s %12.1f %12.1f %10.2f" % (task, 1000 * k, 1000 * p, p / k if k > 0 else float("nan")))
        print("(start-up subtracted: kalmir %.1f ms, Python with Pillow %.1f ms)"
              % (1000 * k_base, 1000 * p_base))


if __name__ == "__main__":
    main()
