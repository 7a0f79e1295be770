"""A model of the interpreter's real and complex analysis in Python integers.

This is an independent transcription of the documented integer algorithms
(the series, their argument reductions and every truncation), used as the
word-exact oracle of the transcendental functions and of powers with real
and complex exponents. Reals are modelled as their signed scaled magnitude m
(the value m / 65536^P); results are compared word for word.

Values:
    int                 an integer (0 is every zero)
    Real(m)             a real with the signed magnitude m != 0
    Rat(p, q)           a rational p/q in lowest terms, q >= 2
    Cplx(re, im)        a complex number, parts int or Real, im != 0
Errors are raised as KErr with the system's message.
"""

import math

FRACTION_WORDS = 550          # fraction words of each constant in the file
MAX_WORDS = 540               # the calculation limit
COUNTER_LIMIT = 65535         # the series step counter is one word

# Byte offsets of the real constants in the constants file.
OFFSETS = {"pi": 0x0000, "e": 0x044E, "ln2": 0x0CEA, "atan1_2": 0x1138,
           "atan1_4": 0x1586, "gamma": 0x19D4}


class KErr(Exception):
    def __init__(self, message):
        super().__init__(message)
        self.message = message


ILLEGAL = "Illegal parameter"
OVERFLOW = "Overflow"
SERIES = "Series not converge"
DIVZERO = "Division by zero"


class Real:
    __slots__ = ("m",)

    def __init__(self, m):
        assert m != 0
        self.m = m

    def __eq__(self, o):
        return isinstance(o, Real) and o.m == self.m

    def __repr__(self):
        return "Real(%d)" % self.m


class Rat:
    __slots__ = ("p", "q")

    def __init__(self, p, q):
        self.p, self.q = p, q

    def __eq__(self, o):
        return isinstance(o, Rat) and (o.p, o.q) == (self.p, self.q)

    def __repr__(self):
        return "Rat(%d, %d)" % (self.p, self.q)


class Cplx:
    __slots__ = ("re", "im")

    def __init__(self, re, im):
        self.re, self.im = re, im

    def __eq__(self, o):
        return isinstance(o, Cplx) and o.re == self.re and o.im == self.im

    def __repr__(self):
        return "Cplx(%r, %r)" % (self.re, self.im)


def words(n):
    """Words of the magnitude of n (0 for zero)."""
    n = abs(n)
    return (n.bit_length() + 15) // 16


def tdiv(a, b):
    """Quotient truncated toward zero."""
    q = abs(a) // abs(b)
    return -q if (a < 0) != (b < 0) else q


def shr(a, bits):
    """Magnitude shifted right, sign kept (truncation toward zero)."""
    return -((-a) >> bits) if a < 0 else a >> bits


def value_words(v):
    """Data words of a value as stored (after its header)."""
    if isinstance(v, int):
        return words(v)
    if isinstance(v, Real):
        return words(v.m)
    if isinstance(v, Rat):
        return 2 + words(v.p) + words(v.q)
    return 2 + value_words(v.re) + value_words(v.im)


