"""A small model of the graphics screen, for golden pictures.

It draws on a 640 x 200 array of bits by the rules of the graphics
statements, written out here on their own in plain Python: the points and
the window, lines with their runs and styles, boxes, circles and ellipses
(outlines and filled), arcs and sectors with their fixed-point angles, the
flood fill with its records and their memory, graphics text with sizes and
scripts, roll, and the console's text and key line as the video BIOS draws
them in graphics mode. Nothing here comes from the interpreter's code; only
the glyph shapes are read from its font table (the font is data, not a rule).
"""

import os
import re
from fractions import Fraction

W, H = 640, 200
HERE = os.path.dirname(os.path.abspath(__file__))
FONT_SOURCE = os.path.join(HERE, "..", "..", "src", "ext", "graphics_font.cpp")

RES_SLOT = 0xE8B4          # the calculation stack's base
TEXT_LIMIT = 0xA8F0        # the end of the program text may not pass this
SLOT = 1088


def load_font():
    """256 glyphs of 8 row bytes, from the art in the font table."""
    font = [[0] * 8 for _ in range(256)]
    text = open(FONT_SOURCE).read()
    for m in re.finditer(r'\{0x([0-9A-F]{2}), \{([^}]*)\}\}', text):
        rows = re.findall(r'"([.#]{5})"', m.group(2))
        glyph = []
        for r in rows:
            b = 0
            for c, ch in enumerate(r):
                if ch == "#":
                    b |= 0x40 >> c
            glyph.append(b)
        font[int(m.group(1), 16)] = glyph
    return font


FONT = load_font()

DEFAULT_KEYS = ['load "', 'dir "*.km"\x19\r', 'auto \x19', 'list \x19', 'run\x19\r', 'save "',
                'xref ', 'append "', 'edit\x19\r', 'cont\x19\r']


def round_half_away(v):
    """A number (int or Fraction) rounded to an integer, halves away from zero."""
    v = Fraction(v)
    a = abs(v)
    n = int(a)
    if a - n >= Fraction(1, 2):
        n += 1
    return -n if v < 0 else n


def coordinate(v):
    return max(-10000, min(10000, round_half_away(v)))


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


