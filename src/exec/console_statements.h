// The statements of the text screen and the keyboard: `cls`, `color` (its
// text forms), `locate`, `llocate`, `width`, `console`, `beep`, `pause`
// and `key`. The graphics forms of `cls` and `color` are marked where they
// belong.
#pragma once

#include "value/interp.h"

namespace kalmir {

void ClsCommand(Interp& I);         // 0x80 0xAD
void ColorStatement(Interp& I);     // 0xC8
void LocateStatement(Interp& I);    // 0xAC
void LlocateStatement(Interp& I);   // 0xAD
void WidthCommand(Interp& I);       // 0x80 0x9B
void ConsoleCommand(Interp& I);     // 0x80 0xAE
void BeepCommand(Interp& I);        // 0x80 0xA4
void PauseStatement(Interp& I);     // 0xB2 0x93
void KeyStatement(Interp& I);       // 0xB2 0x80

}  // namespace kalmir
