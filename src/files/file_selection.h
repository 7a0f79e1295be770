// The file-selection screen that `load`, `append`, `run`, `rename` and
// `gload` fall back on when they have no name, only a directory, or a name
// that opens no file: the matching files of a directory on a full screen,
// one of them highlighted and chosen with Enter (console/selection_grid.h).
//
// Program and picture files are shown by their name before the extension,
// a "p" when they are write protected and their size in units of 100
// bytes; every file (for `rename`) by its whole name. The choice is the
// host's own name of the file, however long, so any file can be chosen.
// For program files a key other than Enter, Esc and the cursor keys shows
// the beginning of the highlighted file.
#pragma once

#include <string>
#include <string_view>

#include "value/interp.h"

namespace kalmir {

enum class SelectionMode : uint8_t {
  Programs,   // "*.KM", with the contents display
  Pictures,   // "*.KMP"
  AllFiles,   // "*.*"
};

struct FileChoice {
  enum class Result : uint8_t { Chosen, Cancelled, NoFile };
  Result result = Result::NoFile;
  std::string name;   // the DOS name of the chosen file: the directory given and its own name
};

// The selection over `directory` (a DOS directory prefix: "", "B:",
// "SUB\"), with `pattern` (a name with wildcards in it; empty for the
// mode's own pattern). Nothing that matches is NoFile; Esc is Cancelled,
// with the cursor below the listing; after a choice the screen is cleared.
FileChoice SelectFile(Interp& I, std::string_view directory, std::string_view pattern,
                      SelectionMode mode);

}  // namespace kalmir
