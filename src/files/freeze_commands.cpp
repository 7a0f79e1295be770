#include "files/freeze_commands.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "exec/routines.h"
#include "ext/ema_arrays.h"
#include "files/file_name.h"
#include "files/file_table.h"
#include "files/freeze_file.h"
#include "files/freeze_state.h"
#include "files/redirection.h"
#include "files/whole_file_save.h"
#include "host/dos_files.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/strings.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// The largest file `melt` reads: more than the whole of conventional memory
// and the state record can ever need, so anything longer is no frozen state.
constexpr uint64_t kLargestFreezeFile = 2u << 20;

constexpr uint32_t kConventionalEnd = uint32_t(mm::kTopOfMemory) << 4;

FreezeIdentity Identity(Interp& I) { return {FrozenStateLayoutHash(I), KALMIR_VERSION}; }

// The name after `freeze` or `melt`.
FileName FreezeFileName(Interp& I) {
  FileName name;
  if (PeekItem(I) == tok::kQuote) {
    EvalExpression(I);
    ValueRef v = TopValue(I);
    if (v.type() != kTypeString) Raise(ErrorCode::IllegalParameter);
    name = EvaluateFileName(std::span<const uint8_t>(v.data(), StringByteCount(v)));
    I.calc.Pop();
  }
  if (name.outcome == NameOutcome::DirectoryOnly) {
    name.Append("KM.");   // a directory part has at most 17 characters: this fits
    name.Append(kFreezeExtension);
    name.outcome = NameOutcome::WithExtension;
  }
  AppendDefaultExtension(name, kFreezeExtension);
  return name;
}

void LeaveGraphics(Interp& I) {
  if (I.hooks.leaveGraphics) I.hooks.leaveGraphics(I);
}

// Decoded code is derived from the text it was decoded from: none of it may
// run once the image is replaced.
void InvalidateDecodedCode(Interp& I) { I.text.Changed(); }

// ---- freeze ---------------------------------------------------------------------------

// The used part of the image: the data space and what lies above it up to
// the end of the variable heap's used part, and the shadow screen at the
// top of conventional memory. The free heap between them is not saved.
FrozenFile ImageOf(Interp& I) {
  FrozenFile f;
  f.columns = uint16_t(I.con.width());
  f.rows = uint16_t(I.con.height());
  uint16_t usedEnd = std::max({I.heap.scalarEnd, I.heap.arrayEnd, mm::kHeapSeg});
  usedEnd = std::min(usedEnd, I.heap.top);
  uint32_t low = (uint32_t(usedEnd) << 4) - mm::kDataBase;
  uint32_t shadow = uint32_t(I.con.screen().state().shadowSegment) << 4;
  f.memory.push_back({mm::kDataBase, {I.mem.linear(mm::kDataBase), low}});
  f.memory.push_back({shadow, {I.mem.linear(shadow), kConventionalEnd - shadow}});
  return f;
}

// A program that freezes itself stops at the `freeze`, resumable as after a
// break (unless inside a function called from an expression, whose
// evaluation is abandoned).
void RecordStop(Interp& I) {
  if (InsideExpressionCall(I)) {
    I.cont = Continuation{};
    return;
  }
  I.cont.pos = I.tp;
  I.cont.calcTop = I.calc.top;
  I.cont.mask = I.con.mask;
  I.cont.printMask = I.con.printMask;
  I.cont.lprintMask = I.con.lprintMask;
}

// ---- melt -----------------------------------------------------------------------------

// A file read whole, into memory that is not cleared first.
struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  std::span<const uint8_t> view() const { return {data.get(), size}; }
};

// The whole file; "No file" when it is missing, "Disk error" when it cannot
// be opened or read.
FileBytes ReadFreezeFile(Interp& I, const FileName& name) {
  DosFiles& files = *I.files;
  FileHandle h = kNoHandle;
  FileError e = name.outcome == NameOutcome::DirectoryOnly
                    ? FileError::NotFound
                    : files.Open(name.view(), OpenMode::Read, &h);
  if (e == FileError::NotFound) Raise(ErrorCode::NoFile);
  if (e != FileError::None) Raise(ErrorCode::DiskError);
  uint64_t size = 0;
  FileBytes bytes;
  e = files.Size(h, &size);
  if (e == FileError::None) {
    size_t room = size_t(std::min(size, kLargestFreezeFile + 1));
    bytes.data.reset(new uint8_t[room]);
    e = files.Read(h, std::span<uint8_t>(bytes.data.get(), room), &bytes.size);
  }
  files.Close(h);
  if (e != FileError::None) Raise(ErrorCode::DiskError);
  return bytes;
}

