#include "fuzz_targets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "arith/decimal.h"
#include "files/program_image.h"
#include "fuzz_session.h"
#include "host/error.h"
#include "host/memory.h"
#include "host/memory_map.h"
#include "text/items.h"
#include "text/line_store.h"
#include "text/lister.h"
#include "text/tokenizer.h"
#include "text/tokens.h"
#include "value/value.h"

namespace kalmir::fuzz {

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

void CheckOwnError(const BasicError& e) {
  Check(int(e.code) >= 1 && int(e.code) <= kErrorCount, "an error code outside the table");
}

std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// ---- Tokenizer -----------------------------------------------------------------------

constexpr uint8_t kCanary = 0xA5;
constexpr uint16_t kCanaryBytes = 32;

// Walks the items from `pos` with the image form of the skip rule; they
// must end exactly at the record's 0x0D at `eol`.
void WalkRecord(const Memory& mem, uint16_t pos, uint16_t eol) {
  while (pos < eol) {
    uint16_t next = SkipItem(mem, pos);
    Check(next > pos && next <= eol, "an item runs past the end of its record");
    pos = next;
  }
  Check(pos == eol && mem.byte(eol) == tok::kEol, "the items do not end at the record's 0x0D");
}

void TokenizeIntoScratch(Memory& mem, std::span<const uint8_t> data) {
  const uint16_t at = mm::kScratchRecord;
  const uint16_t cap = mm::kSlotBytes;
  std::memset(mem.ds(at), kCanary, cap + kCanaryBytes);
  TokenizedLine t;
  bool ok = false;
  try {
    t = TokenizeLine(mem, data.data(), data.size(), at, cap);
    ok = true;
  } catch (const BasicError& e) {
    CheckOwnError(e);
  }
  for (uint16_t i = 0; i < kCanaryBytes; ++i)
    Check(mem.byte(uint16_t(at + cap + i)) == kCanary, "the tokenizer wrote past its capacity");
  if (!ok) return;
  Check(t.length <= cap, "a record longer than its capacity");
  const uint16_t items = uint16_t(at + (t.direct ? 2 : kRecordHeaderBytes));
  Check(t.length >= items - at + 1, "a record too short for its header");
  const uint16_t eol = uint16_t(at + t.length - 1);
  WalkRecord(mem, items, eol);
  // The lister takes every record the tokenizer makes.
  std::string text;
  try {
    if (t.direct) {
      text = ListItems(mem, mem.ds(items));
    } else {
      Check(t.lineNumber != 0, "a program line numbered 0");
      text = ListRecord(mem, at);
    }
  } catch (const BasicError&) {
    Check(false, "the lister refused a tokenized record");
  }
}

void TokenizeIntoBuffer(std::span<const uint8_t> data, size_t cap) {
  // A buffer of exactly `cap` bytes: a write past it is a heap overflow.
  std::vector<uint8_t> out(cap);
  size_t n = 0;
  try {
    n = TokenizeItems(data.data(), data.size(), out.data(), cap);
  } catch (const BasicError& e) {
    CheckOwnError(e);
    return;
  }
  Check(n >= 1 && n <= cap, "items longer than their buffer");
  Check(out[n - 1] == tok::kEol, "items that do not end in 0x0D");
  const uint8_t* p = out.data();
  const uint8_t* eol = out.data() + n - 1;
  while (p < eol) {
    const uint8_t* next = NextItem(p);
    Check(next != nullptr, "the tokenizer made a byte that starts no item");
    Check(next > p && next <= eol, "an item runs past the end of its buffer");
    p = next;
  }
}

Memory& TokenizerMemory() {
  static Memory mem;
  return mem;
}

// ---- Program files -------------------------------------------------------------------

// Saving a placed program as an image and placing that again gives the
// same bytes.
void CheckImageRoundTrip(std::span<const uint8_t> data) {
  static Memory mem;
  std::memset(mem.ds(mm::kTextStart), 0, mm::kTextLimit - mm::kTextStart);
  PlaceResult first = PlaceProgram(mem, mm::kTextStart, data);
  if (first.end <= mm::kTextStart + 1) return;   // nothing placed
  std::vector<uint8_t> image = ProgramImage(mem);
  Check(!image.empty() && image.back() == 0x00, "an image that does not end in 0x00");
  PlaceResult again = PlaceProgram(mem, mm::kTextStart, image);
  Check(again.status == PlaceStatus::Done, "a saved image does not load again");
  Check(again.end == first.end, "a saved image loads to a different length");
  Check(ProgramImage(mem) == image, "a saved image loads to different bytes");
}

constexpr std::string_view kProgramFileKeys =
    "load \"f\"\n"
    "list\n"
    "save \"g\"\n"
    "asave \"h\"\n"
    "new\n"
    "load \"g\"\n"
    "list\n"
    "load \"h\"\n"
    "list\n"
    "append \"f\"\n"
    "list\n"
    "load \"f\"\n"
    "run\n";

// ---- Input answers -------------------------------------------------------------------

constexpr std::string_view kAnswerStatements[] = {
    "input a,b$,c\n",
    "input \"why?\";x#\n",
    "strinput s$\n",
};
constexpr std::string_view kPrintValues = "print a;b$;c;x#;s$\n";

}  // namespace

