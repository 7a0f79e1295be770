// Kernels for x86-64 processors with BMI2 and ADX (mulx, adcx, adox). The
// kernel table (mpn_kernels.cpp) selects them once at start-up where the
// processor has the instructions; elsewhere they do not exist and the
// portable kernels run. Internal to src/arith.
#pragma once

#include <cstddef>

#include "arith/limb.h"

namespace kalmir::x86 {

#if defined(__x86_64__) && defined(__GNUC__)
inline constexpr bool kCompiled = true;
// Whether this processor has the instructions (asks the processor each call).
bool HasMulxAdx();
Limb AddN(Limb* r, const Limb* a, const Limb* b, size_t n);
Limb SubN(Limb* r, const Limb* a, const Limb* b, size_t n);
Limb Mul1(Limb* r, const Limb* a, size_t n, Limb b);
Limb AddMul1(Limb* r, const Limb* a, size_t n, Limb b);
Limb SubMul1(Limb* r, const Limb* a, size_t n, Limb b);
void MulBasecase(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn);
void SqrBasecase(Limb* r, const Limb* a, size_t n);
void SchoolDivide(Limb* q, Limb* np, size_t nn, const Limb* d, size_t dn, Limb v);
DLimb GcdOddTwoLimbs(Limb u0, Limb u1, Limb v0, Limb v1);
#else
inline constexpr bool kCompiled = false;
inline bool HasMulxAdx() { return false; }
#endif

}  // namespace kalmir::x86
