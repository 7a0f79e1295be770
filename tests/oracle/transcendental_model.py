"""The real and complex functions as integer algorithms, transcribed in Python.

This is the oracle of tests/oracle/transcendental_oracle_test.py: an
independent transcription, from the description of the algorithms alone, of
the transcendental functions, the constants, rounding, the parts of numbers
and powers with real and complex exponents.

Every real is kept as its signed magnitude m (the value m / 65536^P); integers
are Python ints (0 is every zero), rationals Rat(p, q) in lowest terms,
complex numbers Cplx(re, im) whose parts are ints or Reals and whose
imaginary part is not 0. Errors are raised as KErr with the system's message.
Each function follows its integer algorithm step by step (the argument
reductions, the words it truncates at, the precision it raises, its series
and their one-word step counter), so its result has the interpreter's words:
the functions truncate, they never round, and the last words are fixed by the
order of those truncations.

Two kinds of arithmetic appear. The formulas written with the operators (the
complex tan, atan, sinh and cosh, arg, the complex square root, the Bessel
series and the powers) use add, mul, div and int_power below, with the
operators' word limits: a product of two long factors beyond 541 words, a
square beyond 540, a shifted dividend beyond 540 words and any result beyond
540 words are "Overflow". Inside the cores and the formulas on scaled
magnitudes (sin, cos and exp of complex numbers, the real sinh, cosh, tan,
asin and acos) the intermediate products are not limited; only the result
must fit 540 words.

Choices where the description leaves room, or where following it word for
word would fail on a plain value:
- sin and cos of a + bi form cosh b and sinh b from E = e^|b| (cosh even, sinh
  odd): the reciprocal of a vanishing e^b for a large negative b would be a
  division by 0.
- asin and acos of |x| > 1 are "Illegal parameter" before x^2 is formed, so
  a huge x is not "Overflow".
- abs of a complex number with a real part adds the squares at 2P fraction
  words; a sum beyond 540 words is "Overflow", as the root of an exact
  integer sum is through the shift of RealSqrt.
- The square root of +-65536^-P i, the one argument whose (R + a)/2 halves to
  0, takes u as the root of half a unit instead of dividing by 0.
- x ^ y with |y| >= 1 negative is x^k divided by e^(|f| ln x); a zero base
  gives 0 for every exponent but a rational one.

The constants are read from the constants file the interpreter loads: each is
a fixed-point number of 550 fraction words and one integer word, least
significant word first, at the byte offsets below.
"""

import math

LIMIT = 540            # words of any value
ILLEGAL = "Illegal parameter"
OVERFLOW = "Overflow"
DIVZERO = "Division by zero"
SERIES = "Series not converge"


class KErr(Exception):
    def __init__(self, message):
        Exception.__init__(self, message)
        self.message = message


def nwords(n):
    return (abs(n).bit_length() + 15) >> 4


class Real:
    """A real with the signed magnitude m (m != 0)."""
    __slots__ = ("m",)

    def __init__(self, m):
        self.m = m

    def __eq__(self, o):
        return isinstance(o, Real) and o.m == self.m

    def __hash__(self):
        return hash(("R", self.m))

    def __repr__(self):
        return "Real(%#x)" % self.m


class Rat:
    __slots__ = ("p", "q")

    def __init__(self, p, q):
        self.p, self.q = p, q

    def __eq__(self, o):
        return isinstance(o, Rat) and (o.p, o.q) == (self.p, self.q)

    def __hash__(self):
        return hash(("Q", self.p, self.q))

    def __repr__(self):
        return "Rat(%d, %d)" % (self.p, self.q)


class Cplx:
    __slots__ = ("re", "im")

    def __init__(self, re, im):
        self.re, self.im = re, im

    def __eq__(self, o):
        return isinstance(o, Cplx) and o.re == self.re and o.im == self.im

    def __hash__(self):
        return hash(("C", self.re, self.im))

    def __repr__(self):
        return "Cplx(%r, %r)" % (self.re, self.im)


def value_words(v):
    """Data words of a value after its header."""
    if isinstance(v, int):
        return nwords(v)
    if isinstance(v, Real):
        return nwords(v.m)
    if isinstance(v, Rat):
        return 2 + nwords(v.p) + nwords(v.q)
    return 2 + value_words(v.re) + value_words(v.im)


def sign(n):
    return (n > 0) - (n < 0)


