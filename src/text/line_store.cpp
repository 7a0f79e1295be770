#include "text/line_store.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/error.h"
#include "text/items.h"
#include "text/tokens.h"
#include "text/variable_entry.h"

namespace kalmir {

namespace {

constexpr uint16_t kMinRecordBytes = kRecordHeaderBytes + 1;   // header and 0x0D

uint16_t NextRecord(const Memory& mem, uint16_t rec) { return LineRecordView::Next(mem, rec); }

// Adds d to the link of `rec` and of every later record (before the bytes
// move, so the chain is read at its old positions).
void ShiftLinks(Memory& mem, uint16_t rec, int d) {
  for (uint16_t next; (next = NextRecord(mem, rec)) != 0; rec = next)
    mem.setWord(rec, uint16_t(next + d));
}

// Moves the bytes [from, textEnd] (through the terminating zero word) by d.
void MoveTail(Memory& mem, uint16_t from, uint16_t textEnd, int d) {
  std::memmove(mem.ds(uint16_t(from + d)), mem.ds(from), size_t(textEnd + 1 - from));
}

void CheckRoom(const TextState& text, int grow) {
  if (grow > 0 && int(text.end) + grow > int(mm::kTextLimit)) Raise(ErrorCode::TextAreaFull);
}

constexpr unsigned kVariables = 1, kJumps = 2, kLinks = 4;   // the passes

// One item of a pass: name back from the VariableTable, bound jumps back to
// their unbound form, LinkSlots to 0. None of this changes an item's length.
void UndoItem(Memory& mem, uint16_t pos, unsigned passes) {
  uint8_t b = mem.byte(pos);
  if ((passes & kVariables) && tok::isVariable(b)) {
    uint8_t n = mem.byte(uint16_t(pos + 1));
    uint16_t index = mem.word(uint16_t(pos + 2));
    if (index < mm::kVariableEntries) {
      const uint8_t* entry = VariableEntry(mem, index);
      size_t copy = std::min<size_t>(n, kEntryNameBytes);
      for (size_t i = 0; i < copy; ++i) mem.setByte(uint16_t(pos + 2 + i), entry[kEntryName + i]);
    }
    return;
  }
  if (passes & kJumps) {
    if (b == tok::kLineBound) {
      // The number comes back from the target record's header: the stored
      // offset is the target's first item, 3 bytes after its line number.
      uint16_t target = mem.word(uint16_t(pos + 1));
      mem.setByte(pos, tok::kNumWord);
      mem.setWord(uint16_t(pos + 1), mem.word(uint16_t(target - 3)));
      return;
    }
    if (b == tok::kLabelBound) {
      b = tok::kLabel;
      mem.setByte(pos, b);   // the slot keeps its contents; the link pass may clear it
    }
  }
  if (passes & kLinks) {
    if (tok::hasLinkSlot(b)) {
      mem.setWord(uint16_t(pos + 1), 0);
    } else if (b == tok::kElseif) {
      mem.setWord(uint16_t(pos + 1), 0);
      mem.setWord(uint16_t(pos + 4), 0);
    } else if (b == tok::kFuncPrefix) {
      uint8_t t = mem.byte(uint16_t(pos + 1));
      if (t == tok::fn::kAndList || t == tok::fn::kOrList) mem.setWord(uint16_t(pos + 2), 0);
    } else if (b == tok::kLabel) {
      mem.setWord(uint16_t(pos + 2 + mem.byte(uint16_t(pos + 1))), 0);
    }
  }
}

// Walks every item of every record once, applying the given passes. Inside a
// record a rem item runs to the record's own 0x0D; an item that would run
// past the record's end stops the walk of that record.
void Walk(Memory& mem, unsigned passes) {
  for (uint16_t rec = mm::kTextStart, next; (next = NextRecord(mem, rec)) != 0; rec = next) {
    uint16_t eol = uint16_t(next - 1);
    uint16_t pos = LineRecordView::FirstItem(rec);
    while (pos < eol) {
      uint8_t b = mem.byte(pos);
      if (b == tok::kEol) break;
      UndoItem(mem, pos, passes);
      if (b == tok::kRem) break;
      uint16_t after = SkipItem(mem, pos);
      if (after <= pos || after > eol) break;
      pos = after;
    }
  }
}

void RunPasses(Memory& mem, TextState& text, unsigned passes) {
  if (passes) Walk(mem, passes);
  if (passes & kVariables) {
    text.variablesBound = false;
    text.Changed();   // references carry names again, not table entries
  }
  if (passes & kJumps) text.jumpsBound = false;
  if (passes & kLinks) text.linksFilled = false;
}

}  // namespace

uint16_t DefinedLabel(const Memory& mem, uint16_t rec, bool allowDef) {
  uint16_t p = LineRecordView::FirstItem(rec);
  if (allowDef && mem.byte(p) == tok::kExtPrefix && mem.byte(uint16_t(p + 1)) == tok::ext::kDef)
    p = uint16_t(p + 2);
  if (mem.byte(p) == tok::kFn) ++p;
  return mem.byte(p) == tok::kLabel ? p : 0;
}

FoundLine FindLine(const Memory& mem, uint16_t n) {
  uint16_t rec = mm::kTextStart;
  for (uint16_t next; (next = NextRecord(mem, rec)) != 0; rec = next) {
    uint16_t number = LineRecordView::Number(mem, rec);
    if (number >= n) return {rec, number == n, false};
  }
  return {rec, false, true};
}

uint16_t RecordContaining(const Memory& mem, const TextState& text, uint16_t pos) {
  if (pos < mm::kTextStart || pos + 1 >= text.end) return 0;
  for (uint16_t rec = mm::kTextStart, next; (next = NextRecord(mem, rec)) != 0; rec = next)
    if (pos < next) return rec;
  return 0;
}

void StoreLine(Memory& mem, TextState& text, uint16_t record, uint16_t length) {
  if (length < kMinRecordBytes) Raise(ErrorCode::SystemError);
  Canonicalize(mem, text);
  // The record is copied in after the text has moved; one that lies inside
  // the text area is taken out of the way first.
  std::vector<uint8_t> moved;
  const uint8_t* src = mem.ds(record);
  if (record < mm::kTextLimit && record + length > mm::kTextStart) {
    moved.assign(src, src + length);
    src = moved.data();
  }
  const uint16_t n = Memory::load16(src + 2);
  const bool deleting = length == kMinRecordBytes;
  const FoundLine f = FindLine(mem, n);
  // A chain that a poke led past the end of the text has no place to store
  // into: refused before anything changes, so no copy leaves the text area.
  const uint16_t reach = f.exact ? LineRecordView::Link(mem, f.pos) : f.pos;
  if (reach >= text.end) Raise(ErrorCode::SystemError);
  auto place = [&](uint16_t at) {
    std::memcpy(mem.ds(at), src, length);
    mem.setWord(at, uint16_t(at + length));
  };

  if (!f.exact) {
    if (deleting) return;   // a number alone, no such line: nothing happens
    CheckRoom(text, length);
    if (f.pastEnd) {   // over the terminating zero word, and a new one after it
      place(f.pos);
      mem.setWord(uint16_t(f.pos + length), 0);
      text.SetEnd(uint16_t(f.pos + length + 1));
    } else {
      ShiftLinks(mem, f.pos, length);
      MoveTail(mem, f.pos, text.end, length);
      place(f.pos);
      text.SetEnd(uint16_t(text.end + length));
    }
  } else {
    const int old = LineRecordView::Link(mem, f.pos) - f.pos;
    const int d = (deleting ? 0 : length) - old;
    CheckRoom(text, d);
    if (d != 0) {
      ShiftLinks(mem, f.pos, d);
      MoveTail(mem, uint16_t(f.pos + old), text.end, d);
      text.SetEnd(uint16_t(text.end + d));
    }
    if (!deleting) place(f.pos);
  }
  text.labelsValid = false;
}

bool DeleteLineRange(Memory& mem, TextState& text, uint16_t first, uint16_t last) {
  const uint16_t from = FindLine(mem, first).pos;
  // The first record to keep: the first one numbered above `last`, or the
  // terminating zero word.
  uint16_t keep = from;
  for (uint16_t next; (next = NextRecord(mem, keep)) != 0 &&
                      LineRecordView::Number(mem, keep) <= last;)
    keep = next;
  if (keep <= from) return false;
  // A chain that a poke led past the end of the text is not followed.
  if (keep >= text.end) Raise(ErrorCode::SystemError);
  Canonicalize(mem, text);   // positions change: nothing may stay bound to them
  const int removed = keep - from;
  ShiftLinks(mem, keep, -removed);
  MoveTail(mem, keep, text.end, -removed);
  text.SetEnd(uint16_t(text.end - removed));
  text.labelsValid = false;
  return true;
}

void CopyToDirectLine(Memory& mem, uint16_t record, uint16_t length) {
  if (length < 3) Raise(ErrorCode::SystemError);
  const uint16_t items = uint16_t(length - 2);   // the items and the 0x0D
  if (items > mm::kDirectLineItemLimit) Raise(ErrorCode::LineTooLong);
  mem.setWord(mm::kDirectLine, items);
  std::memmove(mem.ds(kDirectLineItems), mem.ds(uint16_t(record + 2)), items);
  mem.setWord(uint16_t(kDirectLineItems + items), 0);
}

void UnbindVariables(Memory& mem, TextState& text) {
  RunPasses(mem, text, text.variablesBound ? kVariables : 0);
}

void UnbindJumps(Memory& mem, TextState& text) {
  RunPasses(mem, text, text.jumpsBound ? kJumps : 0);
}

void ClearLinkCaches(Memory& mem, TextState& text) {
  RunPasses(mem, text, text.linksFilled ? kLinks : 0);
}

void Canonicalize(Memory& mem, TextState& text) {
  unsigned passes = (text.variablesBound ? kVariables : 0) | (text.jumpsBound ? kJumps : 0) |
                    (text.linksFilled ? kLinks : 0);
  RunPasses(mem, text, passes);
}

void ClearProgram(Memory& mem, TextState& text) {
  mem.setWord(mm::kTextStart, 0);
  mem.setWord(uint16_t(mm::kTextStart + 2), 0);
  text.variablesBound = text.jumpsBound = text.linksFilled = false;
  text.labelsValid = false;
  text.SetEnd(uint16_t(mm::kTextStart + 1));
}

void ForgetProgram(Memory& mem, TextState& text) {
  UnbindVariables(mem, text);
  UnbindJumps(mem, text);
  mem.setWord(mm::kTextStart, 0);
  text.labelsValid = false;
  text.SetEnd(uint16_t(mm::kTextStart + 1));
}

bool ReviveProgram(Memory& mem, TextState& text) {
  UnbindVariables(mem, text);
  UnbindJumps(mem, text);
  if (mem.word(mm::kTextStart) != 0 || LineRecordView::Number(mem, mm::kTextStart) == 0)
    return false;
  // The first record's own items up to its 0x0D give its end ...
  uint16_t pos = LineRecordView::FirstItem(mm::kTextStart);
  for (uint16_t next; mem.byte(pos) != tok::kEol; pos = next) {
    if (!SkipItemInLine(mem, pos, next) || next <= pos || next >= mm::kTextLimit) return false;
  }
  const uint16_t first = uint16_t(pos + 1);
  // ... and the links after it lead to the terminating zero word. Bytes that
  // do not form such a chain (the area was changed since) revive nothing.
  uint16_t rec = first;
  for (uint16_t link; (link = LineRecordView::Link(mem, rec)) != 0; rec = link) {
    bool intact = link >= rec + kMinRecordBytes && link < mm::kTextLimit &&
                  mem.byte(uint16_t(link - 1)) == tok::kEol;
    if (!intact) return false;
  }
  mem.setWord(mm::kTextStart, first);
  text.SetEnd(uint16_t(rec + 1));
  text.labelsValid = false;
  text.linksFilled = true;   // the old slots may still hold positions
  return true;
}

}  // namespace kalmir
