#include "funcs/key_functions.h"

#include "funcs/arguments.h"
#include "value/strings.h"

namespace kalmir {

namespace {

// Shows the cursor while input$( waits, and hides it again however the
// reading ends (the input may end).
struct ShownCursor {
  explicit ShownCursor(Console& c) : con(c) {
    con.Sync();
    con.ShowCursor();
  }
  ~ShownCursor() { con.HideCursor(); }
  Console& con;
};

void ReadKeys(Interp& I, ValueRef v, uint16_t n) {
  uint8_t* d = v.data();
  for (uint16_t k = 0; k < n; ++k) d[k] = KeyByte(I.con.ReadKey());
  SetStringLength(v, n);
}

}  // namespace

void InkeyFunction(Interp& I) {
  ValueRef v = PushSlot(I);
  if (!I.con.KeyWaiting()) return MakeEmptyString(v);
  uint8_t b = KeyByte(I.con.ReadKey());
  MakeString(v, &b, 1);
}

void InputStrFunction(Interp& I) {
  uint8_t next = PeekItem(I);
  if (next == tok::kEol || next == tok::kColon) {  // no argument: one key
    ValueRef v = PushSlot(I);
    ShownCursor cursor(I.con);
    return ReadKeys(I, v, 1);
  }
  WordResult w = SignedLastWordArgument(I);
  ValueRef v = TopValue(I);
  uint16_t count = w.value & kMaxShortMagnitude;
  if (!w.ok || count > kMaxStringBytes) Raise(ErrorCode::IllegalParameter);
  if (count == 0) {
    // Only keys typed ahead are dropped; batch input is never discarded.
    I.con.FlushTypeAhead();
    return MakeEmptyString(v);
  }
  if (w.value & kSignBit) return ReadKeys(I, v, count);  // without the cursor
  ShownCursor cursor(I.con);
  ReadKeys(I, v, count);
}

}  // namespace kalmir
