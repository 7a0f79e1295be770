#include "value/eval_decode.h"

#include <cstring>
#include <new>
#include <vector>

#include "host/memory_map.h"
#include "text/items.h"
#include "text/keywords.h"
#include "text/tokens.h"
#include "text/variable_entry.h"
#include "value/eval_check.h"
#include "value/value.h"

namespace kalmir {

namespace {

constexpr size_t kMaxOps = 2048;

constexpr bool IsOperatorToken(uint8_t t) {
  return t == tok::kOr || t == tok::kAnd || (t >= 0xD0 && t <= 0xEF);
}
constexpr bool IsNumberItem(uint8_t b) {
  return b == tok::kNumZero || b == tok::kNumWord || b == tok::kNumLong;
}

// An entry of the simulated calculation stack: a computed result, or a leaf
// (an operand not loaded yet, read in place by the operation that uses it).
struct SimEntry {
  bool leaf = false;
  Operand op;
};

Operand EntryOperand(size_t slot) {
  Operand o;
  o.src = Src::kEntry;
  o.slot = uint8_t(slot);
  return o;
}

bool IsVariableOperand(const Operand& o) { return o.src == Src::kShortVar || o.src == Src::kLongVar; }
bool SameOperand(const Operand& a, const Operand& b) { return a.src == b.src && a.imm == b.imm; }

// The items of a function's argument list, an array's indices or a routine
// call, counted in opening and closing brackets from just after the opening
// one; the position after the closing one, or 0.
uint16_t SkipBracketed(const Memory& mem, uint16_t pos) {
  int depth = 1;
  for (int guard = 0; guard < 0x10000; ++guard) {
    uint8_t b = mem.byte(pos);
    if (b == tok::kEol) return 0;
    uint16_t next;
    if (!SkipItemInLine(mem, pos, next) || next == pos) return 0;
    if (b == tok::kOpenParen) {
      ++depth;
    } else if (b == tok::kCloseParen || b == tok::kCloseBrace) {
      if (--depth == 0) return next;
    } else if (b == tok::kFuncPrefix || b == tok::kExtPrefix) {
      std::string_view s = TokenSpelling(
          b == tok::kFuncPrefix ? KeywordTableId::Command : KeywordTableId::Extended,
          mem.byte(uint16_t(pos + 1)));
      if (!s.empty() && (s.back() == '(' || s.back() == '{')) ++depth;
    } else if (tok::isArrayClass(b)) {
      uint8_t after = mem.byte(next);
      if (after != tok::kComma && after != tok::kCloseParen) ++depth;  // indices follow
    }
    pos = next;
  }
  return 0;
}

class Decoder {
 public:
  Decoder(Interp& I, uint16_t pos, uint8_t sentinel, uint8_t firstEntry)
      : I_(I), mem_(I.mem), pos_(pos), sentinel_(sentinel), firstEntry_(firstEntry) {
    entries_.resize(firstEntry);
    maxDepth_ = firstEntry;
  }

  ExprCode* Decode() {
    if (Level(sentinel_, true)) EmitEnd();
    return Place();
  }

 private:
  uint8_t Byte(uint16_t p) const { return mem_.byte(p); }

  // ---- The simulated stacks --------------------------------------------------------

  void PushOp(uint8_t t) {
    opstack_.push_back(t);
    if (opstack_.size() > maxOps_) maxOps_ = opstack_.size();
  }
  void PushEntry(SimEntry e, size_t transient = 0) {
    entries_.push_back(e);
    size_t depth = entries_.size() + transient;
    if (depth > maxDepth_) maxDepth_ = depth;
  }
  void PushLeaf(Src src, uint32_t imm) {
    SimEntry e;
    e.leaf = true;
    e.op.src = src;
    e.op.imm = imm;
    PushEntry(e);
  }
  void PushResult(size_t transient = 0) { PushEntry(SimEntry{}, transient); }
  size_t Depth() const { return entries_.size(); }

  ExprOp& Emit(OpKind kind) {
    ExprOp op{};
    op.kind = kind;
    ops_.push_back(op);
    ops_.back().pos = pos_;
    return ops_.back();
  }

  // A leaf becomes a loaded entry (before a call that could change what it reads).
  void Unleaf(size_t i) {
    if (!entries_[i].leaf) return;
    ExprOp& op = Emit(OpKind::kLoad);
    op.dst = uint8_t(i);
    op.a = entries_[i].op;
    entries_[i].leaf = false;
  }
  void UnleafAll() {
    for (size_t i = 0; i < entries_.size(); ++i) Unleaf(i);
  }

