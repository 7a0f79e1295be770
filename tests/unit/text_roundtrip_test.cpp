// The lister's promise: the listing of a record, typed in again, gives the
// same bytes. Checked on every line of the corpus programs (also after
// storing them in the program text) and on random records built item by
// item from the keyword tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "host/error.h"
#include "host/memory.h"
#include "text/keywords.h"
#include "text/line_store.h"
#include "text/lister.h"
#include "text/tokenizer.h"
#include "text/tokens.h"
#include "text_test_util.h"

namespace kalmir {
namespace {

using testing::Bytes;
using testing::Show;

std::vector<std::string> CorpusLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(KALMIR_SOURCE_DIR "/tests/corpus"))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Lists the record, tokenizes the listing, and compares the bytes; also the
// listing of the new record must be the same text.
void ExpectRoundTrip(Memory& mem, const Bytes& record, ListOptions opt, const std::string& what) {
  std::string listed = testing::ListBytes(mem, record, opt);
  Bytes again = testing::Tokenize(mem, listed);
  ASSERT_EQ(Show(again), Show(record)) << what << "\n  listed as: " << listed;
  EXPECT_EQ(testing::ListBytes(mem, again, opt), listed) << what;
}

TEST(RoundTrip, CorpusLines) {
  Memory mem;
  size_t lines = 0;
  for (const auto& file : CorpusFiles()) {
    for (const std::string& line : CorpusLines(file)) {
      TokenizedLine t;
      Bytes record;
      try {
        record = testing::Tokenize(mem, line, &t);
      } catch (const BasicError& e) {
        FAIL() << file.filename() << ": " << line << ": error " << int(e.code);
      }
      ASSERT_FALSE(t.direct) << file.filename() << ": " << line;
      ExpectRoundTrip(mem, record, {}, file.filename().string() + ": " + line);
      ExpectRoundTrip(mem, record, {.school = true}, "school: " + line);
      ++lines;
    }
  }
  EXPECT_GT(lines, 150u);
}

// The whole corpus stored as one program (renumbered so that the files
// follow each other), then listed record by record from the text area.
TEST(RoundTrip, CorpusThroughTheLineStore) {
  Memory mem;
  TextState text;
  ClearProgram(mem, text);
  uint16_t number = 0;
  std::vector<Bytes> typed;
  for (const auto& file : CorpusFiles()) {
    for (std::string line : CorpusLines(file)) {
      size_t digits = line.find_first_not_of("0123456789");
      line = std::to_string(number += 5) + line.substr(digits);
      TokenizedLine t = TokenizeLine(mem, testing::Text(line), line.size());
      const uint8_t* p = mem.ds(mm::kScratchRecord);
      typed.emplace_back(p + 2, p + t.length);
      StoreLine(mem, text, mm::kScratchRecord, t.length);
    }
  }
  size_t i = 0;
  for (uint16_t rec = mm::kTextStart, link; (link = mem.word(rec)) != 0; rec = link, ++i) {
    ASSERT_LT(i, typed.size());
    Bytes stored(mem.ds(uint16_t(rec + 2)), mem.ds(link));
    ASSERT_EQ(stored, typed[i]);
    std::string listed = ListRecord(mem, rec);
    Bytes again = testing::Tokenize(mem, listed);
    ASSERT_EQ(Show(Bytes(again.begin() + 2, again.end())), Show(stored)) << listed;
  }
  EXPECT_EQ(i, typed.size());
}

// ---- Random records, item by item ------------------------------------------
//
// The generator writes records as the tokenizer makes them. It keeps to
// streams that have a source form at all: operands and operators alternate
// (two operands side by side, like a number after a name, have no listing
// that keeps them apart), names start with a letter that begins no keyword
// (Q, Y) or with a double-byte character, and a line number can follow
// goto, then, list and their kind only as a LineRef.
class RecordGenerator {
 public:
  explicit RecordGenerator(uint32_t seed) : rng_(seed) {
    for (const Keyword& k : KeywordTable(KeywordTableId::Command)) {
      if (k.token < tok::fn::kRound) continue;
      bool paren = k.spelling.back() == '(';
      if (k.token == tok::fn::kAndList || k.token == tok::fn::kOrList) continue;
      (paren ? functions_ : constants_).push_back({tok::kFuncPrefix, k.token});
    }
    for (const Keyword& k : KeywordTable(KeywordTableId::Extended)) {
      if (k.token < 0xC0) {
        extStatements_.push_back(k.token);
        continue;
      }
      bool paren = k.spelling.back() == '(';
      (paren ? functions_ : constants_).push_back({tok::kExtPrefix, k.token});
    }
    for (const Keyword& k : KeywordTable(KeywordTableId::Command))
      if (k.token < tok::fn::kRound && k.token != tok::cmd::kDate && k.token != tok::cmd::kTime)
        commands_.push_back(k.token);
  }

