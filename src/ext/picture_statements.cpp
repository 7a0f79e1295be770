// `gsave` and `gload`: the graphics screen to and from picture files. A
// name ending in ".png" (any case) makes `gsave` write a PNG picture of the
// screen instead, for other programs to show.
#include "ext/picture_statements.h"

#include <array>
#include <string>
#include <vector>

#include "ext/graphics_arguments.h"
#include "ext/graphics_coords.h"
#include "ext/graphics_mode.h"
#include "ext/picture_file.h"
#include "files/file_name.h"
#include "files/file_selection.h"
#include "files/whole_file_save.h"
#include "host/dos_files.h"
#include "host/error.h"
#include "host/png_file.h"
#include "value/strings.h"

namespace kalmir {

namespace {

constexpr std::string_view kPictureExtension = "KMP";
constexpr uint16_t kWorkAreaParagraphs = 0x1000;   // 64 KB

// The image and its compressed form need 64 KB between the variables and
// the shadow screen.
void RequireWorkArea(Interp& I) {
  // The first test catches a heap top below the array end, so the subtraction runs only on an
  // ordered pair. Both are in 16-byte paragraphs, and a gap of exactly 0x1000 is enough.
  if (I.heap.top < I.heap.arrayEnd || I.heap.top - I.heap.arrayEnd < kWorkAreaParagraphs)
    Raise(ErrorCode::LackOfWorkArea);
}

// The name argument, when there is one, by the file-name rules.
FileName EvalPictureName(Interp& I) {
  std::string s;
  if (ValueGiven(I)) {
    EvalExpression(I);
    ValueRef v = TopValue(I);
    if (v.type() != kTypeString) Raise(ErrorCode::IllegalParameter);
    // The bytes are copied out before the pop because `v` refers to the calculation slot that is
    // about to be given up.
    s.assign(reinterpret_cast<const char*>(v.data()), StringByteCount(v));
    I.calc.Pop();
  }
  FileName name = EvaluateFileName({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
  AppendDefaultExtension(name, kPictureExtension);
  return name;
}

// Looks only at the last four characters before any NUL, so "shot.PNG" matches and "png" is too
// short. The letter folding covers A to Z alone and does not depend on the locale.
bool NamesPng(const FileName& name) {
  std::string_view v = name.view();
  v = v.substr(0, v.find('\0'));
  if (v.size() < 4) return false;
  std::string_view ext = v.substr(v.size() - 4);
  auto lower = [](char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  return ext[0] == '.' && lower(ext[1]) == 'p' && lower(ext[2]) == 'n' && lower(ext[3]) == 'g';
}

std::array<uint8_t, kPictureScreenBytes> ScreenRows(Interp& I) {
  std::array<uint8_t, kPictureScreenBytes> rows;
  ScreenBitmap(I).CopyRowsOut(rows.data());
  return rows;
}

// Reads up to `want` bytes; short only at the end of the file.
std::vector<uint8_t> ReadBytes(Interp& I, FileHandle h, size_t want) {
  std::vector<uint8_t> data(want);
  size_t got = 0;
  if (I.files->Read(h, data, &got) != FileError::None) {
    // Nothing else closes the handle when an error is raised, so it is closed here first.
    // `BadPicture` keeps the same rule for its callers.
    I.files->Close(h);
    Raise(ErrorCode::DiskError);
  }
  data.resize(got);
  return data;
}

[[noreturn]] void BadPicture(Interp& I, FileHandle h) {
  I.files->Close(h);
  Raise(ErrorCode::ReadBadData);
}

}  // namespace

std::vector<uint8_t> ScreenPng(Interp& I) {
  const Graphics& G = Gfx(I);
  std::array<uint8_t, kPictureScreenBytes> rows = ScreenRows(I);
  // The picture has two colours: palette registers 0 and 1, each turned into an EGA colour before
  // encoding.
  return EncodeScreenPng(rows.data(), EgaColour(G.palette[0]), EgaColour(G.palette[1]));
}

void GsaveStatement(Interp& I) {
  RequireWorkArea(I);
  FileName name = EvalPictureName(I);
  // With no file name to use, the clock supplies one, so `gsave` does not stop to ask as `gload`
  // does.
  if (name.outcome == NameOutcome::DirectoryOnly) NameFromClock(name, kPictureExtension);
  bool replace = false;
  if (TakeComma(I)) {
    // The word after the comma must be exactly the single byte N; another word is a syntax error,
    // raised before a file is touched.
    if (TakeQuotedWord(I) != std::vector<uint8_t>{'N'}) Raise(ErrorCode::SyntaxError);
    replace = true;
  }
  if (replace) {
    FileError e = I.files->Delete(name.view());
    // A missing file is no failure here, since there is then nothing to replace.
    if (e != FileError::None && e != FileError::NotFound) Raise(ErrorCode::DiskError);
  } else if (!ConfirmRewrite(I, name.view())) {
    return;
  }
  std::vector<uint8_t> bytes;
  if (NamesPng(name)) {
    bytes = ScreenPng(I);
    if (bytes.empty()) Raise(ErrorCode::DiskError);
  } else {
    std::array<uint8_t, kPictureScreenBytes> rows = ScreenRows(I);
    bytes = EncodePicture(rows.data());
  }
  WriteWholeFile(I, name.view(), bytes);
}

void GloadStatement(Interp& I) {
  // Graphics mode is left before anything can fail or ask, so the selection screen and the echoed
  // command appear in text mode. It is entered again only once the header has been accepted: a bad
  // header leaves the user in text mode, while bad picture data is reported with graphics already
  // on.
  LeaveGraphics(I);
  I.con.HideCursor();
  RequireWorkArea(I);
  FileName name = EvalPictureName(I);
  std::string file(name.view().substr(0, name.view().find('\0')));
  // Without a name, or with a directory alone, the selection screen chooses.
  if (name.outcome == NameOutcome::DirectoryOnly) {
    FileChoice c = SelectFile(I, name.view(), {}, SelectionMode::Pictures);
    // Cancelling is not an error: it unwinds to the prompt by its own exception and not through
    // `Raise`.
    if (c.result == FileChoice::Result::Cancelled) throw ToPrompt{true};
    if (c.result == FileChoice::Result::NoFile) Raise(ErrorCode::NoFile);
    file = c.name;
  }
  I.con.PutString("gload \"");
  I.con.PutString(HostTextForScreen(file, I.con.codePage()));
  I.con.Put('"');
  I.con.NewLine();
  FileHandle h = kNoHandle;
  FileError e = I.files->Open(file, OpenMode::Read, &h);
  if (e == FileError::NotFound) Raise(ErrorCode::NoFile);
  if (e != FileError::None) Raise(ErrorCode::DiskError);
  std::vector<uint8_t> header = ReadBytes(I, h, kPictureHeaderBytes);
  int size = PictureDataSize(header);
  if (size < 0) BadPicture(I, h);
  EnterGraphics(I);
  std::vector<uint8_t> data = ReadBytes(I, h, size_t(size));
  // `ReadBytes` returns fewer bytes only at the end of the file, so a short result means that the
  // file holds less data than its header announces.
  if (data.size() < size_t(size)) BadPicture(I, h);
  // Decoding goes to a separate buffer, so a picture that fails to decode leaves no partial image
  // in the screen bitmap.
  std::vector<uint8_t> image(kPictureImageBytes);
  if (!DecodePicture(data, image.data())) BadPicture(I, h);
  I.files->Close(h);
  ScreenBitmap(I).CopyRowsIn(image.data());
  LoadPalette(I);
  ResetView(Gfx(I));
  ShowPicture(I, true);
}

}  // namespace kalmir
