// Packed lists (a count word, then the members, each a complete Value):
// pack(, member( on lists and on the fields of a string, the slices that
// left(, right( and mid( take of a list, and the assignment form
// member(P, n) = v.
#pragma once

#include <cstdint>

#include "value/interp.h"
#include "value/value.h"

namespace kalmir {

// The bytes of the members first .. first + count - 1 (first counted from 1)
// of a packed list that has at least first - 1 + count of them. A list whose
// own length does not hold its members (one changed with poke) is "Illegal
// parameter": nothing is read outside the list.
struct MemberSpan {
  uint8_t* begin;
  uint8_t* end;
};
MemberSpan PackedMembers(ValueRef list, uint32_t first, uint32_t count);

// The list in v becomes the packed list of its members from `first` on (at
// most `count` of them). first - 1 may not exceed the member count
// ("Illegal parameter"); from just after the last member the result is the
// empty list.
void SlicePacked(ValueRef v, uint32_t first, uint32_t count);

void PackFunction(Interp& I);
void MemberFunction(Interp& I);

// member( v, n ) = x, entered after the member( token.
void MemberAssignment(Interp& I);

}  // namespace kalmir
