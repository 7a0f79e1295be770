#include "files/program_files.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "files/file_table.h"
#include "exec/labels.h"
#include "files/file_name.h"
#include "files/file_selection.h"
#include "files/host_read.h"
#include "files/name_argument.h"
#include "files/program_image.h"
#include "files/whole_file_save.h"
#include "host/dos_files.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/renumber.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/strings.h"
#include "value/variables.h"

namespace kalmir {

namespace {

// A program file is read whole into a buffer of this size; a file that
// fills it up to kTooLargeBytes cannot be a program that fits the text area.
constexpr size_t kLoadBufferBytes = 65520;
constexpr size_t kTooLargeBytes = 65280;

bool AtStatementEnd(uint8_t b) {
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}

uint16_t NextRecord(const Memory& mem, uint16_t rec) {
  uint16_t link = LineRecordView::Link(mem, rec);
  return link > rec ? link : 0;
}

// ---- Reading a program file ---------------------------------------------------------

// CannotOpen: a directory, FIFO or device in place of the file, which is
// treated as a file that cannot be opened: the file-selection screen, with
// the program kept.
enum class ReadOutcome : uint8_t { Ok, NotFound, CannotOpen, DiskError, TooLarge };

ReadOutcome Finish(std::vector<uint8_t>& data, size_t got) {
  data.resize(got);
  return got >= kTooLargeBytes ? ReadOutcome::TooLarge : ReadOutcome::Ok;
}

ReadOutcome ReadDosFile(DosFiles& files, std::string_view name, std::vector<uint8_t>& data) {
  FileHandle h;
  FileError e = files.Open(name, OpenMode::Read, &h);
  if (e == FileError::NotFound) return ReadOutcome::NotFound;
  if (e == FileError::NotAFile) return ReadOutcome::CannotOpen;
  if (e != FileError::None) return ReadOutcome::DiskError;
  data.resize(kLoadBufferBytes);
  size_t got = 0;
  e = files.Read(h, data, &got);
  files.Close(h);
  if (e != FileError::None) return ReadOutcome::DiskError;
  return Finish(data, got);
}

// The one program read by its host path: the one named on the command line.
ReadOutcome ReadTailProgram(const char* path, std::vector<uint8_t>& data) {
  data.resize(kLoadBufferBytes);
  size_t got = 0;
  FileError e = ReadHostFile(path, data, &got);
  if (e == FileError::NotFound) return ReadOutcome::NotFound;
  if (e == FileError::NotAFile) return ReadOutcome::CannotOpen;
  if (e != FileError::None) return ReadOutcome::DiskError;
  return Finish(data, got);
}

ErrorCode ReadError(ReadOutcome r) {
  switch (r) {
    case ReadOutcome::NotFound: return ErrorCode::NoFile;
    case ReadOutcome::TooLarge: return ErrorCode::TextAreaFull;
    default: return ErrorCode::DiskError;
  }
}

// The name argument of load, append and run; none for no argument at all
// or an empty string.
std::optional<std::string> ProgramNameArgument(Interp& I) {
  if (AtStatementEnd(PeekItem(I))) return std::nullopt;
  std::string s = NameArgument(I);
  if (s.empty()) return std::nullopt;
  return s;
}

// The selection screen over the program files of `directory` that match
// `pattern`; the choice is read, after `echo` and its name are shown.
// Cancelling ends the command with the prompt; nothing to choose is
// NotFound.
ReadOutcome ReadChosenProgram(Interp& I, std::string_view directory, std::string_view pattern,
                              std::string_view echo, std::vector<uint8_t>& data) {
  FileChoice c = SelectFile(I, directory, pattern, SelectionMode::Programs);
  if (c.result == FileChoice::Result::Cancelled) throw ToPrompt{true};
  if (c.result == FileChoice::Result::NoFile) return ReadOutcome::NotFound;
  I.con.PutString(echo);
  I.con.Put('"');
  I.con.PutString(HostTextForScreen(c.name, I.con.codePage()));
  I.con.Put('"');
  I.con.NewLine();
  ReadOutcome r = ReadDosFile(*I.files, c.name, data);
  return r == ReadOutcome::CannotOpen ? ReadOutcome::DiskError : r;
}

// Reads the program the argument names into `data`: the command-line tail
// from the host; without a name, with a directory only, or with a name that
// opens no file (a pattern, say), the file chosen on the selection screen.
ReadOutcome ReadNamedProgram(Interp& I, const std::optional<std::string>& arg, bool tail,
                             std::string_view echo, std::vector<uint8_t>& data) {
  if (!arg) return ReadChosenProgram(I, {}, {}, echo, data);
  if (tail && I.tailProgram != nullptr && *arg == I.tailProgram) {
    const char* path = I.tailProgram;
    I.tailProgram = nullptr;
    return ReadTailProgram(path, data);
  }
  FileName name = EvaluateProgramFileName(AsBytes(*arg));
  if (name.outcome == NameOutcome::DirectoryOnly)
    return ReadChosenProgram(I, name.view(), {}, echo, data);
  ReadOutcome r = ReadDosFile(*I.files, name.view(), data);
  if (r != ReadOutcome::NotFound && r != ReadOutcome::CannotOpen) return r;
  return ReadChosenProgram(I, name.directory(), name.baseName(), echo, data);
}

// ---- load ---------------------------------------------------------------------------

// A load that failed before any line could be kept: the program is emptied;
// for a missing file it comes back as `revive` brings it back. Nothing may
// continue in the text that was replaced, so the run state is reset.
[[noreturn]] void FailLoad(Interp& I, ErrorCode code) {
  I.mem.setWord(mm::kTextStart, 0);
  I.text.SetEnd(uint16_t(mm::kTextStart + 1));
  InvalidateLabels(I);
  ResetRunState(I);
  if (code == ErrorCode::NoFile && ReviveProgram(I.mem, I.text)) {
    SetDefaults(I.prec);
    I.trace = TraceState{};
    ClearVariables(I);
  }
  Raise(code);
}

// The program read is in place up to `end`: files closed, default
// precision, stacks and variables reset as by `new`, link caches cleared
// whatever the file held.
void FinishLoad(Interp& I, uint16_t end) {
  CloseFileTable(I);
  SetDefaults(I.prec);
  ResetRunState(I);
  InvalidateLabels(I);
  I.text.variablesBound = false;
  I.text.jumpsBound = false;
  ClearVariables(I);
  I.text.SetEnd(end);
  I.text.linksFilled = true;
  ClearLinkCaches(I.mem, I.text);
}

// Steps shared by load and run: tracing off, the text unbound, the edit
// line 0, then the file read and placed from the start of the text area.
void LoadProgram(Interp& I, bool tail, std::string_view echo) {
  if (I.hooks.leaveGraphics) I.hooks.leaveGraphics(I);
  I.trace = TraceState{};
  I.con.HideCursor();
  std::optional<std::string> arg = ProgramNameArgument(I);
  UnbindVariables(I.mem, I.text);
  UnbindJumps(I.mem, I.text);
  I.currentLine = 0;

  std::vector<uint8_t> data;
  ReadOutcome r = ReadNamedProgram(I, arg, tail, echo, data);
  if (r != ReadOutcome::Ok) FailLoad(I, ReadError(r));
  PlaceResult p = PlaceProgram(I.mem, mm::kTextStart, data);
  if (p.status == PlaceStatus::TextAreaFull) FailLoad(I, ErrorCode::TextAreaFull);
  FinishLoad(I, p.end);
  if (p.status == PlaceStatus::Done) return;
  // The lines read so far are the program. The statement that loaded it
  // lies in text that is gone, so the error names no line.
  I.tp = mm::kDirectLine;
  Raise(p.status == PlaceStatus::IllegalProgram ? ErrorCode::IllegalProgram : p.error);
}

// ---- append ---------------------------------------------------------------------------

// Cuts the program back to its old end, so nothing of the file remains.
[[noreturn]] void FailAppend(Interp& I, uint16_t at, ErrorCode code) {
  I.mem.setWord(at, 0);
  I.text.SetEnd(uint16_t(at + 1));
  I.text.jumpsBound = false;   // only appended lines were ever bound
  Raise(code);
}

// The appended lines from `at` become last + 1000, last + 1010, ..., their
// line references carried along; every reference must lead to an appended
// line.
bool RenumberAppended(Interp& I, uint16_t at, uint16_t last) {
  uint32_t count = CountRecords(I.mem, at);
  if (uint32_t(last) + 1000 + 10 * (count - 1) > 0xFFFF) return false;
  if (BindLineReferences(I.mem, I.text, at, at) != 0) {
    UnbindJumps(I.mem, I.text);
    return false;
  }
  NumberRecords(I.mem, at, uint16_t(last + 1000), 10);
  UnbindJumps(I.mem, I.text);
  return true;
}

// ---- save -----------------------------------------------------------------------------

// After the name of save: a comma must be followed by the literal "a" (or
// "A"), which asks for the text form.
bool TakeTextMarker(Interp& I) {
  if (PeekItem(I) != tok::kComma) return false;
  ++I.tp;
  const uint8_t* p = I.mem.ds(I.tp);
  if (p[0] != tok::kQuote || (p[1] != 'a' && p[1] != 'A') || p[2] != tok::kQuote)
    Raise(ErrorCode::SyntaxError);
  I.tp = uint16_t(I.tp + 3);
  return true;
}

void WriteProgram(Interp& I, const FileName& name, bool textForm) {
  if (!ConfirmRewrite(I, name.view())) return;
  if (textForm) {
    ListOptions opt;
    opt.school = I.prec.school;
    WriteWholeFile(I, name.view(), AsBytes(ProgramText(I.mem, opt)));
  } else {
    std::vector<uint8_t> image = ProgramImage(I.mem);
    WriteWholeFile(I, name.view(), image);
  }
}

void SaveProgram(Interp& I, bool textForm) {
  if (I.text.Empty()) Raise(ErrorCode::NoProgramToSave);
  std::string s = NameArgument(I);
  FileName name = EvaluateProgramFileName(AsBytes(s));
  if (name.outcome == NameOutcome::DirectoryOnly) NameFromClock(name, kProgramExtension);
  if (TakeTextMarker(I)) textForm = true;
  // The file holds names, not table handles. A program that saves itself
  // goes on running (or reaches its error trap) afterwards, so its
  // references are bound again to the same entries once the file is out.
  const bool rebind = I.text.variablesBound;
  UnbindVariables(I.mem, I.text);
  UnbindJumps(I.mem, I.text);
  try {
    WriteProgram(I, name, textForm);
  } catch (const BasicError&) {
    if (rebind) BindProgram(I);
    throw;
  }
  if (rebind) BindProgram(I);
}

}  // namespace

void SaveCommand(Interp& I) { SaveProgram(I, false); }
void AsaveCommand(Interp& I) { SaveProgram(I, true); }

void LoadCommand(Interp& I) {
  LoadProgram(I, false, "load ");
  throw ToPrompt{true};
}

void LoadProgramForRun(Interp& I) { LoadProgram(I, true, "run "); }

void AppendCommand(Interp& I) {
  std::vector<uint8_t> data;
  ReadOutcome r = ReadNamedProgram(I, ProgramNameArgument(I), false, "append ", data);
  Canonicalize(I.mem, I.text);
  ResetRunState(I);
  ClearVariables(I);
  InvalidateLabels(I);

  // The appended lines start at the terminating zero word.
  uint16_t last = 0, at = mm::kTextStart;
  for (uint16_t next; (next = NextRecord(I.mem, at)) != 0; at = next)
    last = LineRecordView::Number(I.mem, at);

  if (r != ReadOutcome::Ok) FailAppend(I, at, ReadError(r));
  PlaceResult p = PlaceProgram(I.mem, at, data);
  switch (p.status) {
    case PlaceStatus::Done: break;
    case PlaceStatus::TextAreaFull: FailAppend(I, at, ErrorCode::TextAreaFull);
    case PlaceStatus::IllegalProgram: FailAppend(I, at, ErrorCode::IllegalProgram);
    case PlaceStatus::LineError: FailAppend(I, at, p.error);
  }
  I.text.SetEnd(p.end);
  if (p.end > at + 1) {
    if (LineRecordView::Number(I.mem, at) <= last && !RenumberAppended(I, at, last))
      FailAppend(I, at, ErrorCode::CannotDo);
    I.currentLine = LineRecordView::Number(I.mem, at);
  }
  I.text.linksFilled = true;
  ClearLinkCaches(I.mem, I.text);
  throw ToPrompt{true};
}

}  // namespace kalmir
