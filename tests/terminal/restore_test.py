#!/usr/bin/env python3
"""The terminal as it was found, on every way out: `system`, an error with
--exit-on-error, SIGTERM, SIGHUP, a crash signal; a stop gives the terminal
back and a continue takes it again. For the full screen and the line back
end alike."""

import os
import signal
import sys
import termios

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_terminal import Terminal, case, main  # noqa: E402

# The modes a raw terminal turns off and a cooked one has.
COOKED_LFLAG = termios.ICANON | termios.ECHO | termios.ISIG | termios.IEXTEN
COOKED_IFLAG = termios.ICRNL | termios.IXON


def started(kalmir, tmp, line_mode, args=(), job_control=False):
    args = list(args) + (["--line"] if line_mode else [])
    t = Terminal(kalmir, 80, 25, args=args, cwd=tmp, job_control=job_control)
    t.wait(lambda: "OK" in t.lines(), "the first prompt")
    lflag, iflag = t.modes()
    assert lflag & COOKED_LFLAG == 0, "the terminal is not in raw mode"
    return t


def assert_restored(t):
    lflag, iflag = t.modes()
    initial_lflag, initial_iflag = t.initial_modes[3], t.initial_modes[0]
    assert lflag & COOKED_LFLAG == initial_lflag & COOKED_LFLAG, (oct(lflag), oct(initial_lflag))
    assert iflag & COOKED_IFLAG == initial_iflag & COOKED_IFLAG, (oct(iflag), oct(initial_iflag))


def both(check):
    """A case for the full screen and one for the line back end."""
    def full(kalmir, tmp):
        check(kalmir, tmp, False)

    def line(kalmir, tmp):
        check(kalmir, tmp, True)
    full.__name__ = check.__name__ + "_full_screen"
    line.__name__ = check.__name__ + "_line"
    case(full)
    case(line)
    return check


@both
def system_restores(kalmir, tmp, line_mode):
    with started(kalmir, tmp, line_mode) as t:
        t.line_in("system")
        status = t.wait_exit()
        assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, status
        assert_restored(t)


@both
def exit_on_error_restores(kalmir, tmp, line_mode):
    with started(kalmir, tmp, line_mode, args=["--exit-on-error"]) as t:
        t.line_in("print 1/0")
        status = t.wait_exit()
        assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 1, status
        assert_restored(t)


@both
def termination_signals_restore(kalmir, tmp, line_mode):
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGSEGV, signal.SIGABRT):
        with started(kalmir, tmp, line_mode) as t:
            t.line_in("10 goto 10")
            t.line_in("run")
            t.settle(0.2)
            t.signal(sig)
            status = t.wait_exit()
            # The signal goes on as it would have: its default action, or the
            # handler that was there before (a sanitizer reports a crash and
            # exits with a failure status).
            signaled = os.WIFSIGNALED(status) and os.WTERMSIG(status) == sig
            reported = sig == signal.SIGSEGV and os.WIFEXITED(status) and os.WEXITSTATUS(status)
            assert signaled or reported, (sig, status)
            assert_restored(t)


@both
def stop_and_continue(kalmir, tmp, line_mode):
    with started(kalmir, tmp, line_mode, job_control=True) as t:
        t.signal(signal.SIGTSTP)
        t.wait(t.stopped, "the interpreter stopped")
        assert_restored(t)                      # the shell has a cooked terminal
        t.signal(signal.SIGCONT)
        t.wait(lambda: t.modes()[0] & COOKED_LFLAG == 0, "raw mode again")
        t.line_in("print 3*3")
        t.wait_for_text(" 9")


if __name__ == "__main__":
    main()