// Puts the frozen image in place: the saved stretches are copied in, and
// the rest of conventional memory from the data space up is cleared (the
// heap that was free when the state was frozen reads as zero, as in a
// fresh session).
void PlaceImage(Interp& I, const FrozenFile& f) {
  std::vector<MemoryStretch> stretches = f.memory;
  std::sort(stretches.begin(), stretches.end(),
            [](const MemoryStretch& a, const MemoryStretch& b) { return a.address < b.address; });
  uint32_t cleared = mm::kDataBase;   // everything below is in place
  for (const MemoryStretch& m : stretches) {
    if (m.address > cleared) std::memset(I.mem.linear(cleared), 0, m.address - cleared);
    std::memcpy(I.mem.linear(m.address), m.bytes.data(), m.bytes.size());
    cleared = std::max<uint32_t>(cleared, m.address + uint32_t(m.bytes.size()));
  }
  if (cleared < kConventionalEnd) std::memset(I.mem.linear(cleared), 0, kConventionalEnd - cleared);
}

// What is derived from the state, or kept by the host, after the state was
// replaced: the calculation stack's limit, decoded code, the screen shown.
void AfterReplace(Interp& I) {
  // The state goes on at the direct-mode prompt. The statement that melted
  // lies in text that is gone: an error from here on names no line and
  // goes to no error trap.
  I.directLine = true;
  I.tp = mm::kDirectLine;
  I.text.SetEnd(I.text.end);
  InvalidateDecodedCode(I);
  I.con.stringText = false;
  // The key labels are this session's (function-key strings are not frozen).
  if (I.con.keyLineOn()) I.con.DrawKeyLine();
  I.con.Sync();
}

// Opens the frozen state's files again, in order: the redirection files,
// then the data files. The first that cannot be opened is named and "No
// file" raised; the ones after it stay closed.
void ReopenFiles(Interp& I) {
  std::string failed = ReopenRedirection(I);
  if (failed.empty()) failed = ReopenDataFiles(I);
  else DropFrozenDataFiles(I);
  if (failed.empty()) return;
  I.con.CondNewLine();
  I.con.PutString(failed);
  Raise(ErrorCode::NoFile);
}

}  // namespace

void FreezeCommand(Interp& I) {
  LeaveGraphics(I);
  if (EmaHandleHeld(I)) {
    I.con.CondNewLine();
    I.con.PutString("cannot freeze including ema-arrays");
    I.con.NewLine();
    throw ToPrompt{true};
  }
  if (I.text.Empty()) Raise(ErrorCode::NoProgramToSave);
  FileName name = FreezeFileName(I);
  if (!I.directLine) RecordStop(I);
  // What the redirection files hold goes out first, so that the files are
  // whole when they are opened again after a melt.
  if (!FlushRedirection(I)) Raise(ErrorCode::DiskError);
  I.files->FlushBuffers();
  std::vector<uint8_t> state = EncodeMachineState(I);
  FrozenFile contents = ImageOf(I);
  contents.state = state;
  std::vector<uint8_t> bytes = EncodeFreezeFile(Identity(I), contents);
  WriteWholeFile(I, name.view(), bytes, /*checkRoom=*/true);
  throw ToPrompt{true};
}

void MeltCommand(Interp& I) {
  LeaveGraphics(I);
  // The statement loops below this one (a step prompt, a function called
  // from an expression) belong to the state that is about to go; they
  // cannot resume in another.
  if (I.stepPrompts > 0 || ExpressionCallRunning(I)) Raise(ErrorCode::CannotDo);
  if (NumberedFileOpen(I)) Raise(ErrorCode::OpenedFileExists);
  ClosePrintRedirection(I);
  FileName name = FreezeFileName(I);
  FileBytes data = ReadFreezeFile(I, name);
  I.con.ClearScreen();
  FrozenFile f;
  if (DecodeFreezeFile(data.view(), Identity(I), &f) != FreezeFileCheck::Ok)
    Raise(ErrorCode::CannotMelt);
  if (f.columns != I.con.width() || f.rows != I.con.height())
    Raise(ErrorCode::DifferentVideoMode);
  if (!MachineStateFits(I, f.state)) Raise(ErrorCode::CannotMelt);

  // From here on the state is replaced: this session's files are closed and
  // its expanded memory given back (a frozen state has none).
  CloseFileTable(I);
  CloseRedirection(I);
  ReleaseExpandedMemory(I);
  PlaceImage(I, f);
  if (!RestoreMachineState(I, f.state)) Raise(ErrorCode::SystemError);
  AfterReplace(I);
  ReopenFiles(I);
  throw ToPrompt{true};
}

}  // namespace kalmir
