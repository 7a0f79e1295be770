// `open` and `close` of the numbered files, `eof(` and `restore #`, and
// what the data-file statements share.
#include "files/data_files.h"

#include <cstring>
#include <span>

#include "files/data_file_io.h"
#include "files/direct_files.h"
#include "files/name_argument.h"
#include "funcs/arguments.h"
#include "host/dos_files.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/strings.h"

namespace kalmir {

namespace {

constexpr uint8_t kCtrlZ = 0x1A;

enum class OpenKind : uint8_t { None, Input, Output, Append, Create };

// Tests a two-byte token without moving `I.tp`; callers step over both bytes themselves once it
// matches.
bool AtToken(const Interp& I, uint8_t prefix, uint8_t token) {
  return PeekItem(I) == prefix && I.mem.byte(uint16_t(I.tp + 1)) == token;
}

// `for input` / `for output` / `for append` / `for create`, or nothing.
OpenKind ParseOpenKind(Interp& I) {
  // Without `for` nothing is consumed, and the caller goes on to look for `as` at the same place.
  if (PeekItem(I) != tok::kFor) return OpenKind::None;
  ++I.tp;
  // `input` is a one-byte token, unlike the other three kinds, which have a prefix byte and are
  // stepped over by two below.
  if (PeekItem(I) == tok::kInput) {
    ++I.tp;
    return OpenKind::Input;
  }
  OpenKind k = OpenKind::None;
  if (AtToken(I, tok::kFuncPrefix, tok::cmd::kOutput)) k = OpenKind::Output;
  else if (AtToken(I, tok::kFuncPrefix, tok::cmd::kAppend)) k = OpenKind::Append;
  else if (AtToken(I, tok::kExtPrefix, tok::ext::kCreate)) k = OpenKind::Create;
  else Raise(ErrorCode::SyntaxError);
  I.tp = uint16_t(I.tp + 2);
  return k;
}

// ---- Opening a numbered file ---------------------------------------------------------

FileHandle OpenForInput(DosFiles& files, const FileName& name) {
  FileHandle h = kNoHandle;
  FileError e = name.outcome == NameOutcome::DirectoryOnly
                    ? FileError::AccessDenied
                    : files.Open(name.view(), OpenMode::Read, &h);
  if (e == FileError::NotFound) Raise(ErrorCode::NoFile);
  if (e != FileError::None) Raise(ErrorCode::CannotOpen);
  return h;
}

FileHandle CreateFile(DosFiles& files, const FileName& name) {
  FileHandle h = kNoHandle;
  FileError e = files.Create(name.view(), &h);
  if (e == FileError::AccessDenied) Raise(ErrorCode::DiskError);
  if (e != FileError::None) Raise(ErrorCode::CannotOpen);
  return h;
}

// `for output`: a file that exists is not touched ("Already exists").
FileHandle OpenForOutput(DosFiles& files, const FileName& name) {
  FileHandle h = kNoHandle;
  // Opening serves as the test for existence. Only `NotFound` leads on to creating the file; if
  // the open succeeds, the handle is closed again before the error is raised.
  FileError e = files.Open(name.view(), OpenMode::ReadWrite, &h);
  if (e == FileError::None) {
    files.Close(h);
    Raise(ErrorCode::AlreadyExists);
  }
  if (e == FileError::AccessDenied) Raise(ErrorCode::DiskError);
  if (e != FileError::NotFound) Raise(ErrorCode::CannotOpen);
  return CreateFile(files, name);
}

// The value-file header: "QS", the POINT at offset 8.
void WriteValueHeader(DosFiles& files, FileHandle h, uint16_t point) {
  // The bytes not named here are zero, because the initialiser fills the rest of the array.
  uint8_t header[kValueHeaderBytes] = {'Q', 'S'};
  Memory::store16(header + 8, point);
  size_t written = 0;
  FileError e = files.Write(h, header, &written);
  // A write that reports no error but comes out short is treated as a full disk. The handle is
  // closed before raising, as the caller has not yet stored it in the file table.
  if (e == FileError::None && written == sizeof header) return;
  files.Close(h);
  RaiseWriteError(e == FileError::None ? FileError::DiskFull : e);
}

// Reads a value file's header; its POINT, or 0 (after closing the file)
// when it is no value file.
uint16_t ReadValueHeader(DosFiles& files, FileHandle h) {
  // A file that fails the checks is closed and raises "File type mismatch"; no 0 is returned.
  // Callers can therefore rely on a result between `kMinPoint` and `kMaxPoint`.
  uint8_t header[kValueHeaderBytes];
  size_t got = 0;
  uint64_t at = 0;
  if (files.Seek(h, 0, SeekFrom::Start, &at) != FileError::None ||
      files.Read(h, header, &got) != FileError::None) {
    files.Close(h);
    Raise(ErrorCode::CannotOpen);
  }
  uint16_t point = Memory::load16(header + 8);
  if (got < sizeof header || header[0] != 'Q' || header[1] != 'S' || point < kMinPoint ||
      point > kMaxPoint) {
    files.Close(h);
    Raise(ErrorCode::FileTypeMismatch);
  }
  return point;
}

// `for append`: the rename test, then the file opened for reading and
// writing (made as for output when missing) and positioned at its end; a
// text file over its final Ctrl-Z.
FileHandle OpenForAppend(Interp& I, DataFileSlot& slot, const FileName& name, bool valueFile) {
  // `slot` is the caller's local copy and not the table entry, so a POINT set here is lost
  // harmlessly if a later step raises.
  DosFiles& files = DataFileLayer(I);
  FileError e = files.RenameTest(name.view());
  if (e != FileError::None && e != FileError::NotFound) Raise(ErrorCode::DiskError);
  FileHandle h = kNoHandle;
  e = files.Open(name.view(), OpenMode::ReadWrite, &h);
  if (e == FileError::NotFound) {
    h = CreateFile(files, name);
    if (valueFile) {
      WriteValueHeader(files, h, I.prec.point);
      slot.point = I.prec.point;
    }
    // No seek is needed: a new file is empty or has just had its header written, so the position
    // is already at its end.
    return h;
  }
  if (e != FileError::None) Raise(ErrorCode::CannotOpen);
  if (valueFile) {
    slot.point = ReadValueHeader(files, h);
    // A different POINT only warns. The slot keeps the POINT of the file's header, and the append
    // goes ahead.
    if (slot.point != I.prec.point) {
      I.con.Beep();
      I.con.PutString("Warning:Different POINT!!");
      I.con.NewLine();
    }
  }
  uint64_t size = 0, at = 0;
  bool ok = files.Size(h, &size) == FileError::None;
  int64_t back = 0;
  // An empty file is left out because there is no last byte to step back to. In a text file of 100
  // bytes whose byte 99 is Ctrl-Z, `back` becomes -1 and the next write starts at 99, replacing
  // the mark so that it does not end up in the middle of the text.
  if (ok && !valueFile && size > 0) {
    uint8_t last = 0;
    size_t got = 0;
    ok = files.Seek(h, -1, SeekFrom::End, &at) == FileError::None &&
         files.Read(h, std::span<uint8_t>(&last, 1), &got) == FileError::None;
    if (got == 1 && last == kCtrlZ) back = -1;
  }
  // Needed even when `back` is 0, because reading the header has moved the file position.
  if (!ok || files.Seek(h, back, SeekFrom::End, &at) != FileError::None) {
    files.Close(h);
    Raise(ErrorCode::DiskError);
  }
  return h;
}

void OpenNumbered(Interp& I, FileName& name, OpenKind kind, int k) {
  DataFileSlot& slot = I.fileTable.slots[k];
  if (slot.mode != FileMode::Free) Raise(ErrorCode::AlreadyOpened);
  if (name.outcome == NameOutcome::DirectoryOnly) Raise(ErrorCode::CannotOpen);
  // This may also append the default extension to `name`, so it has to run before the file is
  // opened.
  const bool valueFile = IsValueFileName(name);
  DosFiles& files = DataFileLayer(I);
  // The new state is built in a local and copied to the table only when every step has succeeded.
  // An error on the way leaves the number free.
  DataFileSlot opened;
  switch (kind) {
    case OpenKind::Input:
      opened.handle = OpenForInput(files, name);
      opened.mode = FileMode::Input;
      if (valueFile) {
        opened.point = ReadValueHeader(files, opened.handle);
        // Reading starts just behind the header, where the first value's own header word lies.
        opened.position = kValueHeaderBytes;
      }
      break;
    case OpenKind::Output:
    case OpenKind::Create:
      opened.handle = kind == OpenKind::Output ? OpenForOutput(files, name) : CreateFile(files, name);
      opened.mode = FileMode::Output;
      if (valueFile) {
        WriteValueHeader(files, opened.handle, I.prec.point);
        opened.point = I.prec.point;
      }
      break;
    case OpenKind::Append:
      opened.handle = OpenForAppend(I, opened, name, valueFile);
      opened.mode = FileMode::Output;
      break;
    case OpenKind::None:
      // A numbered file must state its kind; only a direct file may be opened without one.
      Raise(ErrorCode::SyntaxError);
  }
  KeepName(opened.name, name.view());
  slot = opened;
  // The order matters. The slot is stored first because `LoadLookAhead` reads through its handle
  // and position, and the old read-ahead is dropped before that so bytes of a file formerly open
  // under this number cannot be taken for the new one's.
  ForgetReadAhead(I, k);
  if (slot.mode == FileMode::Input) LoadLookAhead(I, k);
}

// One item of a `close` list: "#" and a number, or a direct file.
void CloseItem(Interp& I) {
  if (PeekItem(I) == tok::kHash) return CloseNumber(I, FileNumberLiteral(I));
  // The name is stepped over only if a direct file was closed; otherwise the item ends in the
  // syntax error below.
  if (PeekItem(I) == tok::kFuncPrefix && CloseDirectFileNamed(I, I.mem.byte(uint16_t(I.tp + 1)))) {
    I.tp = uint16_t(I.tp + 2);
    return;
  }
  Raise(ErrorCode::SyntaxError);
}

bool AtStatementEnd(uint8_t b) {
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}

// The number of `eof(` and `restore #`: an input file 1..10.
int InputNumber(Interp& I, int k) {
  // Number 0 is refused here, although `open` and `close` accept it.
  if (k < 1 || k > 10 || I.fileTable.slots[k].mode != FileMode::Input)
    Raise(ErrorCode::IllegalParameter);
  return k;
}

}  // namespace

// ---- Shared ---------------------------------------------------------------------------

DosFiles& DataFileLayer(Interp& I) {
  if (I.files == nullptr) Raise(ErrorCode::CannotOpen);
  return *I.files;
}

bool IsValueFileName(FileName& name) {
  // A name without an extension counts as a value file and is changed in place to carry the
  // default one.
  if (name.outcome == NameOutcome::WithoutExtension) {
    AppendDefaultExtension(name, kValueFileExtension);
    return true;
  }
  std::string_view base = name.baseName();
  base = base.substr(0, base.find('\0'));
  size_t dot = base.rfind('.');
  // The last dot must be followed by exactly three characters: in "data.abc" the size is 8 and the
  // dot is at 4, which leaves 4. Only the file's letters are raised to capitals below, so
  // `kValueFileExtension` has to be in capitals itself.
  if (dot == std::string_view::npos || base.size() - dot != 4) return false;
  for (size_t i = 0; i < 3; ++i) {
    char c = base[dot + 1 + i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (c != kValueFileExtension[i]) return false;
  }
  return true;
}

int FileNumberLiteral(Interp& I) {
  Expect(I, tok::kHash);
  uint8_t b = PeekItem(I);
  // Zero has a one-byte token of its own. Other numbers are a token byte and a 16-bit word, three
  // bytes in all, and anything else, such as a variable, is refused.
  if (b == tok::kNumZero) {
    ++I.tp;
    return 0;
  }
  if (b != tok::kNumWord) Raise(ErrorCode::IllegalParameter);
  uint16_t k = I.mem.word(uint16_t(I.tp + 1));
  I.tp = uint16_t(I.tp + 3);
  if (k > 10) Raise(ErrorCode::IllegalParameter);
  return k;
}

void KeepName(std::array<char, 40>& dst, std::string_view name) {
  dst.fill(0);
  // At most 39 characters are copied, so the last byte stays 0 from the fill and the kept name is
  // always terminated.
  std::memcpy(dst.data(), name.data(), std::min(name.size(), dst.size() - 1));
}

void RaiseWriteError(FileError e) {
  Raise(e == FileError::DiskFull ? ErrorCode::DiskFull : ErrorCode::DiskError);
}

// ---- The statements --------------------------------------------------------------------

// `open` name [`for` kind] `as` (`#`k | file1[(...)]).
void OpenCommand(Interp& I) {
  FileName name = FileNameArgument(I);
  OpenKind kind = ParseOpenKind(I);
  if (!AtToken(I, tok::kFuncPrefix, tok::cmd::kAs)) Raise(ErrorCode::SyntaxError);
  I.tp = uint16_t(I.tp + 2);
  if (PeekItem(I) == tok::kHash) {
    int k = FileNumberLiteral(I);
    return OpenNumbered(I, name, kind, k);
  }
  // A direct file takes no direction: `for create` or no `for` at all.
  if (kind != OpenKind::None && kind != OpenKind::Create) Raise(ErrorCode::SyntaxError);
  OpenDirectFile(I, name, kind == OpenKind::Create);
}

// `close` alone closes everything; otherwise the listed numbers and direct files.
void CloseCommand(Interp& I) {
  if (AtStatementEnd(PeekItem(I))) {
    DataFileLayer(I).FlushBuffers();
    CloseNumberedFiles(I);
    CloseDirectFiles(I);
    return;
  }
  for (;;) {
    // Items are closed as they are parsed, so those before a faulty item stay closed when the
    // error is raised.
    CloseItem(I);
    if (PeekItem(I) != tok::kComma) return;
    ++I.tp;
  }
}

void CloseNumberedFiles(Interp& I) {
  for (int k = 0; k < FileTableState::kNumbers; ++k) CloseNumber(I, k);
}

void CloseNumber(Interp& I, int k) {
  DataFileSlot& slot = I.fileTable.slots[k];
  // A handle of 0 means nothing is open, which lets `CloseNumberedFiles` run through all the
  // numbers without checking which are in use.
  if (slot.handle != 0 && I.files != nullptr) I.files->Close(slot.handle);
  slot = DataFileSlot{};
  ForgetReadAhead(I, k);
}

void EofFunction(Interp& I) {
  WordResult w = LastWordArgument(I);
  // An argument that does not fit a word becomes -1, which `InputNumber` refuses like any other
  // number out of range.
  int k = InputNumber(I, w.ok ? w.value : -1);
  SetSmallInt(TopValue(I), AtEndOfFile(I, k) ? 1 : 0);
}

// `restore #k`: an input file read again from its first value or line.
void RestoreDataFile(Interp& I) {
  int k = FileNumberLiteral(I);
  DataFileSlot& slot = I.fileTable.slots[k];
  if (slot.mode != FileMode::Input) Raise(ErrorCode::NotYetOpened);
  uint64_t at = 0;
  uint32_t start = slot.point != 0 ? kValueHeaderBytes : 0;
  if (DataFileLayer(I).Seek(slot.handle, start, SeekFrom::Start, &at) != FileError::None)
    Raise(ErrorCode::DiskError);
  // The position is set before the look-ahead is loaded, since that reads at `slot.position`. The
  // read-ahead can stay: `ReadAt` refills it when the position lies before the bytes it holds.
  slot.position = start;
  LoadLookAhead(I, k);
}

}  // namespace kalmir
