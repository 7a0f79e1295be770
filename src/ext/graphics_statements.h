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

// `color = (n, c)`: the graphics form of `color` (after the "=").
void ColorPaletteForm(Interp& I);
// `color` alone, its graphics part: the palette reloaded when graphics mode is on.
void ResetGraphicsColours(Interp& I);
// `cls` and `color` with their text and graphics forms (ext/cls_color_statements.cpp).
void ClsStatement(Interp& I);
void ColorStatement(Interp& I);

// Functions (ext/graphics_functions.cpp).
void GetFunction(Interp& I);
void DotFunction(Interp& I);
void MapxFunction(Interp& I);
void MapyFunction(Interp& I);
void GposxFunction(Interp& I);
void GposyFunction(Interp& I);

}  // namespace kalmir
