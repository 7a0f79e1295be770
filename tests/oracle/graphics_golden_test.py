#!/usr/bin/env python3
"""Golden pictures: programs that draw each kind of figure, run in batch mode
with the screen written as PNG at the exit, against the same figures drawn by
the independent model in graphics_model.py. Zero differing pixels.

Every program begins with `screen`, so the model starts from graphics mode
entered afresh: a clear screen with the function-key line drawn on its last
text row. A failing case leaves its picture, the model's and a difference
picture (red: set only by the interpreter, blue: set only by the model) in
the directory given by --keep, if any.
"""

import argparse
import math
import os
import subprocess
import sys
import tempfile
from fractions import Fraction as F

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from graphics_model import Model, W, H  # noqa: E402

CASES = []


def case(name, program, draw, output=""):
    """draw(m) or draw(m, free): the figures on the model; `free` is the free
    text area the interpreter reports for the program. `output`: the text
    the program prints."""
    CASES.append((name, program.strip("\n"), draw, output))


# ---- lines ---------------------------------------------------------------------------

def fan_ends():
    ends = []
    for k in range(0, 640, 37):
        ends += [(k, 0), (639 - k, 199)]
    for k in range(0, 200, 23):
        ends += [(0, k), (639, 199 - k)]
    return ends


def draw_fan(m):
    for e in fan_ends():
        m.line((320, 100), e)


case("line fan", "10 screen\n" + "\n".join(
    "%d line (320,100)-(%d,%d)" % (20 + i, x, y) for i, (x, y) in enumerate(fan_ends())), draw_fan)


def draw_lines_misc(m):
    m.line((0, 0), (639, 199))
    m.line((5, 190), (6, 20))
    m.line((630, 5), (300, 6))
    m.line((10, 10), (10, 10))
    m.line((100, 150), (200, 150))
    m.line(None, (250, 120), from_last=True)
    m.line(None, (-500, 900), from_last=True)
    m.line((700, -40), (-20, 300))
    m.pset((600, 100))
    m.pset((601, 100))
    m.pset((601, 100), 0)
    m.line(None, (620, 190), from_last=True)


case("lines: diagonal, near-vertical, from the last point, off the screen", """
10 screen
20 line (0,0)-(639,199)
30 line (5,190)-(6,20)
40 line (630,5)-(300,6)
50 line (10,10)-(10,10)
60 line (100,150)-(200,150)
70 line -(250,120)
80 line -(-500,900)
90 line (700,-40)-(-20,300)
100 pset (600,100): pset (601,100): pset (601,100),0
110 line -(620,190)
""", draw_lines_misc)


def draw_styles(m):
    m.line((0, 10), (639, 10), 1, style=0xF0F0)
    m.line((0, 20), (639, 40), 1, style=0xCCCC)
    m.line((20, 0), (40, 199), 1, style=0xFF00)
    m.line((600, 199), (560, 0), 1, style=0xA5A5)
    m.line((100, 60), (300, 180), 1, kind="B", style=0xE4E4)
    m.line((350, 60), (330, 90), 0, style=0x0F0F)
    m.line((400, 100), (500, 100), 1, style=0x8001)


case("line styles", """
10 screen
20 line (0,10)-(639,10),1,,0xF0F0
30 line (0,20)-(639,40),,0xCCCC
40 line (20,0)-(40,199),1,,0xFF00
50 line (600,199)-(560,0),1,0xA5A5
60 line (100,60)-(300,180),1,"b",0xE4E4
70 line (350,60)-(330,90),0,,0x0F0F
80 line (400,100)-(500,100),1,,0x8001
""", draw_styles)


def draw_boxes(m):
    m.line((10, 10), (100, 60), 1, kind="B")
    m.line((120, 10), (220, 60), 1, kind="BF")
    m.line((240, 10), (340, 60), 1, kind="BF", fill=("tile", b"U*"))
    m.line((360, 60), (460, 10), 1, kind="BF", fill=("colour", 2))
    m.line((480, 10), (600, 60), 1, kind="BF", fill=("colour", 1))
    m.line((490, 20), (590, 50), 1, kind="BF", fill=("colour", 0))
    m.line((5, 100), (634, 190), 1, kind="BF", fill=("tile", b"f~3"))
    m.line((600, 120), (40, 180), 0, kind="B")
    m.line((300, 140), (301, 141), 1, kind="BF", fill=("colour", 0))


