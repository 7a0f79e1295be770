#include "files/freeze_state.h"

#include <array>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "host/printer.h"
#include "text/tokens.h"

namespace kalmir {

namespace {

// ---- The fields ------------------------------------------------------------------------

// Every field of the record, in file order. A visitor sees each field once
// with its name: Int (any integer or enum, written in its own width), Bool,
// Bytes (a byte array), Name (a zero-terminated file name) and Handle (a
// host file handle, written as "open" or not).
template <class V>
void VisitState(V& v, Interp& I) {
  // The evaluator's registers and stacks.
  v.Int("tp", I.tp);
  v.Int("calc.top", I.calc.top);
  v.Bytes("ops", I.ops);
  v.Int("opTop", I.opTop);

  v.Int("prec.point", I.prec.point);
  v.Int("prec.word", I.prec.word);
  v.Int("prec.wordMax", I.prec.wordMax);
  v.Int("prec.decimals", I.prec.decimals);
  v.Int("prec.schoolDecimals", I.prec.schoolDecimals);
  v.Bool("prec.school", I.prec.school);

  v.Int("text.end", I.text.end);
  v.Bool("text.variablesBound", I.text.variablesBound);
  v.Bool("text.jumpsBound", I.text.jumpsBound);
  v.Bool("text.linksFilled", I.text.linksFilled);
  v.Bool("text.labelsValid", I.text.labelsValid);

  // The run state.
  v.Bool("directLine", I.directLine);
  v.Bool("breakEnabled", I.breakEnabled);
  v.Int("cont.pos", I.cont.pos);
  v.Int("cont.calcTop", I.cont.calcTop);
  v.Int("cont.mask", I.cont.mask);
  v.Int("cont.printMask", I.cont.printMask);
  v.Int("cont.lprintMask", I.cont.lprintMask);
  v.Int("currentLine", I.currentLine);
  v.Int("errorTrap", I.errorTrap);
  v.Bool("errorTrapAtLineStart", I.errorTrapAtLineStart);
  v.Bool("trace.on", I.trace.on);
  v.Bool("trace.step", I.trace.step);
  v.Int("trace.depthLimit", I.trace.depthLimit);
  v.Bool("autoMode.on", I.autoMode.on);
  v.Int("autoMode.last", I.autoMode.last);
  v.Int("autoMode.column", I.autoMode.column);
  v.Bool("blockActive", I.blockActive);
  v.Int("readPos", I.readPos);
  v.Bool("readInData", I.readInData);

  for (ForFrame& f : I.forStack) {
    v.Int("for.cls", f.cls);
    v.Int("for.var", f.var);
    v.Int("for.step", f.step);
    v.Int("for.body", f.body);
    v.Int("for.count", f.count);
  }
  v.Int("forDepth", I.forDepth);
  for (RoutineFrame& f : I.routines) {
    v.Int("routine.returnPos", f.returnPos);
    v.Int("routine.saveMark", f.saveMark);
    v.Int("routine.argMark", f.argMark);
    v.Int("routine.resultMark", f.resultMark);
    v.Int("routine.localHeapMark", f.localHeapMark);
    v.Int("routine.emaMark", f.emaMark);
    v.Bool("routine.inExpression", f.inExpression);
  }
  v.Int("routineDepth", I.routineDepth);
  v.Int("saveTop", I.saveTop);
  v.Int("labelCount", I.labelCount);
  v.Bytes("aliasCount", I.aliasCount);

  v.Int("heap.scalarBase", I.heap.scalarBase);
  v.Int("heap.scalarEnd", I.heap.scalarEnd);
  v.Int("heap.arrayStart", I.heap.arrayStart);
  v.Int("heap.arrayEnd", I.heap.arrayEnd);
  v.Int("heap.top", I.heap.top);
  v.Int("heap.used", I.heap.used);

  v.Int("polyModulus", I.polyModulus);
  v.Int("randomSeed", I.randomSeed);
  v.Int("peekSegment", I.peekSegment);
  v.Int("stopwatch.ticks", I.stopwatch.ticks);
  DosDateTime& at = I.stopwatch.at;
  v.Int("stopwatch.year", at.year);
  v.Int("stopwatch.month", at.month);
  v.Int("stopwatch.day", at.day);
  v.Int("stopwatch.dayOfWeek", at.dayOfWeek);
  v.Int("stopwatch.hours", at.hours);
  v.Int("stopwatch.minutes", at.minutes);
  v.Int("stopwatch.seconds", at.seconds);
  v.Int("stopwatch.hundredths", at.hundredths);

  // The redirection files (their buffers are written out before a freeze).
  RedirectionState& r = I.redirection;
  v.Handle("print.handle", r.print.handle);
  v.Name("print.name", r.print.name);
  v.Int("print.column", r.print.column);
  v.Handle("lprint.handle", r.lprint.handle);
  v.Name("lprint.name", r.lprint.name);
  v.Int("lprint.column", r.lprint.column);
  v.Handle("input.handle", r.inputHandle);
  v.Int("input.pos", r.inputPos);
  v.Name("input.name", r.inputName);

  // The data files (their read-ahead is a cache only).
  for (DataFileSlot& f : I.fileTable.slots) {
    v.Handle("file.handle", f.handle);
    v.Int("file.mode", f.mode);
    v.Int("file.point", f.point);
    v.Int("file.position", f.position);
    v.Int("file.lookAhead", f.lookAhead);
    v.Int("file.column", f.column);
    v.Name("file.name", f.name);
  }
  for (DirectFileSlot& f : I.fileTable.direct) {
    v.Handle("direct.handle", f.handle);
    v.Int("direct.last", f.last);
    v.Int("direct.elementBytes", f.elementBytes);
    v.Int("direct.point", f.point);
    v.Int("direct.secondBound", f.secondBound);
    v.Name("direct.name", f.name);
  }

  // The console: routing, switches and the screen model.
  Console& con = I.con;
  v.Int("con.mask", con.mask);
  v.Int("con.printMask", con.printMask);
  v.Int("con.lprintMask", con.lprintMask);
  v.Bool("con.printerUsed", con.printerUsed);
  v.Bool("con.breakAllowed", con.breakAllowed);
  v.Bool("con.insertMode", con.insertMode);
  v.Int("con.keyLabelAttribute", con.keyLabelAttribute);
  ScreenState& s = con.screen().state();
  v.Int("screen.columns", s.columns);
  v.Int("screen.rows", s.rows);
  v.Int("screen.top", s.top);
  v.Int("screen.bottom", s.bottom);
  v.Int("screen.col", s.col);
  v.Int("screen.row", s.row);
  v.Int("screen.textAttribute", s.textAttribute);
  v.Int("screen.fillAttribute", s.fillAttribute);
  v.Bool("screen.keyLineOn", s.keyLineOn);
  v.Int("screen.cursor", s.cursor);
  v.Int("screen.shadowSegment", s.shadowSegment);

  PrinterDevice& printer = con.printer();
  int32_t printerColumn = printer.column();
  bool printerLine = printer.lineHasOutput();
  v.Int("printer.column", printerColumn);
  v.Bool("printer.lineHasOutput", printerLine);
  if (v.assigns()) printer.SetLine(printerColumn, printerLine);
}

// ---- Visitors ---------------------------------------------------------------------------

// The unsigned integer a field is written as, in the field's own width.
template <class T, bool = std::is_enum_v<T>>
struct BitsOf {
  using type = std::make_unsigned_t<T>;
};
template <class T>
struct BitsOf<T, true> {
  using type = std::make_unsigned_t<std::underlying_type_t<T>>;
};
template <class T>
using Bits = typename BitsOf<T>::type;

// Writes the record. `rawHandles`: the handles as they are (a copy of the
// running state, never a file), else only whether each file is open.
class StateWriter {
 public:
  StateWriter(std::vector<uint8_t>& out, bool rawHandles)
      : out_(out), used_(out.size()), raw_(rawHandles) {
    out_.resize(used_ + kRecordBytesAbout);
  }
  // Cuts the output to what was written.
  void Finish() { out_.resize(used_); }
  // The record has some 3,000 bytes: room enough is taken at once.
  static constexpr size_t kRecordBytesAbout = 4096;
  bool assigns() const { return false; }

