// The graphics statements and functions. Every one of them enters graphics
// mode first when it is off.
#pragma once

#include "value/interp.h"

namespace kalmir {

// Statements (ext/graphics_statements.cpp).
void ScreenStatement(Interp& I);
void ViewStatement(Interp& I);
void WindowStatement(Interp& I);
void PsetStatement(Interp& I);
void LineStatement(Interp& I);
void GprintStatement(Interp& I);
void GlocateStatement(Interp& I);
void GsizeStatement(Interp& I);
void GcolorStatement(Interp& I);
void RollStatement(Interp& I);
void PutCommand(Interp& I);
// ext/graphics_figures.cpp
void CircleStatement(Interp& I);
void PaintStatement(Interp& I);

// The graphics parts of `color` (exec/console_statements.cpp): `color =
// (n, c)` after its "=", and `color` alone, which loads the palette again
// when graphics mode is on. (`cls` 2 and 3: ClearGraphicsView.)
void ColorPaletteForm(Interp& I);
void ResetGraphicsColours(Interp& I);

// Functions (ext/graphics_functions.cpp).
void GetFunction(Interp& I);
void DotFunction(Interp& I);
void MapxFunction(Interp& I);
void MapyFunction(Interp& I);
void GposxFunction(Interp& I);
void GposyFunction(Interp& I);

}  // namespace kalmir
