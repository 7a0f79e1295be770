/*
 * Connects the graphics tokens to the functions that carry them out, by writing handler pointers
 * into the dispatch tables. Each token kind has its own table, indexed by the token less the first
 * code of that table. Nothing is called here; the handlers run when the interpreter looks a token
 * up.
 */
#include "ext/graphics_handlers.h"

#include "ext/graphics_statements.h"
#include "ext/picture_statements.h"
#include "ext/screen_dump.h"
#include "text/tokens.h"

namespace kalmir {

void InstallGraphicsHandlers(DispatchTables& t) {
  // The offset must match the table: a function token stored through S would land 0x30 entries too
  // far, as 0xB0 - 0x80 shows.
  auto S = [&t](uint8_t token, Handler h) { t.statement[token - 0x80] = h; };
  auto C = [&t](uint8_t token, Handler h) { t.command[token - 0x80] = h; };
  auto E = [&t](uint8_t token, Handler h) { t.extStatement[token - 0x80] = h; };
  auto F = [&t](uint8_t token, Handler h) { t.function[token - 0xB0] = h; };
  auto X = [&t](uint8_t token, Handler h) { t.extFunction[token - 0xC0] = h; };

  S(tok::kScreen, ScreenStatement);
  S(tok::kView, ViewStatement);
  S(tok::kWindow, WindowStatement);
  S(tok::kPset, PsetStatement);
  S(tok::kLine, LineStatement);
  S(tok::kCircle, CircleStatement);
  S(tok::kPaint, PaintStatement);
  C(tok::cmd::kPut, PutCommand);
  C(tok::cmd::kCopy, CopyCommand);
  E(tok::ext::kGprint, GprintStatement);
  E(tok::ext::kGlocate, GlocateStatement);
  E(tok::ext::kGsize, GsizeStatement);
  E(tok::ext::kGcolor, GcolorStatement);
  E(tok::ext::kRoll, RollStatement);
  E(tok::ext::kGsave, GsaveStatement);
  E(tok::ext::kGload, GloadStatement);
  F(tok::fn::kGet, GetFunction);
  X(tok::ext::kDot, DotFunction);
  X(tok::ext::kMapx, MapxFunction);
  X(tok::ext::kMapy, MapyFunction);
  X(tok::ext::kGposx, GposxFunction);
  X(tok::ext::kGposy, GposyFunction);
}

}  // namespace kalmir
