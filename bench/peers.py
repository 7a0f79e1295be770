"""Side-by-side timing of the same work in kalmir and its peers.

Each peer runs a program given as text; every measurement is the median of
several runs of the whole process (its CPU time, or with wall=True the time
elapsed), taken in one session so that the figures are comparable.
Benchmarks report figures; they never pass or fail.

    from peers import Bench
    b = Bench(repeat=5)
    b.kalmir("loop", kalmir_program_text)
    b.python("loop", python_program_text)
    b.gp("loop", gp_program_text)
    b.lua("loop", lua_program_text)
    b.report()
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_KALMIR = os.path.join(ROOT, "build", "kalmir")


class Bench:
    def __init__(self, repeat=5, kalmir=None, wall=False, instructions=False):
        self.repeat = repeat
        self.wall = wall
        # Instead of a time, the instructions the process executes, counted
        # by valgrind: the same on a loaded machine as on an idle one.
        self.instructions = instructions
        self.kalmir_path = kalmir or os.environ.get("KALMIR", DEFAULT_KALMIR)
        self.results = {}   # task -> {peer: (median seconds, output)}
        self.gp_path = shutil.which("gp")
        self.lua_path = shutil.which("lua5.4")

    def _time(self, argv, stdin_text):
        """The median over the repetitions of the process's time: its CPU time
        (user and system) by default, which a machine busy with other work
        disturbs less than the elapsed time (--wall measures that instead)."""
        if self.instructions:
            return self._count(argv, stdin_text)
        times, out = [], None
        for _ in range(self.repeat):
            t0 = time.perf_counter()
            c0 = resource.getrusage(resource.RUSAGE_CHILDREN)
            p = subprocess.run(argv, input=stdin_text.encode("latin-1"), stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
            c1 = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpu = (c1.ru_utime - c0.ru_utime) + (c1.ru_stime - c0.ru_stime)
            times.append(time.perf_counter() - t0 if self.wall else cpu)
            out = p.stdout.decode("latin-1").strip()
            if p.returncode != 0:
                out += " [exit %d: %s]" % (p.returncode, p.stderr.decode("latin-1").strip()[:200])
        return statistics.median(times), out

    def _count(self, argv, stdin_text):
        """The instructions one run executes, by valgrind's callgrind."""
        p = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + argv,
                           input=stdin_text.encode("latin-1"), stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
        err = p.stderr.decode("latin-1")
        counts = [line.split(":")[-1] for line in err.splitlines() if "Collected :" in line]
        n = int(counts[-1].replace(",", "").strip()) if counts else float("nan")
        return n, p.stdout.decode("latin-1").strip()

    def _record(self, task, peer, result):
        self.results.setdefault(task, {})[peer] = result

    def kalmir(self, task, program):
        """A kalmir program, typed in batch mode (numbered lines, then run)."""
        self._record(task, "kalmir", self._time([self.kalmir_path, "--quiet"], program + "\nrun\n"))

    def _script(self, task, peer, interpreter, suffix, program):
        """A program run from a file by its interpreter."""
        with tempfile.NamedTemporaryFile("w", suffix=suffix, delete=False) as f:
            f.write(program)
        try:
            self._record(task, peer, self._time([interpreter, f.name], ""))
        finally:
            os.unlink(f.name)

    def python(self, task, program):
        self._script(task, "python", sys.executable, ".py", program)

    def gp(self, task, program):
        if not self.gp_path:
            self._record(task, "gp", (float("nan"), "gp not installed"))
            return
        self._record(task, "gp", self._time([self.gp_path, "-q", "-f", "--default", "parisizemax=1G"],
                                            program + "\nquit\n"))

    def lua(self, task, program):
        """A Lua 5.4 program (Debian's lua5.4), the reference for a fast bytecode interpreter."""
        if not self.lua_path:
            self._record(task, "lua", (float("nan"), "lua5.4 not installed"))
            return
        self._script(task, "lua", self.lua_path, ".lua", program)

    def ratio(self, task, peer):
        """The peer's median time over kalmir's for a task (above 1: kalmir is faster)."""
        peers = self.results.get(task, {})
        k = peers.get("kalmir", (float("nan"),))[0]
        t = peers.get(peer, (float("nan"),))[0]
        return t / k if k == k and t == t and k > 0 else float("nan")

    def interleaved(self, task, kalmir=None, python=None, gp=None, lua=None):
        """The given peers' programs in turn, one run of each a round for
        `repeat` rounds, so that the changing load of a shared machine weighs
        on all of them alike; records the medians as kalmir(), python() and
        gp() do."""
        peers = (("kalmir", self.kalmir, kalmir), ("python", self.python, python),
                 ("gp", self.gp, gp), ("lua", self.lua, lua))
        plan = [(peer, method, program) for peer, method, program in peers if program is not None]
        runs = {}
        rounds, self.repeat = self.repeat, 1
        try:
            for _ in range(rounds):
                for peer, method, program in plan:
                    method(task, program)
                    runs.setdefault(peer, []).append(self.results[task][peer])
        finally:
            self.repeat = rounds
        for peer, results in runs.items():
            self._record(task, peer, (statistics.median(t for t, _ in results), results[-1][1]))

    def report(self, out=sys.stdout):
        print("%-28s %10s %10s %10s %10s   %s" % ("task", "kalmir s", "python s", "gp s", "lua s",
                                               "ratios"), file=out)
        for task, peers in self.results.items():
            cols = ["%s/kalmir = %.2f" % (p, self.ratio(task, p))
                    for p in ("python", "gp", "lua") if p in peers and self.ratio(task, p) == self.ratio(task, p)]
            times = [peers.get(p, (float("nan"),))[0] for p in ("kalmir", "python", "gp", "lua")]
            print("%-28s %10.4f %10.4f %10.4f %10.4f   %s" % ((task,) + tuple(times) + (", ".join(cols),)),
                  file=out)
        for task, peers in self.results.items():
            outs = {p: r[1] for p, r in peers.items()}
            print("  %s outputs: %s" % (task, "; ".join("%s=%s" % (p, o[:60]) for p, o in outs.items())),
                  file=out)


