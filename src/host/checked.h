// Checks of the checked build (-DKALMIR_CHECKED=ON, run in CI beside the
// sanitizer build): conditions that hold by construction and are verified
// there, such as every host pointer taken from an image address lying in the
// image, or decoded code matching the items it was made from. In other
// builds they cost nothing.
#pragma once

#include <cstddef>

#ifndef KALMIR_CHECKED
#define KALMIR_CHECKED 0
#endif

namespace kalmir {

// Reports a failed check on standard error and aborts.
[[noreturn]] void CheckFailed(const char* what, const char* file, int line);

}  // namespace kalmir

#if KALMIR_CHECKED
#define KALMIR_CHECK(cond, what) \
  ((cond) ? void(0) : ::kalmir::CheckFailed(what, __FILE__, __LINE__))
#else
#define KALMIR_CHECK(cond, what) ((void)0)
#endif
