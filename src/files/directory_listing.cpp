#include "files/directory_listing.h"

#include <span>

#include "console/selection_grid.h"
#include "files/data_files.h"
#include "files/file_name.h"
#include "files/name_argument.h"
#include "host/error.h"
#include "text/tokens.h"
#include "value/eval.h"
#include "value/strings.h"

namespace kalmir {

namespace {

bool AtStatementEnd(uint8_t b) {
  return b == tok::kEol || b == tok::kColon || b == tok::kElse || b == tok::kEndif;
}

// The drive letter a name begins with ("B:..."), or 0 for the current drive.
char DriveOf(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') return name[0];
  return 0;
}

// `files =` string: "X:" selects drive X, the rest becomes its current
// directory. A drive or directory that cannot be changed to is passed over
// silently.
void ChangeDirectory(Interp& I) {
  ++I.tp;
  std::string s = NameArgument(I, ErrorCode::SyntaxError);
  size_t i = s.find_first_not_of(' ');
  std::string_view rest = i == std::string::npos ? std::string_view() : std::string_view(s).substr(i);
  DriveTable& drives = DataFileLayer(I).drives();
  if (rest.size() >= 2 && rest[1] == ':') {
    char d = rest[0];
    if ((d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z')) drives.SelectDrive(d);
    rest.remove_prefix(2);
  }
  if (!rest.empty()) drives.ChangeDirectory(rest);
}

// The pattern of `files` name: a directory alone lists "*.*" in it; a
// name without extension matches only names without one.
std::string ListingPattern(Interp& I) {
  if (AtStatementEnd(PeekItem(I))) return "*.*";
  FileName name = FileNameArgument(I);
  std::string pattern(name.view());
  if (name.outcome == NameOutcome::DirectoryOnly) pattern += "*.*";
  return pattern;
}

void ListFiles(Interp& I) {
  if (PeekItem(I) == tok::kEq) return ChangeDirectory(I);
  std::string pattern = ListingPattern(I);
  DosFiles& files = DataFileLayer(I);
  std::vector<DirEntry> found;
  if (FindAll(files, pattern, kListingMask, &found) != FileError::None)
    Raise(ErrorCode::DiskError);
  const CodePage cp = I.con.codePage();
  for (const DirEntry& e : found) {
    I.con.PollNumberOutput();   // Ctrl-S pauses; a Ctrl-C does not end this listing
    PutListingEntry(I.con, HostTextForScreen(e.name, cp));
  }
  if (found.empty()) I.con.NewLine();
  else I.con.CondNewLine();
  uint64_t free = 0;
  files.FreeSpace(DriveOf(pattern), &free);
  I.con.PutString("\rFree Disk area = ");
  I.con.PutString(std::to_string(free));
  I.con.PutString(" bytes");
  I.con.NewLine();
}

}  // namespace

FileError FindAll(DosFiles& files, const std::string& pattern, uint8_t mask,
                  std::vector<DirEntry>* out) {
  out->clear();
  FindState state;
  DirEntry entry;
  FileError e = files.FindFirst(pattern, mask, &state, &entry);
  for (; e == FileError::None; e = files.FindNext(&state, &entry)) out->push_back(entry);
  return e == FileError::NoMoreFiles ? FileError::None : e;
}

void PutListingEntry(Console& con, std::string_view text) {
  const int width = con.width();
  int cells = SelectionGrid::CellsFor(text.size());
  int columns = std::min(cells * SelectionGrid::kCellColumns, width);
  if (con.column() + columns > width) con.NewLine();
  else if (con.column() == 0) con.CondNewLine();   // a row the screen wrapped ends the text line too
  text = text.substr(0, size_t(columns - 1));
  con.PutString(text);
  for (size_t k = text.size(); k < size_t(columns); ++k) con.Put(' ');
}

void FilesCommand(Interp& I) { ListFiles(I); }

// The same listing, also to the printer.
void LfilesCommand(Interp& I) {
  struct PrinterRouting {
    Interp& I;
    ~PrinterRouting() { I.con.mask &= uint8_t(~kDevPrinter); }
  } routing{I};
  I.con.mask |= kDevPrinter;
  ListFiles(I);
}

}  // namespace kalmir