def once_and_rounds(name, rounds, programs, **fill):
    """Two tasks from program templates (kalmir, python, gp; None for a peer
    without one) with {rounds} among their fields: the work once, as `name`,
    and `rounds` times in one process, as "name xR" (so that the work rather
    than the start-up dominates)."""
    tasks = []
    for r in (1, rounds):
        task = name + (" x%d" % r if r > 1 else "")
        texts = [t.format(rounds=r, **fill) if t is not None else None for t in programs]
        tasks.append((task, *texts))
    return tasks


def run_tasks(tasks, repeat=5, extra_args=None, interleave=False):
    """The command line every peer script shares: parses --repeat and
    --kalmir (and any options `extra_args` adds to the parser), then times
    each task of `tasks(args)`, a list of (name, kalmir, python, gp)
    program texts where a peer without a program is None, and prints the
    report. With `interleave` the peers take turns run by run (see
    Bench.interleaved)."""
    ap = argparse.ArgumentParser()
    ap.add_argument("--repeat", type=int, default=repeat)
    ap.add_argument("--kalmir")
    ap.add_argument("--wall", action="store_true", help="elapsed time instead of CPU time")
    if extra_args:
        extra_args(ap)
    args = ap.parse_args()
    b = Bench(repeat=args.repeat, kalmir=args.kalmir, wall=args.wall)
    for task, k, p, g in tasks(args):
        if interleave:
            b.interleaved(task, k, p, g)
            continue
        b.kalmir(task, k)
        if p is not None:
            b.python(task, p)
        if g is not None:
            b.gp(task, g)
    b.report()
