#include "core/error_path.h"

#include <string>

#include "files/file_table.h"
#include "core/run_state.h"
#include "core/statement_loop.h"
#include "text/line_store.h"

namespace kalmir {

bool HandleError(Interp& I, ErrorCode code) {
  uint16_t pos = I.tp;
  bool direct = pos < mm::kTextStart;
  if (!(IsKeptInDirectMode(code) && direct)) {
    I.cont = Continuation{};
    I.blockActive = false;
    ResetRunState(I, /*keepTrap=*/true);
    CloseFileTable(I);
  }
  I.con.mask = kDevScreen;

  if (I.errorTrap != 0 && !I.directLine) {
    I.tp = I.errorTrap;
    // A trap on a line number enters the line as a jump does; a trap on a
    // label continues right after the label's definition.
    if (I.errorTrapAtLineStart) LineStart(I);
    return true;
  }

  I.con.CondNewLine();
  I.con.PutString(ErrorMessage(code));
  if (InProgramText(I, pos)) {
    uint16_t rec = RecordContaining(I.mem, I.text, pos);
    if (rec != 0) {
      I.currentLine = LineRecordView::Number(I.mem, rec);
      I.con.PutString(" in ");
      I.con.PutString(std::to_string(I.currentLine));
    }
  }
  I.con.Put(' ');
  I.con.NewLine();
  if (I.exitOnError) throw LeaveInterpreter{1};
  return false;
}

}  // namespace kalmir