def make_rat(p, q):
    """p/q in lowest terms, an int when the denominator is 1."""
    if q < 0:
        p, q = -p, -q
    g = math.gcd(p, q)
    p, q = p // g, q // g
    if q == 1:
        return check(p)
    return check(Rat(p, q))


def check(v):
    if value_words(v) > LIMIT:
        raise KErr(OVERFLOW)
    return v


def mk_cplx(re, im):
    if im == 0:
        return re
    return check(Cplx(re, im))


def is_plain(v):
    return isinstance(v, (int, Real))


CONSTANT_OFFSETS = {"pi": 0x0000, "e": 0x044E, "ln2": 0x0CEA, "atan2": 0x1138,
                    "atan4": 0x1586, "euler": 0x19D4}


class Model:
    def __init__(self, constants_file, P):
        with open(constants_file, "rb") as f:
            data = f.read()
        self.C = {name: int.from_bytes(data[off:off + 2 * 551], "little")
                  for name, off in CONSTANT_OFFSETS.items()}
        self.P = P
        self.SH = 16 * P
        self.ONE = 1 << self.SH

    # ---- constants -------------------------------------------------------------------

    def const(self, name, P=None):
        """The constant truncated to P fraction words (its top P + 1 words)."""
        P = self.P if P is None else P
        return self.C[name] >> (16 * (550 - P))

    def real(self, m):
        return Real(m) if m else 0

    # ---- conversions ---------------------------------------------------------------------

    def scaled(self, v):
        """The signed magnitude at scale P of an int or a Real."""
        return v << self.SH if isinstance(v, int) else v.m

    def to_real(self, v):
        if isinstance(v, int):
            if v == 0:
                return 0
            if nwords(v) + self.P > LIMIT:
                raise KErr(OVERFLOW)
            return Real(v << self.SH)
        if isinstance(v, Real):
            return v
        if isinstance(v, Rat):
            return self.rdiv(v.p, v.q)
        raise KErr(ILLEGAL)

    def plain(self, v):
        """A complex operand's scalar: rationals go to reals."""
        return self.to_real(v) if isinstance(v, Rat) else v

    # ---- the real operations ---------------------------------------------------------------

    def rdiv(self, a, b):
        """a / b for ints and Reals: the dividend shifted up and divided, truncated."""
        if b == 0:
            raise KErr(DIVZERO)
        if a == 0:
            return 0
        s = (self.P if isinstance(a, int) else 0) + (self.P if isinstance(b, Real) else 0)
        A = abs(a if isinstance(a, int) else a.m) << (16 * s)
        if nwords(A) > LIMIT:
            raise KErr(OVERFLOW)
        B = abs(b if isinstance(b, int) else b.m)
        q = A // B
        s_ = sign(a if isinstance(a, int) else a.m) * sign(b if isinstance(b, int) else b.m)
        return check(self.real(s_ * q))

    def add(self, a, b):
        if isinstance(a, Cplx) or isinstance(b, Cplx):
            a, b = self.plain(a), self.plain(b)
            ar, ai = (a.re, a.im) if isinstance(a, Cplx) else (a, 0)
            br, bi = (b.re, b.im) if isinstance(b, Cplx) else (b, 0)
            return mk_cplx(self.add(ar, br), self.add(ai, bi))
        if isinstance(a, Rat) or isinstance(b, Rat):
            if isinstance(a, Real) or isinstance(b, Real):
                return self.add(self.to_real(a), self.to_real(b))
            ap, aq = (a.p, a.q) if isinstance(a, Rat) else (a, 1)
            bp, bq = (b.p, b.q) if isinstance(b, Rat) else (b, 1)
            return make_rat(ap * bq + bp * aq, aq * bq)
        if isinstance(a, int) and isinstance(b, int):
            return check(a + b)
        return check(self.real(self.scaled(self.to_real(a)) + self.scaled(self.to_real(b))))

    def neg(self, a):
        if isinstance(a, int):
            return -a
        if isinstance(a, Real):
            return Real(-a.m)
        if isinstance(a, Rat):
            return Rat(-a.p, a.q)
        return Cplx(self.neg(a.re), self.neg(a.im))

    def sub(self, a, b):
        return self.add(a, self.neg(b))

    def mul(self, a, b):
        if isinstance(a, Cplx) or isinstance(b, Cplx):
            a, b = self.plain(a), self.plain(b)
            if isinstance(a, Cplx) and isinstance(b, Cplx):
                re = self.sub(self.mul(a.re, b.re), self.mul(a.im, b.im))
                im = self.add(self.mul(a.re, b.im), self.mul(a.im, b.re))
                return mk_cplx(re, im)
            if isinstance(b, Cplx):
                a, b = b, a
            return mk_cplx(self.mul(a.re, b), self.mul(a.im, b))
        if isinstance(a, Rat) or isinstance(b, Rat):
            if isinstance(a, Real) or isinstance(b, Real):
                return self.mul(self.to_real(a), self.to_real(b))
            ap, aq = (a.p, a.q) if isinstance(a, Rat) else (a, 1)
            bp, bq = (b.p, b.q) if isinstance(b, Rat) else (b, 1)
            return make_rat(ap * bp, aq * bq)
        if a == 0 or b == 0:
            return 0
        la = nwords(a if isinstance(a, int) else a.m)
        lb = nwords(b if isinstance(b, int) else b.m)
        if la > 1 and lb > 1 and la + lb > LIMIT + 1:
            raise KErr(OVERFLOW)
        if isinstance(a, int) and isinstance(b, int):
            return check(a * b)
        if isinstance(a, Real) and isinstance(b, Real):
            m = abs(a.m) * abs(b.m)
            return check(self.real(sign(a.m) * sign(b.m) * (m >> self.SH)))
        return check(Real((a if isinstance(a, int) else a.m) * (b if isinstance(b, int) else b.m)))

    def square(self, a):
        """IntSquare, and its real, rational and complex forms."""
        if is_plain(a) and 2 * value_words(a) > LIMIT:
            raise KErr(OVERFLOW)
        if isinstance(a, int):
            return check(a * a)
        if isinstance(a, Real):
            return self.real((a.m * a.m) >> self.SH)
        if isinstance(a, Rat):
            return check(Rat(a.p * a.p, a.q * a.q))
        return self.mul(a, a)

    def div(self, a, b):
        """The operator /."""
        if b == 0:
            raise KErr(DIVZERO)
        a, b = self.plain(a), self.plain(b)
        if isinstance(b, Cplx):
            return self.cdiv(a, b)
        if isinstance(a, Cplx):
            return mk_cplx(self.rdiv(a.re, b), self.rdiv(a.im, b))
        return self.rdiv(a, b)

    def cdiv(self, a, b):
        """(a + bi) / (c + di), the divisor complex."""
        ar, ai = (a.re, a.im) if isinstance(a, Cplx) else (a, 0)
        c, d = b.re, b.im
        small = all(v == 0 or (isinstance(v, Real) and abs(v.m) < self.ONE) for v in (c, d))
        if small:
            ar, ai, c, d = (self.scaled(v) if v != 0 else 0 for v in (ar, ai, c, d))
        D = self.add(self.square(c), self.square(d))
        re = self.add(self.mul(ar, c), self.mul(ai, d))
        im = self.sub(self.mul(ai, c), self.mul(ar, d))
        return mk_cplx(self.rdiv(re, D), self.rdiv(im, D))

    def int_power(self, x, e):
        """x ^ e for an integer e: square and multiply from the top bit."""
        if e == 0:
            return 1
        if x == 0:
            return 0
        if e < 0:
            if isinstance(x, int):
                x = make_rat(1, x) if x > 0 else make_rat(-1, -x)
            elif isinstance(x, Rat):
                x = make_rat(x.q, x.p) if x.p > 0 else make_rat(-x.q, -x.p)
            else:
                x = self.div(1, x)
            e = -e
        if e == 1:
            return x
        if e == 2:
            return self.square(x)
        if isinstance(x, Rat):
            if nwords(e) > 1:
                if abs(x.p) < x.q:
                    return 0
                raise KErr(OVERFLOW)
            return check(Rat(x.p ** e, x.q ** e))
        r = x
        for bit in bin(e)[3:]:
            r = self.square(r)
            if bit == "1":
                r = self.mul(r, x)
        return r

    # ---- the cores -------------------------------------------------------------------------

    def sincos_core(self, x, want_cos):
        P, SH, ONE = self.P, self.SH, self.ONE
        x = self.to_real(x)
        if x == 0:
            return Real(ONE) if want_cos else 0
        m = abs(x.m)
        negative = x.m < 0 and not want_cos
        is_cos = want_cos
        if m >= ONE:
            k = nwords(m) - P
            if nwords(m) > LIMIT - 1 or 2 * k + P > LIMIT:
                raise KErr(ILLEGAL)
            pik = self.const("pi", P + k)
            X = (m << (16 * k)) | ((1 << (16 * k)) - 1)
            Q, r = divmod(X, pik)
            if Q & 1:
                negative = not negative
            r >>= 16 * k
        else:
            r = m
        if r >= ONE:
            h = self.const("pi") >> 1
            if r >= h:
                r -= h
                if is_cos:
                    negative = not negative
                is_cos = not is_cos
            if r >= ONE:
                q = h >> 1
                hp = (q << 1) | 1
                if hp >= r:
                    r = hp - r
                else:
                    # r within a unit of pi: the folded argument is just below 0
                    r -= hp
                    if is_cos:
                        negative = not negative
                is_cos = not is_cos
        s = (r * r) >> SH
        if is_cos:
            total, T, n = ONE, s, 0
        else:
            total, T, n = r, (r * s) >> SH, 1
        while True:
            T = T // (n + 1) // (n + 2)
            n += 2
            if n > 0xFFFF:
                raise KErr(SERIES)
            if T == 0:
                break
            if n & 2:
                total -= T
            else:
                total += T
            T = (T * s) >> SH
        return self.real(-total if negative else total)

    def atan_core(self, x):
        P, SH, ONE = self.P, self.SH, self.ONE
        x = self.to_real(x)
        if x == 0:
            return 0
        negative = x.m < 0
        y = abs(x.m)
        if y == ONE:
            r = self.const("pi") >> 2
            return Real(-r if negative else r)
        invert = y > ONE
        if invert:
            y = (1 << (2 * SH)) // y
        A, subtract = 0, False

        def top(v):
            return v >> (16 * (P - 1)) if nwords(v) == P else 0
        if top(y) >= 0x8000:
            A = self.const("atan2")
            y = ((2 * y - ONE) << SH) // (y + 2 * ONE)
        if top(y) >= 0x4000:
            A += self.const("atan4")
            y = ((4 * y - ONE) << SH) // (y + 4 * ONE)
        if top(y) >= 0x2000:
            A += self.const("atan4")
            y = ((ONE - 4 * y) << SH) // (4 * ONE + y)
            subtract = True
        s = (y * y) >> SH
        T = (s * y) >> SH
        S, n = y, 1
        while True:
            n += 2
            if n > 0xFFFF:
                raise KErr(SERIES)
            term = T // n
            if term == 0:
                break
            if n & 2:
                S -= term
            else:
                S += term
            T = (T * s) >> SH
        r = A - S if subtract else A + S
        if invert:
            r = (self.const("pi") >> 1) - r
        return self.real(-r if negative else r)

    def exp_core(self, x):
        P, SH, ONE = self.P, self.SH, self.ONE
        x = self.to_real(x)
        m = 0 if x == 0 else x.m
        negative = m < 0
        y = abs(m)
        nw = nwords(y)
        if nw > P + 1 or (nw == P + 1 and (y >> SH) > 5988):
            if negative:
                return 0
            raise KErr(OVERFLOW)
        k, flip = 0, False
        if y < ONE and (y >> (16 * (P - 1))) <= 0x58B9:
            r = y
        else:
            ln2 = self.const("ln2")
            k, r = divmod(y, ln2)
            if (r >> (16 * (P - 1))) > 0x58B9:
                k, r, flip = k + 1, ln2 - r, True
        total, T, n = ONE, r, 0
        while True:
            n += 1
            if n > 0xFFFF:
                raise KErr(SERIES)
            T //= n
            if T == 0:
                break
            total += T
            T = (T * r) >> SH
        if negative != flip:
            total = (1 << (2 * SH)) // total
        total = total >> k if negative else total << k
        if nwords(total) > LIMIT:
            raise KErr(OVERFLOW)
        return self.real(total)

    def log_core(self, x):
        SH, ONE = self.SH, self.ONE
        x = self.to_real(x)
        if x == 0 or x.m < 0:
            raise KErr(ILLEGAL)
        X = x.m
        k = X.bit_length() - (SH + 1)
        M = X >> k if k >= 0 else X << -k
        t = ((M - ONE) << SH) // (M + ONE)
        s = (t * t) >> SH
        T = total = 2 * t
        n = 1
        while True:
            T = (T * s) >> SH
            n += 2
            if n > 0xFFFF:
                raise KErr(SERIES)
            term = T // n
            if term == 0:
                break
            total += term
        total += sign(k) * (abs(k) * self.const("ln2"))
        return self.real(total)

    def real_sqrt(self, x):
        x = self.to_real(x)
        if x == 0:
            return 0
        if nwords(x.m) + self.P > LIMIT:
            raise KErr(OVERFLOW)
        return Real(math.isqrt(x.m << self.SH))

    def half(self, v):
        """An exact halving (a one-bit shift) of a real."""
        v = self.to_real(v)
        if v == 0:
            return 0
        return self.real(sign(v.m) * (abs(v.m) >> 1))

    # ---- the functions -----------------------------------------------------------------

    def _number(self, x):
        if not isinstance(x, (int, Real, Rat, Cplx)):
            raise KErr(ILLEGAL)

    def sqrt(self, x):
        self._number(x)
        if not isinstance(x, Cplx):
            x = self.to_real(x)
            if x == 0:
                return 0
            if x.m > 0:
                return self.real_sqrt(x)
            return mk_cplx(0, self.real_sqrt(Real(-x.m)))
        R = self.abs(x)
        a, b = x.re, x.im
        if self.scaled(a) >= 0:
            v = self.half(self.add(R, a))
            # z = +-65536^-P i alone halves to 0: u is the root of half a unit
            u = self.real_sqrt(v) if v != 0 else Real(math.isqrt(self.ONE >> 1))
            return mk_cplx(u, self.half(self.div(b, u)))
        w = self.real_sqrt(self.half(self.sub(R, a)))
        return mk_cplx(self.half(self.div(b, w)), w)

    def fmul(self, a, b):
        """The product of two reals inside a function: the low P words dropped."""
        if a == 0 or b == 0:
            return 0
        return self.real(sign(a.m) * sign(b.m) * ((abs(a.m) * abs(b.m)) >> self.SH))

    def recip(self, m):
        """65536^(2P) divided by the magnitude m: the reciprocal at scale P."""
        return (1 << (2 * self.SH)) // m

    def _cosh_sinh(self, b):
        """cosh b and sinh b from E = e^|b|: cosh is even and sinh odd, so a
        negative b does not take the reciprocal of a small e^b."""
        b = self.to_real(b)
        E = self.exp_core(0 if b == 0 else Real(abs(b.m))).m
        inv = self.recip(E)
        sh = (E - inv) >> 1
        return self.real((E + inv) >> 1), self.real(-sh if b != 0 and b.m < 0 else sh)

    def sin(self, x):
        self._number(x)
        if isinstance(x, Cplx):
            ch, sh = self._cosh_sinh(x.im)
            sa, ca = self.sincos_core(x.re, False), self.sincos_core(x.re, True)
            return mk_cplx(check(self.fmul(sa, ch)), check(self.fmul(ca, sh)))
        return self.sincos_core(x, False)

    def cos(self, x):
        self._number(x)
        if isinstance(x, Cplx):
            ch, sh = self._cosh_sinh(x.im)
            sa, ca = self.sincos_core(x.re, False), self.sincos_core(x.re, True)
            return mk_cplx(check(self.fmul(ca, ch)), check(self.neg(self.fmul(sa, sh))))
        return self.sincos_core(x, True)

    def tan(self, x):
        self._number(x)
        if isinstance(x, Cplx):
            I = Cplx(0, 1)
            W = self.exp(self.mul(2, self.mul(I, x)))
            return self.div(self.sub(W, 1), self.mul(I, self.add(W, 1)))
        x = self.to_real(x)
        if x == 0:
            return 0
        negative = x.m < 0
        r = abs(x.m)
        pi = self.const("pi")
        if r >= pi:
            r %= pi
        h = pi >> 1
        if r >= h:
            r = ((h << 1) | 1) - r
            negative = not negative
        s = self.sincos_core(self.real(r), False)
        c = self.sincos_core(self.real(r), True)
        if c == 0:
            raise KErr(DIVZERO)
        if s == 0:
            return 0
        q = (abs(s.m) << self.SH) // abs(c.m)
        q *= sign(s.m) * sign(c.m)
        return check(self.real(-q if negative else q))

    def atan(self, x):
        self._number(x)
        if isinstance(x, Cplx):
            I = Cplx(0, 1)
            q = self.div(self.sub(I, x), self.add(I, x))
            return self.div(self.log(q), Cplx(0, 2))
        return self.atan_core(x)

    def _asin_acos(self, x, want_acos):
        if not isinstance(x, (int, Real, Rat)):
            raise KErr(ILLEGAL)
        x = self.to_real(x)
        m = 0 if x == 0 else x.m
        sq = (m * m) >> self.SH
        if sq > self.ONE:
            raise KErr(ILLEGAL)
        y = self.real_sqrt(self.real(self.ONE - sq))
        pi = self.const("pi")
        half_pi = Real(pi >> 1)
        if y == 0:
            if want_acos:
                return 0 if m > 0 else Real(pi)
            return half_pi if m > 0 else self.neg(half_pi)
        q = self.real(sign(m) * ((abs(m) << self.SH) // y.m))
        t = self.atan_core(q)
        return self.sub(half_pi, t) if want_acos else t

    def asin(self, x):
        return self._asin_acos(x, False)

    def acos(self, x):
        return self._asin_acos(x, True)

    def exp(self, x):
        self._number(x)
        if isinstance(x, Cplx):
            E = self.exp_core(x.re)
            c, s = self.sincos_core(x.im, True), self.sincos_core(x.im, False)
            return mk_cplx(check(self.fmul(E, c)), check(self.fmul(E, s)))
        return self.exp_core(x)

    def log(self, x):
        self._number(x)
        if isinstance(x, Cplx):
            return mk_cplx(self.log_core(self.abs(x)), self.arg(x))
        x = self.to_real(x)
        if x == 0:
            raise KErr(ILLEGAL)
        if x.m < 0:
            return mk_cplx(self.log_core(Real(-x.m)), Real(self.const("pi")))
        return self.log_core(x)

    def sinh(self, x):
        return self._hyperbolic(x, True)

    def cosh(self, x):
        return self._hyperbolic(x, False)

    def _hyperbolic(self, x, want_sinh):
        self._number(x)
        if isinstance(x, Cplx):
            flip = self.scaled(x.re) < 0
            if flip:
                x = self.neg(x)
            E = self.exp(x)
            inv = self.div(1, E)
            v = self.sub(E, inv) if want_sinh else self.add(E, inv)
            v = self.div(v, 2)
            return self.neg(v) if flip and want_sinh else v
        x = self.to_real(x)
        negative = x != 0 and x.m < 0
        E = self.exp_core(0 if x == 0 else Real(abs(x.m))).m
        inv = self.recip(E)
        if want_sinh:
            v = (E - inv) >> 1
            return check(self.real(-v if negative else v))
        return check(self.real((E + inv) >> 1))

    def bessel(self, n, x, modified):
        if not isinstance(n, int) or n < 0 or n > 1014:
            raise KErr(ILLEGAL)
        self._number(x)
        h = self.div(x, 2)
        q = self.int_power(h, 2)
        if n == 0:
            term = 1
        else:
            term = self.div(self.int_power(h, n), math.factorial(n))
        total, k = term, 0
        while True:
            k += 1
            if k > 0xFFFF:
                raise KErr(SERIES)
            term = self.div(self.mul(term, q), k * (n + k))
            if term == 0:
                break
            total = self.sub(total, term) if (k & 1 and not modified) else self.add(total, term)
        return total

    def pi_times(self, x):
        self._number(x)
        if isinstance(x, Cplx):
            return mk_cplx(self.pi_times(x.re), self.pi_times(x.im))
        X = self.scaled(self.to_real(x)) if x != 0 else 0
        if X == 0:
            return 0
        k = max(0, nwords(X) - self.P)
        if self.P + k > LIMIT:
            raise KErr(OVERFLOW)
        pik = self.const("pi", self.P + k)
        return check(self.real(sign(X) * ((pik * abs(X)) >> (16 * (self.P + k)))))

    # ---- rounding and parts ------------------------------------------------------------------

    def _rounding_arg(self, x):
        if not isinstance(x, (int, Real, Rat)):
            raise KErr(ILLEGAL)

    def round(self, x):
        self._rounding_arg(x)
        if isinstance(x, int):
            return x
        if isinstance(x, Rat):
            return sign(x.p) * ((2 * abs(x.p) // x.q + 1) // 2)
        m = abs(x.m)
        if nwords(m) < self.P:
            return 0
        half = (m >> (self.SH - 1)) & 1
        return sign(x.m) * ((m >> self.SH) + half)

    def floor(self, x):
        self._rounding_arg(x)
        if isinstance(x, int):
            return x
        if isinstance(x, Rat):
            return x.p // x.q
        return x.m >> self.SH   # Python's shift floors

    def ceil(self, x):
        self._rounding_arg(x)
        if isinstance(x, int):
            return x
        if isinstance(x, Rat):
            return -((-x.p) // x.q)
        return -((-x.m) >> self.SH)

    def fix(self, x):
        self._rounding_arg(x)
        if isinstance(x, int):
            return x
        if isinstance(x, Rat):
            return sign(x.p) * (abs(x.p) // x.q)
        return sign(x.m) * (abs(x.m) >> self.SH)

    def abs(self, x):
        self._number(x)
        if isinstance(x, int):
            return abs(x)
        if isinstance(x, Real):
            return Real(abs(x.m))
        if isinstance(x, Rat):
            return Rat(abs(x.p), x.q)
        a, b = x.re, x.im
        if a == 0:
            return self.abs(b)
        S = self.scaled(self.to_real(a)) ** 2 + self.scaled(self.to_real(b)) ** 2
        if nwords(S) > LIMIT:
            raise KErr(OVERFLOW)
        return Real(math.isqrt(S))

    def absmax(self, x):
        self._number(x)
        if not isinstance(x, Cplx):
            return self.abs(x)
        a, b = self.abs(x.re), self.abs(x.im)
        return b if self.scaled(b) > self.scaled(a) else a

    def absadd(self, x):
        self._number(x)
        if not isinstance(x, Cplx):
            return self.abs(x)
        return self.add(self.abs(x.re), self.abs(x.im))

    def sgn(self, x):
        if isinstance(x, int):
            return sign(x)
        if isinstance(x, Real):
            return sign(x.m)
        if isinstance(x, Rat):
            return sign(x.p)
        raise KErr(ILLEGAL)

    def arg(self, x):
        self._number(x)
        if not isinstance(x, Cplx):
            neg = (x.p if isinstance(x, Rat) else self.scaled(x)) < 0
            return Real(self.const("pi")) if neg else 0
        a, b = x.re, x.im
        A, B = self.abs(a), self.abs(b)
        if self.scaled(A) >= self.scaled(B):
            t = self.atan_core(self.div(B, A))
        else:
            t = self.sub(Real(self.const("pi") >> 1), self.atan_core(self.div(A, B)))
        if self.scaled(a) < 0:
            t = self.sub(Real(self.const("pi")), t)
        if self.scaled(b) < 0:
            t = self.neg(t)
        return t

    def re(self, x):
        self._number(x)
        return x.re if isinstance(x, Cplx) else x

    def im(self, x):
        self._number(x)
        return x.im if isinstance(x, Cplx) else 0

    def conj(self, x):
        self._number(x)
        return Cplx(x.re, self.neg(x.im)) if isinstance(x, Cplx) else x

    def num(self, x):
        if isinstance(x, int):
            return x
        if isinstance(x, Rat):
            return x.p
        raise KErr(ILLEGAL)

    def den(self, x):
        if isinstance(x, int):
            return 1
        if isinstance(x, Rat):
            return x.q
        raise KErr(ILLEGAL)

    def cvr(self, x):
        if isinstance(x, (int, Real)):
            return x
        if isinstance(x, Rat):
            return self.rdiv(x.p, x.q)
        raise KErr(ILLEGAL)

    # ---- constants -------------------------------------------------------------------------

    def constant(self, name):
        if name == "eps":
            return Real(1)
        return Real(self.const(name))

    # ---- powers ------------------------------------------------------------------------------

    def power(self, x, y):
        self._number(x)
        self._number(y)
        if y == 0:
            return 1
        if isinstance(y, int):
            return self.int_power(x, y)
        if isinstance(y, Rat):
            raise KErr(ILLEGAL)
        if x == 0:
            return 0
        if isinstance(y, Cplx) or abs(y.m) < self.ONE:
            return self.exp(self.mul(y, self.log(x)))
        negative = y.m < 0
        k = sign(y.m) * (abs(y.m) >> self.SH)
        f = abs(y.m) & (self.ONE - 1)
        E = self.exp(self.mul(self.real(f), self.log(x)))
        xk = self.int_power(x, k)
        if negative:
            return self.div(xk, E)
        return self.mul(xk, E)