  Bytes Record() {
    out_.clear();
    Put(0), Put(0);
    Word(uint16_t(1 + rng_() % 65535));
    Put(uint8_t(3 + Pick(3) * Pick(40)));
    if (Pick(5) == 0) {
      Label();
      if (Pick(2)) Params();
    }
    int statements = 1 + Pick(4);
    for (int i = 0; i < statements; ++i) {
      if (i > 0 || (out_.size() > 5 && Pick(2))) Put(tok::kColon);
      Statement(2);
    }
    if (Pick(6) == 0) Rem();
    Put(tok::kEol);
    return out_;
  }

 private:
  int Pick(int n) { return int(rng_() % unsigned(n)); }
  void Put(uint8_t b) { out_.push_back(b); }
  void Word(uint16_t w) { Put(uint8_t(w)), Put(uint8_t(w >> 8)); }
  void Slot() { Word(0); }

  static constexpr char kNameChars[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$?&";

  // Name bytes: first one given, then name characters, single kana or
  // double-byte characters, never more than `cap` bytes, never a split pair.
  void NameBytes(Bytes& name, size_t cap) {
    size_t want = 1 + Pick(int(cap));
    while (name.size() < want) {
      int kind = Pick(10);
      if (kind < 7) {
        name.push_back(uint8_t(kNameChars[Pick(int(sizeof kNameChars - 1))]));
      } else if (kind < 8) {
        name.push_back(uint8_t(0xA1 + Pick(0xDF - 0xA1 + 1)));   // half-width kana
      } else if (name.size() + 2 <= cap) {
        name.push_back(uint8_t(0x88 + Pick(8)));
        name.push_back(uint8_t(0x40 + Pick(0x3F)));
      } else {
        break;
      }
    }
  }

  void Variable(bool allowArray = true) {
    static const uint8_t kSimple[] = {tok::kVarShort, tok::kVarLong, tok::kVarXLong};
    uint8_t cls = kSimple[Pick(3)];
    bool array = allowArray && Pick(3) == 0;
    if (array) ++cls;
    Bytes name;
    if (Pick(4) == 0) {
      name = {uint8_t(0x88 + Pick(8)), uint8_t(0x80 + Pick(0x7C))};
    } else {
      name = {uint8_t(Pick(2) ? 'Q' : 'Y')};
    }
    NameBytes(name, 16);
    Put(cls);
    Put(uint8_t(std::max<size_t>(name.size(), 2)));
    for (uint8_t b : name) Put(b);
    if (name.size() == 1) Put(0);
    if (array && Pick(4) != 0) {   // with indices; otherwise the bare "name()" form
      int n = 1 + Pick(3);
      for (int i = 0; i < n; ++i) {
        if (i) Put(tok::kComma);
        Expression(0);
      }
      Put(tok::kCloseParen);
    }
  }

  void LabelItem(Bytes name) {
    Put(tok::kLabel);
    Put(uint8_t(name.size()));
    for (uint8_t b : name) Put(b);
    Slot();
  }
  void Label() {
    Bytes name;
    if (Pick(6) == 0) {
      name = {'_'};
      if (Pick(2)) NameBytes(name, 23);
    } else {
      name = {uint8_t('A' + Pick(26))};
      NameBytes(name, 23);
    }
    LabelItem(name);
  }
  void Params() {
    Put(tok::kOpenParen);
    int n = 1 + Pick(3);
    for (int i = 0; i < n; ++i) {
      if (i) Put(tok::kComma);
      if (Pick(3) == 0) Put(tok::kAmpersand);
      Variable(false);
    }
    Put(tok::kCloseParen);
  }

  // Numbers in their shortest form; long ones with a nonzero top word.
  void Number() {
    int kind = Pick(4);
    if (kind == 0) return Put(tok::kNumZero);
    if (kind < 3) {
      Put(tok::kNumWord);
      return Word(uint16_t(1 + rng_() % 65535));
    }
    LongValue(2 + Pick(6));
  }
  void LongValue(int words) {
    Put(tok::kNumLong);
    Word(uint16_t(words));
    for (int i = 0; i < words; ++i)
      Word(i == words - 1 ? uint16_t(1 + rng_() % 65535) : uint16_t(rng_()));
  }
  void FractionPart() {
    Put(tok::kDot);
    // Not the empty fraction ("3."): followed by the operator ".." it has
    // no listing ("3..." reads as 3 and "..").
    static const uint16_t kBase[] = {10, 100, 1000, 10000};
    int k = Pick(4);
    Put(tok::kNumWord);
    Word(uint16_t(kBase[k] + rng_() % kBase[k]));
  }
  void Hex() {
    Put(tok::kHex);
    int words = Pick(4);
    if (words == 0) {
      Put(tok::kNumLong);
      return Word(0);
    }
    LongValue(words);
  }
  void String() {
    Put(tok::kQuote);
    int n = Pick(12);
    for (int i = 0; i < n; ++i) {
      uint8_t c = uint8_t(0x20 + Pick(0xE0));
      if (c == tok::kQuote || c == 0x7F) c = 'x';
      Put(c);
    }
    Put(tok::kQuote);
  }
  void Rem() {
    Put(tok::kRem);
    Slot();
    int n = Pick(20);
    for (int i = 0; i < n; ++i) {
      uint8_t c = uint8_t(0x20 + Pick(0xE0));
      if (c == 0x7F) c = '\t';
      Put(c);
    }
    if (n && out_.back() == ' ') out_.back() = '.';   // the lister drops one trailing blank
  }
  void Arguments() {
    int n = Pick(3);
    for (int i = 0; i < n; ++i) {
      if (i) Put(tok::kComma);
      Expression(0);
    }
    Put(tok::kCloseParen);
  }

  void Operand(int depth) {
    if (Pick(6) == 0) Put(Pick(2) ? tok::kMinus : tok::kNot);
    int kind = Pick(depth > 0 ? 14 : 9);
    switch (kind) {
      case 0: case 1: Variable(); break;
      case 2: Number(); if (Pick(4) == 0) Put(tok::kImag); break;
      case 3: Number(); FractionPart(); if (Pick(5) == 0) FractionPart(); break;
      case 4: Hex(); break;
      case 5: String(); break;
      case 6: {
        auto [prefix, token] = constants_[Pick(int(constants_.size()))];
        Put(prefix), Put(token);
        break;
      }
      case 7: Put(Pick(3) ? tok::kImag : tok::kRes); break;
      case 8: Put('_'), Put('X'); break;
      case 9: case 10: {
        auto [prefix, token] = functions_[Pick(int(functions_.size()))];
        Put(prefix), Put(token);
        Arguments();
        break;
      }
      case 11:
        Put(tok::kFn);
        Label();
        if (Pick(2)) Put(tok::kOpenParen), Arguments();
        break;
      case 12:
        Put(tok::kFuncPrefix), Put(Pick(2) ? tok::fn::kAndList : tok::fn::kOrList), Slot();
        for (int i = 0, n = 1 + Pick(3); i < n; ++i) {
          if (i) Put(tok::kComma);
          Expression(depth - 1);
        }
        Put(tok::kCloseBrace);
        break;
      default:
        Put(tok::kOpenParen);
        Expression(depth - 1);
        Put(tok::kCloseParen);
    }
  }

  void Expression(int depth) {
    static const uint8_t kOperators[] = {0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xDD, 0xDE, 0xE5,
                                         0xE6, 0xE7, 0xE8, 0xE9, 0xEF, 0xC3, tok::kAnd, tok::kOr};
    Operand(depth);
    for (int n = Pick(4); n > 0; --n) {
      Put(kOperators[Pick(int(sizeof kOperators))]);
      Operand(depth);
    }
  }

  // A line number or a label where goto and its kind take one.
  void Target() {
    if (Pick(3)) {
      Put(tok::kNumWord);
      Word(uint16_t(1 + rng_() % 65535));
    } else {
      Label();
    }
  }

  // Statements begin with a keyword or a name, never with a digit or "*"
  // (the mark "**" only where no then or else stands before it), so they may
  // follow `then` and `else` as well as start a line.
  void Statement(int depth, bool afterThen = false) {
    switch (Pick(depth > 0 ? 16 : 12)) {
      case 0: case 1:
        Variable();
        if (Pick(4) == 0) Put(tok::kPlus);
        Put(tok::kEq);
        Expression(1);
        break;
      case 2:
        Put(Pick(2) ? tok::kPrint : tok::kLprint);
        for (int i = 0, n = Pick(4); i < n; ++i) {
          if (i) Put(Pick(2) ? tok::kSemicolon : tok::kComma);
          Expression(1);
        }
        break;
      case 3:
        Put(Pick(2) ? tok::kGoto : tok::kGosub);
        Target();
        if (Pick(3) == 0) Put(tok::kOpenParen), Arguments();
        break;
      case 4:
        Put(tok::kFor);
        Variable(false);
        Put(tok::kEq), Expression(0), Put(tok::kTo), Expression(0);
        if (Pick(2)) Put(tok::kStep), Expression(0);
        break;
      case 5: {
        static const uint8_t kBare[] = {tok::kNext, tok::kWend, tok::kRepeat, tok::kLoop,
                                        tok::kEndloop, tok::kJump, tok::kEndif, tok::kMark,
                                        tok::kStop, tok::kEnd, 0x9C /* data */, tok::kNop};
        uint8_t t = kBare[Pick(int(sizeof kBare))];
        if (afterThen && t == tok::kMark) t = tok::kNop;
        Put(t);
        if (tok::hasLinkSlot(t)) Slot();
        if (t == 0x9C) Expression(0);
        break;
      }
      case 6:
        Put(Pick(2) ? tok::kWhile : tok::kUntil), Slot();
        Expression(1);
        break;
      case 7: {
        uint8_t t = commands_[Pick(int(commands_.size()))];
        Put(tok::kFuncPrefix), Put(t);
        bool target = t == tok::cmd::kList || t == tok::cmd::kLlist || t == tok::cmd::kEdit ||
                      t == tok::cmd::kXref || t == tok::cmd::kLxref || t == tok::cmd::kVchg;
        if (target && Pick(3)) {
          Target();
          if (Pick(2)) Put(tok::kMinus), Put(tok::kNumWord), Word(uint16_t(1 + rng_() % 65535));
        } else if (!target && Pick(2)) {
          Expression(0);
          if (Pick(2)) Put(tok::kComma), Expression(0);
        }
        break;
      }
      case 8: {
        uint8_t t = extStatements_[Pick(int(extStatements_.size()))];
        Put(tok::kExtPrefix), Put(t);
        if (t == tok::ext::kDefseg) {   // listed without blanks: "defseg=..."
          Put(tok::kEq), Expression(0);
          break;
        }
        for (int i = 0, n = Pick(3); i < n; ++i) {
          if (i || Pick(4) == 0) Put(tok::kComma);
          Expression(0);
        }
        break;
      }
      case 9: {
        static const uint8_t kWithArgs[] = {tok::kLocate, tok::kScreen, tok::kInput, tok::kDim,
                                            tok::kInc, tok::kClr, tok::kRead, tok::kColor,
                                            tok::kPset, tok::kCall, tok::kSwap, tok::kWord};
        Put(kWithArgs[Pick(int(sizeof kWithArgs))]);
        for (int i = 0, n = 1 + Pick(3); i < n; ++i) {
          if (i || Pick(4) == 0) Put(tok::kComma);
          Expression(0);
        }
        break;
      }
      case 10:
        Put(tok::kReturn);
        if (Pick(2)) Put(tok::kOpenParen), Expression(0), Put(tok::kCloseParen);
        break;
      case 11:
        Put(tok::kRestore);
        if (Pick(2)) Target();
        break;
      default:   // if / elseif with then and else
        if (Pick(4)) {
          Put(tok::kIf), Slot();
        } else {
          Put(tok::kElseif), Slot(), Put(tok::kElseifIf), Slot();
        }
        Expression(1);
        Put(tok::kThen);
        if (Pick(2)) Target(); else Statement(depth - 1, true);
        if (Pick(2)) {
          Put(tok::kElse), Slot();
          if (Pick(2)) Target(); else Statement(depth - 1, true);
        }
    }
  }

  std::mt19937 rng_;
  Bytes out_;
  std::vector<std::pair<uint8_t, uint8_t>> functions_, constants_;
  std::vector<uint8_t> extStatements_, commands_;
};

TEST(RoundTrip, RandomRecords) {
  Memory mem;
  RecordGenerator gen(20240601);
  for (int i = 0; i < 20000; ++i) {
    Bytes record = gen.Record();
    if (record.size() > mm::kSlotBytes) continue;
    ExpectRoundTrip(mem, record, {.school = (i & 1) != 0}, "record " + std::to_string(i));
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace kalmir
