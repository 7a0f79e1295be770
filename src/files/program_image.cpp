#include "files/program_image.h"

#include <cstring>
#include <vector>

#include "host/memory_map.h"
#include "text/items.h"
#include "text/line_store.h"
#include "text/tokenizer.h"
#include "text/tokens.h"

namespace kalmir {

namespace {

constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kEndOfFile = 0x1A;
constexpr uint16_t kMinRecordBytes = kRecordHeaderBytes + 1;

uint16_t NextRecord(const Memory& mem, uint16_t rec) {
  uint16_t link = LineRecordView::Link(mem, rec);
  return link > rec ? link : 0;
}

// Clears, in the image `out` (whose offset 0 is the text start), the
// LinkSlots of the items of the record at `rec`.
void ClearSlots(const Memory& mem, uint16_t rec, uint16_t next, uint8_t* out) {
  auto zero = [&](uint16_t pos) {
    uint8_t* p = out + (pos - mm::kTextStart);
    p[0] = p[1] = 0;
  };
  const uint16_t eol = uint16_t(next - 1);
  for (uint16_t pos = LineRecordView::FirstItem(rec), after; pos < eol; pos = after) {
    uint8_t b = mem.byte(pos);
    if (b == tok::kEol) break;
    if (!SkipItemInLine(mem, pos, after) || after <= pos || after > eol) break;
    if (b == tok::kElseif) {
      zero(uint16_t(pos + 1));
      zero(uint16_t(pos + 4));
    } else if (tok::hasLinkSlot(b)) {
      zero(uint16_t(pos + 1));
    } else if (b == tok::kFuncPrefix) {
      uint8_t t = mem.byte(uint16_t(pos + 1));
      if (t == tok::fn::kAndList || t == tok::fn::kOrList) zero(uint16_t(pos + 2));
    } else if (b == tok::kLabel || b == tok::kLabelBound) {
      zero(uint16_t(pos + 2 + mem.byte(uint16_t(pos + 1))));
    }
    if (b == tok::kRem) break;   // the comment runs to the record's end
  }
}

// ---- Text -----------------------------------------------------------------------

// The file's bytes as the reader sees them: trailing bytes below 0x20
// stripped, then CR LF 0x1A in their place.
class TextReader {
 public:
  explicit TextReader(std::span<const uint8_t> data) : data_(data), n_(data.size()) {
    while (n_ > 0 && data_[n_ - 1] < 0x20) --n_;
  }
  // Nothing but control bytes: no line at all (not one empty line).
  bool empty() const { return n_ == 0; }
  uint8_t Next() {
    size_t i = i_++;
    if (i < n_) return data_[i];
    return i == n_ ? tok::kEol : i == n_ + 1 ? kLf : kEndOfFile;
  }
  void Skip() { ++i_; }

