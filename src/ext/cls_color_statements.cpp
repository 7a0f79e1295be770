// `cls` and `color`: their text forms act on the console, their graphics
// forms on the graphics screen and the palette.
#include "ext/graphics_arguments.h"
#include "ext/graphics_mode.h"
#include "ext/graphics_statements.h"
#include "host/error.h"
#include "value/eval.h"

namespace kalmir {

// cls [n]: 0 or 1 the text screen; 2 the graphics screen when graphics mode
// is on, else the text screen; 3 both.
void ClsStatement(Interp& I) {
  uint16_t n = AtStatementEnd(PeekItem(I)) ? 0 : EvalWord(I);
  if (n > 3) Raise(ErrorCode::IllegalParameter);
  bool graphics = GraphicsModeOn(I);
  if (n != 2 || !graphics) I.con.ScreenPut(0x0C);
  if (n >= 2 && graphics) ClearGraphicsView(I);
}

// color [n] | color = (n, c)
void ColorStatement(Interp& I) {
  if (PeekItem(I) == tok::kEq) {
    ++I.tp;
    return ColorPaletteForm(I);
  }
  if (AtStatementEnd(PeekItem(I))) {
    I.con.ResetAttributes();
    return ResetGraphicsColours(I);
  }
  I.con.SetTextAttribute(uint8_t(EvalWord(I)), !GraphicsModeOn(I));
}

}  // namespace kalmir
