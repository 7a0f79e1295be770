"""A terminal for tests: runs the interpreter in a pseudo-terminal and shows
what it draws through a terminal emulator (pyte), so that a test can type
real key sequences and look at the screen's rows, attributes and cursor.

The emulator is pyte's screen with the few xterm functions that curses uses
for TERM=xterm-256color and pyte 0.8 lacks: REP (CSI n b, repeat the last
character), SU and SD (CSI n S / CSI n T, scroll the region).

    with Terminal(kalmir, cols=80, rows=25) as t:
        t.wait_for_text("OK")
        t.type("print 2^10\\r")
        t.wait_for_row(7, " 1024")

Keys (xterm's sequences in its normal cursor mode) are in KEYS.
"""

import fcntl
import os
import select
import signal
import struct
import sys
import termios
import time

try:
    import pyte
except ImportError:  # the harness cannot run without its emulator: that is a failure
    sys.stderr.write("pyte is missing (Debian: python3-pyte); run it with /usr/bin/python3\n")
    raise

KEYS = {
    "up": "\x1b[A", "down": "\x1b[B", "right": "\x1b[C", "left": "\x1b[D",
    "home": "\x1b[H", "end": "\x1b[F", "ins": "\x1b[2~", "del": "\x1b[3~",
    "pgup": "\x1b[5~", "pgdn": "\x1b[6~", "ctrl-left": "\x1b[1;5D", "ctrl-right": "\x1b[1;5C",
    "ctrl-home": "\x1b[1;5H",
    "f1": "\x1bOP", "f2": "\x1bOQ", "f3": "\x1bOR", "f4": "\x1bOS", "f5": "\x1b[15~",
    "f6": "\x1b[17~", "f7": "\x1b[18~", "f8": "\x1b[19~", "f9": "\x1b[20~", "f10": "\x1b[21~",
    "f12": "\x1b[24~", "enter": "\r", "backspace": "\x7f", "esc": "\x1b",
    "ctrl-c": "\x03", "ctrl-s": "\x13", "ctrl-q": "\x11", "ctrl-w": "\x17", "ctrl-z": "\x1a",
    "ctrl-r": "\x12", "ctrl-v": "\x16", "ctrl-y": "\x19", "ctrl-backslash": "\x1c",
}

DEFAULT_TIMEOUT = 15.0   # the machine may be busy: waits are generous, checks exact


class XtermScreen(pyte.Screen):
    """pyte's screen with REP, SU and SD."""

    def __init__(self, cols, rows):
        super().__init__(cols, rows)
        self.last_char = " "

    def draw(self, data):
        if data:
            self.last_char = data[-1]
        super().draw(data)

    def repeat_character(self, count=1, *args, **kwargs):
        self.draw(self.last_char * max(count, 1))

    def _scroll(self, count, up):
        top, bottom = self.margins or pyte.screens.Margins(0, self.lines - 1)
        for _ in range(max(count, 1)):
            if up:
                for y in range(top, bottom):
                    self.buffer[y] = self.buffer[y + 1]
                self.buffer.pop(bottom, None)
            else:
                for y in range(bottom, top, -1):
                    self.buffer[y] = self.buffer[y - 1]
                self.buffer.pop(top, None)
        self.dirty.update(range(self.lines))

    def scroll_up(self, count=1, *args, **kwargs):
        self._scroll(count, True)

    def scroll_down(self, count=1, *args, **kwargs):
        self._scroll(count, False)


class XtermStream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, b="repeat_character", S="scroll_up", T="scroll_down")