  template <class T>
  void Int(const char*, const T& field) {
    Bits<T> u = static_cast<Bits<T>>(field);
    uint8_t* p = Room(sizeof u);
    for (size_t i = 0; i < sizeof u; ++i) p[i] = uint8_t(uint64_t(u) >> (8 * i));
  }
  void Bool(const char* name, const bool& b) { Int(name, uint8_t(b)); }
  template <size_t N>
  void Bytes(const char*, const std::array<uint8_t, N>& a) {
    std::memcpy(Room(N), a.data(), N);
  }
  template <size_t N>
  void Name(const char*, const std::array<char, N>& a) {
    std::memcpy(Room(N), a.data(), N);
  }
  void Handle(const char* name, const uint8_t& h) { Int(name, uint8_t(raw_ ? h : h != 0)); }

 private:
  uint8_t* Room(size_t n) {
    if (out_.size() - used_ < n) out_.resize(2 * out_.size() + n);
    uint8_t* p = out_.data() + used_;
    used_ += n;
    return p;
  }

  std::vector<uint8_t>& out_;
  size_t used_;
  bool raw_;
};

// Reads the record over the running state; `ok` turns false at the first
// field that is missing or malformed (a flag other than 0 or 1, a name
// without its terminating zero), and the rest is not read.
class StateReader {
 public:
  StateReader(std::span<const uint8_t> in, bool rawHandles) : in_(in), raw_(rawHandles) {}
  bool assigns() const { return true; }
  bool ok() const { return ok_ && pos_ == in_.size(); }

