// The screen editor's moves over the program: the control codes 0x12 (page
// back), 0x17 (line back) and 0x1A (line forward), and the page forward
// that an abandoned line starts at the prompt. Each finds the listed lines
// on the screen, lists program lines around them in the window, and puts
// the cursor back where it was. On a screen that shows no program line
// nothing happens.
#pragma once

#include "console/console.h"
#include "value/interp.h"

namespace kalmir {

class ProgramNavigation final : public EditorActions {
 public:
  explicit ProgramNavigation(Interp& I) : I_(I) {}
  void PageBack() override;
  void LineBack() override;
  void LineForward() override;
  void Help() override;

 private:
  Interp& I_;
};

// The next page after the last listed line on the screen.
void PageForward(Interp& I);

}  // namespace kalmir
