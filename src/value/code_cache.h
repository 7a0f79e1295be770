// Decoded code, cached by text address. Expressions (value/eval_code.h) and
// statements (core/statement_code.h) are decoded on their first run and
// kept here, in memory of the host, until the text's generation moves
// (text/text_state.h): then every entry is dropped at once.
//
// Memory of dropped code may still be in use by code that is running (an
// expression whose function call stored a line, say). It is kept aside and
// reclaimed only by the outermost statement loop between two statements,
// when nothing decoded runs: a statement loop nested in a running statement
// (a user function called from an expression, the step prompt) never
// reclaims.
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

  // Drops everything when the text's generation has moved. `mayReclaim`: no
  // decoded code runs (the outermost statement loop between statements).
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

  // Statement loops running now, nested in one another.
  int loops = 0;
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

// Counts a running statement loop.
struct LoopScope {
  explicit LoopScope(CodeCache& c) : cache(c) { ++cache.loops; }
  ~LoopScope() { --cache.loops; }
  LoopScope(const LoopScope&) = delete;
  LoopScope& operator=(const LoopScope&) = delete;
  CodeCache& cache;
};

}  // namespace kalmir
