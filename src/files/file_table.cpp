#include "files/file_table.h"

#include "files/data_files.h"
#include "files/direct_files.h"
#include "files/redirection.h"

namespace kalmir {

void CloseFileTable(Interp& I) {
  CloseNumberedFiles(I);
  CloseDirectFiles(I);
}

// The redirection files are closed and output goes to the screen and the
// printer again, input comes from the keyboard.
void ResetRedirection(Interp& I) {
  CloseRedirection(I);
  I.con.printMask = kDevScreen;
  I.con.lprintMask = kDevPrinter;
}

}  // namespace kalmir