case("boxes: outlines, fills, tiles, colour numbers", """
10 screen
20 line (10,10)-(100,60),1,"B"
30 line (120,10)-(220,60),1,"BF"
40 line (240,10)-(340,60),1,"bf","U*"
50 line (360,60)-(460,10),1,"BF",2
60 line (480,10)-(600,60),,"BF",1
70 line (490,20)-(590,50),1,"BF",0
80 line (5,100)-(634,190),1,"BF","f~3"
90 line (600,120)-(40,180),0,"B"
100 line (300,140)-(301,141),1,"BF",0
""", draw_boxes)


def draw_view_clip(m):
    m.set_view((100, 50), (500, 150), fill=None, border=1)
    for x, y in fan_ends():
        m.line((200, 50), (x - 100, y - 50))
    m.line((-200, -150), (-50, -30), 1, kind="BF")
    m.circle((-100, -50), 60)
    m.circle((300, 50), 90, 1, fill=("tile", b"U"))
    m.pset((500, 140))


case("a view clips every figure", "10 screen\n20 view (100,50)-(500,150),,1\n" + "\n".join(
    "%d line (200,50)-(%d,%d)" % (30 + i, x - 100, y - 50)
    for i, (x, y) in enumerate(fan_ends())) + """
200 line (-200,-150)-(-50,-30),1,"BF"
210 circle (-100,-50),60
220 circle (300,50),90,1,"F","U"
230 pset (500,140)
""", draw_view_clip)


# ---- circles ---------------------------------------------------------------------------

def draw_circles(m):
    for r, x in ((1, 20), (2, 40), (3, 60), (5, 80), (8, 110), (13, 150), (30, 210)):
        m.circle((x, 40), r)
    m.circle((400, 100), 99)
    m.circle((400, 100), 50, 1)
    m.circle((120, 140), (80, 40))
    m.circle((300, 150), (20, 45))
    m.circle((560, 40), (1, 30))
    m.circle((560, 120), (60, 1))
    m.circle((630, 190), 30)
    m.circle((-5, 100), 20)
    m.circle((320, 100), 0)


case("circle and ellipse outlines", """
10 screen
20 circle (20,40),1: circle (40,40),2: circle (60,40),3: circle (80,40),5
30 circle (110,40),8: circle (150,40),13: circle (210,40),30
40 circle (400,100),99: circle (400,100),(50),1
50 circle (120,140),(80,40): circle (300,150),(20,45)
60 circle (560,40),(1,30): circle (560,120),(60,1)
70 circle (630,190),30: circle (-5,100),20: circle (320,100),0
""", draw_circles)


def draw_filled(m):
    m.line((0, 0), (639, 199), 1, kind="BF", fill=("tile", b"U"))
    m.circle((80, 60), 50, 1, fill=("colour", 0))
    m.circle((220, 60), 50, 0, fill=("colour", 1))
    m.circle((360, 60), (70, 30), 1, fill=("tile", b"3f"))
    m.circle((520, 60), (30, 55), 1, fill=("colour", 2))
    m.circle((100, 160), (90, 35), 1, fill=("colour", 0))
    m.circle((320, 200), 60, 1, fill=("colour", 0))
    m.circle((600, 150), 80, 1, fill=("colour", 17))


case("filled circles and ellipses", """
10 screen
20 line (0,0)-(639,199),1,"BF","U"
30 circle (80,60),50,1,"F",0
40 circle (220,60),50,0,"F",1
50 circle (360,60),(70,30),1,"f","3f"
60 circle (520,60),(30,55),,"F",2
70 circle (100,160),(90,35),1,"F",0
80 circle (320,200),60,1,"F",0
90 circle (600,150),80,1,"F",17
""", draw_filled)


ARCS = [((60, 50), 40, 0, F(15708, 10000)),
        ((160, 50), 40, F(15708, 10000), 0),
        ((260, 50), 40, -1, 2),
        ((360, 50), 40, 3, 3),
        ((460, 50), 40, 0, F(62832, 10000)),
        ((560, 50), 40, F(75, 10), F(-25, 10)),
        ((60, 150), (50, 25), 2, 5),
        ((180, 150), (25, 45), F(5, 10), F(45, 10)),
        ((300, 150), 45, F(31416, 10000), F(47124, 10000)),
        ((420, 150), 45, 6, 1),
        ((540, 150), 45, F(1, 100), F(-1, 100))]


