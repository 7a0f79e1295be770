#include "exec/console_statements.h"

#include <optional>

#include "ext/graphics_mode.h"
#include "ext/graphics_statements.h"
#include "funcs/arguments.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/strings.h"

namespace kalmir {

namespace {

bool AtStatementEnd(const Interp& I) {
  uint8_t b = PeekItem(I);
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}

// An argument that may be left out: nothing at the end of the statement or
// before its comma. Its value must be an integer 0..65535, else "Illegal
// parameter" (after `onInvalid`, when given).
std::optional<int> OptionalWord(Interp& I, void (*onInvalid)(Interp&) = nullptr) {
  if (AtStatementEnd(I) || PeekItem(I) == tok::kComma) return std::nullopt;
  WordResult w = WordArgument(I);
  if (!w.ok) {
    if (onInvalid) onInvalid(I);
    Raise(ErrorCode::IllegalParameter);
  }
  return w.value;
}

// A comma, when one follows; the statement must end otherwise.
bool NextArgument(Interp& I) {
  if (PeekItem(I) == tok::kComma) {
    ++I.tp;
    return true;
  }
  if (!AtStatementEnd(I)) Raise(ErrorCode::SyntaxError);
  return false;
}

void Locate(Interp& I, uint8_t devices) {
  std::optional<int> x = OptionalWord(I);
  std::optional<int> y;
  if (NextArgument(I)) {
    y = OptionalWord(I);
    NextArgument(I);
  }
  I.con.Locate(devices, x, y);
}

// Waits for `count` changes of the tick counter, showing the screen first;
// an armed break ends the wait early (the statement loop then breaks).
void WaitTicks(Interp& I, int count) {
  I.con.Flush();
  for (int i = 0; i < count && !*I.breakArmed; ++i) I.clock->WaitForNextTick();
}

void ResetWindowOnly(Interp& I) { I.con.ResetWindow(); }

}  // namespace

// `cls` [n]: 0 or 1 the text screen; 2 the graphics screen when a graphics
// mode is on, else the text screen; 3 both.
void ClsCommand(Interp& I) {
  std::optional<int> n = OptionalWord(I);
  NextArgument(I);
  const bool graphics = GraphicsModeOn(I);
  switch (n.value_or(0)) {
    case 0: case 1:
      I.con.ClearScreen();
      return;
    case 2:
      if (graphics) return ClearGraphicsView(I);
      I.con.ClearScreen();
      return;
    case 3:
      I.con.ClearScreen();
      if (graphics) ClearGraphicsView(I);
      return;
    default:
      Raise(ErrorCode::IllegalParameter);
  }
}

// `color` n: the text attribute (and, outside graphics, the fill attribute).
// `color` alone: both back to 0x07, and in graphics the palette loaded again.
// `color = (n, c)`: palette register n becomes c.
void ColorStatement(Interp& I) {
  if (PeekItem(I) == tok::kEq) {
    ++I.tp;
    return ColorPaletteForm(I);
  }
  std::optional<int> n = OptionalWord(I);
  NextArgument(I);
  if (!n) {
    I.con.ResetAttributes();
    return ResetGraphicsColours(I);
  }
  if (*n > 0xFF) Raise(ErrorCode::IllegalParameter);   // an attribute is a byte
  I.con.SetTextAttribute(uint8_t(*n), /*alsoFill=*/!GraphicsModeOn(I));
}

void LocateStatement(Interp& I) { Locate(I, I.con.printMask); }

void LlocateStatement(Interp& I) { Locate(I, I.con.lprintMask); }

// `width` [n][, m]: evaluated and ignored; the screen has the size it has.
void WidthCommand(Interp& I) {
  for (;;) {
    if (!AtStatementEnd(I) && PeekItem(I) != tok::kComma) {
      EvalExpression(I);
      I.calc.Pop();
    }
    if (!NextArgument(I)) return;
  }
}

// `console` [top][, [lines][, keyline]].
void ConsoleCommand(Interp& I) {
  LeaveGraphics(I);
  if (AtStatementEnd(I)) return I.con.ResetWindow();
  std::optional<int> top = OptionalWord(I, ResetWindowOnly);
  std::optional<int> lines, keyLine;
  if (NextArgument(I)) {
    lines = OptionalWord(I, ResetWindowOnly);
    if (NextArgument(I)) {
      keyLine = OptionalWord(I, ResetWindowOnly);
      NextArgument(I);
    }
  }
  I.con.SetWindow(top, lines, keyLine);
}

// `beep`: one tone of a tick, started at a tick. `beep` n: the tone on
// (n not 0) until `beep 0`.
void BeepCommand(Interp& I) {
  if (AtStatementEnd(I)) {
    I.clock->WaitForNextTick();
    I.con.Beep();
    I.clock->WaitForNextTick();
    return;
  }
  EvalExpression(I);
  bool on = !TopValue(I).isZero();
  I.calc.Pop();
  NextArgument(I);
  I.con.SetTone(on);
}

// `pause` [n]: n tenths of a second (default 10, at most 100), counted in
// timer ticks: n * 100 / 55 + 1 of them; 0 returns at once.
void PauseStatement(Interp& I) {
  std::optional<int> n = OptionalWord(I);
  NextArgument(I);
  int tenths = n.value_or(10);
  if (tenths > 100) Raise(ErrorCode::IllegalParameter);
  if (tenths == 0) return;
  WaitTicks(I, tenths * 100 / 55 + 1);
}

// `key` n, string: function key n (1..10) types the string's first 15
// characters from now on.
void KeyStatement(Interp& I) {
  WordResult w = WordArgument(I);
  if (!w.ok || w.value < 1 || w.value > 10) Raise(ErrorCode::IllegalParameter);
  ExpectComma(I);
  EvalExpression(I);
  ValueRef v = TopValue(I);
  if (v.type() != kTypeString) Raise(ErrorCode::IllegalParameter);
  std::string_view text(reinterpret_cast<const char*>(v.data()), StringByteCount(v));
  I.con.SetFunctionKey(w.value, text);
  I.calc.Pop();
}

}  // namespace kalmir