class Terminal:
    """The interpreter in a pseudo-terminal of cols x rows cells."""

    def __init__(self, kalmir, cols=80, rows=25, args=(), cwd=None, env=None, job_control=False):
        self.cols, self.rows = cols, rows
        self.screen = XtermScreen(cols, rows)
        self.stream = XtermStream(self.screen)
        self.raw = bytearray()          # everything the program wrote
        master, slave = os.openpty()
        self._set_size(slave, cols, rows)
        self.initial_modes = termios.tcgetattr(slave)   # before the interpreter can change them
        environment = dict(os.environ)
        environment.update({"TERM": "xterm-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
        if env:
            environment.update(env)
        report_r, report_w = os.pipe()
        pid = os.fork()
        if pid == 0:
            try:
                os.close(report_r)
                os.setsid()
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(slave, fd)
                if cwd:
                    os.chdir(cwd)
                if job_control:
                    self._run_as_job(kalmir, args, environment, report_w)
                os.execve(kalmir, [kalmir] + list(args), environment)
            finally:
                os._exit(127)
        os.close(report_w)
        with os.fdopen(report_r, "rb") as report:
            reported = report.read()
        self.parent = pid                   # what wait_exit waits for
        self.pid = int(reported) if reported else pid   # the interpreter
        self.master = master
        self.slave = slave              # kept open: the modes can be read after the exit
        self.status = None

    @staticmethod
    def _run_as_job(kalmir, args, environment, report_w):
        """As a shell with job control runs a command: the interpreter in a
        process group of its own, the terminal's foreground group, below a
        parent in the same session (so that a stop signal stops it). The
        parent ends as the interpreter ends."""
        job = os.fork()
        if job == 0:
            os.setpgid(0, 0)
            os.execve(kalmir, [kalmir] + list(args), environment)
        os.setpgid(job, job)
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        os.tcsetpgrp(0, job)
        os.write(report_w, str(job).encode())
        os.close(report_w)
        while True:
            _, status = os.waitpid(job, os.WUNTRACED)
            if os.WIFSTOPPED(status):
                continue
            if os.WIFSIGNALED(status):
                signal.signal(os.WTERMSIG(status), signal.SIG_DFL)
                os.kill(os.getpid(), os.WTERMSIG(status))
            os._exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 1)

    def stopped(self):
        """The interpreter is stopped (job control)."""
        with open("/proc/%d/stat" % self.pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "T"

    @staticmethod
    def _set_size(fd, cols, rows):
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    # ---- Reading -------------------------------------------------------------

    def pump(self, seconds=0.05):
        """Takes what the program wrote within `seconds`; False once it has gone."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            r, _, _ = select.select([self.master], [], [], max(left, 0))
            if not r:
                return True
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return False
            if not data:
                return False
            self.raw += data
            self.stream.feed(data)
            if left <= 0:
                return True

    def wait(self, condition, what, timeout=DEFAULT_TIMEOUT):
        end = time.monotonic() + timeout
        while True:
            if condition():
                return
            if time.monotonic() > end or not self.pump(0.05):
                if condition():
                    return
                raise AssertionError("timed out waiting for %s; the screen:\n%s" %
                                     (what, self.dump()))

    def settle(self, quiet=0.3, timeout=DEFAULT_TIMEOUT):
        """Waits until the program has written nothing for `quiet` seconds."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            before = len(self.raw)
            if not self.pump(quiet):
                return
            if len(self.raw) == before:
                return

    def wait_for_text(self, text, timeout=DEFAULT_TIMEOUT):
        self.wait(lambda: any(text in row for row in self.lines()), repr(text), timeout)

    def wait_for_row(self, row, text, timeout=DEFAULT_TIMEOUT):
        self.wait(lambda: self.line(row) == text, "row %d == %r" % (row, text), timeout)

    # ---- Looking ---------------------------------------------------------------

    def lines(self):
        return [line.rstrip() for line in self.screen.display]

    def line(self, row):
        return self.screen.display[row].rstrip()

    def cell(self, col, row):
        return self.screen.buffer[row][col]

    def cursor(self):
        return (self.screen.cursor.x, self.screen.cursor.y)

    def cursor_hidden(self):
        return self.screen.cursor.hidden

    def dump(self):
        rows = ["%2d|%s|" % (i, line) for i, line in enumerate(self.screen.display)]
        return "\n".join(rows) + "\ncursor %s hidden %s" % (self.cursor(), self.cursor_hidden())

    # ---- Typing ----------------------------------------------------------------

    def type(self, text):
        os.write(self.master, text.encode("utf-8") if isinstance(text, str) else text)

    def key(self, *names):
        for name in names:
            self.type(KEYS[name])

    def line_in(self, text):
        """Types a line and Enter."""
        self.type(text + "\r")

    def resize(self, cols, rows):
        self.cols, self.rows = cols, rows
        self.screen.resize(rows, cols)
        self._set_size(self.master, cols, rows)

    # ---- The end -----------------------------------------------------------------

    def signal(self, sig):
        os.kill(self.pid, sig)

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.pump(0.05)
            pid, status = os.waitpid(self.parent, os.WNOHANG)
            if pid:
                self.status = status
                return status
        raise AssertionError("the interpreter did not exit; the screen:\n" + self.dump())

    def modes(self):
        """The terminal's modes as the program left them (lflag, iflag)."""
        attrs = termios.tcgetattr(self.slave)
        return attrs[3], attrs[0]

    def close(self):
        if self.status is None:
            for pid in {self.pid, self.parent}:
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            try:
                os.waitpid(self.parent, 0)
            except OSError:
                pass
        os.close(self.master)
        os.close(self.slave)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# ---- Running a file of cases ------------------------------------------------------

CASES = []


def case(fn):
    CASES.append(fn)
    return fn


def main():
    import argparse
    import tempfile
    import traceback

    parser = argparse.ArgumentParser()
    parser.add_argument("--kalmir", required=True)
    parser.add_argument("--build", default=None)
    parser.add_argument("only", nargs="*", help="names of cases to run")
    args = parser.parse_args()
    failures = 0
    for fn in CASES:
        if args.only and fn.__name__ not in args.only:
            continue
        with tempfile.TemporaryDirectory() as tmp:
            try:
                fn(os.path.abspath(args.kalmir), tmp)
                print("ok   %s" % fn.__name__)
            except Exception:
                failures += 1
                print("FAIL %s" % fn.__name__)
                traceback.print_exc(file=sys.stdout)
    print("%d case(s) failed" % failures if failures else "all cases passed")
    sys.exit(1 if failures else 0)