def arc_program(fill):
    lines = ["10 screen"]
    for i, (c, r, a, b) in enumerate(ARCS):
        rad = "(%d,%d)" % r if isinstance(r, tuple) else str(r)
        tail = ',"F","U"' if fill else ""
        lines.append("%d circle (%d,%d),%s,1,%s,%s%s" % (20 + 10 * i, c[0], c[1], rad, num(a), num(b),
                                                          tail))
    return "\n".join(lines)


def num(v):
    v = F(v)
    if v.denominator == 1:
        return str(v.numerator)
    s = "%.6f" % float(v)
    return s.rstrip("0")


def draw_arcs(fill):
    def draw(m):
        for c, r, a, b in ARCS:
            m.circle(c, r, 1, start=a, end=b, fill=("tile", b"U") if fill else None)
    return draw


case("arcs", arc_program(False), draw_arcs(False))
case("filled sectors", arc_program(True), draw_arcs(True))


def draw_sectors_clipped(m):
    m.set_view((40, 30), (600, 170))
    m.circle((0, 0), 100, 1, start=F(1, 2), end=4, fill=("colour", 1))
    m.circle((260, -30), (120, 60), 1, start=-2, end=F(15, 10), fill=("tile", b"3"))
    m.circle((520, 110), 70, 0, start=1, end=6, fill=("colour", 1))


case("sectors clipped by a view", """
10 screen
20 view (40,30)-(600,170)
30 circle (0,0),100,1,0.5,4,"F",1
40 circle (260,-30),(120,60),1,-2,1.5,"F","3"
50 circle (520,110),70,0,1,6,"F",1
""", draw_sectors_clipped)


# ---- paint ---------------------------------------------------------------------------

def draw_paint(m, free):
    m.circle((160, 100), 80)
    m.circle((160, 100), 30)
    m.line((0, 100), (639, 100))
    m.line((400, 20), (600, 180), 1, kind="B")
    m.line((420, 30), (580, 170), 1, kind="B")
    m.paint((160, 40), None, free)
    m.paint((160, 150), b"U3", free)
    m.paint((500, 25), b"*", free)
    m.paint((20, 150), None, free)
    m.paint((160, 100), None, free)
    m.paint((300, 50), b"", free)


case("paint: plain, tiles, on a set pixel", """
10 screen
20 circle (160,100),80: circle (160,100),30
30 line (0,100)-(639,100)
40 line (400,20)-(600,180),1,"B": line (420,30)-(580,170),1,"B"
50 paint (160,40)
60 paint (160,150),"U3",1
70 paint (500,25),"*"
80 paint (20,150),0,1
90 paint (160,100)
100 paint (300,50),""
""", draw_paint)


def maze_program():
    # Vertical walls with gaps alternating at the top and the bottom: one
    # long winding region, many runs.
    lines = ["10 screen"]
    n = 20
    for i, x in enumerate(range(8, 632, 8)):
        if i % 2 == 0:
            lines.append("%d line (%d,0)-(%d,190)" % (n, x, x))
        else:
            lines.append("%d line (%d,8)-(%d,199)" % (n, x, x))
        n += 1
    lines.append("%d paint (2,100),\"U\"" % n)
    lines.append("%d paint (636,100)" % (n + 1))
    return "\n".join(lines)


def draw_maze(m, free):
    for i, x in enumerate(range(8, 632, 8)):
        if i % 2 == 0:
            m.line((x, 0), (x, 190))
        else:
            m.line((x, 8), (x, 199))
    m.paint((2, 100), b"U", free)
    m.paint((636, 100), None, free)


case("paint through a maze, with a tile", maze_program(), draw_maze)


def big_program(body):
    """A program whose text fills most of the text area, so that paint's
    records have little memory."""
    filler = ["%d rem %s" % (1000 + i, "x" * 380) for i in range(95)]
    return body + "\n" + "\n".join(filler) + "\n2000 end"


