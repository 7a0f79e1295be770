"""Side-by-side timing of the same work in kalmir and its peers.

Each peer runs a program given as text; every measurement is the median of
several runs of the whole process, taken in one session so that the figures
are comparable. Benchmarks report figures; they never pass or fail.

    from peers import Bench
    b = Bench(repeat=5)
    b.kalmir("loop", kalmir_program_text)
    b.python("loop", python_program_text)
    b.gp("loop", gp_program_text)
    b.report()
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_KALMIR = os.path.join(ROOT, "build", "kalmir")


class Bench:
    def __init__(self, repeat=5, kalmir=None):
        self.repeat = repeat
        self.kalmir_path = kalmir or os.environ.get("KALMIR", DEFAULT_KALMIR)
        self.results = {}   # task -> {peer: (median seconds, output)}
        self.gp_path = shutil.which("gp")

    def _time(self, argv, stdin_text):
        times, out = [], None
        for _ in range(self.repeat):
            t0 = time.perf_counter()
            p = subprocess.run(argv, input=stdin_text.encode("latin-1"), stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
            times.append(time.perf_counter() - t0)
            out = p.stdout.decode("latin-1").strip()
            if p.returncode != 0:
                out += " [exit %d: %s]" % (p.returncode, p.stderr.decode("latin-1").strip()[:200])
        return statistics.median(times), out

    def _record(self, task, peer, result):
        self.results.setdefault(task, {})[peer] = result

    def kalmir(self, task, program):
        """A kalmir program, typed in batch mode (numbered lines, then run)."""
        self._record(task, "kalmir", self._time([self.kalmir_path, "--quiet"], program + "\nrun\n"))

    def python(self, task, program):
        with tempfile.NamedTemporaryFile("w", suffix=".py", delete=False) as f:
            f.write(program)
        try:
            self._record(task, "python", self._time([sys.executable, f.name], ""))
        finally:
            os.unlink(f.name)

    def gp(self, task, program):
        if not self.gp_path:
            self._record(task, "gp", (float("nan"), "gp not installed"))
            return
        self._record(task, "gp", self._time([self.gp_path, "-q", "-f", "--default", "parisizemax=1G"],
                                            program + "\nquit\n"))

    def interleaved(self, task, kalmir=None, python=None, gp=None):
        """The given peers' programs in turn, one run of each a round for
        `repeat` rounds, so that the changing load of a shared machine weighs
        on all of them alike; records the medians as kalmir(), python() and
        gp() do."""
        peers = (("kalmir", self.kalmir, kalmir), ("python", self.python, python),
                 ("gp", self.gp, gp))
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
        print("%-28s %12s %12s %12s   %s" % ("task", "kalmir s", "python s", "gp s", "ratios"), file=out)
        for task, peers in self.results.items():
            k = peers.get("kalmir", (float("nan"), ""))[0]
            cols = []
            for peer in ("python", "gp"):
                t = peers.get(peer, (float("nan"), ""))[0]
                if peer in peers and k == k and t == t and k > 0:
                    cols.append("%s/kalmir = %.2f" % (peer, t / k))
            print("%-28s %12.4f %12.4f %12.4f   %s" % (
                task, k, peers.get("python", (float("nan"),))[0], peers.get("gp", (float("nan"),))[0],
                ", ".join(cols)), file=out)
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
    if extra_args:
        extra_args(ap)
    args = ap.parse_args()
    b = Bench(repeat=args.repeat, kalmir=args.kalmir)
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