  template <class T>
  void Int(const char*, T& field) {
    const uint8_t* p = Take(sizeof(Bits<T>));
    if (p == nullptr) return;
    Bits<T> u = 0;
    for (size_t i = 0; i < sizeof u; ++i) u = Bits<T>(u | (Bits<T>(p[i]) << (8 * i)));
    field = static_cast<T>(u);
  }
  void Bool(const char* name, bool& b) {
    uint8_t u = 0;
    Int(name, u);
    if (u > 1) ok_ = false;
    b = u == 1;
  }
  template <size_t N>
  void Bytes(const char*, std::array<uint8_t, N>& a) {
    if (const uint8_t* p = Take(N)) std::memcpy(a.data(), p, N);
  }
  template <size_t N>
  void Name(const char*, std::array<char, N>& a) {
    const uint8_t* p = Take(N);
    if (p == nullptr) return;
    std::memcpy(a.data(), p, N);
    if (a[N - 1] != 0) ok_ = false;
  }
  void Handle(const char* name, uint8_t& h) {
    uint8_t u = 0;
    Int(name, u);
    if (raw_) {
      h = u;
    } else {
      if (u > 1) ok_ = false;
      h = u ? kFrozenHandle : 0;
    }
  }

 private:
  // The next n bytes, or null (and `ok` false) when the record ends first.
  const uint8_t* Take(size_t n) {
    if (!ok_ || in_.size() - pos_ < n) {
      ok_ = false;
      return nullptr;
    }
    pos_ += n;
    return in_.data() + pos_ - n;
  }

  std::span<const uint8_t> in_;
  size_t pos_ = 0;
  bool raw_;
  bool ok_ = true;
};

// The layout: each field's name, kind and width, in order.
class LayoutHasher {
 public:
  bool assigns() const { return false; }
  uint64_t hash() const { return h_; }

  template <class T>
  void Int(const char* name, const T&) { Add(name, 'i', sizeof(T)); }
  void Bool(const char* name, const bool&) { Add(name, 'b', 1); }
  template <size_t N>
  void Bytes(const char* name, const std::array<uint8_t, N>&) { Add(name, 'y', N); }
  template <size_t N>
  void Name(const char* name, const std::array<char, N>&) { Add(name, 'n', N); }
  void Handle(const char* name, const uint8_t&) { Add(name, 'h', 1); }

  // FNV-1a over the bytes.
  void Mix(std::string_view bytes) {
    for (unsigned char c : bytes) h_ = (h_ ^ c) * 0x100000001B3ull;
  }
  void Mix(uint64_t n) {
    for (int i = 0; i < 8; ++i) h_ = (h_ ^ uint8_t(n >> (8 * i))) * 0x100000001B3ull;
  }

 private:
  void Add(const char* name, char kind, size_t width) {
    Mix(std::string_view(name));
    Mix(std::string_view(&kind, 1));
    Mix(uint64_t(width));
  }

