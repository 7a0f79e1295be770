#include "files/file_table.h"

namespace kalmir {

// not implemented yet: data files
void CloseFileTable(Interp& I) {}

void ResetRedirection(Interp& I) {
  I.con.printMask = kDevScreen;
  I.con.lprintMask = kDevPrinter;
}

}  // namespace kalmir
