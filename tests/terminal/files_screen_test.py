#!/usr/bin/env python3
"""The file-selection screen, the help window and doscmd on the full
screen (80x25): the entries and their highlight as the terminal shows
them, the cursor keys, Space for the contents, Enter and Esc; the help
entry framed over the screen and gone after a key; a shell command's
output held until a key, then the screen back."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_terminal import Terminal, case, main  # noqa: E402

HELP_LINE = "<RET>:select    <ESC>:cancel    <SPACE>:display contents"


def started(kalmir, tmp):
    t = Terminal(kalmir, 80, 25, cwd=tmp)
    t.wait_for_row(5, "OK")
    return t


def write(tmp, name, text):
    with open(os.path.join(tmp, name), "w", encoding="utf-8") as f:
        f.write(text)


def lit(t, col, row):
    """The cell shows the highlight: black on light grey."""
    c = t.cell(col, row)
    return (c.fg, c.bg) == ("black", "white")


@case
def choosing_a_program_with_the_cursor_keys(kalmir, tmp):
    write(tmp, "ALPHA.KM", "10 print \"alpha\"\n")
    write(tmp, "BETA.KM", "10 print \"beta\"\n20 print \"two\"\n")
    write(tmp, "NOTES.TXT", "not a program\n")
    with started(kalmir, tmp) as t:
        t.line_in("load")
        t.wait_for_row(1, HELP_LINE)
        assert t.line(0) == "ALPHA        1  BETA         1", t.dump()
        assert lit(t, 0, 0) and lit(t, 13, 0) and not lit(t, 14, 0) and not lit(t, 16, 0)
        t.key("right")
        t.wait(lambda: lit(t, 16, 0) and not lit(t, 0, 0), "the highlight on BETA")
        # Space: the beginning of BETA, until a key; then the listing again.
        t.type(" ")
        t.wait_for_row(0, "10 print \"beta\"")
        assert t.line(1) == "20 print \"two\"", t.dump()
        t.type("x")
        t.wait_for_row(1, HELP_LINE)
        assert lit(t, 16, 0), t.dump()
        t.key("enter")
        t.wait_for_text('load "BETA.KM"')
        t.wait_for_text("OK")
        t.line_in("run")
        t.wait_for_text("two")


@case
def esc_gives_up_and_keeps_the_program(kalmir, tmp):
    write(tmp, "ONE.KM", "10 print 1\n")
    with started(kalmir, tmp) as t:
        t.line_in("10 print \"kept\"")
        t.line_in("load")
        t.wait_for_row(1, HELP_LINE)
        t.key("esc")
        t.wait_for_row(2, "OK")   # below the listing
        t.line_in("run")
        t.wait_for_text("kept")


@case
def a_name_the_code_page_has_is_shown_as_the_host_shows_it(kalmir, tmp):
    write(tmp, "caf\u00e9.km", "10 print \"accent\"\n")
    with started(kalmir, tmp) as t:
        t.line_in("load")
        t.wait_for_row(1, HELP_LINE)
        assert t.line(0) == "caf\u00e9         1", t.dump()
        t.key("enter")
        t.wait_for_text('load "caf\u00e9.km"')
        t.line_in("run")
        t.wait_for_text("accent")


@case
def the_help_window_over_the_word_at_the_cursor(kalmir, tmp):
    with started(kalmir, tmp) as t:
        t.line_in("cls")
        t.wait(lambda: t.line(0) == "OK" and t.cursor() == (0, 1), "a cleared screen")
        t.type("print gcd")
        t.wait_for_row(1, "print gcd")
        t.key("ctrl-backslash")
        t.wait_for_text("gcd(a, b, ...)")
        rows = t.lines()
        frame = [r for r in rows if "The greatest common divisor" in r]
        assert frame and frame[0].strip().startswith("\u2502"), t.dump()   # box drawing
        t.type("q")   # any key takes the window away
        t.wait(lambda: not any("gcd(a, b" in r for r in t.lines()), "the window gone")
        assert t.line(1) == "print gcd", t.dump()
        t.type("(12,18)")
        t.key("enter")
        t.wait_for_row(2, " 6")


@case
def doscmd_shows_the_command_and_comes_back_after_a_key(kalmir, tmp):
    with started(kalmir, tmp) as t:
        t.line_in('doscmd "echo output of the shell"')
        t.wait_for_text("output of the shell")
        t.wait_for_text("[press a key to return]")
        t.type("x")
        t.wait(lambda: not any("press a key" in r for r in t.lines()), "the screen back")
        t.wait_for_text("OK")
        t.line_in("print 7*6")
        t.wait_for_text(" 42")


if __name__ == "__main__":
    main()