  uint64_t h_ = 0xCBF29CE484222325ull;
};

// What a melted state must share with the running session: the screen
// geometry (and so the place of the shadow buffer and the end of the heap)
// and the word limit that follows from it. Read before the record replaces
// anything.
struct SessionFacts {
  uint16_t columns, rows, shadowSegment, heapTop, wordMax;
};

SessionFacts FactsOf(const Interp& I) {
  const ScreenState& s = I.con.screen().state();
  return {s.columns, s.rows, s.shadowSegment, I.heap.top, I.prec.wordMax};
}

bool SlotPosition(uint16_t top) {
  return top <= mm::kResSlot && top >= mm::kTextStart && (mm::kResSlot - top) % mm::kSlotBytes == 0;
}

// The ranges the rest of the interpreter relies on: stack depths within
// their arrays, positions within their areas, the geometry of this session.
bool Coherent(const Interp& I, const SessionFacts& f) {
  const ScreenState& s = I.con.screen().state();
  bool ok = I.opTop >= 0 && I.opTop <= int(I.ops.size()) && I.forDepth >= 0 &&
            I.forDepth <= kForFrames && I.routineDepth >= 0 && I.routineDepth <= kRoutineFrames &&
            I.trace.depthLimit >= -1 && I.trace.depthLimit <= kRoutineFrames &&
            I.saveTop <= mm::kSaveStackBytes / 2 && I.labelCount <= mm::kLabelEntries &&
            I.heap.used <= mm::kVariableEntries && SlotPosition(I.calc.top) &&
            SlotPosition(I.cont.calcTop) && I.text.end > mm::kTextStart &&
            I.text.end <= mm::kTextLimit && I.prec.point >= 2 && I.prec.point <= 539 &&
            I.prec.word >= 2 && I.prec.word <= f.wordMax && I.prec.wordMax == f.wordMax;
  ok = ok && I.heap.top == f.heapTop && I.heap.scalarBase == mm::kHeapSeg &&
       I.heap.scalarEnd >= mm::kHeapSeg && I.heap.scalarEnd <= f.heapTop &&
       I.heap.arrayStart <= f.heapTop && I.heap.arrayEnd <= f.heapTop;
  ok = ok && s.columns == f.columns && s.rows == f.rows && s.shadowSegment == f.shadowSegment &&
       s.top < s.bottom && s.bottom <= s.rows && s.col >= 0 && s.col <= s.columns && s.row >= 0 &&
       s.row < s.rows && uint8_t(s.cursor) <= uint8_t(CursorShape::Block) &&
       I.con.printer().column() >= 0 && I.con.printer().column() <= 0xFFFF;
  // An open numbered file has a mode, and a free one none; an open direct
  // file has slots of a size its values can have.
  for (const DataFileSlot& f : I.fileTable.slots)
    ok = ok && uint8_t(f.mode) <= uint8_t(FileMode::Output) &&
         (f.handle != 0) == (f.mode != FileMode::Free);
  for (const DirectFileSlot& f : I.fileTable.direct)
    ok = ok && (f.handle == 0 || (f.elementBytes >= 2 && f.elementBytes <= 2 * (kMaxWords + 1)));
  for (int i = 0; ok && i < I.forDepth; ++i) {
    const ForFrame& fr = I.forStack[i];
    // A short control variable is a VariableTable entry.
    ok = fr.cls == tok::kVarLong || (fr.cls == tok::kVarShort && fr.var < mm::kVariableEntries);
  }
  return ok;
}

// Reads the record over the running state and checks it; unless `keep`, or
// when it does not fit, the running state is put back from a copy.
bool ReadRecord(Interp& I, std::span<const uint8_t> bytes, bool keep) {
  const SessionFacts facts = FactsOf(I);
  std::vector<uint8_t> backup;
  StateWriter copy(backup, /*rawHandles=*/true);
  VisitState(copy, I);
  copy.Finish();
  StateReader reader(bytes, /*rawHandles=*/false);
  VisitState(reader, I);
  bool fits = reader.ok() && Coherent(I, facts);
  if (!fits || !keep) {
    StateReader back(backup, /*rawHandles=*/true);
    VisitState(back, I);
  }
  return fits;
}

uint64_t LayoutHashOf(Interp& I) {
  LayoutHasher h;
  VisitState(h, I);
  // The image is saved as it lies: its map is part of the layout.
  for (uint64_t n : {uint64_t(mm::kDataSegment), uint64_t(mm::kTopOfMemory),
                     uint64_t(mm::kTextStart), uint64_t(mm::kTextLimit), uint64_t(mm::kResSlot),
                     uint64_t(mm::kSlotBytes), uint64_t(mm::kVariableTableSeg),
                     uint64_t(mm::kVariableEntryBytes), uint64_t(mm::kLabelTableSeg),
                     uint64_t(mm::kSaveStackSeg), uint64_t(mm::kWorkAreaSeg),
                     uint64_t(mm::kConstantsSeg), uint64_t(mm::kEmsDescriptorSeg),
                     uint64_t(mm::kHeapSeg)})
    h.Mix(n);
  return h.hash();
}

}  // namespace

uint64_t FrozenStateLayoutHash(Interp& I) {
  // The same for every state of this build: worked out once.
  static const uint64_t hash = LayoutHashOf(I);
  return hash;
}

std::vector<uint8_t> EncodeMachineState(Interp& I) {
  std::vector<uint8_t> out;
  StateWriter w(out, /*rawHandles=*/false);
  VisitState(w, I);
  w.Finish();
  return out;
}

bool MachineStateFits(Interp& I, std::span<const uint8_t> bytes) {
  return ReadRecord(I, bytes, false);
}

bool RestoreMachineState(Interp& I, std::span<const uint8_t> bytes) {
  if (!ReadRecord(I, bytes, true)) return false;
  for (RoutineFrame& f : I.routines) f.waitingAtStepPrompts = -1;
  return true;
}

}  // namespace kalmir
