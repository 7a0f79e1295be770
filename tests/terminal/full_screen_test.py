#!/usr/bin/env python3
"""The full screen at a terminal of 80x25 (and larger): what the screen
shows after real key sequences, its attributes and the cursor, the screen
editor's paths (editing a listed line in place, insert mode across a line
end, paging, auto, edit, Ctrl-C on a line being typed) and the statements
of the text screen."""

import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_terminal import Terminal, case, main  # noqa: E402

KEY_LINE = ('   load " dir "* auto   list     run    save " xref   append   edit   cont')


def started(kalmir, tmp, cols=80, rows=25, args=()):
    t = Terminal(kalmir, cols, rows, args=args, cwd=tmp)
    t.wait_for_row(5, "OK")
    return t


def clear(t):
    """A cleared screen: "OK" on row 0, the cursor at the start of row 1."""
    t.line_in("cls")
    t.wait(lambda: t.line(0) == "OK" and t.line(1) == "" and t.cursor() == (0, 1),
           "a cleared screen")


@case
def start_up_screen_and_key_line(kalmir, tmp):
    with started(kalmir, tmp) as t:
        assert t.line(0) == "KALMIR86(CGA) for IBM-PC version 8.8f", t.dump()
        assert t.line(3) == "Words for long variables 540 (Words for internal calculation 540)"
        assert t.line(4) == "Free text area  = 39655 bytes"
        t.wait(lambda: t.line(24) == KEY_LINE, "the key line")
        assert t.cursor() == (0, 6) and not t.cursor_hidden(), t.dump()
        # Labels are black on light grey (0x70); the cells between them are empty.
        label = t.cell(3, 24)
        assert (label.data, label.fg, label.bg) == ("l", "black", "white"), label
        gap = t.cell(9, 24)
        assert (gap.fg, gap.bg) == ("default", "default"), gap


