/*
 * Hands out host memory for decoded code and makes all of it stale when the text's generation
 * moves. Resync does this by raising the epoch: older entries in the two 65,536-entry tables stop
 * matching and need no clearing. Sync must have run before an entry is looked up or set, because
 * Resync creates the tables.
 */
#include "value/code_cache.h"

#include <algorithm>

namespace kalmir {

namespace {

constexpr size_t kBlockBytes = 64 * 1024;
constexpr size_t kAlign = alignof(std::max_align_t);

}  // namespace

void* CodeArena::Allocate(size_t bytes) {
  // Keeps used_ a multiple of kAlign so the next piece starts aligned: with kAlign 16, 20 bytes
  // take 32.
  bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
  if (blocks_.empty() || used_ + bytes > blocks_.back().size) {
    Block b;
    b.size = std::max(kBlockBytes, bytes);
    b.bytes = std::make_unique<uint8_t[]>(b.size);
    blocks_.push_back(std::move(b));
    used_ = 0;
  }
  void* p = blocks_.back().bytes.get() + used_;
  used_ += bytes;
  return p;
}

void CodeArena::Retire(bool inUse) {
  if (inUse) {
    for (Block& b : blocks_) {
      retiredBytes_ += b.size;
      retired_.push_back(std::move(b));
    }
    blocks_.clear();
  } else if (blocks_.size() > 1) {
    blocks_.erase(blocks_.begin() + 1, blocks_.end());  // one block is kept for reuse
  }
  used_ = 0;
}

void CodeArena::Reclaim() {
  retired_.clear();
  retiredBytes_ = 0;
}

void CodeCache::EnsureTables() {
  if (exprs_) return;
  exprs_ = std::make_unique<ExprEntry[]>(0x10000);
  stmts_ = std::make_unique<StmtEntry[]>(0x10000);
}

void CodeCache::Resync(uint32_t textGeneration, bool mayReclaim) {
  EnsureTables();
  bool inUse = !mayReclaim;
  // Comes before the generation test because Sync also calls with an unmoved generation, just to
  // free retired blocks.
  if (!inUse) arena_.Reclaim();
  if (textGeneration == generation_) return;
  generation_ = textGeneration;
  ++epoch_;
  arena_.Retire(inUse);
}

void CodeCache::SetExpr(uint16_t pos, Kind kind, ExprCode* code) {
  exprs_[pos] = ExprEntry{epoch_, kind, code};
}

void CodeCache::SetStmt(uint16_t pos, StmtCode* code) { stmts_[pos] = StmtEntry{epoch_, code}; }

}  // namespace kalmir
