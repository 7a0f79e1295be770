// Help: `help` [keyword] and the help key (Ctrl-\, code 0x1C), which looks
// up the word at the cursor. The entry (editor/help_texts.h) is shown in a
// window over the screen model until a key is pressed; then the screen is
// as it was. A host that shows the screen as a stream gets the entry's
// lines as text. A keyword without an entry is "Cannot do". In a graphics
// mode help does nothing.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "value/interp.h"

namespace kalmir {

// `help` [string]: without an argument the overview.
void HelpStatement(Interp& I);
// The help key.
void HelpAtCursor(Interp& I);

// The keyword the help key takes from the cursor's row: the word under or
// just left of the cursor ("#" and "_" belong to it; `fn` alone; after its
// letters one "$", "#" or digit; "print #" as "print#"). Empty when the
// cursor is on no word.
std::string KeywordAtCursor(const Console& con);

// Shows `text` (lines) framed in a window over the screen until a key.
void ShowHelpWindow(Console& con, std::string_view text);

}  // namespace kalmir