  uint16_t Resume(bool afterOperand) {
    ResumePoint r;
    r.pos = pos_;
    r.afterOperand = afterOperand;
    r.depth = uint8_t(entries_.size());
    r.opCount = uint8_t(opstack_.size());
    r.opsAt = uint16_t(tokens_.size());
    tokens_.insert(tokens_.end(), opstack_.begin(), opstack_.end());
    r.leavesAt = uint16_t(leaves_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].leaf) continue;
      Operand o = entries_[i].op;
      o.slot = uint8_t(i);
      leaves_.push_back(o);
      ++r.leafCount;
    }
    resumes_.push_back(r);
    return uint16_t(resumes_.size() - 1);
  }

  // The plain evaluator takes over here. Returns false (decoding stops).
  bool Stop(bool afterOperand) {
    if (inIndex_ > 0) return false;  // the element is decoded another way
    ExprOp& op = Emit(OpKind::kPlain);
    op.resume = Resume(afterOperand);
    return false;
  }

  bool Full() const {
    return entries_.size() + 2 >= size_t(kMaxExprEntries) || ops_.size() >= kMaxOps ||
           opstack_.size() >= 200;
  }

  // ---- Operators -----------------------------------------------------------------------

  void Reduce() {
    uint8_t u = opstack_.back();
    opstack_.pop_back();
    size_t top = entries_.size() - 1;
    if (u == tok::kUnaryMinus) {
      Unleaf(top);
      Emit(OpKind::kNegate).dst = uint8_t(top);
      return;
    }
    SimEntry b = entries_.back();
    entries_.pop_back();
    SimEntry& a = entries_.back();
    size_t dst = entries_.size() - 1;
    ExprOp& op = Emit(OpKind::kBinary);
    op.token = u;
    op.dst = uint8_t(dst);
    op.a = a.leaf ? a.op : EntryOperand(dst);
    op.b = b.leaf ? b.op : EntryOperand(dst + 1);
    if (u == tok::kMul && a.leaf && b.leaf && IsVariableOperand(a.op) && SameOperand(a.op, b.op))
      op.kind = OpKind::kSquare;
    if (u == tok::kPow && b.leaf && b.op.src == Src::kSmall && b.op.imm == 2) op.kind = OpKind::kSquare;
    a = SimEntry{};
  }

  // One level of the evaluator's loop: an expression with its own sentinel
  // (the whole expression, or an array index). Parenthesised operands open
  // inner levels on the same stack, as the plain evaluator's loop does.
  bool Level(uint8_t sentinel, bool outer) {
    size_t levelBase = opstack_.size();
    PushOp(sentinel);
    bool operand = true;
    for (;;) {
      if (operand) {
        if (Full()) return Stop(false);
        uint8_t b = Byte(pos_);
        if (b == tok::kMinus) {
          uint8_t top = opstack_.back();
          if (top > 1 && top >= tok::kUnaryMinus) return Stop(false);
          PushOp(tok::kUnaryMinus);
          ++pos_;
          continue;
        }
        if (b == tok::kPlus) {
          ++pos_;
          continue;
        }
        if (b == tok::kOpenParen) {
          PushOp(1);
          ++pos_;
          continue;
        }
        if (!ParseOperandItem()) return false;
        operand = false;
      }
      uint8_t t = Byte(pos_);
      if (IsOperatorToken(t)) {
        while (uint8_t(t - 6) < opstack_.back()) Reduce();
        PushOp(t);
        ++pos_;
        operand = true;
        continue;
      }
      if (t >= 0xF0) return Stop(true);
      while (opstack_.back() > 1) Reduce();
      if (opstack_.size() - 1 == levelBase) {
        if (sentinel == 1) {
          if (t != tok::kCloseParen) return Stop(true);
          ++pos_;
        }
        opstack_.pop_back();
        return true;
      }
      if (t != tok::kCloseParen) return Stop(true);  // an inner "(" level
      ++pos_;
      opstack_.pop_back();
      (void)outer;
    }
  }

  // ---- Operands ------------------------------------------------------------------------

  // A literal the plain operand parser reads, ending at `end`.
  bool PlainOperand(uint16_t end) {
    ExprOp& op = Emit(OpKind::kOperand);
    op.dst = uint8_t(Depth());
    op.end = end;
    PushResult(1);  // a decimal fraction takes a second slot for a moment
    pos_ = end;
    return true;
  }

