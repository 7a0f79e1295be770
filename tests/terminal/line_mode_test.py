#!/usr/bin/env python3
"""The line back end at a terminal: a terminal smaller than 80x25 (60x20),
and --line. Its own line editor: the cursor keys move within the line,
Up/Down recall earlier lines, escape sequences never enter the line,
Ctrl-\\ and Ctrl-Z do not end the interpreter."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_terminal import Terminal, case, main  # noqa: E402


def started(kalmir, tmp, cols=60, rows=20, args=(), env=None):
    t = Terminal(kalmir, cols, rows, args=args, cwd=tmp, env=env)
    t.wait(lambda: "OK" in t.lines(), "the first prompt")
    return t


def last_rows(t, n):
    rows = t.lines()
    while rows and rows[-1] == "":
        rows.pop()
    return rows[-n:]


@case
def small_terminal_gets_a_message_and_the_line_editor(kalmir, tmp):
    with started(kalmir, tmp) as t:
        text = " ".join(t.lines())
        assert "the terminal has 60x20 cells; the full screen needs 80x25" in text, t.dump()
        assert "the line editor is used instead" in text
        t.line_in("print 6*7")
        t.wait(lambda: last_rows(t, 3) == ["print 6*7", " 42", "OK"], "the answer")


@case
def a_terminal_without_cursor_addressing_gets_the_line_editor(kalmir, tmp):
    for term, why in (("dumb", "cannot move its cursor"), ("no-such-terminal", "not known")):
        with started(kalmir, tmp, cols=80, rows=25, env={"TERM": term}) as t:
            assert why in " ".join(t.lines()), t.dump()
            t.line_in("print 6*7")
            t.wait(lambda: last_rows(t, 2) == [" 42", "OK"], "the answer")


@case
def cursor_keys_edit_within_the_line(kalmir, tmp):
    with started(kalmir, tmp) as t:
        t.type("print 12")
        t.key("left")
        t.type("3")                       # inserted before the 2
        t.key("home", "right", "right", "right", "right", "right", "right")
        t.key("del")                      # the 1 goes
        t.key("end")
        t.type("0")
        t.wait(lambda: last_rows(t, 1) == ["print 320"], "the edited line")
        t.key("enter")
        t.wait(lambda: last_rows(t, 2) == [" 320", "OK"], "the result")
        assert t.cursor() == (0, len(t.lines()) - t.lines()[::-1].index("OK")), t.dump()


@case
def up_and_down_recall_earlier_lines(kalmir, tmp):
    with started(kalmir, tmp) as t:
        t.line_in("print 1")
        t.line_in("print 2")
        t.wait(lambda: last_rows(t, 2) == [" 2", "OK"], "two lines run")
        t.key("up", "up")
        t.wait(lambda: last_rows(t, 1) == ["print 1"], "the first line recalled")
        t.key("down")
        t.wait(lambda: last_rows(t, 1) == ["print 2"], "the second line recalled")
        t.key("backspace")
        t.type("5")
        t.key("enter")
        t.wait(lambda: last_rows(t, 2) == [" 5", "OK"], "the changed line run")


@case
def escape_sequences_never_enter_the_line(kalmir, tmp):
    with started(kalmir, tmp) as t:
        t.type("print 4")
        # F11, an unknown key, Ctrl-Left/Right and a sequence of another kind
        t.type("\x1b[23~\x1b[99~\x1b[1;5D\x1b[1;5C\x1bO5Z")
        t.type("4")
        t.key("enter")
        t.wait(lambda: last_rows(t, 3) == ["print 44", " 44", "OK"], "the line without escapes")


@case
def ctrl_keys_do_not_end_the_interpreter(kalmir, tmp):
    with started(kalmir, tmp) as t:
        t.key("ctrl-backslash")
        t.key("ctrl-z")
        t.type("print 8")
        t.key("enter")
        t.wait(lambda: last_rows(t, 2) == [" 8", "OK"], "still running")


@case
def ctrl_c_abandons_the_typed_line(kalmir, tmp):
    with started(kalmir, tmp) as t:
        t.type('print "never"')
        t.wait(lambda: last_rows(t, 1) == ['print "never"'], "the typed line")
        t.key("ctrl-c")
        t.wait(lambda: last_rows(t, 1) == ["OK"], "the line gone")
        t.line_in("print 9")
        t.wait(lambda: last_rows(t, 2) == [" 9", "OK"], "the next line runs")
        assert "never" not in " ".join(t.lines())


@case
def function_keys_and_input(kalmir, tmp):
    with started(kalmir, tmp) as t:
        t.line_in("10 input a: print a*2")
        t.key("f5")                        # "run" and Enter
        t.wait(lambda: last_rows(t, 1) == ["? "] or last_rows(t, 1) == ["?"], "the input prompt")
        t.line_in("21")
        t.wait(lambda: last_rows(t, 3) == ["? 21", " 42", "OK"], "the answer used")


@case
def ctrl_c_breaks_a_running_program(kalmir, tmp):
    with started(kalmir, tmp) as t:
        t.line_in("for i=1 to 10^9:next")
        t.settle(0.3)
        t.key("ctrl-c")
        t.wait(lambda: last_rows(t, 1) == ["Break"], "the break")


@case
def line_option_at_a_full_size_terminal(kalmir, tmp):
    with started(kalmir, tmp, cols=80, rows=25, args=["--line"]) as t:
        # No key line, no message: the stream of the line back end.
        assert not any("load" in row for row in t.lines()), t.dump()
        t.line_in("print 2^70")
        t.wait(lambda: last_rows(t, 2) == [" 1180591620717411303424", "OK"], "the answer")


@case
def a_long_line_wraps_and_edits(kalmir, tmp):
    with started(kalmir, tmp) as t:
        digits = "1234567890" * 7
        t.type("print " + digits)
        t.key("home")
        for _ in range(6):
            t.key("right")
        t.type("-")
        t.wait(lambda: last_rows(t, 2) == ["print -" + digits[:53], digits[53:]],
               "the wrapped line")
        t.key("enter")
        t.wait(lambda: last_rows(t, 1) == ["OK"], "the answer")
        assert "-" + digits[:53] in " ".join(t.lines()), t.dump()



@case
def the_selection_screen_names_the_highlighted_file(kalmir, tmp):
    for name in ("ONE.KM", "TWO.KM"):
        with open(os.path.join(tmp, name), "w") as f:
            f.write('10 print "%s"\n' % name)
    with started(kalmir, tmp) as t:
        t.line_in("load")
        t.wait(lambda: "> ONE          1" in t.lines(), "the first entry named")
        t.key("right")
        t.wait(lambda: "> TWO          1" in t.lines(), "the highlight named after a move")
        t.key("enter")
        t.wait(lambda: 'load "TWO.KM"' in t.lines(), "the echo of the choice")
        t.line_in("run")
        t.wait(lambda: "TWO.KM" in t.lines(), "the program chosen ran")

if __name__ == "__main__":
    main()