def comb_program():
    lines = ["10 screen"]
    n = 20
    lines.append("%d for x=1 to 637 step 2" % n)
    lines.append("%d line (x,10)-(x,190)" % (n + 1))
    lines.append("%d next" % (n + 2))
    lines.append("%d paint (0,100),\"U\"" % (n + 3))
    lines.append("%d goto 2000" % (n + 4))
    return big_program("\n".join(lines))


def draw_comb(m, free):
    for x in range(1, 638, 2):
        m.line((x, 10), (x, 190))
    m.paint((0, 100), b"U", free)


case("paint stops part way when its records fill the memory", comb_program(), draw_comb)


# ---- text ----------------------------------------------------------------------------

def draw_text(m):
    m.glocate(0, 20)
    m.gprint("x^2 + y_1 = z^{ab}_{cd} \\^ e^\\_")
    m.gsize(16, 16)
    m.glocate(0, 60)
    m.gprint("Big")
    m.gsize(16, 16, 16, 20)
    m.gprint("Wide 16")
    m.gsize(32, 32, 32, 32)
    m.gprint("AB")
    m.gsize()
    m.glocate(300, 10)
    m.text["colour"] = 0x81
    m.gprint("transparent over a box")
    m.text["colour"] = 1
    m.gprint(" 12345 ", string=False)
    m.gsize(8, 8, 8, 10, 0)
    m.gprint("a^b off")


case("graphics text: sizes, scripts, transparency", """
10 screen
20 line (300,5)-(500,40),1,"BF","U"
30 glocate 0,20: gprint "x^2 + y_1 = z^{ab}_{cd} \\^ e^\\_"
40 gsize 16,16: glocate 0,60: gprint "Big"
50 gsize 16,16,16,20: gprint "Wide 16"
60 gsize 32,32,32,32: g? "AB"
70 gsize: glocate 300,10: gcolor 129: gprint "transparent over a box"
80 gcolor 1: gprint 12345
90 gsize 8,8,8,10,0: gprint "a^b off"
""", lambda m: (m.line((300, 5), (500, 40), 1, kind="BF", fill=("tile", b"U")), draw_text(m)))


def draw_text_wrap(m):
    m.set_view((100, 40), (400, 120))
    for i in range(12):
        m.gprint("line ", newline=False)
        m.gprint(" %d " % i, string=False, newline=False)
        m.gprint(" of a text that wraps at the view's edge")
    m.gprint("tab", newline=False)
    m.gprint("\t", string=False, newline=False)
    m.gprint("end")


case("graphics text wraps and rolls the view", """
10 screen: view (100,40)-(400,120)
20 for i=0 to 11
30   gprint "line ";i;" of a text that wraps at the view's edge"
40 next
50 gprint "tab","end"
""", draw_text_wrap)


# ---- window, roll, blocks, console text -------------------------------------------------------

def draw_window(m, free):
    m.set_window((-100, -50), (100, 50))
    m.line((-100, -50), (100, 50))
    m.line((-100, 50), (100, -50))
    m.circle((0, 0), 40)
    m.circle((50, 0), (20, 10), 1, fill=("colour", 1))
    m.pset((F(25, 2), F(-5, 2)))
    m.set_view((320, 100), (639, 199), border=1)
    m.set_window((F(-3, 2), -1), (F(3, 2), 1))
    m.circle((0, 0), 1)
    m.line((F(-3, 2), -1), (F(3, 2), 1), 1, kind="B")
    m.paint((F(1, 2), 0), b"U", free)


def window_program():
    return """
10 screen
20 window (-100,-50)-(100,50)
30 line (-100,-50)-(100,50): line (-100,50)-(100,-50)
40 circle (0,0),40: circle (50,0),(20,10),1,"F",1
50 pset (12.5,-2.5)
60 view (320,100)-(639,199),,1
70 window (-1.5,-1)-(1.5,1)
80 circle (0,0),1
90 line (-1.5,-1)-(1.5,1),1,"B"
100 paint (0.5,0),"U"
"""


case("window: world coordinates", window_program(), draw_window)


