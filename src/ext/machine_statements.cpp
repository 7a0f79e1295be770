/*
 * Writes bytes, words and strings into the memory image, and single bytes to the port model.
 * DefsegStatement sets I.peekSegment, which the poke statements combine with their 16-bit address;
 * after storing, they report the written range through NoteImageWrite.
 */
#include "ext/machine_statements.h"

#include "host/error.h"
#include "host/segment_memory.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/eval_decode.h"
#include "value/strings.h"

namespace kalmir {

namespace {

// The address of a poke statement and the comma after it.
uint16_t AddressAndComma(Interp& I) {
  uint16_t a = EvalWord(I);
  Expect(I, tok::kComma);
  return a;
}

}  // namespace

void DefsegStatement(Interp& I) {
  Expect(I, tok::kEq);
  I.peekSegment = EvalWord(I);
}

void PokeStatement(Interp& I) {
  uint16_t a = AddressAndComma(I);
  uint16_t b = EvalWord(I);
  if (b > 0xFF) Raise(ErrorCode::IllegalParameter);
  PokeByte(I.mem, I.peekSegment, a, uint8_t(b));
  NoteImageWrite(I, mm::ParagraphAddress(I.peekSegment) + a, 1);
}

void PokewStatement(Interp& I) {
  uint16_t a = AddressAndComma(I);
  uint16_t w = EvalWord(I);
  PokeByte(I.mem, I.peekSegment, a, uint8_t(w));
  // The low byte goes first, and the second address wraps within the segment: 0xFFFF is followed
  // by 0.
  PokeByte(I.mem, I.peekSegment, uint16_t(a + 1), uint8_t(w >> 8));
  NoteImageWrite(I, mm::ParagraphAddress(I.peekSegment) + a, 2);
}

void PokesStatement(Interp& I) {
  uint16_t a = AddressAndComma(I);
  EvalExpression(I);
  ValueRef s = TopValue(I);
  if (s.type() != kTypeString) Raise(ErrorCode::SyntaxError);
  PokeBytes(I.mem, I.peekSegment, a, s.data(), StringByteCount(s));
  NoteImageWrite(I, mm::ParagraphAddress(I.peekSegment) + a, uint32_t(StringByteCount(s)));
  // s refers to the stacked string, so the pop has to wait until its bytes and length have been
  // used.
  I.calc.Pop();
}

void OutStatement(Interp& I) {
  uint16_t port = EvalWord(I);
  if (PeekItem(I) != tok::kComma) Raise(ErrorCode::IllegalParameter);
  ++I.tp;
  // Only the low byte is sent: 0x1FF goes out as 0xFF, where `poke` would raise an error.
  I.ports.Out(port, uint8_t(EvalWord(I)));
}

}  // namespace kalmir
