/*
 * Walks the program text item by item, either to look ahead without touching the TextPointer or,
 * in SkipToStatementEnd, to move it.
 */
#include "exec/scan.h"

#include "text/items.h"

namespace kalmir {

uint16_t FindPartner(const Memory& mem, uint8_t open, uint8_t close, uint16_t start) {
  int depth = 1;
  uint16_t pos = start;
  for (;;) {
    uint8_t b = mem.byte(pos);
    if (b == tok::kEol) {
      pos = NextLineItems(mem, pos);
      if (pos == 0) return 0;
      continue;
    }
    if (b == open) {
      // From a count of 1, the items open, close, close give 2, 1, 0, so the second close is the
      // partner.
      ++depth;
    } else if (b == close && --depth == 0) {
      return uint16_t(pos + 1);
    }
    pos = NextItemPos(mem, pos);
  }
}

uint16_t FindToken(const Memory& mem, uint8_t token, uint16_t start) {
  uint16_t pos = start;
  for (;;) {
    uint8_t b = mem.byte(pos);
    if (b == tok::kEol) {
      pos = NextLineItems(mem, pos);
      if (pos == 0) return 0;
      continue;
    }
    if (b == token) return uint16_t(pos + 1);
    pos = NextItemPos(mem, pos);
  }
}

void SkipToStatementEnd(Interp& I) {
  uint16_t pos = I.tp;
  for (;;) {
    uint8_t b = I.mem.byte(pos);
    if (b == tok::kColon) break;
    if (b == tok::kEol) {
      uint16_t next = NextLineItems(I.mem, pos);
      if (next == 0) break;
      // The TextPointer is set before the hook runs, since the hook is handed nothing but I.
      I.tp = next;
      I.hooks.lineStart(I);
      return;
    }
    pos = NextItemPos(I.mem, pos);
  }
  I.tp = pos;
}

}  // namespace kalmir