  // A function call, a routine call or an element read by the plain parser
  // (a handler): everything pending is loaded first, since the call may
  // change any variable. With an unknown end the plain evaluator goes on
  // after the call.
  bool Call(uint16_t end) {
    UnleafAll();
    ExprOp& op = Emit(OpKind::kCall);
    op.dst = uint8_t(Depth());
    op.end = end;
    op.resume = Resume(true);
    PushResult();
    ++calls_;
    if (end == 0) return false;
    pos_ = end;
    return true;
  }

  uint16_t LiteralEnd(uint16_t p) const {
    uint8_t b = Byte(p);
    if (b == tok::kNumZero) return uint16_t(p + 1);
    if (b == tok::kNumWord) return uint16_t(p + 3);
    return uint16_t(p + 1 + ValueRef(const_cast<uint8_t*>(mem_.ds(uint16_t(p + 1)))).sizeBytes());
  }

  bool Number() {
    uint16_t start = pos_;
    uint16_t after = LiteralEnd(start);
    uint8_t next = Byte(after);
    if (next == tok::kDot && IsNumberItem(Byte(uint16_t(after + 1)))) {
      uint16_t end = LiteralEnd(uint16_t(after + 1));
      if (Byte(end) == tok::kImag) ++end;
      return PlainOperand(end);
    }
    if (next == tok::kImag) return PlainOperand(uint16_t(after + 1));
    uint8_t b = Byte(start);
    if (b == tok::kNumZero) {
      PushLeaf(Src::kSmall, 0);
    } else if (b == tok::kNumWord) {
      PushLeaf(Src::kSmall, mem_.word(uint16_t(start + 1)));
    } else if ((mem_.word(uint16_t(start + 1)) & kTypeMask) == kTypeInteger) {
      PushLeaf(Src::kLiteral, uint16_t(start + 1));
    } else {
      return PlainOperand(after);  // copied as stored, whatever it is
    }
    pos_ = after;
    return true;
  }

  bool StringLiteral() {
    uint16_t end = uint16_t(pos_ + 1);
    for (int guard = 0; guard < 0x10000 && Byte(end) != tok::kQuote && Byte(end) != tok::kEol; ++guard)
      ++end;
    return PlainOperand(Byte(end) == tok::kQuote ? uint16_t(end + 1) : end);
  }

  bool ParseOperandItem() {
    uint8_t b = Byte(pos_);
    switch (b) {
      case tok::kNumZero:
      case tok::kNumWord:
      case tok::kNumLong:
        return Number();
      case tok::kHex:
        if (Byte(uint16_t(pos_ + 1)) != tok::kNumLong) return Stop(false);
        return PlainOperand(uint16_t(LiteralEnd(uint16_t(pos_ + 1))));
      case tok::kImag:
        return PlainOperand(uint16_t(pos_ + 1));
      case tok::kRes: {
        ExprOp& op = Emit(OpKind::kRes);
        op.dst = uint8_t(Depth());
        PushResult();
        ++pos_;
        return true;
      }
      case tok::kQuote:
        return StringLiteral();
      case tok::kUnderscore:
        return PlainOperand(uint16_t(pos_ + 2));
      case tok::kFuncPrefix:
        if (Byte(uint16_t(pos_ + 1)) == tok::fn::kGcd && inIndex_ == 0) {
          State saved = Save();
          if (InlineGcd()) return true;
          Restore(saved);
        }
        return Call(CallEnd(mem_, pos_));
      case tok::kExtPrefix:
      case tok::kFn:
        return Call(CallEnd(mem_, pos_));
      default:
        break;
    }
    if (!tok::isVariable(b)) return Stop(false);
    uint16_t index = mem_.word(uint16_t(pos_ + 2));
    if (!tok::isArrayClass(b)) {
      PushLeaf(b == tok::kVarShort ? Src::kShortVar : Src::kLongVar, EntryValueAddress(index));
      pos_ = uint16_t(pos_ + 2 + Byte(uint16_t(pos_ + 1)));
      return true;
    }
    return Element();
  }

  // ---- Array elements ------------------------------------------------------------------