def draw_roll_blocks(m):
    m.circle((100, 60), 40, 1, fill=("tile", b"U"))
    m.line((20, 20), (180, 100), 1, kind="B")
    block = m.get_block((20, 20), (120, 80))
    m.put_block((300, 10), block)
    m.put_block((560, 150), block)
    m.set_view((300, 100), (639, 199))
    m.put_block((0, 0), block)
    m.roll(17, 0)
    m.roll(0, -23)
    m.roll(-5, 9)


case("roll, get and put", """
10 screen
20 circle (100,60),40,1,"F","U": line (20,20)-(180,100),1,"B"
30 b=get (120,80)-(20,20)
40 put (300,10)=b: put (560,150)=b
50 view (300,100)-(639,199): put (0,0)=b
60 roll 17: roll ,-23: roll -5,9
""", draw_roll_blocks)


def draw_console_text(m):
    m.line((0, 0), (639, 199), 1, kind="BF", fill=("tile", b"U"))
    m.console_row(0, [ord(c) for c in "hello from print"], colour=1)
    m.console_row(1, [ord(c) for c in " 42 "], colour=1)


case("console text in graphics mode", """
10 screen
20 line (0,0)-(639,199),1,"BF","U"
30 print "hello from print"
40 print 42
""", draw_console_text, output="hello from print\n 42 \n")


# ---- running -------------------------------------------------------------------------

def run_program(kalmir, program, workdir):
    png = os.path.join(workdir, "out.png")
    if os.path.exists(png):
        os.unlink(png)
    keys = program + "\nfree\nrun\n"
    p = subprocess.run([kalmir, "--quiet", "--no-window", "--png=" + png], input=keys.encode(),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=workdir, timeout=120)
    out = p.stdout.decode("latin-1")
    free = None
    printed = []
    for line in out.splitlines(keepends=True):
        if line.startswith("Free text area"):
            free = int(line.split("=")[1].split()[0])
        elif not line.startswith("Virgin stack area"):
            printed.append(line)
    return png, "".join(printed), free


def picture_rows(png):
    img = Image.open(png)
    if img.size != (W, 2 * H) or img.mode != "P":
        raise AssertionError("picture is %s %s, not 640x400 with a palette" % (img.size, img.mode))
    px = img.load()
    rows = []
    for y in range(H):
        row = [px[x, 2 * y] for x in range(W)]
        if row != [px[x, 2 * y + 1] for x in range(W)]:
            raise AssertionError("screen row %d is not shown twice" % y)
        rows.append(row)
    return rows


def save_difference(keep, name, rows, model):
    os.makedirs(keep, exist_ok=True)
    img = Image.new("RGB", (W, H))
    for y in range(H):
        for x in range(W):
            a, b = rows[y][x], model.px[y][x]
            img.putpixel((x, y), (255, 255, 255) if a and b else (255, 0, 0) if a else
                         (0, 0, 255) if b else (0, 0, 0))
    safe = "".join(c if c.isalnum() else "_" for c in name)
    img.resize((W, 2 * H), Image.NEAREST).save(os.path.join(keep, safe + "-diff.png"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kalmir", required=True)
    ap.add_argument("--build")
    ap.add_argument("--keep", help="directory for the pictures of failing cases")
    args = ap.parse_args()
    kalmir = os.path.abspath(args.kalmir)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for name, program, draw, output in CASES:
            png, out, free = run_program(kalmir, program, work)
            if out != output:
                print("FAIL %s: printed %r, not %r" % (name, out[:300], output))
                failures += 1
                continue
            if not os.path.exists(png):
                print("FAIL %s: no picture written" % name)
                failures += 1
                continue
            rows = picture_rows(png)
            m = Model()
            m.enter()
            try:
                draw(m, free) if draw.__code__.co_argcount == 2 else draw(m)
            except Exception as e:   # a model that cannot draw the case is a failure too
                print("FAIL %s: model: %r" % (name, e))
                failures += 1
                continue
            diff = m.differences(rows)
            if diff:
                failures += 1
                print("FAIL %s: %d pixels differ, first %s" % (name, len(diff), diff[:8]))
                if args.keep:
                    save_difference(args.keep, name, rows, m)
            else:
                print("ok   %s" % name)
    if failures:
        print("%d of %d cases failed" % (failures, len(CASES)))
        sys.exit(1)
    print("all %d cases: zero differing pixels" % len(CASES))


if __name__ == "__main__":
    main()
