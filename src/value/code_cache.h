// Decoded code, cached by text address. Expressions (value/eval_code.h) and
// statements (core/statement_code.h) are decoded on their first run and
// kept here, in memory of the host, until the text's generation moves
// (text/text_state.h): then every entry is dropped at once.
//
// Memory of dropped code may still be in use by code that is running (an
// expression whose function call stored a line, say). It is kept aside and
// reclaimed when no decoded expression runs and the statement loop looks
// for its next statement; the statement loop's own runs never use their
// data after a handler or a line start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kalmir {

struct ExprCode;
struct StmtCode;

// Memory for decoded code: blocks taken in order, released all together.
class CodeArena {
 public:
  void* Allocate(size_t bytes);
  // Everything allocated so far is no longer reachable: it is released now,
  // or kept aside until Reclaim when code may still use it.
  void Retire(bool inUse);
  void Reclaim();
  size_t RetiredBytes() const { return retiredBytes_; }

 private:
  struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
  };
  std::vector<Block> blocks_, retired_;
  size_t used_ = 0;          // bytes used in the last block
  size_t retiredBytes_ = 0;
};

class CodeCache {
 public:
  // The kinds of code kept per text address.
  enum Kind : uint8_t { kNone, kExpression, kParenthesised };

  // Drops everything when the text's generation has moved. `mayReclaim`: the
  // caller holds no decoded code (the statement loop between statements).
  void Sync(uint32_t textGeneration, bool mayReclaim) {
    if (textGeneration != generation_ || (mayReclaim && arena_.RetiredBytes() != 0))
      Resync(textGeneration, mayReclaim);
  }

  // The cached code at a text position, or null.
  ExprCode* FindExpr(uint16_t pos, Kind kind) const {
    const ExprEntry& e = exprs_[pos];
    return e.epoch == epoch_ && e.kind == kind ? e.code : nullptr;
  }
  void SetExpr(uint16_t pos, Kind kind, ExprCode* code);
  StmtCode* FindStmt(uint16_t pos) const {
    const StmtEntry& e = stmts_[pos];
    return e.epoch == epoch_ ? e.code : nullptr;
  }
  void SetStmt(uint16_t pos, StmtCode* code);

  // Room for new code; null when the memory of dropped code still in use
  // has grown too large (the caller then runs the plain way).
  void* Allocate(size_t bytes) {
    if (arena_.RetiredBytes() > kRetiredLimit) return nullptr;
    return arena_.Allocate(bytes);
  }

  // Decoded expressions running now: their code must stay.
  int holders = 0;
  uint32_t generation() const { return generation_; }

 private:
  static constexpr size_t kRetiredLimit = size_t(64) << 20;
  struct ExprEntry {
    uint32_t epoch = 0;
    Kind kind = kNone;
    ExprCode* code = nullptr;
  };
  struct StmtEntry {
    uint32_t epoch = 0;
    StmtCode* code = nullptr;
  };
  void Resync(uint32_t textGeneration, bool mayReclaim);
  void EnsureTables();

  uint32_t generation_ = ~uint32_t(0);  // no text seen yet
  uint32_t epoch_ = 1;
  std::unique_ptr<ExprEntry[]> exprs_;
  std::unique_ptr<StmtEntry[]> stmts_;
  CodeArena arena_;
};

// Keeps a running decoded expression's code from being reclaimed.
struct HoldCode {
  explicit HoldCode(CodeCache& c) : cache(c) { ++cache.holders; }
  ~HoldCode() { --cache.holders; }
  HoldCode(const HoldCode&) = delete;
  HoldCode& operator=(const HoldCode&) = delete;
  CodeCache& cache;
};

}  // namespace kalmir
