#include "exec/labels.h"

namespace kalmir {

// not implemented yet: labels (the table is rebuilt by the routines subsystem)
void PrepareLabels(Interp& I) { I.text.labelsValid = true; }

}  // namespace kalmir