@case
def editing_a_listed_line_in_place(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        t.line_in('10 print "abc"')
        t.line_in("20 print 2")
        t.line_in("list")
        t.wait_for_row(6, "OK")
        assert t.line(4) == '   10   print "abc"'
        # Up three rows onto line 10, right to the "a", overwrite it.
        t.key("up", "up", "up")
        for _ in range(15):
            t.key("right")
        t.type("x")
        t.wait_for_row(4, '   10   print "xbc"')
        t.key("enter")   # the logical line under the cursor is read back
        t.wait(lambda: t.cursor() == (0, 5), "the cursor below the edited line")
        t.key("down", "down")
        clear(t)
        t.line_in("list")
        t.wait_for_row(2, '   10   print "xbc"')
        assert t.line(3) == "   20   print 2"


@case
def insert_mode_across_a_line_end(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        t.type("a" * 79 + "Z")                   # one full row: the cursor goes on below
        t.wait(lambda: t.cursor() == (0, 2), "the cursor after a full row")
        t.key("up")
        t.raw.clear()
        t.key("ins")           # the block cursor of insert mode: curses' "very visible" one
        t.wait(lambda: b"\x1b[?12;25h" in t.raw, "the very visible cursor (cvvis)")
        t.type("*")
        t.wait_for_row(1, "*" + "a" * 79)
        assert t.line(2) == "Z", t.dump()          # the last cell moved to the next row
        # Enter reads both rows back as one line: a syntax error, not two.
        t.key("enter")
        t.wait_for_text("Syntax error")


@case
def ctrl_c_abandons_the_line_being_typed(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        t.type("print 12345")
        t.wait_for_row(1, "print 12345")
        t.key("ctrl-c")
        # The abandoned text stays on the screen and was not run; the cursor
        # stays where it was.
        t.settle()
        assert t.line(2) == "" and t.cursor() == (11, 1), t.dump()
        t.key("home", "ctrl-y")
        t.line_in("print 6")
        t.wait_for_row(2, " 6")


@case
def paging_back_and_forward(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        for n in range(10, 410, 10):
            t.line_in("%d print %d" % (n, n))
        t.wait(lambda: t.cursor()[1] == 23, "lines typed")
        t.line_in("cls:list 300-330")
        t.wait_for_row(4, "OK")
        # PgUp: from the line before the top listed one, 20 (B - 4) lines
        # further back, 22 (B - 2) lines from the window's top.
        t.key("pgup")
        t.wait_for_row(0, "   90   print 90")
        assert t.line(21) == "  300   print 300", t.dump()
        assert t.line(22) == "", t.dump()
        # PgDn (an abandoned line): from the bottom listed line, the page.
        t.key("pgdn")
        t.wait_for_row(0, "  300   print 300")
        assert t.line(10) == "  400   print 400", t.dump()
        assert t.line(11) == ""


@case
def line_back_and_line_forward(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        for n in (10, 20, 30, 40):
            t.line_in("%d print %d" % (n, n))
        t.line_in("cls:list 20-30")
        t.wait_for_row(2, "OK")
        # Ctrl-W: line 10 above the top listed line, the rows above emptied.
        t.key("ctrl-w")
        t.wait_for_row(0, "   10   print 10")
        assert t.line(1) == "   20   print 20", t.dump()
        # Ctrl-Z: the bottom listed line (30) and the one after it.
        t.key("ctrl-z")
        t.wait_for_row(3, "   40   print 40")
        assert t.line(2) == "   30   print 30", t.dump()


@case
def auto_numbers_lines(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        t.line_in("auto 100")
        t.wait(lambda: t.line(2) == "  100" and t.cursor() == (8, 2), "line 100 offered")
        t.line_in("print 1")
        t.wait(lambda: t.line(3) == "  110" and t.cursor() == (8, 3), "line 110 offered")
        t.type("  print 2")
        t.key("enter")
        # Indented like the line before: typing starts at column 10.
        t.wait(lambda: t.line(4) == "  120" and t.cursor() == (10, 4), "line 120 offered")
        t.key("ctrl-c")
        t.wait_for_row(5, "OK")
        t.line_in("list")
        t.wait_for_row(8, "  110     print 2")


@case
def edit_lists_around_the_line(kalmir, tmp):
    with started(kalmir, tmp) as t:
        for n in range(10, 310, 10):
            t.line_in("%d print %d" % (n, n))
        t.line_in("edit 150")
        # Ten lines (24 / 2 - 2) before 150, then as many as fit; the cursor
        # in column 8 of line 150.
        t.wait_for_row(0, "   50   print 50")
        t.wait(lambda: t.cursor() == (8, 10), "the cursor on line 150")
        assert t.line(10) == "  150   print 150" and t.line(23) == "  280   print 280", t.dump()


@case
def function_keys_type_their_strings(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        t.line_in('10 print "ran"')
        t.key("f4")                      # "list " and erase to the end of the line
        t.wait_for_row(2, "list")
        t.key("enter")
        t.wait_for_row(3, '   10   print "ran"')
        t.key("f5")                      # "run" and Enter
        t.wait_for_row(6, "ran")
        t.line_in('key 5,"print 7*6"')
        t.wait(lambda: t.line(24).startswith('   load " dir "* auto   list     print'),
               "F5's label")
        t.key("f5")
        t.key("enter")
        t.wait_for_text(" 42")


@case
def text_statements_colour_and_cursor(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        t.line_in('color 30: print "yel": color')
        t.wait_for_text("yel")
        row = [i for i, line in enumerate(t.lines()) if line == "yel"][0]
        c = t.cell(0, row)
        assert (c.fg, c.bg, c.bold) == ("brown", "blue", True), (c, t.dump())
        t.line_in('locate 200,5: print "here";: locate 0,20')
        t.wait(lambda: t.line(5).endswith("h") and t.line(6) == "ere", "text at column 79")
        t.line_in("cls 4")
        t.wait_for_text("Illegal parameter")
        t.line_in("console 0,10,0")
        t.wait(lambda: t.line(24) == "", "the key line switched off")
        t.line_in("console")
        t.wait(lambda: t.line(24) == KEY_LINE, "the key line back")


@case
def cursor_hidden_while_a_statement_runs(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        t.line_in("pause 30")
        t.wait(lambda: t.cursor_hidden(), "the cursor hidden during pause")
        t.wait(lambda: t.line(2) == "OK" and not t.cursor_hidden(), "the cursor back at the prompt")


@case
def ctrl_c_breaks_a_running_program(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        t.line_in("10 for i=1 to 10^9:next")
        t.line_in("run")
        t.settle(0.3)
        t.key("ctrl-c")
        t.wait_for_text("Break in 10")
        t.line_in("20 goto 20")
        t.line_in("run 20")


@case
def signal_from_outside_breaks(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        t.line_in("10 goto 10")
        t.line_in("run")
        t.settle(0.3)
        t.signal(signal.SIGINT)
        t.wait_for_text("Break in 10")


@case
def ctrl_s_pauses_a_listing_until_a_key(kalmir, tmp):
    with started(kalmir, tmp) as t:
        for n in range(1, 301):
            t.line_in("%d print %d" % (n, n))
        clear(t)
        t.line_in("list")
        t.wait_for_text("   30   print 30")
        t.key("ctrl-s")
        t.settle(0.3)
        frozen = t.lines()
        t.pump(0.6)
        assert t.lines() == frozen, "the listing went on during the pause"
        t.type("q")
        t.pump(0.3)
        assert t.lines() != frozen, "the listing did not go on"
        t.key("ctrl-c")       # stops the listing with the prompt
        t.wait(lambda: "OK" in t.lines(), "the prompt after the stopped listing")
        assert "  300   print 300" not in t.lines(), t.dump()


@case
def keys_that_are_signals_elsewhere_are_keys(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        # Each alone: Ctrl-Z drops keys typed ahead of it, ESC and a letter is Alt.
        for name in ("ctrl-backslash", "ctrl-z", "f12", "esc"):
            t.key(name)
            t.settle(0.2)
        t.line_in("print 5*5")
        t.wait_for_row(2, " 25")


@case
def larger_terminal_shows_the_screen_at_the_top_left(kalmir, tmp):
    with started(kalmir, tmp, cols=100, rows=30) as t:
        t.wait(lambda: t.line(24) == KEY_LINE, "the key line on row 24")
        assert all(t.line(r) == "" for r in range(25, 30)), t.dump()
        t.line_in("print " + "9" * 90)
        # The model is 80 columns wide: the number wraps at column 80.
        t.wait(lambda: t.line(8) == " " + "9" * 79 and t.line(9) == "9" * 11, "a wrapped row")


@case
def resize_redraws(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        t.line_in('print "still here"')
        t.wait_for_row(2, "still here")
        t.resize(100, 30)
        t.wait(lambda: t.line(2) == "still here" and t.line(24) == KEY_LINE, "redrawn at 100x30")
        t.resize(80, 25)
        t.line_in("print 1+1")
        t.wait(lambda: t.line(5) == " 2" and t.line(2) == "still here", "redrawn at 80x25")


@case
def code_page_437_both_ways(kalmir, tmp):
    with started(kalmir, tmp) as t:
        clear(t)
        t.line_in('10 a$="é═"')
        t.line_in('save "cp","a"')
        t.wait_for_row(3, "OK")
        t.line_in("list")
        t.wait_for_row(5, '   10   A$="é═"')
        saved = open(os.path.join(tmp, "cp.KM"), "rb").read()
        assert '"é═"'.encode("cp437") in saved, saved


@case
def shift_jis_cells_are_two_columns_wide(kalmir, tmp):
    with started(kalmir, tmp, args=["--codepage=932"]) as t:
        clear(t)
        t.line_in('print "あい";"ｱ"')
        t.wait_for_row(2, "あいｱ")
        # Four cells of the model: two characters two columns wide each.
        assert [t.cell(c, 2).data for c in range(5)] == ["あ", "", "い", "", "ｱ"], t.dump()


if __name__ == "__main__":
    main()
