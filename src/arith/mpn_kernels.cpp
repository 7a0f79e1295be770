// The kernel table: which form of the innermost loops every routine runs.
// It is chosen once, at start-up, and not looked at again per call beyond
// the indirect call itself.
#include "arith/mpn.h"
#include "arith/mpn_x86.h"

namespace kalmir {

namespace {

constexpr detail::KernelTable kPortable = {AddNPortable,        SubNPortable,
                                           Mul1Portable,        AddMul1Portable,
                                           SubMul1Portable,     MulBasecasePortable,
                                           SqrBasecasePortable, SchoolDividePortable,
                                           GcdOddTwoLimbsPortable, false};

KernelVariant gSelected = KernelVariant::Portable;

bool Select(KernelVariant v) {
  if (!KernelVariantAvailable(v)) return false;
  switch (v) {
    case KernelVariant::Portable: detail::gKernels = kPortable; break;
    case KernelVariant::MulxAdx:
#if defined(__x86_64__) && defined(__GNUC__)
      detail::gKernels = {x86::AddN,    x86::SubN,        x86::Mul1,       x86::AddMul1,
                          x86::SubMul1, x86::MulBasecase, x86::SqrBasecase,
                          x86::SchoolDivide, x86::GcdOddTwoLimbs, true};
#endif
      break;
  }
  gSelected = v;
  return true;
}

// The start-up choice. Static initializers of other files that run before
// this one find the portable table, which gives the same results.
const bool kChosen = Select(KernelVariant::MulxAdx);

}  // namespace

namespace detail {
constinit KernelTable gKernels = kPortable;
}

bool KernelVariantAvailable(KernelVariant v) {
  switch (v) {
    case KernelVariant::Portable: return true;
    case KernelVariant::MulxAdx: return x86::kCompiled && x86::HasMulxAdx();
  }
  return false;
}

bool SelectKernels(KernelVariant v) { return Select(v); }

KernelVariant SelectedKernels() { return gSelected; }

}  // namespace kalmir
