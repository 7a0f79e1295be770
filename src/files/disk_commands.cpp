#include "files/disk_commands.h"

#include "files/data_files.h"
#include "files/file_selection.h"
#include "files/name_argument.h"
#include "host/dos_files.h"
#include "host/error.h"
#include "text/line_store.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/strings.h"

namespace kalmir {

namespace {

constexpr size_t kMaxCommandLine = 255;

bool AtStatementEnd(uint8_t b) {
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}

// The name of `kill` and `set`: ".KM" by default, ".KMD" for a name that
// ends in "+".
FileName KillName(Interp& I) {
  FileName name = FileNameArgument(I);
  AppendKillExtension(name);
  return name;
}

// `set`'s attribute literal, checked for its form here and for its text
// once the file is known: "" or " " clears the write protection, "P" sets
// it.
struct ProtectionLiteral {
  uint16_t start = 0;
  uint16_t length = 0;
};

ProtectionLiteral ReadProtectionLiteral(Interp& I) {
  Expect(I, tok::kComma);
  if (PeekItem(I) != tok::kQuote) Raise(ErrorCode::SyntaxError);
  uint16_t p = uint16_t(I.tp + 1);
  uint16_t e = p;
  while (I.mem.byte(e) != tok::kQuote && I.mem.byte(e) != tok::kEol) ++e;
  I.tp = uint16_t(I.mem.byte(e) == tok::kQuote ? e + 1 : e);
  return {p, uint16_t(e - p)};
}

bool Protects(const Interp& I, ProtectionLiteral lit) {
  uint8_t c = lit.length == 1 ? I.mem.byte(lit.start) : 0;
  if (lit.length == 0 || c == ' ') return false;
  if (c == 'P' || c == 'p') return true;
  Raise(ErrorCode::SyntaxError);
}

void RaiseAttributeError(FileError e) {
  Raise(e == FileError::AccessDenied ? ErrorCode::DiskError : ErrorCode::NoFile);
}

// `rename` without a name: every file of the directory offered; the choice
// becomes the start of a command line for the user to finish.
void ChooseForRename(Interp& I, std::string_view directory) {
  Canonicalize(I.mem, I.text);
  FileChoice c = SelectFile(I, directory, {}, SelectionMode::AllFiles);
  if (c.result == FileChoice::Result::NoFile) Raise(ErrorCode::NoFile);
  if (c.result == FileChoice::Result::Cancelled) throw ToPrompt{true};
  std::string shown = HostTextForScreen(c.name, I.con.codePage());
  I.renameChoice = {shown, c.name};
  I.con.PutString("rename \"");
  I.con.PutString(shown);
  I.con.PutString("\" to \"");
  I.con.ShowCursor();
  throw ToPrompt{false};
}

// A program-file name as `rename` takes it: ".KM" by default.
FileName RenameName(const std::string& s) {
  FileName name = EvaluateFileName(AsBytes(s));
  AppendDefaultExtension(name, kProgramExtension);
  return name;
}

}  // namespace

void KillCommand(Interp& I) {
  FileName name = KillName(I);
  FileError e = name.outcome == NameOutcome::DirectoryOnly ? FileError::NotFound
                                                           : DataFileLayer(I).Delete(name.view());
  if (e == FileError::None) return;
  if (e == FileError::AccessDenied) Raise(ErrorCode::DiskError);
  if (!I.directLine) return;   // a running program goes on
  Raise(e == FileError::NotFound ? ErrorCode::NoFile : ErrorCode::DiskError);
}

void SetCommand(Interp& I) {
  FileName name = KillName(I);
  ProtectionLiteral literal = ReadProtectionLiteral(I);
  DosFiles& files = DataFileLayer(I);
  uint8_t attributes = 0;
  FileError e = name.outcome == NameOutcome::DirectoryOnly
                    ? FileError::NotFound
                    : files.GetAttributes(name.view(), &attributes);
  if (e != FileError::None) RaiseAttributeError(e);
  attributes &= uint8_t(~kAttrReadOnly);
  if (Protects(I, literal)) attributes |= kAttrReadOnly;
  e = files.SetAttributes(name.view(), attributes);
  if (e != FileError::None) RaiseAttributeError(e);
}

// `rename` old `to` new, or `rename` [directory] for the selection screen.
void RenameStatement(Interp& I) {
  if (AtStatementEnd(PeekItem(I))) return ChooseForRename(I, {});
  std::string s = NameArgument(I);
  FileName from = RenameName(s);
  if (from.outcome == NameOutcome::DirectoryOnly) return ChooseForRename(I, from.view());
  // The name the selection screen chose stands for the host's own name.
  std::string fromName(from.view());
  if (!I.renameChoice.shown.empty() && s == I.renameChoice.shown) fromName = I.renameChoice.dosName;
  I.renameChoice = {};
  Expect(I, tok::kTo);
  FileName to = RenameName(NameArgument(I));
  if (to.outcome == NameOutcome::DirectoryOnly) Raise(ErrorCode::SyntaxError);
  FileError e = DataFileLayer(I).Rename(fromName, to.view());
  if (e == FileError::None) return;
  if (e == FileError::NotFound) Raise(ErrorCode::NoFile);
  Raise(e == FileError::AccessDenied ? ErrorCode::AlreadyExists : ErrorCode::DiskError);
}

// `exist(name)`: 1 when any entry (hidden, system and directories too)
// matches; a name without extension matches only names without one.
void ExistFunction(Interp& I) {
  EvalExpression(I);
  ValueRef v = TopValue(I);
  if (v.type() != kTypeString) Raise(ErrorCode::IllegalParameter);
  FileName name = EvaluateFileName(std::span<const uint8_t>(v.data(), StringByteCount(v)));
  if (name.outcome == NameOutcome::DirectoryOnly) Raise(ErrorCode::SyntaxError);
  Expect(I, tok::kCloseParen);
  bool any = DataFileLayer(I).AnyMatch(std::string(name.view()),
                                       kAttrHidden | kAttrSystem | kAttrDirectory);
  SetSmallInt(v, any ? 1 : 0);
}

// `doscmd` [command]: the command line through the host shell, or the
// user's shell when there is none; the screen is the command's meanwhile.
void DoscmdStatement(Interp& I) {
  I.con.ShowCursor();
  std::string command;
  if (!AtStatementEnd(PeekItem(I))) {
    command = NameArgument(I, ErrorCode::SyntaxError);
    if (command.size() > kMaxCommandLine) Raise(ErrorCode::IllegalParameter);
  }
  DosFiles& files = DataFileLayer(I);
  I.con.EraseKeyLine();
  FileError e = FileError::None;
  I.con.RunOutside([&] { e = files.RunShell(command, I.con.hasTerminal()); });
  I.con.ClearScreen();
  if (I.con.keyLineOn()) I.con.DrawKeyLine();
  I.con.HideCursor();
  if (e != FileError::None) Raise(ErrorCode::CannotDo);
}

}  // namespace kalmir