  struct State {
    size_t ops, resumes, tokens, leaves, opstack, entries, calls, elements;
    uint16_t pos;
    std::vector<SimEntry> savedEntries;
  };
  State Save() const {
    return State{ops_.size(), resumes_.size(), tokens_.size(), leaves_.size(), opstack_.size(),
                 entries_.size(), calls_, elements_, pos_, entries_};
  }
  void Restore(const State& s) {
    ops_.resize(s.ops);
    resumes_.resize(s.resumes);
    tokens_.resize(s.tokens);
    leaves_.resize(s.leaves);
    opstack_.resize(s.opstack);
    entries_ = s.savedEntries;
    calls_ = s.calls;
    elements_ = s.elements;
    pos_ = s.pos;
  }

  // An element whose indices are simple expressions (no call, no element,
  // nothing the plain evaluator must take over) is decoded in line; any
  // other is read by the plain parser, as a call.
  bool Element() {
    uint16_t ref = pos_;
    uint8_t cls = Byte(ref);
    uint16_t index = mem_.word(uint16_t(ref + 2));
    uint16_t after = uint16_t(ref + 2 + Byte(uint16_t(ref + 1)));
    uint8_t next = Byte(after);
    if (next == tok::kComma || next == tok::kCloseParen) return Stop(false);
    if (inIndex_ == 0) {
      State saved = Save();
      if (InlineElement(ref, cls, index, after)) return true;
      Restore(saved);
    }
    uint16_t end = SkipBracketed(mem_, after);
    return Call(end);
  }

  bool InlineElement(uint16_t ref, uint8_t cls, uint16_t index, uint16_t after) {
    {
      ExprOp& begin = Emit(OpKind::kElementBegin);
      begin.token = cls;
      begin.a.imm = EntryValueAddress(index);
      begin.resume = Resume(false);
    }
    size_t beginAt = ops_.size() - 1;
    size_t calls = calls_, elements = ++elements_;
    pos_ = after;
    int count = 0;
    for (;;) {
      ++inIndex_;
      bool ok = Level(0, false);
      --inIndex_;
      if (!ok || calls_ != calls || elements_ != elements || count == 255) return false;
      ExprOp& ix = Emit(OpKind::kIndex);
      ix.token = uint8_t(count++);
      size_t top = entries_.size() - 1;
      ix.a = entries_[top].leaf ? entries_[top].op : EntryOperand(top);
      entries_.pop_back();
      uint8_t t = Byte(pos_);
      ++pos_;
      if (t == tok::kCloseParen) break;
      if (t != tok::kComma) return false;
    }
    ops_[beginAt].count = uint8_t(count);
    ops_[beginAt].pos = ref;
    ExprOp& end = Emit(OpKind::kElementEnd);
    end.token = cls;
    end.dst = uint8_t(Depth());
    PushResult();
    return true;
  }

  // ---- gcd( ------------------------------------------------------------------------------

  // `gcd(a, b)` of two arguments that call nothing, read no element and do
  // not read res is decoded in line: each argument into the slot the plain
  // handler evaluates it into, then the gcd of the two. For values other
  // than integers the plain evaluator does the whole call again from its
  // start (with nothing called and res not read, its arguments have the
  // same values then).
  bool InlineGcd() {
    const size_t dst = Depth();
    const size_t calls = calls_, elements = elements_, firstOp = ops_.size();
    const uint16_t resume = Resume(false);
    pos_ = uint16_t(pos_ + 2);  // the prefix and the token, "(" included
    for (uint8_t closing : {tok::kComma, tok::kCloseParen}) {
      ++inIndex_;
      bool ok = Level(0, false);
      --inIndex_;
      if (!ok || calls_ != calls || elements_ != elements || Byte(pos_) != closing) return false;
      if (closing == tok::kComma) ++pos_;
    }
    for (size_t i = firstOp; i < ops_.size(); ++i)
      if (ops_[i].kind == OpKind::kRes) return false;
    ExprOp& op = Emit(OpKind::kGcd);  // at the ")", where the handler combines them
    op.dst = uint8_t(dst);
    op.a = entries_[dst].leaf ? entries_[dst].op : EntryOperand(dst);
    op.b = entries_[dst + 1].leaf ? entries_[dst + 1].op : EntryOperand(dst + 1);
    op.resume = resume;
    ++pos_;
    entries_.resize(dst);
    PushResult();
    return true;
  }

  // ---- The end -------------------------------------------------------------------------

  void EmitEnd() {
    Unleaf(firstEntry_);
    ExprOp& op = Emit(OpKind::kEnd);
    op.dst = firstEntry_;
    end_ = pos_;
  }

