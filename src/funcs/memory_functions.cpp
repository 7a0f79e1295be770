#include "funcs/memory_functions.h"

#include "funcs/arguments.h"
#include "host/segment_memory.h"
#include "text/variable_entry.h"
#include "value/strings.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// The address argument of peek( and peekw(: a word, closed by ")".
uint16_t AddressArgument(Interp& I) { return RequireWord(LastWordArgument(I)); }

void SetUnsigned32(ValueRef v, uint32_t x) {
  if (x <= 0xFFFF) return SetSmallInt(v, uint16_t(x));
  v.setHeader(2);
  v.setWord(1, uint16_t(x));
  v.setWord(2, uint16_t(x >> 16));
}

// The linear address of the variable reference at tp, which is stepped
// over: a scalar's value, an element's value, or the block of a whole
// array written a().
uint32_t VariableAddress(Interp& I) {
  const uint8_t* ref = I.mem.ds(I.tp);
  if (!tok::isVariable(ref[0])) Raise(ErrorCode::SyntaxError);
  if (tok::isArrayClass(ref[0]) && I.mem.byte(uint16_t(I.tp + 2 + ref[1])) == tok::kCloseParen) {
    uint16_t block = Memory::load16(VariableEntry(I.mem, Memory::load16(ref + 2)) + kEntryValue);
    if (block == 0) Raise(ErrorCode::UndefinedVariable);
    I.tp = uint16_t(I.tp + 2 + ref[1]);
    return mm::ParagraphAddress(block);
  }
  VarLocation loc;
  ResolveVariableInto(I, loc);
  return loc.addr;
}

}  // namespace

void PeekFunction(Interp& I) {
  uint16_t a = AddressArgument(I);
  SetSmallInt(TopValue(I), PeekByte(I.mem, I.peekSegment, a));
}

void PeekwFunction(Interp& I) {
  uint16_t a = AddressArgument(I);
  uint16_t w = uint16_t(PeekByte(I.mem, I.peekSegment, a) |
                        PeekByte(I.mem, I.peekSegment, uint16_t(a + 1)) << 8);
  SetSmallInt(TopValue(I), w);
}

void PeeksFunction(Interp& I) {
  uint16_t a = RequireWord(WordArgument(I));
  ExpectComma(I);
  WordResult n = LastWordArgument(I);
  if (!n.ok) Raise(ErrorCode::SyntaxError);
  if (n.value > kMaxStringBytes) Raise(ErrorCode::IllegalParameter);
  ValueRef v = TopValue(I);
  PeekBytes(I.mem, I.peekSegment, a, v.data(), n.value);
  SetStringLength(v, n.value);
}

// The address as segment * 65536 + offset, in the normal form of a
// real-mode pointer: segment = linear address / 16, offset below 16.
void VarptrFunction(Interp& I) {
  uint32_t linear = VariableAddress(I);
  Expect(I, tok::kCloseParen);
  uint32_t pointer = ((linear >> 4) << 16) | (linear & 15);
  SetUnsigned32(PushSlot(I), pointer);
}

void InpFunction(Interp& I) {
  uint16_t port = RequireWord(LastWordArgument(I));
  SetSmallInt(TopValue(I), I.ports.In(port));
}

}  // namespace kalmir
