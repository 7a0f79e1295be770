#include "text/rename_variable.h"

#include <cstring>
#include <vector>

#include "text/item_walk.h"

namespace kalmir {

namespace {

uint16_t ItemBytes(const Memory& mem, uint16_t item) {
  return uint16_t(2 + mem.byte(uint16_t(item + 1)));
}

// The same class byte and the same entry handle.
bool SameVariable(const Memory& mem, uint16_t pos, uint16_t oldItem) {
  return mem.byte(pos) == mem.byte(oldItem) &&
         mem.word(uint16_t(pos + 2)) == mem.word(uint16_t(oldItem + 2));
}

}  // namespace

RenameStatus RenameReferences(Memory& mem, TextState& text, uint16_t from, uint16_t oldItem,
                              uint16_t newItem) {
  uint32_t count = 0;
  ForEachItem(mem, from, [&](uint16_t, uint16_t pos) {
    if (tok::isVariable(mem.byte(pos)) && SameVariable(mem, pos, oldItem)) ++count;
  });
  if (count == 0) return RenameStatus::NoReference;
  const uint16_t newBytes = ItemBytes(mem, newItem);
  const int grow = int(count) * (int(newBytes) - int(ItemBytes(mem, oldItem)));
  if (grow > 0 && int(text.end) + grow > int(mm::kTextLimit)) return RenameStatus::TextAreaFull;

  // The records from `from` on are written anew, each with the link to the
  // one after it, then the terminating zero word.
  std::vector<uint8_t> out;
  out.reserve(size_t(text.end - from) + size_t(grow > 0 ? grow : 0));
  auto copy = [&](uint16_t pos, uint16_t n) {
    const uint8_t* p = mem.ds(pos);
    out.insert(out.end(), p, p + n);
  };
  for (uint16_t rec = from, next; (next = LineRecordView::Next(mem, rec)) != 0; rec = next) {
    const size_t start = out.size();
    copy(rec, kRecordHeaderBytes);
    uint16_t done = LineRecordView::FirstItem(rec);
    ForEachItemOfRecord(mem, rec, next, [&](uint16_t pos) {
      if (!tok::isVariable(mem.byte(pos)) || !SameVariable(mem, pos, oldItem)) return;
      copy(done, uint16_t(pos - done));
      copy(newItem, newBytes);
      done = uint16_t(pos + ItemBytes(mem, pos));
    });
    copy(done, uint16_t(next - done));   // the rest of the record, its 0x0D included
    Memory::store16(out.data() + start, uint16_t(from + out.size()));
  }
  out.push_back(0);
  out.push_back(0);
  std::memcpy(mem.ds(from), out.data(), out.size());
  text.SetEnd(uint16_t(from + out.size() - 1));
  text.labelsValid = false;
  return RenameStatus::Done;
}

}  // namespace kalmir
