// Checks of the checked build (-DKALMIR_CHECKED=ON, run in CI beside the
// sanitizer build): conditions that hold by construction and are verified
// there, such as every host pointer taken from an image address lying in the
// image, or decoded code matching the items it was made from. In other
// builds they cost nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#ifndef KALMIR_CHECKED
#define KALMIR_CHECKED 0
#endif

namespace kalmir {

// Reports a failed check on standard error and aborts.
[[noreturn]] void CheckFailed(const char* what, const char* file, int line);

// The allocations of the machine images alive (checked builds keep them so
// that a pointer can be tested against them), and the test.
void RegisterImage(const uint8_t* begin, size_t bytes);
void UnregisterImage(const uint8_t* begin);
bool InsideImage(const void* p, size_t bytes);

}  // namespace kalmir

#if KALMIR_CHECKED
#define KALMIR_CHECK(cond, what) \
  ((cond) ? void(0) : ::kalmir::CheckFailed(what, __FILE__, __LINE__))
#define KALMIR_CHECK_IMAGE(p, bytes)                                     \
  KALMIR_CHECK(::kalmir::InsideImage((p), (bytes)),                      \
               "a host pointer taken from an image address leaves the image")
#else
#define KALMIR_CHECK(cond, what) ((void)0)
#define KALMIR_CHECK_IMAGE(p, bytes) ((void)0)
#endif
