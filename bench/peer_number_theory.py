#!/usr/bin/env python3
"""The number-theory functions side by side with PARI/GP.

Three tasks, each the same work in both systems, timed as whole runs
(medians of several repetitions, in one session):

  nxtprm loop    count the primes below 10^6 by stepping with nxtprm( in a
                 while loop (gp: nextprime(p + 1))
  modpow 1000d   twenty modpow( with a 1000-digit modulus and a 1000-digit
                 exponent (gp: Mod(a, m)^e)
  prmdiv 2^32    the least prime divisor of the 20,000 numbers below 2^32
                 (gp: factor(n)[1,1])

The prime functions need the constants file. Ratios above 1 mean kalmir is
faster.

    python3 bench/peer_number_theory.py [--kalmir build/kalmir] [--repeat 5]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peers import run_tasks  # noqa: E402

NXTPRM_KALMIR = """10 c = 0: p = 2
20 while p < 1000000
30 c = c + 1: p = nxtprm(p)
40 wend
50 print c"""

NXTPRM_GP = "c=0; p=2; while(p<10^6, c++; p=nextprime(p+1)); print(c)"

MODPOW_KALMIR = """10 m = 7^1183 + 4: e = m - 2
20 for a = 2 to 21
30 r = modpow(a, e, m)
40 next
50 print r @ 1000"""

MODPOW_GP = "m=7^1183+4; e=m-2; for(a=2,21, r=lift(Mod(a,m)^e)); print(r%1000)"

PRMDIV_KALMIR = """10 s = 0
20 for k = 1 to 20000
30 s = s + prmdiv(4294967296 - k)
40 next
50 print s"""

PRMDIV_GP = "s=0; for(k=1,20000, s+=factor(2^32-k)[1,1]); print(s)"


def main():
    run_tasks(lambda args: [("nxtprm loop", NXTPRM_KALMIR, None, NXTPRM_GP),
                            ("modpow 1000d", MODPOW_KALMIR, None, MODPOW_GP),
                            ("prmdiv 2^32", PRMDIV_KALMIR, None, PRMDIV_GP)])


if __name__ == "__main__":
    main()
