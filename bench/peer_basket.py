#!/usr/bin/env python3
"""A basket of realistic programs in kalmir beside PARI/GP, CPython and Lua 5.4.

Each task is the same work written as a user of each system would write it,
timed as whole runs (medians of several, in one session). Ratios above 1
mean kalmir is faster. The report ends with each ratio against the goal of
its kind:

  loop     interpreter-bound loops (statements and operators on integers of up
           to eight words, compound assignments, remainders, quotients,
           comparisons): at least 4x faster than PARI/GP and than CPython;
           the ones on small integers also within 1.5x of Lua 5.4 (globals),
           the reference for a fast bytecode interpreter (Lua's integers wrap
           at 64 bits where the sums grow past them: the same work, another
           printed value)
  rho      a Pollard-rho factorisation of a product of two 13-digit primes:
           at least 3x faster than PARI/GP
  kernel   loops bound by one function or by the integer kernel (primes with
           nxtprm(, factorials, a Lucas-Lehmer test, printing; the outputs
           of `print` differ in the blanks around the digits): reported
           against PARI/GP, no goal here

    python3 bench/peer_basket.py [--repeat 5] [--kalmir build/kalmir] [--only NAME] [--wall]
    python3 bench/peer_basket.py --instructions [--only NAME]

Times are the CPU time of each run (--wall: the time elapsed), the median
of the repetitions; the peers take turns run by run, so that the changing
load of a shared machine weighs on all of them alike.
"""

import collections
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import peers  # noqa: E402

N = 10**7


SMALL = ("s=0", "s = 0", "s = 0", "s = 0")
BIG = ("x=3^80:m=2^70+25:y=2^70+1:s=0",
       "x = 3**80\nm = 2**70 + 25\ny = 2**70 + 1\ns = 0",
       "x = 3^80; m = 2^70 + 25; y = 2^70 + 1; s = 0", None)
MODULUS = ("n=1099511627791*2199023255579:x=2", "n = 1099511627791 * 2199023255579\nx = 2",
           "n = 1099511627791 * 2199023255579; x = 2", None)


def loop(body_kalmir, body_py, body_gp, body_lua, n, init=SMALL, result="s"):
    """A counting loop of n passes around one statement; `init` in each language."""
    return (
        "10 %s\n20 for i=1 to %d:%s:next\n30 print %s" % (init[0], n, body_kalmir, result),
        "%s\nfor i in range(1, %d):\n    %s\nprint(%s)\n" % (init[1], n + 1, body_py, result),
        "%s; for (i = 1, %d, %s); print(%s)" % (init[2], n, body_gp, result),
        None if body_lua is None else
        "%s\nfor i = 1, %d do %s end\nprint(%s)\n" % (init[3], n, body_lua, result),
    )


Task = collections.namedtuple("Task", "kind name kalmir python gp lua passes")


