#include "files/file_selection.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "console/selection_grid.h"
#include "files/directory_listing.h"
#include "host/dos_files.h"
#include "host/error.h"
#include "text/lister.h"
#include "value/eval.h"

namespace kalmir {

namespace {

constexpr std::string_view kKeysWithContents = "<RET>:select\t<ESC>:cancel\t<SPACE>:display contents";
constexpr std::string_view kKeys = "<RET>:select\t<ESC>:cancel";
// How much of a program the contents display reads.
constexpr size_t kContentsBytes = 1078;
// A tokenized program starts with the link to its second record, which is
// small; text starts with a digit or a blank.
constexpr uint16_t kTokenizedBelow = 0x0D00;

std::string_view DefaultPattern(SelectionMode mode) {
  switch (mode) {
    case SelectionMode::Programs: return "*.KM";
    case SelectionMode::Pictures: return "*.KMP";
    default: return "*.*";
  }
}

// Program and picture files: the name before its extension in 8 columns,
// "p" for a write-protected file, the size in hundreds of bytes (rounded
// up) in 4 columns.
std::string SelectionText(const DirEntry& e, CodePage cp) {
  std::string_view name = e.name;
  size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  std::string text = HostTextForScreen(name, cp);
  if (text.size() < 8) text.append(8 - text.size(), ' ');
  char rest[24];
  std::snprintf(rest, sizeof rest, " %c%4u ", (e.attributes & kAttrReadOnly) ? 'p' : ' ',
                unsigned((uint64_t(e.size) + 99) / 100));
  return text + rest;
}

// The tokenized program in `data` listed as `list` shows it, from the
// start of a calculation slot; records whose link leads outside the data
// end it.
void ListImage(Interp& I, const std::vector<uint8_t>& data) {
  uint16_t base = I.calc.Push();
  std::memcpy(I.mem.ds(base), data.data(), data.size());
  std::string line;
  try {
    for (uint16_t rec = 0; size_t(rec) + 2 <= data.size();) {
      uint16_t link = I.mem.word(uint16_t(base + rec));
      if (link <= rec || link > data.size() || I.mem.byte(uint16_t(base + link - 1)) != 0x0D) break;
      ListRecordInto(I.mem, uint16_t(base + rec), line);
      I.con.PutString(line);
      I.con.NewLine();
      if (I.con.row() >= I.con.bottom() - 2) break;
      rec = link;
    }
  } catch (const BasicError&) {
    // a record the lister cannot read ends the display
  }
  I.calc.Pop();
}

// The beginning of the highlighted program, until a key is pressed.
void ShowContents(Interp& I, const std::string& name) {
  DosFiles& files = *I.files;
  FileHandle h = kNoHandle;
  if (files.Open(name, OpenMode::Read, &h) != FileError::None) return;
  std::vector<uint8_t> data(kContentsBytes);
  size_t got = 0;
  FileError e = files.Read(h, data, &got);
  files.Close(h);
  if (e != FileError::None) return;
  data.resize(got);
  I.con.ClearScreen();
  if (got >= 2 && Memory::load16(data.data()) < kTokenizedBelow) {
    ListImage(I, data);
  } else {
    // A host text file ends its lines with LF alone: it starts the next row too.
    uint8_t before = 0;
    for (uint8_t c : data) {
      if (I.con.row() >= I.con.bottom() - 2) break;
      if (c == '\n' && before != '\r') I.con.NewLine();
      else I.con.Put(c);
      before = c;
    }
  }
  I.con.ReadKey();
}

}  // namespace

FileChoice SelectFile(Interp& I, std::string_view directory, std::string_view pattern,
                      SelectionMode mode) {
  if (pattern.empty()) pattern = DefaultPattern(mode);
  const bool allFiles = mode == SelectionMode::AllFiles;
  std::vector<DirEntry> found;
  FileError e = FindAll(*I.files, std::string(directory) + std::string(pattern),
                        allFiles ? kListingMask : 0, &found);
  if (e != FileError::None && e != FileError::NotFound) Raise(ErrorCode::DiskError);
  // Every file can be renamed; only regular files can be loaded.
  std::erase_if(found, [allFiles](const DirEntry& d) {
    return allFiles ? d.name == "." || d.name == ".." : !d.regular;
  });
  if (found.empty()) return {};
  const CodePage cp = I.con.codePage();
  std::vector<std::string> texts;
  for (const DirEntry& e : found)
    texts.push_back(allFiles ? HostTextForScreen(e.name, cp) : SelectionText(e, cp));

  // The screen alone shows the selection, whatever a program routed output to.
  struct ScreenOnly {
    Console& con;
    uint8_t saved;
    ~ScreenOnly() {
      con.HideCursor();
      con.mask = saved;
    }
  } screenOnly{I.con, I.con.mask};
  I.con.mask = kDevScreen;
  const bool contents = mode == SelectionMode::Programs;
  SelectionGrid grid(I.con, std::move(texts), std::string(contents ? kKeysWithContents : kKeys));
  grid.Draw();
  for (;;) {
    SelectionGrid::Outcome o = grid.Run();
    if (o == SelectionGrid::Outcome::Chosen) {
      I.con.ClearScreen();
      return {FileChoice::Result::Chosen, std::string(directory) + found[grid.selected()].name};
    }
    if (o == SelectionGrid::Outcome::Cancelled) {
      if (I.breakArmed) *I.breakArmed = 0;   // a Ctrl-C that cancelled breaks nothing more
      grid.PlaceCursorBelow();
      return {FileChoice::Result::Cancelled, {}};
    }
    if (!contents) continue;
    ShowContents(I, std::string(directory) + found[grid.selected()].name);
    grid.Draw();
  }
}

}  // namespace kalmir