  // Copies the code into the cache's memory: the code, then its arrays, each
  // at a multiple of eight bytes.
  static size_t Rounded(size_t n) { return (n + 7) & ~size_t(7); }
  ExprCode* Place() {
    size_t divisions = 0;
    for (const ExprOp& op : ops_)
      if (op.kind == OpKind::kBinary && (op.token == tok::kMod || op.token == tok::kIdiv)) ++divisions;
    const size_t opsAt = Rounded(sizeof(ExprCode));
    const size_t cachesAt = opsAt + Rounded(ops_.size() * sizeof(ExprOp));
    const size_t resumesAt = cachesAt + Rounded(divisions * sizeof(DivCache));
    const size_t leavesAt = resumesAt + Rounded(resumes_.size() * sizeof(ResumePoint));
    const size_t tokensAt = leavesAt + Rounded(leaves_.size() * sizeof(Operand));
    uint8_t* mem = static_cast<uint8_t*>(I_.code.Allocate(tokensAt + tokens_.size()));
    if (!mem) return nullptr;
    ExprCode* c = new (mem) ExprCode;
    ExprOp* ops = reinterpret_cast<ExprOp*>(mem + opsAt);
    std::uninitialized_copy(ops_.begin(), ops_.end(), ops);
    DivCache* caches = reinterpret_cast<DivCache*>(mem + cachesAt);
    for (size_t i = 0, k = 0; i < ops_.size(); ++i)
      if (ops[i].kind == OpKind::kBinary && (ops[i].token == tok::kMod || ops[i].token == tok::kIdiv))
        ops[i].divisor = new (caches + k++) DivCache;
    ResumePoint* resumes = reinterpret_cast<ResumePoint*>(mem + resumesAt);
    std::uninitialized_copy(resumes_.begin(), resumes_.end(), resumes);
    Operand* leaves = reinterpret_cast<Operand*>(mem + leavesAt);
    std::uninitialized_copy(leaves_.begin(), leaves_.end(), leaves);
    uint8_t* p = mem + tokensAt;
    if (!tokens_.empty()) std::memcpy(p, tokens_.data(), tokens_.size());
    c->sentinel = sentinel_;
    c->firstEntry = firstEntry_;
    c->maxDepth = uint8_t(maxDepth_);
    c->maxOps = uint8_t(maxOps_);
    c->start = start_;
    c->end = end_;
    c->opCount = uint16_t(ops_.size());
    c->ops = ops;
    c->resumes = resumes;
    c->leaves = leaves;
    c->tokens = p;
    SealDecodedExpression(mem_, *c);
    return c;
  }

  Interp& I_;
  const Memory& mem_;
  uint16_t pos_;
  const uint16_t start_ = pos_;
  uint8_t sentinel_, firstEntry_;
  uint16_t end_ = 0;
  std::vector<ExprOp> ops_;
  std::vector<ResumePoint> resumes_;
  std::vector<uint8_t> tokens_;
  std::vector<Operand> leaves_;
  std::vector<uint8_t> opstack_;
  std::vector<SimEntry> entries_;
  size_t maxDepth_ = 0, maxOps_ = 0;
  size_t calls_ = 0, elements_ = 0;
  int inIndex_ = 0;
};

}  // namespace

uint16_t CallEnd(const Memory& mem, uint16_t pos) {
  uint8_t b = mem.byte(pos);
  uint16_t next;
  if (!SkipItemInLine(mem, pos, next)) return 0;
  if (b == tok::kFn) {
    uint8_t label = mem.byte(next);
    if (label != tok::kLabel && label != tok::kLabelBound) return 0;
    if (!SkipItemInLine(mem, next, next)) return 0;
    return mem.byte(next) == tok::kOpenParen ? SkipBracketed(mem, uint16_t(next + 1)) : next;
  }
  if (b != tok::kFuncPrefix && b != tok::kExtPrefix) return 0;
  std::string_view s = TokenSpelling(
      b == tok::kFuncPrefix ? KeywordTableId::Command : KeywordTableId::Extended,
      mem.byte(uint16_t(pos + 1)));
  if (!s.empty() && (s.back() == '(' || s.back() == '{')) return SkipBracketed(mem, next);
  return next;
}

uint16_t IndicesEnd(const Memory& mem, uint16_t pos) { return SkipBracketed(mem, pos); }

ExprCode* DecodeExpression(Interp& I, uint16_t pos, uint8_t sentinel, uint8_t firstEntry) {
  Decoder d(I, pos, sentinel, firstEntry);
  return d.Decode();
}

}  // namespace kalmir