void TokenizerTarget(std::span<const uint8_t> data) {
  TokenizeIntoScratch(TokenizerMemory(), data);
  const size_t n = data.size();
  for (size_t cap : {size_t(1), n / 2 + 1, n + 2, size_t(mm::kSlotBytes)}) TokenizeIntoBuffer(data, cap);
}

void SessionTarget(std::span<const uint8_t> data) { RunFuzzSession(data); }

void ProgramFileTarget(std::span<const uint8_t> data) {
  CheckImageRoundTrip(data);
  RunFuzzSession(Bytes(kProgramFileKeys), {{"F.KM", data}});
}

void InputAnswerTarget(std::span<const uint8_t> data) {
  // From the keyboard: each line of the input after its statement.
  std::string keys;
  size_t lines = 0;
  for (size_t i = 0; i < data.size(); ++lines) {
    const void* lf = std::memchr(data.data() + i, '\n', data.size() - i);
    size_t end = lf ? size_t(static_cast<const uint8_t*>(lf) - data.data()) : data.size();
    keys += kAnswerStatements[lines % std::size(kAnswerStatements)];
    keys.append(reinterpret_cast<const char*>(data.data() + i), end - i);
    keys += '\n';
    keys += kPrintValues;
    i = end + 1;
  }
  // From a file holding the input, after `input =`: the same statements,
  // one more than there are lines (the last meets the end of the file).
  keys += "input = \"ans.txt\"\n";
  for (size_t k = 0; k <= lines; ++k) {
    keys += kAnswerStatements[k % std::size(kAnswerStatements)];
    keys += kPrintValues;
  }
  keys += "input = input\n";
  RunFuzzSession(Bytes(keys), {{"ANS.TXT", data}});
}

// ---- Decoded and plain ---------------------------------------------------------------

// The screen text without the figures the host decides, which may change
// between two runs: the free disk area `files` reports.
std::string WithoutHostFigures(const std::string& text) {
  static constexpr std::string_view kFree = "Free Disk area = ";
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(kFree); at != std::string::npos; at = text.find(kFree, from)) {
    at += kFree.size();
    out.append(text, from, at - from);
    out += '#';
    from = at;
    while (from < text.size() && text[from] >= '0' && text[from] <= '9') ++from;
  }
  out.append(text, from, std::string::npos);
  return out;
}

void PathsTarget(std::span<const uint8_t> data) {
  std::string plain, decoded;
  SessionOptions o;
  o.fixedClock = true;
  o.plain = 1;
  o.output = &plain;
  // A budget that varies with the input, so that runs also end in the
  // middle of loops: both ways must stop at the same statement.
  uint32_t h = 2166136261u;
  for (uint8_t b : data) h = (h ^ b) * 16777619u;
  const long budget = 200 + long(h % 20000);
  SessionResult a = RunFuzzSession(data, {}, budget, o);
  o.plain = 0;
  o.output = &decoded;
  SessionResult b = RunFuzzSession(data, {}, budget, o);
  plain = WithoutHostFigures(plain);
  decoded = WithoutHostFigures(decoded);
  if (plain != decoded) {
    size_t at = 0;
    while (at < plain.size() && at < decoded.size() && plain[at] == decoded[at]) ++at;
    size_t from = plain.rfind('\n', at == 0 ? 0 : at - 1);
    from = from == std::string::npos ? 0 : from + 1;
    std::fprintf(stderr, "plain:   %s\ndecoded: %s\n", plain.substr(from, 160).c_str(),
                 decoded.substr(from, 160).c_str());
  }
  Check(plain == decoded, "the decoded and the plain way print differently");
  Check(a.status == b.status && a.budgetSpent == b.budgetSpent,
        "the decoded and the plain way end differently");
}

std::span<const Target> Targets() {
  static const Target targets[] = {
      {"tokenizer", TokenizerTarget},
      {"session", SessionTarget},
      {"program_file", ProgramFileTarget},
      {"input_answer", InputAnswerTarget},
      {"paths", PathsTarget},
  };
  return targets;
}

}  // namespace kalmir::fuzz