 private:
  std::span<const uint8_t> data_;
  size_t n_;
  size_t i_ = 0;
};

// A text line may be as long as the file: the listing of a record that was
// typed can be much longer than the line typed (each "?" lists as "print "),
// and every program must read back from its own text form. The record a line
// becomes is what is limited ("Line too long" beyond the scratch record).
//
// A line the tokenizer refuses is left out and reading goes on, so no line
// that reads well is lost; the first refusal is reported at the end. Lines
// out of order and a full text area stop the reading.
PlaceResult PlaceText(Memory& mem, uint16_t at, std::span<const uint8_t> data) {
  TextReader in(data);
  std::vector<uint8_t> line(data.size());
  uint16_t pos = at;
  uint16_t previous = 0;
  PlaceResult r;
  auto refuse = [&r](ErrorCode e) {
    if (r.status != PlaceStatus::Done) return;
    r.status = PlaceStatus::LineError;
    r.error = e;
  };
  while (!in.empty()) {
    size_t len = 0;
    uint8_t c;
    while ((c = in.Next()) != kEndOfFile && c != kLf && c != tok::kEol) line[len++] = c;
    if (c == tok::kEol) in.Skip();   // the byte after a CR: the LF of the pair
    if (c == kEndOfFile && len == 0) break;
    TokenizedLine t;
    try {
      t = TokenizeLine(mem, line.data(), len, mm::kScratchRecord, mm::kSlotBytes);
    } catch (const BasicError& e) {
      refuse(e.code);
      if (c == kEndOfFile) break;
      continue;
    }
    if (t.direct || t.lineNumber <= previous) {
      if (r.status == PlaceStatus::Done) r.status = PlaceStatus::IllegalProgram;
      break;
    }
    previous = t.lineNumber;
    if (t.length > kMinRecordBytes) {   // a number alone is skipped
      if (uint32_t(pos) + t.length + 1 > mm::kTextLimit) {
        r.status = PlaceStatus::TextAreaFull;
        break;
      }
      std::memcpy(mem.ds(pos), mem.ds(mm::kScratchRecord), t.length);
      mem.setWord(pos, uint16_t(pos + t.length));
      pos = uint16_t(pos + t.length);
    }
    if (c == kEndOfFile) break;
  }
  mem.setWord(pos, 0);
  r.end = uint16_t(pos + 1);
  return r;
}

// ---- Image ----------------------------------------------------------------------

PlaceResult PlaceImage(Memory& mem, uint16_t at, std::span<const uint8_t> data) {
  PlaceResult r;
  const size_t n = data.size();
  // The end of text (the zero word's position + 1) may not pass the limit.
  if (at + n - 1 > mm::kTextLimit) {
    mem.setWord(at, 0);
    r.status = PlaceStatus::TextAreaFull;
    r.end = uint16_t(at + 1);
    return r;
  }
  std::memcpy(mem.ds(at), data.data(), n);
  // Follow the chain from offset 0: each link must lead forward past a
  // record of at least six bytes ending in 0x0D, with room for the next
  // link word; a zero link ends the program.
  size_t off = 0;
  for (;;) {
    if (off + 2 > n) break;
    uint16_t link = Memory::load16(data.data() + off);
    if (link == 0) {
      r.end = uint16_t(at + off + 1);
      return r;
    }
    bool good = link >= off + kMinRecordBytes && link + 2u <= n && data[link - 1] == tok::kEol;
    if (!good) break;
    mem.setWord(uint16_t(at + off), uint16_t(at + link));
    off = link;
  }
  mem.setWord(uint16_t(at + off), 0);   // the program ends before the broken record
  r.status = PlaceStatus::IllegalProgram;
  r.end = uint16_t(at + off + 1);
  return r;
}

}  // namespace

std::vector<uint8_t> ProgramImage(const Memory& mem) {
  uint16_t last = mm::kTextStart;
  for (uint16_t next; (next = NextRecord(mem, last)) != 0;) last = next;
  std::vector<uint8_t> out(mem.ds(mm::kTextStart), mem.ds(uint16_t(last + 2)));
  uint8_t* img = out.data();
  for (uint16_t rec = mm::kTextStart, next; (next = NextRecord(mem, rec)) != 0; rec = next) {
    Memory::store16(img + (rec - mm::kTextStart), uint16_t(next - mm::kTextStart));
    ClearSlots(mem, rec, next, img);
  }
  Memory::store16(img + (last - mm::kTextStart), 0);
  return out;
}

std::string ProgramText(const Memory& mem, ListOptions opt) {
  std::string out, line;
  for (uint16_t rec = mm::kTextStart, next; (next = NextRecord(mem, rec)) != 0; rec = next) {
    ListRecordInto(mem, rec, line, opt);
    out += line;
    out += "\r\n";
  }
  return out;
}

PlaceResult PlaceProgram(Memory& mem, uint16_t at, std::span<const uint8_t> data) {
  if (!data.empty() && data.back() == 0x00) return PlaceImage(mem, at, data);
  return PlaceText(mem, at, data);
}

}  // namespace kalmir