class Model:
    def __init__(self, fraction_words=4):
        self.px = [bytearray(W) for _ in range(H)]
        self.fraction_words = fraction_words   # POINT, the fraction words of reals
        self.view = (0, 0, W - 1, H - 1)
        self.window = None
        self.last = (0, 0)
        self.text = dict(x=0, y=0, gw=8, gh=8, adv=8, lh=10, off=5, script=True, colour=1)

    # ---- the screen ---------------------------------------------------------------
    def get(self, x, y):
        return self.px[y][x]

    def put_pixel(self, x, y, on, clip=None):
        x1, y1, x2, y2 = clip or self.view
        if x1 <= x <= x2 and y1 <= y <= y2:
            self.px[y][x] = 1 if on else 0

    def fill_byte(self, y, x, pattern):
        """A pixel under a fill pattern byte: the bit of its column."""
        self.px[y][x] = (pattern >> (7 - (x % 8))) & 1

    def span(self, y, a, b, pattern):
        x1, y1, x2, y2 = self.view
        if y < y1 or y > y2:
            return
        for x in range(max(a, x1), min(b, x2) + 1):
            self.fill_byte(y, x, pattern)

    @staticmethod
    def row_byte(fill, y):
        """fill: ('colour', c) with c the number the program gives (its low
        4 bits count: 0 clears, 1 sets, c the byte pattern not(c - 1)), or
        ('tile', bytes)."""
        kind, v = fill
        if kind == "tile":
            return v[y % len(v)] if v else 0
        return (~((v & 15) - 1)) & 0xFF

    # ---- entering graphics mode: the key line drawn by the console ------------------
    def enter(self, key_line=True, keys=DEFAULT_KEYS):
        self.__init__(self.fraction_words)
        if key_line:
            self.console_row(24, self.key_labels(keys), xor=True, colour=1)

    @staticmethod
    def key_labels(keys):
        cells = [0] * 80
        col = 3
        for n, k in enumerate(keys, 1):
            for w in ("goto *", "gosub *"):
                if k.startswith(w):
                    k = k[len(w):]
            label = [ord(c) if ord(c) >= 0x20 else 0x20 for c in k[:6]]
            label += [0x20] * (6 - len(label))
            for c in label:
                if col < 80:
                    cells[col] = c
                col += 1
            col += 3 if n in (4, 8) else 1
        return cells

    def console_row(self, row, chars, xor=False, colour=1):
        """Text cells of the console as the BIOS draws them in graphics mode."""
        for col, ch in enumerate(chars):
            for r in range(8):
                bits = FONT[ch][r] if colour else 0
                for b in range(8):
                    x, y = col * 8 + b, row * 8 + r
                    bit = (bits >> (7 - b)) & 1
                    self.px[y][x] = (self.px[y][x] ^ bit) if xor else bit

    # ---- points ----------------------------------------------------------------------
    def cut(self, mantissa):
        """A real's mantissa cut to its two most significant words."""
        m = abs(mantissa)
        words = (m.bit_length() + 15) // 16
        if words > 2:
            m = (m >> (16 * (words - 2))) << (16 * (words - 2))
        return m if mantissa >= 0 else -m

    def set_window(self, w1, w2):
        (wx1, wy1), (wx2, wy2) = w1, w2
        x1, y1, x2, y2 = self.view
        one = 1 << (16 * self.fraction_words)
        # (x2 - x1) / (wx2 - wx1): a real, truncated toward zero, then cut.
        sx = self.cut(trunc_div((x2 - x1) * one, wx2 - wx1))
        sy = self.cut(trunc_div((y2 - y1) * one, wy2 - wy1))
        self.window = (wx1, wy1, Fraction(sx, one), Fraction(sy, one))

    def map_axis(self, v, y_axis):
        if self.window is None:
            return coordinate(v)
        wx1, wy1, sx, sy = self.window
        if y_axis:
            return coordinate((v - wy1) * sy)
        return coordinate((v - wx1) * sx)

    def point(self, x, y, school=False):
        x1, y1, x2, y2 = self.view
        mx, my = self.map_axis(x, False), self.map_axis(y, True)
        return (mx + x1, y2 - my if school else my + y1)

    # ---- statements ------------------------------------------------------------------
    def pset(self, p, colour=1):
        x, y = self.point(*p)
        self.last = (x, y)
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = 1 if colour else 0

    def set_view(self, a, b, fill=None, border=None):
        (x1, y1), (x2, y2) = a, b
        x2, y2 = min(x2, W - 1), min(y2, H - 1)
        assert 0 <= x1 < W - 1 and 0 <= y1 < H - 1 and x2 - x1 >= 17 and y2 - y1 >= 17
        if fill is not None:
            for y in range(y1, y2 + 1):
                for x in range(x1, x2 + 1):
                    self.px[y][x] = 1 if fill else 0
        if border is not None:
            whole = (0, 0, W - 1, H - 1)
            saved = self.view
            self.view = whole
            self.box_outline((x1 - 1, y1 - 1), (x2 + 1, y2 + 1), 1 if border else 0, None)
            self.view = saved
        self.view = (x1, y1, x2, y2)
        self.window = None

    # Lines: runs per row (shallow) or per column (steep), 16.16 step 2M/N.
    def line_runs(self, a, b):
        (xa, ya), (xb, yb) = a, b
        sx = -1 if xb < xa else 1
        sy = -1 if yb < ya else 1
        m, n = abs(xb - xa) + 1, abs(yb - ya) + 1
        shallow = m >= n
        along, across = (m, n) if shallow else (n, m)
        s = (2 * along << 16) // across
        acc = s
        before = 0
        pos = xa if shallow else ya
        runs = []
        for k in range(across):
            total = ((acc >> 16) + 1) // 2
            count = total - before
            if shallow:
                runs.append(("row", ya + k * sy, pos, count, sx))
                pos += count * sx
            else:
                runs.append(("col", xa + k * sx, pos, count, sy))
                pos += count * sy
            before = total
            acc += s
        return runs

    def line_pixels(self, a, b, colour, style):
        x1, y1, x2, y2 = self.view
        for kind, fixed, start, count, step in self.line_runs(a, b):
            for k in range(count):
                v = start + k * step
                x, y = (v, fixed) if kind == "row" else (fixed, v)
                if style is None:
                    on = colour
                elif kind == "row":
                    on = (style >> (15 - x % 16)) & 1
                else:
                    on = (style >> (15 - ((start // 2 + k) % 16))) & 1
                self.put_pixel(x, y, on)

    def box_outline(self, a, b, colour, style):
        l, r = min(a[0], b[0]), max(a[0], b[0])
        t, btm = min(a[1], b[1]), max(a[1], b[1])
        self.line_pixels((l, t), (r, t), colour, style)
        self.line_pixels((l, btm), (r, btm), colour, style)
        self.line_pixels((l, t), (l, btm), colour, style)
        self.line_pixels((r, t), (r, btm), colour, style)

    def line(self, a, b, colour=1, kind=None, style=None, fill=None, from_last=False):
        pa = self.last if from_last else self.point(*a)
        pb = self.point(*b)
        self.last = pb
        colour = 1 if colour else 0
        if kind is None:
            self.line_pixels(pa, pb, colour, style)
        elif kind == "B":
            self.box_outline(pa, pb, colour, style)
        else:
            self.box_outline(pa, pb, colour, None)
            fill = fill or ("colour", colour)
            l, r = min(pa[0], pb[0]), max(pa[0], pb[0])
            t, btm = min(pa[1], pb[1]), max(pa[1], pb[1])
            for y in range(t + 1, btm):
                self.span(y, l + 1, r - 1, self.row_byte(fill, y))

    # ---- circles ---------------------------------------------------------------------
    def radius(self, r, y_axis):
        if self.window is None:
            return abs(coordinate(r))
        wx1, wy1, sx, sy = self.window
        return abs(coordinate(r * (sy if y_axis else sx)))

    @staticmethod
    def circle_steps(R):
        """(X, Y) positions of the midpoint stepping, each standing for eight points."""
        X, Y, e = R, 0, 0
        out = [(X, Y)]
        while Y <= X:
            e = e + 2 * Y + 1
            e2 = e - (2 * X - 1)
            if e2 >= 0 or -e2 < X:
                X, e = X - 1, e2
            Y += 1
            out.append((X, Y))
        return out

    @staticmethod
    def ellipse_steps(rx, ry):
        L = max(rx, ry)
        k = min(rx, ry) * 65536 // L
        u, t, e = L, 0, 0

        def pos():
            if rx > ry:
                return (u, (t * k + 32768) >> 16)
            return ((rx * 65536 + 32768 - (L - u) * k) >> 16, t)
        out = [pos()]
        while t < u:
            e += 2 * t + 1
            if e > 0 and e >= u:
                e -= 2 * u - 1
                u -= 1
            t += 1
            out.append(pos())
        while u > 0:
            e -= 2 * u - 1
            if e < 0 and e < -t:
                e += 2 * t + 1
                t += 1
            u -= 1
            out.append(pos())
        return out

    def outline_pairs(self, rx, ry):
        """(row offset, half width) of every point pair, in order."""
        pairs = []
        if rx == ry:
            for X, Y in self.circle_steps(rx):
                pairs += [(Y, X), (-Y, X), (X, Y), (-X, Y)]
        else:
            for X, Y in self.ellipse_steps(rx, ry):
                pairs += [(Y, X), (-Y, X)]
        return pairs

    def outline(self, c, rx, ry, colour):
        for dy, hw in self.outline_pairs(rx, ry):
            self.put_pixel(c[0] - hw, c[1] + dy, colour)
            self.put_pixel(c[0] + hw, c[1] + dy, colour)

    def filled(self, c, rx, ry, colour, fill):
        x1, y1, x2, y2 = self.view
        left, right = {}, {}
        for dy, hw in self.outline_pairs(rx, ry):
            y = c[1] + dy
            if not (y1 <= y <= y2):
                continue
            a, b = c[0] - hw, c[0] + hw
            if b < x1 or a > x2:
                continue
            lo, hi = max(a + 1, x1), min(b - 1, x2)
            left[y] = max(left.get(y, lo), lo)
            right[y] = min(right.get(y, hi), hi)
            self.put_pixel(a, y, colour)
            self.put_pixel(b, y, colour)
        for y in range(y1, y2 + 1):
            if y in left and left[y] <= right[y]:
                self.span(y, left[y], right[y], self.row_byte(fill, y))

    # Angles: 16.16 fixed point, the series, the direction (cos a, -sin a).
    @staticmethod
    def fixed_angle(a):
        """A real or integer angle as (negative, 32-bit magnitude of 16.16)."""
        a = Fraction(a)
        neg = a < 0
        m = abs(a)
        whole = int(m)
        frac = int((m - whole) * 65536)
        return neg, ((whole & 0x7FFF) << 16) | frac

    @staticmethod
    def series(first, x2, d):
        s, term, sign = 0, first, 1
        while term != 0:
            s += sign * term
            term = term // d // (d + 1)
            term = (term * x2) >> 16
            d += 2
            sign = -sign
        return s

    def cos16(self, x):
        x2 = (x * x) >> 16
        s = self.series(x, x2, 3)
        return 65536 - ((x * s) >> 16) // 2

    def sin16(self, x):
        x2 = (x * x) >> 16
        t = self.series(x2, x2, 4)
        return x - ((x * (t // 6)) >> 16)

    def direction(self, angle):
        neg, mag = self.fixed_angle(angle)
        q, r = divmod(mag >> 2, 51471)
        ncos = nsin = q % 2 == 1
        if r > 51471 - r:
            r = 51471 - r
            ncos = not ncos
        if r > 25735 - r:
            c16, s16 = self.sin16(4 * (25735 - r)), self.cos16(4 * (25735 - r))
        else:
            c16, s16 = self.cos16(4 * r), self.sin16(4 * r)
        if neg:
            nsin = not nsin
        c15, s15 = min(c16 >> 1, 32767), min(s16 >> 1, 32767)
        c = -c15 if ncos else c15
        s = -s15 if nsin else s15
        return c, -s

    @staticmethod
    def arc_pixel(d, R):
        c, s = d
        X, Y = abs(c) * R // 32768, abs(s) * R // 32768
        dd = R * R - X * X - Y * Y
        if dd < 0:
            while -dd >= max(X, Y):
                if X >= Y:
                    if Y == 0:
                        X -= 1
                    else:
                        Y -= 1
                else:
                    if X == 0:
                        Y -= 1
                    else:
                        X -= 1
                dd = R * R - X * X - Y * Y
        else:
            use_x = abs(c) >= abs(s)
            a = X if use_x else Y
            while True:
                if dd <= a:
                    break
                d2 = dd - (2 * a + 1)
                if d2 > 0:
                    a, dd = a + 1, d2
                    continue
                if -d2 <= a:
                    a += 1
                break
            if use_x:
                X = a
            else:
                Y = a
        return (-X if c < 0 else X, -Y if s < 0 else Y)

    @staticmethod
    def walk(d, S, E, R):
        c, s = d
        x, y = S
        e = x * x + y * y - R * R
        cp, sp = c >= 0, s >= 0
        dx, dy = {(True, True): (1, -1), (True, False): (-1, -1),
                  (False, True): (1, 1), (False, False): (-1, 1)}[(cp, sp)]
        upper_right_or_lower_left = (cp and not sp) or (not cp and sp)
        if abs(c) >= abs(s):
            stage = "A" if upper_right_or_lower_left else "D"
        else:
            stage = "B" if upper_right_or_lower_left else "C"
        # Coming to the horizontal axis: S counts when it lies there.
        axis = 1 if (y == 0 and stage != "D") else 0
        out = [(x, y)]

        def runs(st):
            return {"A": abs(y) < abs(x), "B": x != 0, "C": abs(x) < abs(y), "D": y != 0}[st]
        while True:
            if (x, y) == tuple(E):
                return out
            while not runs(stage):
                if stage == "A":
                    stage = "B"
                elif stage == "B":
                    dy, stage = -dy, "C"
                elif stage == "C":
                    stage = "D"
                else:
                    axis += 1
                    if axis >= 5:
                        return out
                    dx, stage = -dx, "A"
            # Leaving an axis (A, C): one coordinate moves every step, the
            # other when the error passes half its step; approaching (B, D)
            # the other way round.
            ax, ay = abs(x), abs(y)
            if stage in "AC":
                grow, other = (ay, ax) if stage == "A" else (ax, ay)
                e += 2 * grow + 1
                moves = e > 0 and e >= other
                if moves:
                    e -= 2 * other - 1
            else:
                shrink, other = (ax, ay) if stage == "B" else (ay, ax)
                e -= 2 * shrink - 1
                moves = e < 0 and e < -other
                if moves:
                    e += 2 * other + 1
            if stage in "AD":
                x, y = x + (dx if moves else 0), y + dy
            else:
                x, y = x + dx, y + (dy if moves else 0)
            out.append((x, y))

    @staticmethod
    def scaler(rx, ry):
        if rx > ry:
            q = max(1, (ry * 65536 // rx) // 2)
            return lambda p: (p[0], (p[1] * q) >> 15)
        if rx < ry:
            q = max(1, (rx * 65536 // ry) // 2)
            return lambda p: ((p[0] * q) >> 15, p[1])
        return lambda p: p

    def circle(self, centre, r, colour=1, start=None, end=None, fill=None):
        c = self.point(*centre)
        if isinstance(r, tuple):
            rx, ry = self.radius(r[0], False), self.radius(r[1], True)
        else:
            rx, ry = self.radius(r, False), self.radius(r, True)
        R = max(rx, ry)
        if R == 0:
            return
        colour = 1 if colour else 0
        if start is None:
            if fill is None:
                return self.outline(c, rx, ry, colour)
            return self.filled(c, rx, ry, colour, fill)
        ds, de = self.direction(start), self.direction(end)
        S, E = self.arc_pixel(ds, R), self.arc_pixel(de, R)
        if S == E:
            if fill is None:
                return self.outline(c, rx, ry, colour)
            return self.filled(c, rx, ry, colour, fill)
        scale = self.scaler(rx, ry)
        pixels = [scale(p) for p in self.walk(ds, S, E, R)]
        for X, Y in pixels:
            self.put_pixel(c[0] + X, c[1] + Y, colour)
        if fill is not None:
            self.sector_fill(c, pixels, scale(S), scale(E), S[1], E[1], colour, fill)

    def sector_fill(self, c, pixels, s_end, e_end, sy, ey, colour, fill):
        x1, y1, x2, y2 = self.view
        L, R = {}, {}
        for X, Y in pixels:
            x, y = c[0] + X, c[1] + Y
            if not (y1 <= y <= y2):
                continue
            if X >= 0:
                R[y] = min(R.get(y, x - 1), x - 1, x2)
            else:
                L[y] = max(L.get(y, x + 1), x + 1, x1)
        spans = []
        for end in (s_end, e_end):
            sp = {}
            for kind, fixed, start, count, step in self.line_runs(c, (c[0] + end[0], c[1] + end[1])):
                for k in range(count):
                    v = start + k * step
                    x, y = (v, fixed) if kind == "row" else (fixed, v)
                    if x1 <= x <= x2 and y1 <= y <= y2:
                        a, b = sp.get(y, (x, x))
                        sp[y] = (min(a, x), max(b, x))
            for y, (a, b) in sp.items():
                for x in range(a, b + 1):
                    self.px[y][x] = colour
            spans.append(sp)
        for y in range(y1, y2 + 1):
            l, r = L.get(y), R.get(y)
            s1, s2 = spans[0].get(y), spans[1].get(y)
            if l is not None and s1 and l >= s1[0]:
                l = max(l, s1[1] + 1)
                s1 = None
                if sy < 0:
                    l = None
            if l is not None and s2 and l >= s2[0]:
                l = max(l, s2[1] + 1)
                s2 = None
                if ey > 0:
                    l = None
            if r is not None and s2 and r <= s2[1]:
                r = min(r, s2[0] - 1)
                s2 = None
                if ey < 0:
                    r = None
            if r is not None and s1 and r <= s1[1]:
                r = min(r, s1[0] - 1)
                s1 = None
                if sy > 0:
                    r = None
            if s1 and s2:
                if s2[0] < s1[0]:
                    s1, s2 = s2, s1
                if s1[1] + 1 >= s2[0]:
                    s1, s2 = (s1[0], max(s1[1], s2[1])), None
            elif s2:
                s1, s2 = s2, None
            pat = self.row_byte(fill, y)
            if l is not None and not s1:
                if r is not None:
                    self.span(y, l, r, pat)
            elif l is not None:
                self.span(y, l, s1[0] - 1, pat)
                if r is not None:
                    self.span(y, (s2[1] if s2 else s1[1]) + 1, r, pat)
                elif s2:
                    self.span(y, s1[1] + 1, s2[0] - 1, pat)
            elif s1:
                if s2:
                    self.span(y, s1[1] + 1, s2[0] - 1, pat)
                elif r is not None:
                    self.span(y, s1[1] + 1, r, pat)

    # ---- paint -----------------------------------------------------------------------
    def paint(self, seed, tile=None, free_text=None):
        """free_text: the "Free text area" the interpreter reported for the
        program (it fixes the records' memory); tile: the tile's bytes."""
        x, y = self.point(*seed)
        x1, y1, x2, y2 = self.view
        if not (x1 <= x <= x2 and y1 <= y <= y2) or self.px[y][x]:
            return
        text_end = TEXT_LIMIT - free_text
        limit = text_end + SLOT
        free = RES_SLOT - 2 - (SLOT if tile is not None else 0) - limit
        used = [0]
        records = []        # [own (y, l, r), parent or None, direction]
        completed = []

        def clear(yy, xx):
            return self.px[yy][xx] == 0

        def fill_run(yy, left, frm):
            right = frm
            while right + 1 <= x2 and clear(yy, right + 1):
                right += 1
            for xx in range(left, right + 1):
                if tile is None:
                    self.px[yy][xx] = 1
                else:
                    self.fill_byte(yy, xx, tile[yy % len(tile)] if tile else 0)
            return (yy, left, right)

        def extend_left(yy, xx):
            while xx - 1 >= x1 and clear(yy, xx - 1):
                xx -= 1
            return xx

        def fits(nbytes):
            return used[0] + nbytes + 10 <= free

        def append(rec):
            if not fits(10):
                return False
            used[0] += 10
            records.append(rec)
            return True

        def recorded(yy, xx):
            for own, parent, _ in records:
                if own[0] == yy and own[1] <= xx <= own[2]:
                    return own, True
                if parent and parent[0] == yy and parent[1] <= xx <= parent[2]:
                    return parent, False
            for run in completed:
                if run[0] == yy and run[1] <= xx <= run[2]:
                    return run, True
            return None, False

        seed_run = fill_run(y, extend_left(y, x), x)
        first = [seed_run, None, 0]
        above = None
        if y - 1 >= y1:
            for xx in range(seed_run[1], seed_run[2] + 1):
                if clear(y - 1, xx):
                    left = extend_left(y - 1, xx) if xx == seed_run[1] else xx
                    run = fill_run(y - 1, left, xx)
                    above = [run, seed_run, 1]
                    first[1] = run
                    break
        if not append(first):
            return
        if above and not append(above):
            return

        def scan(rec, yy, pos, met):
            if yy < y1 or yy > y2:
                return True
            end = rec[0][2]
            while pos <= end:
                p = pos
                while p <= end and not clear(yy, p):
                    p += 1
                if p > end:
                    break
                run, own = recorded(yy, p)
                if run is not None:
                    if own:
                        met[0] = True
                    pos = run[2] + 1
                    continue
                new = fill_run(yy, extend_left(yy, p) if p == pos else p, p)
                pos = new[2] + 1
                if not append([new, rec[0], 0 if yy > rec[0][0] else 1]):
                    return False
            return True

        while records:
            i = 0
            while i < len(records):
                rec = records[i]
                yy = rec[0][0]
                met = [False]
                if rec[2] == 0:
                    order = [(yy + 1, rec[0][1]), (yy - 1, rec[0][1])]
                else:
                    order = [(yy - 1, rec[0][1]), (yy + 1, rec[0][1] + 1)]
                for row, start in order:
                    if not scan(rec, row, start, met):
                        return
                if met[0]:
                    if not fits(5):
                        return
                    used[0] += 5
                    completed.append(rec[0])
                records[i] = records[-1]
                records.pop()
                i += 1

    # ---- graphics text ---------------------------------------------------------------
    def gsize(self, w=8, h=8, adv=8, lh=10, script=1):
        t = self.text
        w = w // 8 * 8 or 8
        hh = h // 16 * 16
        t.update(gw=w, gh=hh or 8, off=(hh // 2 + hh // 8 - 1) if hh else 5, adv=adv, lh=lh,
                 script=bool(script))

    def glocate(self, x, y):
        x1, y1, x2, y2 = self.view
        self.text["x"] = max(0, min(x, x2 - x1))
        self.text["y"] = max(0, min(y, y2 - y1))

    def glyph(self, ch, gx, gy):
        t = self.text
        hs, vs = t["gw"] // 8, t["gh"] // 8
        transparent = t["colour"] & 0x80
        colour = t["colour"] & 1
        x1, y1, x2, y2 = self.view
        for r in range(8 * vs):
            bits = FONT[ch][r // vs]
            for c in range(8 * hs):
                on = (bits >> (7 - c // hs)) & 1
                X, Y = x1 + gx + c, y1 + gy + r
                if not (x1 <= X <= x2 and y1 <= Y <= y2):
                    continue
                if transparent:
                    if on and colour:
                        self.px[Y][X] = 1
                else:
                    self.px[Y][X] = 1 if (on and colour) else 0

    def text_char(self, ch, raise_=0):
        t = self.text
        x1, y1, x2, y2 = self.view
        width, height = x2 - x1 + 1, y2 - y1 + 1
        if t["x"] + t["gw"] > width:
            t["x"] = 0
            t["y"] += t["lh"]
        if t["y"] + t["gh"] > height:
            self.roll(t["lh"], 0)
            t["y"] -= t["lh"]
        y = t["y"]
        if raise_ > 0:
            y -= t["off"]
        elif raise_ < 0:
            y = min(y + t["off"], max(y, height - t["gh"]))
        self.glyph(ch, t["x"], y)
        x = t["x"]
        t["x"] += t["adv"]
        return x

    def text_control(self, ch):
        t = self.text
        if ch == 0x0D:
            t["x"] = 0
        elif ch == 0x0A:
            t["y"] += t["lh"]
        elif ch == 0x09:
            step = 8 * t["adv"]
            t["x"] = (t["x"] // step + 1) * step

    def gprint(self, s, string=True, newline=True):
        """`gprint` of one item: a string (script marks read) or number text."""
        t = self.text
        i = 0
        join = None          # (direction, x) of a script just ended
        while i < len(s):
            ch = ord(s[i])
            if string and t["script"] and s[i] in "^_":
                d = 1 if s[i] == "^" else -1
                if join and join[0] == -d:
                    t["x"] = join[1]
                i += 1
                group = []
                if i < len(s) and s[i] == "{":
                    i += 1
                    while i < len(s) and s[i] != "}":
                        if s[i] == "\\":
                            i += 1
                        group.append(s[i])
                        i += 1
                    i += 1
                elif i < len(s):
                    if s[i] == "\\":
                        i += 1
                    group.append(s[i])
                    i += 1
                start = None
                for g in group:
                    x = self.text_char(ord(g), d)
                    start = x if start is None else start
                join = (d, start) if start is not None else None
                continue
            join = None
            if string and t["script"] and s[i] == "\\":
                i += 1
                ch = ord(s[i])
            if ch < 0x20:
                self.text_control(ch)
            else:
                self.text_char(ch)
            i += 1
        if newline:
            self.text_control(0x0D)
            self.text_control(0x0A)

    # ---- roll ------------------------------------------------------------------------
    def roll(self, dy, dx):
        x1, y1, x2, y2 = self.view
        h, w = y2 - y1 + 1, x2 - x1 + 1
        dy = max(-h, min(h, dy))
        dx = max(-w, min(w, dx))
        old = [row[:] for row in self.px]
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                sy = y + dy
                self.px[y][x] = old[sy][x] if y1 <= sy <= y2 else 0
        old = [row[:] for row in self.px]
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                sx = x + dx
                self.px[y][x] = old[y][sx] if x1 <= sx <= x2 else 0

    # ---- bit blocks ------------------------------------------------------------------
    def get_block(self, a, b):
        x1, y1, x2, y2 = self.view
        l, r = max(x1 + min(a[0], b[0]), x1), min(x1 + max(a[0], b[0]), x2)
        t, btm = max(y1 + min(a[1], b[1]), y1), min(y1 + max(a[1], b[1]), y2)
        w, h = r - l + 1, btm - t + 1
        if w <= 0 or h <= 0:
            w = h = 0
        rb = (w + 7) // 8
        out = bytearray([w & 255, w >> 8, h & 255, h >> 8]) + bytearray(rb * h)
        for yy in range(h):
            for xx in range(w):
                if self.px[t + yy][l + xx]:
                    out[4 + yy * rb + xx // 8] |= 0x80 >> (xx % 8)
        return bytes(out)

    def put_block(self, at, block):
        x1, y1, x2, y2 = self.view
        w, h = block[0] | block[1] << 8, block[2] | block[3] << 8
        rb = (w + 7) // 8
        for yy in range(h):
            for xx in range(w):
                on = (block[4 + yy * rb + xx // 8] >> (7 - xx % 8)) & 1
                self.put_pixel(x1 + at[0] + xx, y1 + at[1] + yy, on)

    # ---- comparing -------------------------------------------------------------------
    def differences(self, rows):
        """rows: 200 rows of 640 bits from the interpreter's picture."""
        return [(x, y) for y in range(H) for x in range(W) if rows[y][x] != self.px[y][x]]