def tasks(n=N):
    """The basket; the loops make n passes (the ones on larger integers n // 3)."""
    t = []

    def add(kind, name, programs, passes=None):
        t.append(Task(kind, name, *programs, passes))

    # ---- Interpreter-bound loops ------------------------------------------------------
    add("loop", "s+=i", loop("s+=i", "s += i", "s += i", "s = s + i", n), n)
    add("loop", "s=s+i", loop("s=s+i", "s = s + i", "s = s + i", "s = s + i", n), n)
    add("loop", "s=s+i*i", loop("s=s+i*i", "s = s + i*i", "s = s + i*i", "s = s + i*i", n), n)
    add("loop", "s+=i*i", loop("s+=i*i", "s += i*i", "s += i*i", "s = s + i*i", n), n)
    add("loop", "s=s+i@7", loop("s=s+i@7", "s = s + i % 7", "s = s + i % 7", "s = s + i % 7", n), n)
    add("loop", "s=s+i\\7", loop("s=s+i\\7", "s = s + i // 7", "s = s + i \\ 7", "s = s + i // 7", n), n)
    add("loop", "if i@3=0 then c+=1", (
        "10 c=0\n20 for i=1 to %d\n30 if i@3=0 then c+=1\n40 next\n50 print c" % n,
        "c = 0\nfor i in range(1, %d):\n    if i %% 3 == 0:\n        c += 1\nprint(c)\n" % (n + 1),
        "c = 0; for (i = 1, %d, if (i %% 3 == 0, c++)); print(c)" % n,
        "c = 0\nfor i = 1, %d do if i %% 3 == 0 then c = c + 1 end end\nprint(c)\n" % n), n)
    add("loop", "while i<n: i=i+1", (
        "10 i=0:n=%d\n20 while i<n\n30 i=i+1\n40 wend\n50 print i" % n,
        "i = 0\nn = %d\nwhile i < n:\n    i = i + 1\nprint(i)\n" % n,
        "i = 0; n = %d; while (i < n, i = i + 1); print(i)" % n,
        "i = 0\nn = %d\nwhile i < n do i = i + 1 end\nprint(i)\n" % n), n)
    # Integers of five to eight words.
    add("loop", "s+=(x+i)@m, 8 by 5 words", loop(
        "s+=(x+i)@m", "s += (x + i) % m", "s += (x + i) % m", None, n // 3, init=BIG), n // 3)
    add("loop", "s+=(x+i)\\m, 8 by 5 words", loop(
        "s+=(x+i)\\m", "s += (x + i) // m", "s += (x + i) \\ m", None, n // 3, init=BIG), n // 3)
    add("loop", "s=s+y*i, 5 words", loop(
        "s=s+y*i", "s = s + y * i", "s = s + y * i", None, n // 3, init=BIG), n // 3)
    add("loop", "if x+i>y*i then s=s+1, 8 words", loop(
        "if x+i>y*i then s=s+1", "s += 1 if x + i > y * i else 0",
        "if (x + i > y * i, s++)", None, n // 3, init=BIG), n // 3)
    add("loop", "x=(x*x+1)@n, 80 bits", loop(
        "x=(x*x+1)@n", "x = (x * x + 1) % n", "x = (x * x + 1) % n", None,
        n // 3, init=MODULUS, result="x"), n // 3)

    # ---- Pollard rho: 1000000000039 * 3000000000013 -----------------------------------------
    add("rho", "Pollard rho, 13-digit primes", (
        "10 n=1000000000039*3000000000013:x=2:y=2:g=1:k=0\n"
        "20 while g=1\n"
        "30 x=(x*x+1)@n:y=(y*y+1)@n:y=(y*y+1)@n\n"
        "40 g=gcd(x-y,n):k=k+1\n"
        "50 wend\n"
        "60 print g;k",
        "import math\nn = 1000000000039 * 3000000000013\nx = y = 2\ng = 1\nk = 0\n"
        "while g == 1:\n    x = (x * x + 1) % n\n    y = (y * y + 1) % n\n    y = (y * y + 1) % n\n"
        "    g = math.gcd(x - y, n)\n    k += 1\nprint(g, k)\n",
        "n = 1000000000039 * 3000000000013; x = 2; y = 2; g = 1; k = 0; "
        "while (g == 1, x = (x*x + 1) % n; y = (y*y + 1) % n; y = (y*y + 1) % n; "
        "g = gcd(x - y, n); k++); print(g, \" \", k)",
        None))

    # ---- Bound by a function or the kernel ----------------------------------------------------
    add("kernel", "primes below 10^7 by nxtprm(", (
        "10 c=0:p=2\n20 while p<10000000\n30 c=c+1:p=nxtprm(p)\n40 wend\n50 print c",
        None,
        "c = 0; p = 2; while (p < 10^7, c++; p = nextprime(p + 1)); print(c)",
        None))
    add("kernel", "1000! x 2000", (
        "10 for r=1 to 2000:f=!(1000):next\n20 print f@1000003",
        "import math\nfor r in range(2000):\n    f = math.factorial(1000)\nprint(f % 1000003)\n",
        "for (r = 1, 2000, f = 1000!); print(f % 1000003)",
        None))
    add("kernel", "Lucas-Lehmer M4253", (
        "10 p=4253:m=2^p-1:s=4\n20 for i=1 to p-2:s=(s*s-2)@m:next\n30 print s=0",
        "p = 4253\nm = 2**p - 1\ns = 4\nfor i in range(p - 2):\n    s = (s * s - 2) % m\nprint(int(s == 0))\n",
        "p = 4253; m = 2^p - 1; s = 4; for (i = 1, p - 2, s = (s*s - 2) % m); print(s == 0)",
        None))
    add("kernel", "print 7^3000 x 3000", (
        "10 x=7^3000\n20 for i=1 to 3000:print x:next",
        "import sys\nsys.set_int_max_str_digits(10000) if hasattr(sys, 'set_int_max_str_digits') else 0\n"
        "x = 7**3000\nfor i in range(3000):\n    print(x)\n",
        "x = 7^3000; for (i = 1, 3000, print(x))",
        None))
    return t


def main():
    import argparse
    ap = argparse.ArgumentParser()
    ap.add_argument("--repeat", type=int, default=5)
    ap.add_argument("--kalmir")
    ap.add_argument("--only", help="run the tasks whose name contains this")
    ap.add_argument("--wall", action="store_true", help="elapsed time instead of CPU time")
    ap.add_argument("--instructions", action="store_true",
                    help="instructions per pass of the loops (valgrind) instead of times")
    args = ap.parse_args()
    if args.instructions:
        return instructions(args)
    b = peers.Bench(repeat=args.repeat, kalmir=args.kalmir, wall=args.wall)
    chosen = [t for t in tasks() if not args.only or args.only in t.name]
    for kind, name, k, p, g, lua, _ in chosen:
        b.interleaved(name, k, p, g, lua)  # the peers take turns, run by run
    # Every peer but Lua (whose integers wrap) must print the same numbers.
    differ = set()
    for name, peers_ in b.results.items():
        outs = {p: " ".join(o.split()) for p, (_, o) in peers_.items() if p != "lua"}
        if len(set(outs.values())) > 1:
            differ.add(name)
    # Large outputs are summarised by their length.
    for peers_ in b.results.values():
        for peer, (secs, out) in list(peers_.items()):
            if len(out) > 200:
                peers_[peer] = (secs, "%d bytes ending %s" % (len(out), out[-30:]))
    b.report()

    print("\nAgainst the goals (ratio = peer time / kalmir time):")
    for kind, name, k, p, g, lua, _ in chosen:
        cols = []
        if kind == "loop":
            for peer in ("gp", "python"):
                r = b.ratio(name, peer)
                cols.append("%s %.2f (goal 4) %s" % (peer, r, "met" if r >= 4 else "NOT met"))
            if lua is not None:
                r = b.ratio(name, "lua")
                cols.append("lua %.2f (goal 0.67) %s" % (r, "met" if r >= 1 / 1.5 else "NOT met"))
        elif kind == "rho":
            r = b.ratio(name, "gp")
            cols.append("gp %.2f (goal 3) %s" % (r, "met" if r >= 3 else "NOT met"))
        else:
            cols.append("gp %.2f" % b.ratio(name, "gp"))
        if name in differ:
            cols.append("OUTPUTS DIFFER")
        print("  %-32s %s" % (name, "; ".join(cols)))


def instructions(args):
    """The instructions per pass of each loop for every peer: the difference
    between two runs of different lengths, so start-up and printing cancel
    out. On a shared machine these figures stay put where times do not;
    they weigh every instruction alike, so they are a guide, not the goal."""
    sizes = (20000, 40000)
    runs = []
    for n in sizes:
        b = peers.Bench(repeat=1, kalmir=args.kalmir, instructions=True)
        for t in tasks(n):
            if t.kind == "loop" and (not args.only or args.only in t.name):
                b.interleaved(t.name, t.kalmir, t.python, t.gp, t.lua)
        runs.append((b, {t.name: t.passes for t in tasks(n)}))
    (b1, p1), (b2, p2) = runs
    names = ("kalmir", "python", "gp", "lua")
    print("%-32s %9s %9s %9s %9s   %s" % (("instructions per pass",) + names + ("ratios",)))
    for name, results in b2.results.items():
        per = {}
        for peer in names:
            if peer in results:
                per[peer] = (results[peer][0] - b1.results[name][peer][0]) / (p2[name] - p1[name])
        ratios = ["%s %.2f" % (p, per[p] / per["kalmir"]) for p in names[1:] if p in per]
        print("%-32s %s   %s" % (name, " ".join("%9.0f" % per[p] if p in per else "%9s" % "-"
                                                for p in names), ", ".join(ratios)))


if __name__ == "__main__":
    main()
