// Multiply-accumulate kernels for x86-64 processors with BMI2 and ADX
// (mulx, adcx, adox): two carry chains run side by side, which portable
// code cannot express. Elsewhere UseMulxAdx() is false and the portable
// kernels of mpn_basic.cpp run. Internal to src/arith.
#pragma once

#include <cstddef>

#include "arith/limb.h"

namespace kalmir::x86 {

#if defined(__x86_64__) && defined(__GNUC__)
// Whether this processor has the instructions (detected once: it cannot change).
bool UseMulxAdx();
Limb Mul1(Limb* r, const Limb* a, size_t n, Limb b);
Limb AddMul1(Limb* r, const Limb* a, size_t n, Limb b);
Limb SubMul1(Limb* r, const Limb* a, size_t n, Limb b);
#else
inline bool UseMulxAdx() { return false; }
inline Limb Mul1(Limb*, const Limb*, size_t, Limb) { return 0; }
inline Limb AddMul1(Limb*, const Limb*, size_t, Limb) { return 0; }
inline Limb SubMul1(Limb*, const Limb*, size_t, Limb) { return 0; }
#endif

}  // namespace kalmir::x86