class Model:
    def __init__(self, constants_file, point):
        with open(constants_file, "rb") as f:
            data = f.read()
        self.full = {}
        for name, off in OFFSETS.items():
            ws = [data[off + 2 * i] | (data[off + 2 * i + 1] << 8)
                  for i in range(FRACTION_WORDS + 1)]
            self.full[name] = sum(w << (16 * i) for i, w in enumerate(ws))
        self.set_point(point)

    def set_point(self, point):
        self.P = point
        self.ONE = 1 << (16 * point)

    # ---- constants ---------------------------------------------------------------------

    def const(self, name, p=None):
        """The constant truncated to p fraction words (its top p + 1 words)."""
        p = self.P if p is None else p
        return self.full[name] >> (16 * (FRACTION_WORDS - p))

    def pi(self):
        return self.const("pi")

    # ---- value helpers -----------------------------------------------------------------

    def real(self, m):
        if m == 0:
            return 0
        if words(m) > MAX_WORDS:
            raise KErr(OVERFLOW)
        return Real(m)

    def make_complex(self, re, im):
        if im == 0:
            return re
        if (1 + value_words(re)) + (1 + value_words(im)) > MAX_WORDS:
            raise KErr(OVERFLOW)
        return Cplx(re, im)

    def is_number(self, v):
        return isinstance(v, (int, Real, Rat, Cplx))

    def scaled(self, v):
        """A plain number (int or Real, made real) as its signed scaled magnitude."""
        if isinstance(v, int):
            if v != 0 and words(v) + self.P > MAX_WORDS:
                raise KErr(OVERFLOW)
            return v << (16 * self.P) if v >= 0 else -((-v) << (16 * self.P))
        return v.m

    def to_real(self, v):
        """ToReal: integers get P zero words, rationals are divided out."""
        if isinstance(v, int):
            return self.real(self.scaled(v))
        if isinstance(v, Real):
            return v
        if isinstance(v, Rat):
            return self.real_div(v.p, v.q)
        raise KErr(ILLEGAL)

    def to_scaled(self, v):
        r = self.to_real(v)
        return 0 if r == 0 else r.m

    def neg(self, v):
        if isinstance(v, int):
            return -v
        if isinstance(v, Real):
            return Real(-v.m)
        if isinstance(v, Rat):
            return Rat(-v.p, v.q)
        return Cplx(self.neg(v.re), self.neg(v.im))

    def is_negative(self, v):
        return (v < 0) if isinstance(v, int) else (v.m < 0 if isinstance(v, Real) else v.p < 0)

    def plain_abs(self, v):
        return abs(v) if isinstance(v, int) else Real(abs(v.m))

    def half(self, v):
        """A real halved by a one-bit shift of its magnitude."""
        return 0 if v == 0 else self.real(shr(v.m, 1))

    # ---- the operators on numbers (integer, real, complex) --------------------------

    def plain_add(self, x, y):
        if isinstance(x, int) and isinstance(y, int):
            r = x + y
            if words(r) > MAX_WORDS:
                raise KErr(OVERFLOW)
            return r
        if x == 0:
            return y if isinstance(y, Real) else self.to_real(y)
        if y == 0:
            return x if isinstance(x, Real) else self.to_real(x)
        return self.real(self.scaled(x) + self.scaled(y))

    def plain_sub(self, x, y):
        return self.plain_add(x, self.neg(y))

    def plain_mul(self, x, y):
        if x == 0 or y == 0:
            return 0
        mx = x if isinstance(x, int) else x.m
        my = y if isinstance(y, int) else y.m
        lx, ly = words(mx), words(my)
        if lx > 1 and ly > 1 and lx + ly > MAX_WORDS + 1:
            raise KErr(OVERFLOW)
        prod = mx * my
        if isinstance(x, int) and isinstance(y, int):
            if words(prod) > MAX_WORDS:
                raise KErr(OVERFLOW)
            return prod
        if isinstance(x, Real) and isinstance(y, Real):
            prod = shr(prod, 16 * self.P)
        return self.real(prod)

    def plain_square(self, x):
        if x == 0:
            return 0
        m = x if isinstance(x, int) else x.m
        if words(m) > 2 and 2 * words(m) > MAX_WORDS:
            raise KErr(OVERFLOW)
        return self.plain_mul(x, x)

    def real_div(self, x, y):
        """`/` for plain numbers: s = P for an integer dividend, plus P for a real divisor."""
        if y == 0:
            raise KErr(DIVZERO)
        if value_words(x) > MAX_WORDS or value_words(y) > MAX_WORDS:
            raise KErr(OVERFLOW)
        if x == 0:
            return 0
        s = (self.P if isinstance(x, int) else 0) + (self.P if isinstance(y, Real) else 0)
        mx = x if isinstance(x, int) else x.m
        my = y if isinstance(y, int) else y.m
        if words(mx) + s > MAX_WORDS:
            raise KErr(OVERFLOW)
        return self.real(tdiv(mx << (16 * s) if mx >= 0 else -((-mx) << (16 * s)), my))

    def parts(self, v):
        if isinstance(v, Cplx):
            return v.re, v.im
        if isinstance(v, Rat):
            return self.to_real(v), 0
        return v, 0

    def below_one(self, v):
        return v == 0 or (isinstance(v, Real) and words(v.m) <= self.P)

    def scale_to_integer(self, v):
        if isinstance(v, Real):
            return v.m
        if v != 0 and words(v) + self.P > MAX_WORDS:
            raise KErr(OVERFLOW)
        return v << (16 * self.P) if v >= 0 else -((-v) << (16 * self.P))

    def cplx_mul(self, x, y):
        a, b = self.parts(x)
        c, d = self.parts(y)
        re = self.plain_sub(self.plain_mul(a, c), self.plain_mul(b, d))
        im = self.plain_add(self.plain_mul(a, d), self.plain_mul(b, c))
        return self.make_complex(re, im)

    def cplx_div(self, x, y):
        a, b = self.parts(x)
        c, d = self.parts(y)
        if d == 0:
            return self.make_complex(self.real_div(a, c), self.real_div(b, c))
        if self.below_one(c) and self.below_one(d):
            a, b, c, d = (self.scale_to_integer(v) for v in (a, b, c, d))
        D = self.plain_add(self.plain_square(c), self.plain_square(d))
        re = self.plain_add(self.plain_mul(a, c), self.plain_mul(b, d))
        im = self.plain_sub(self.plain_mul(b, c), self.plain_mul(a, d))
        return self.make_complex(self.real_div(re, D), self.real_div(im, D))

    def num_add(self, x, y):
        if isinstance(x, Cplx) or isinstance(y, Cplx):
            a, b = self.parts(x)
            c, d = self.parts(y)
            return self.make_complex(self.plain_add(a, c), self.plain_add(b, d))
        if isinstance(x, Rat):
            x = self.to_real(x)
        if isinstance(y, Rat):
            y = self.to_real(y)
        return self.plain_add(x, y)

    def num_sub(self, x, y):
        return self.num_add(x, self.neg(y))

    def num_mul(self, x, y):
        if isinstance(x, Cplx) or isinstance(y, Cplx):
            return self.cplx_mul(x, y)
        if isinstance(x, Rat):
            x = self.to_real(x)
        if isinstance(y, Rat):
            y = self.to_real(y)
        return self.plain_mul(x, y)

    def num_div(self, x, y):
        if isinstance(x, Cplx) or isinstance(y, Cplx):
            return self.cplx_div(x, y)
        if isinstance(x, Rat):
            x = self.to_real(x)
        if isinstance(y, Rat):
            y = self.to_real(y)
        return self.real_div(x, y)

    def int_power(self, a, e):
        """`^` with an integer exponent (square and multiply for real and complex bases)."""
        if e == 0:
            return 1
        if a == 0:
            return 0
        if e == 1:
            return a
        if isinstance(a, (int, Rat)):
            if isinstance(a, int):
                p, q = a, 1
            else:
                p, q = a.p, a.q
            if e < 0:
                p, q, e = q, p, -e
                if q < 0:
                    p, q = -p, -q
            p, q = p ** e, q ** e
            if q == 1:
                if words(p) > MAX_WORDS:
                    raise KErr(OVERFLOW)
                return p
            if 2 + words(p) + words(q) > MAX_WORDS:
                raise KErr(OVERFLOW)
            return Rat(p, q)
        if e == 2 and isinstance(a, Real):
            return self.plain_square(a)
        if e < 0:
            a = self.cplx_div(1, a) if isinstance(a, Cplx) else self.real_div(1, a)
            e = -e
        base = a
        for bit in bin(e)[3:]:
            if a == 0:
                break
            a = self.cplx_mul(a, a) if isinstance(a, Cplx) else self.plain_square(a)
            if bit == "1":
                a = self.cplx_mul(a, base) if isinstance(a, Cplx) or isinstance(base, Cplx) \
                    else self.plain_mul(a, base)
        return a

    # ---- the real cores on scaled magnitudes -------------------------------------------

    def mul_shift(self, a, b):
        return (a * b) >> (16 * self.P)

    def sin_cos_core(self, x, want_sin):
        """sin x or cos x for the signed scaled x; the signed scaled result."""
        P, ONE = self.P, self.ONE
        if x == 0:
            return 0 if want_sin else ONE
        negative = x < 0 if want_sin else False
        y = abs(x)
        sine = want_sin
        if y >= ONE:
            k = words(y) - P
            if words(y) > 539 or 2 * k + P > MAX_WORDS:
                raise KErr(ILLEGAL)
            pik = self.const("pi", P + k)
            wide = (y << (16 * k)) | ((1 << (16 * k)) - 1)
            q, r = divmod(wide, pik)
            if q & 1:
                negative = not negative
            r >>= 16 * k
        else:
            r = y
        if r >= ONE:
            h = self.pi() >> 1
            if r >= h:
                r -= h
                if not sine:
                    negative = not negative
                sine = not sine
            if r >= ONE:
                q4 = h >> 1
                if r > q4:
                    hp = (q4 << 1) | 1
                    r = hp - r
                    if r < 0:
                        r = -r
                        if not sine:
                            negative = not negative
                    sine = not sine
        s = self.mul_shift(r, r)
        if sine:
            total, term, n = r, self.mul_shift(r, s), 1
        else:
            total, term, n = ONE, s, 0
        while True:
            if n + 2 > COUNTER_LIMIT:
                raise KErr(SERIES)
            term = term // (n + 1) // (n + 2)
            n += 2
            if term == 0:
                break
            if n & 2:
                total -= term
            else:
                total += term
            term = self.mul_shift(term, s)
        return -total if negative else total

    def atan_core(self, x):
        P, ONE = self.P, self.ONE
        if x == 0:
            return 0
        negative = x < 0
        y = abs(x)
        if y == ONE:
            r = self.pi() >> 2
            return -r if negative else r
        inverted = y > ONE
        if inverted:
            y = (1 << (32 * P)) // y
        top = 16 * (P - 1)
        acc, subtract = 0, False
        if (y >> top) >= 0x8000:
            acc = self.const("atan1_2")
            y = ((2 * y - ONE) << (16 * P)) // (y + 2 * ONE)
        if (y >> top) >= 0x4000:
            acc += self.const("atan1_4")
            y = ((4 * y - ONE) << (16 * P)) // (y + 4 * ONE)
        if (y >> top) >= 0x2000:
            acc += self.const("atan1_4")
            y = ((ONE - 4 * y) << (16 * P)) // (y + 4 * ONE)
            subtract = True
        s = self.mul_shift(y, y)
        term = self.mul_shift(y, s)
        total, n = y, 1
        while True:
            n += 2
            if n > COUNTER_LIMIT:
                raise KErr(SERIES)
            t = term // n
            if t == 0:
                break
            if n & 2:
                total -= t
            else:
                total += t
            term = self.mul_shift(term, s)
        r = acc - total if subtract else acc + total
        if inverted:
            r = (self.pi() >> 1) - r
        return -r if negative else r

    def exp_core(self, x):
        """e^x for the signed scaled x; the scaled result (never negative)."""
        P, ONE = self.P, self.ONE
        negative = x < 0
        y = abs(x)
        if words(y) > P + 1 or (words(y) == P + 1 and (y >> (16 * P)) > 5988):
            if negative:
                return 0
            raise KErr(OVERFLOW)
        k, reduced_negative = 0, False
        if y < ONE and (y >> (16 * (P - 1))) <= 0x58B9:
            r = y
        else:
            ln2 = self.const("ln2")
            k, r = divmod(y, ln2)
            if (r >> (16 * (P - 1))) > 0x58B9:
                k += 1
                r = ln2 - r
                reduced_negative = True
        total, term, n = ONE, r, 0
        while True:
            n += 1
            if n > COUNTER_LIMIT:
                raise KErr(SERIES)
            term //= n
            if term == 0:
                break
            total += term
            term = self.mul_shift(term, r)
        if negative != reduced_negative:
            total = (1 << (32 * P)) // total
        if negative:
            total >>= k
        else:
            total <<= k
            if words(total) > MAX_WORDS:
                raise KErr(OVERFLOW)
        return total

    def log_core(self, x):
        P, ONE = self.P, self.ONE
        if x <= 0:
            raise KErr(ILLEGAL)
        k = x.bit_length() - (16 * P + 1)
        m = x >> k if k >= 0 else x << -k
        t = ((m - ONE) << (16 * P)) // (m + ONE)
        s = self.mul_shift(t, t)
        total = term = 2 * t
        n = 1
        while True:
            term = self.mul_shift(term, s)
            n += 2
            if n > COUNTER_LIMIT:
                raise KErr(SERIES)
            t2 = term // n
            if t2 == 0:
                break
            total += t2
        return total + k * self.const("ln2")

    def real_sqrt(self, x):
        """RealSqrt of the scaled x >= 0."""
        if x == 0:
            return 0
        if words(x) + self.P > MAX_WORDS:
            raise KErr(OVERFLOW)
        return math.isqrt(x << (16 * self.P))

    def reciprocal(self, m):
        return (1 << (32 * self.P)) // m

    # ---- the functions ---------------------------------------------------------------------

    def check_number(self, v):
        if not self.is_number(v):
            raise KErr(ILLEGAL)

    def sin(self, v):
        return self._sin_cos(v, True)

    def cos(self, v):
        return self._sin_cos(v, False)

    def _sin_cos(self, v, want_sin):
        self.check_number(v)
        if not isinstance(v, Cplx):
            return self.real(self.sin_cos_core(self.to_scaled(v), want_sin))
        a = self.to_scaled(v.re)
        b = self.to_scaled(v.im)
        e = self.exp_core(abs(b))
        inv = self.reciprocal(e)
        ch = (e + inv) >> 1
        sh = (e - inv) >> 1
        if b < 0:
            sh = -sh
        sa = self.sin_cos_core(a, True)
        ca = self.sin_cos_core(a, False)
        if want_sin:
            re, im = self.tmul(sa, ch), self.tmul(ca, sh)
        else:
            re, im = self.tmul(ca, ch), -self.tmul(sa, sh)
        return self.make_complex(self.real(re), self.real(im))

    def tmul(self, a, b):
        """The truncated product of two signed scaled reals."""
        return shr(a * b, 16 * self.P)

    def tan(self, v):
        self.check_number(v)
        if isinstance(v, Cplx):
            w = self.cplx_mul(v, Cplx(0, 2))
            e = self.exp(w)
            num = self.num_sub(e, 1)
            den = self.num_mul(Cplx(0, 1), self.num_add(e, 1))
            return self.num_div(num, den)
        x = self.to_scaled(v)
        negative = x < 0
        r = abs(x)
        pi = self.pi()
        if r >= pi:
            r %= pi
        h = pi >> 1
        if r >= h:
            r = ((h << 1) | 1) - r
            negative = not negative
        s = self.sin_cos_core(r, True)
        c = self.sin_cos_core(r, False)
        if c == 0:
            raise KErr(DIVZERO)
        q = (abs(s) << (16 * self.P)) // abs(c)
        if (s < 0) != (c < 0):
            q = -q
        return self.real(-q if negative else q)

    def atan(self, v):
        self.check_number(v)
        if isinstance(v, Cplx):
            i = Cplx(0, 1)
            q = self.num_div(self.num_sub(i, v), self.num_add(i, v))
            return self.num_div(self.log(q), Cplx(0, 2))
        return self.real(self.atan_core(self.to_scaled(v)))

    def asin(self, v):
        return self._asin_acos(v, True)

    def acos(self, v):
        return self._asin_acos(v, False)

    def _asin_acos(self, v, want_asin):
        if not isinstance(v, (int, Real, Rat)):
            raise KErr(ILLEGAL)
        x = self.to_scaled(v)
        d = self.ONE - self.mul_shift(abs(x), abs(x))
        if d < 0:
            raise KErr(ILLEGAL)
        y = self.real_sqrt(d)
        h = self.pi() >> 1
        if y == 0:
            if want_asin:
                return self.real(-h if x < 0 else h)
            return 0 if x > 0 else self.real(self.pi())
        z = (abs(x) << (16 * self.P)) // y
        t = self.atan_core(-z if x < 0 else z)
        return self.real(t if want_asin else h - t)

    def exp(self, v):
        self.check_number(v)
        if not isinstance(v, Cplx):
            return self.real(self.exp_core(self.to_scaled(v)))
        a = self.to_scaled(v.re)
        b = self.to_scaled(v.im)
        e = self.exp_core(a)
        cb = self.sin_cos_core(b, False)
        sb = self.sin_cos_core(b, True)
        return self.make_complex(self.real(self.tmul(e, cb)), self.real(self.tmul(e, sb)))

    def log(self, v):
        self.check_number(v)
        if v == 0:
            raise KErr(ILLEGAL)
        if isinstance(v, Cplx):
            r = self.abs(v)
            re = self.real(self.log_core(self.to_scaled(r)))
            return self.make_complex(re, self.arg(v))
        x = self.to_scaled(v)
        if x < 0:
            return self.make_complex(self.real(self.log_core(-x)), self.real(self.pi()))
        return self.real(self.log_core(x))

    def sinh(self, v):
        return self._sinh_cosh(v, True)

    def cosh(self, v):
        return self._sinh_cosh(v, False)

    def _sinh_cosh(self, v, want_sinh):
        self.check_number(v)
        if not isinstance(v, Cplx):
            x = self.to_scaled(v)
            e = self.exp_core(abs(x))
            inv = self.reciprocal(e)
            if want_sinh:
                r = (e - inv) >> 1
                return self.real(-r if x < 0 else r)
            return self.real((e + inv) >> 1)
        negated = self.is_negative(v.re) if v.re != 0 else False
        z = self.neg(v) if negated else v
        e = self.exp(z)
        inv = self.num_div(1, e)
        s = self.num_sub(e, inv) if want_sinh else self.num_add(e, inv)
        re, im = self.parts(s)
        r = self.make_complex(self.half_plain(re), self.half_plain(im))
        return self.neg(r) if (want_sinh and negated) else r

    def half_plain(self, v):
        if v == 0:
            return 0
        if isinstance(v, int):
            return shr(v, 1)
        return self.half(v)

    def sqrt(self, v):
        self.check_number(v)
        if isinstance(v, Cplx):
            a, b = v.re, v.im
            r = self.abs(v)
            if a == 0 or not self.is_negative(a):
                u = self.real(self.real_sqrt(self.to_scaled(self.half(self.to_real(
                    self.plain_add(r, a))))))
                return self.make_complex(u, self.half(self.real_div(b, u)))
            w = self.real(self.real_sqrt(self.to_scaled(self.half(self.to_real(
                self.plain_sub(r, a))))))
            return self.make_complex(self.half(self.real_div(b, w)), w)
        x = self.to_scaled(v)
        if x >= 0:
            return self.real(self.real_sqrt(x))
        return self.make_complex(0, self.real(self.real_sqrt(-x)))

    def abs(self, v):
        self.check_number(v)
        if isinstance(v, int):
            return abs(v)
        if isinstance(v, Real):
            return Real(abs(v.m))
        if isinstance(v, Rat):
            return Rat(abs(v.p), v.q)
        if v.re == 0:
            return self.plain_abs(v.im)
        a = self.scaled(v.re)
        b = self.scaled(v.im)
        q = a * a + b * b
        if words(q) > MAX_WORDS:
            raise KErr(OVERFLOW)
        return self.real(math.isqrt(q))

    def compare_plain(self, x, y):
        """Sign of x - y for plain numbers (exact: an integer is aligned with a real)."""
        def aligned(v):
            return v << (16 * self.P) if isinstance(v, int) else v.m
        if isinstance(x, int) and isinstance(y, int):
            d = x - y
        else:
            d = aligned(x) - aligned(y)
        return (d > 0) - (d < 0)

    def arg(self, v):
        self.check_number(v)
        if not isinstance(v, Cplx):
            if isinstance(v, Rat):
                negative = v.p < 0
            elif isinstance(v, Real):
                negative = v.m < 0
            else:
                negative = v < 0
            return self.real(self.pi()) if negative else 0
        a, b = v.re, v.im
        aa, ab = self.plain_abs(a), self.plain_abs(b)
        if aa != 0 and self.compare_plain(aa, ab) >= 0:
            q = self.real_div(ab, aa)
            theta = self.atan_core(0 if q == 0 else q.m)
        else:
            q = self.real_div(aa, ab)
            theta = (self.pi() >> 1) - self.atan_core(0 if q == 0 else q.m)
        if a != 0 and self.is_negative(a):
            theta = self.pi() - theta
        if self.is_negative(b):
            theta = -theta
        return self.real(theta)

    def pi_times(self, v):
        self.check_number(v)
        if isinstance(v, Cplx):
            return self.make_complex(self.pi_times_plain(v.re), self.pi_times_plain(v.im))
        if isinstance(v, Rat):
            v = self.to_real(v)
        return self.pi_times_plain(v)

    def pi_times_plain(self, v):
        if v == 0:
            return 0
        P = self.P
        if isinstance(v, int):
            k, m = words(v), abs(v)
            shift = k
        else:
            k, m = max(0, words(v.m) - P), abs(v.m)
            shift = P + k
        if P + k > MAX_WORDS:
            raise KErr(OVERFLOW)
        r = (m * self.const("pi", P + k)) >> (16 * shift)
        return self.real(-r if self.is_negative(v) else r)

    def bessel(self, n, x, modified):
        if n > 1014:
            raise KErr(ILLEGAL)
        self.check_number(x)
        h = self.num_div(x, 2)
        q = self.int_power(h, 2)
        if n == 0:
            term = 1
        else:
            hn = self.int_power(h, n)
            term = 0 if hn == 0 else self.num_div(hn, math.factorial(n))
        total = term
        k = 0
        while True:
            k += 1
            if k > COUNTER_LIMIT:
                raise KErr(SERIES)
            term = self.num_div(self.num_mul(term, q), k * (n + k))
            if term == 0:
                break
            if not modified and k & 1:
                total = self.num_sub(total, term)
            else:
                total = self.num_add(total, term)
        return total

    def power(self, a, b):
        """x ^ y for a real or complex exponent."""
        self.check_number(a)
        if isinstance(b, int):
            return self.int_power(a, b)
        if isinstance(b, Cplx):
            return self.exp(self.num_mul(b, self.log(a)))
        if not isinstance(b, Real):
            raise KErr(ILLEGAL)
        if abs(b.m) < self.ONE:
            return self.exp(self.num_mul(b, self.log(a)))
        k = tdiv(b.m, self.ONE)
        f = b.m - k * self.ONE
        xk = self.int_power(a, k)
        if b.m > 0:
            return self.num_mul(xk, self.exp(self.num_mul(self.real(f), self.log(a))))
        return self.num_div(xk, self.exp(self.num_mul(self.real(-f), self.log(a))))
