// x86-64 multiply-accumulate kernels with mulx, adcx and adox. Each round
// handles four limbs; the loop count runs in rcx and is tested with jrcxz,
// so nothing in the loop disturbs CF or OF. The limbs left over (n mod 4)
// are finished in C with the carry the assembly returns.
#include "arith/mpn_x86.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <cpuid.h>

namespace kalmir::x86 {

namespace {

bool Detect() {
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return (ebx & (1u << 8)) != 0 && (ebx & (1u << 19)) != 0;  // BMI2, ADX
}

}  // namespace

bool UseMulxAdx() {
  static const bool has = Detect();
  return has;
}

// r = a * b: one carry chain (CF) adds each high limb into the next low limb.
Limb Mul1(Limb* r, const Limb* a, size_t n, Limb b) {
  Limb hi = 0;
  size_t blocks = n / 4;
  if (blocks != 0) {
    Limb l0, l1, h0, zero;
    __asm__(
        "xor %k[zero], %k[zero]\n\t"
        "1:\n\t"
        "mulx (%[a]), %[l0], %[h0]\n\t"
        "adcx %[hi], %[l0]\n\t"
        "mov %[l0], (%[r])\n\t"
        "mulx 8(%[a]), %[l1], %[hi]\n\t"
        "adcx %[h0], %[l1]\n\t"
        "mov %[l1], 8(%[r])\n\t"
        "mulx 16(%[a]), %[l0], %[h0]\n\t"
        "adcx %[hi], %[l0]\n\t"
        "mov %[l0], 16(%[r])\n\t"
        "mulx 24(%[a]), %[l1], %[hi]\n\t"
        "adcx %[h0], %[l1]\n\t"
        "mov %[l1], 24(%[r])\n\t"
        "lea 32(%[a]), %[a]\n\t"
        "lea 32(%[r]), %[r]\n\t"
        "lea -1(%[cnt]), %[cnt]\n\t"
        "jrcxz 2f\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "adcx %[zero], %[hi]\n\t"
        : [a] "+r"(a), [r] "+r"(r), [hi] "+r"(hi), [cnt] "+c"(blocks), [l0] "=&r"(l0),
          [l1] "=&r"(l1), [h0] "=&r"(h0), [zero] "=&r"(zero)
        : "d"(b)
        : "cc", "memory");
  }
  for (size_t i = 0; i < n % 4; ++i) {
    DLimb p = DLimb(a[i]) * b + hi;
    r[i] = Limb(p);
    hi = Limb(p >> 64);
  }
  return hi;
}

// r += a * b: CF adds the previous high limb to the low limb, OF adds r.
Limb AddMul1(Limb* r, const Limb* a, size_t n, Limb b) {
  Limb hi = 0;
  size_t blocks = n / 4;
  if (blocks != 0) {
    Limb l0, l1, h0, zero;
    __asm__(
        "xor %k[zero], %k[zero]\n\t"  // also clears CF and OF
        "1:\n\t"
        "mulx (%[a]), %[l0], %[h0]\n\t"
        "adcx %[hi], %[l0]\n\t"
        "adox (%[r]), %[l0]\n\t"
        "mov %[l0], (%[r])\n\t"
        "mulx 8(%[a]), %[l1], %[hi]\n\t"
        "adcx %[h0], %[l1]\n\t"
        "adox 8(%[r]), %[l1]\n\t"
        "mov %[l1], 8(%[r])\n\t"
        "mulx 16(%[a]), %[l0], %[h0]\n\t"
        "adcx %[hi], %[l0]\n\t"
        "adox 16(%[r]), %[l0]\n\t"
        "mov %[l0], 16(%[r])\n\t"
        "mulx 24(%[a]), %[l1], %[hi]\n\t"
        "adcx %[h0], %[l1]\n\t"
        "adox 24(%[r]), %[l1]\n\t"
        "mov %[l1], 24(%[r])\n\t"
        "lea 32(%[a]), %[a]\n\t"
        "lea 32(%[r]), %[r]\n\t"
        "lea -1(%[cnt]), %[cnt]\n\t"
        "jrcxz 2f\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "adcx %[zero], %[hi]\n\t"  // cannot overflow: r + a b fits n + 1 limbs
        "adox %[zero], %[hi]\n\t"
        : [a] "+r"(a), [r] "+r"(r), [hi] "+r"(hi), [cnt] "+c"(blocks), [l0] "=&r"(l0),
          [l1] "=&r"(l1), [h0] "=&r"(h0), [zero] "=&r"(zero)
        : "d"(b)
        : "cc", "memory");
  }
  for (size_t i = 0; i < n % 4; ++i) {
    DLimb p = DLimb(a[i]) * b + r[i] + hi;
    r[i] = Limb(p);
    hi = Limb(p >> 64);
  }
  return hi;
}

// r -= a * b. CF forms the product limbs t (low limb plus previous high
// limb); OF runs the subtraction as r + ~t + 1, so it starts set and a clear
// OF at the end means a borrow. Returns the limb to subtract above r.
Limb SubMul1(Limb* r, const Limb* a, size_t n, Limb b) {
  Limb hi = 0;
  size_t blocks = n / 4;
  if (blocks != 0) {
    Limb l0, l1, h0, zero;
    unsigned char of;
    __asm__(
        "movabs $0x8000000000000000, %[zero]\n\t"
        "add %[zero], %[zero]\n\t"  // 0x8000... doubled: zero = 0, CF = OF = 1
        "clc\n\t"                   // CF = 0, OF stays 1
        "1:\n\t"
        "mulx (%[a]), %[l0], %[h0]\n\t"
        "adcx %[hi], %[l0]\n\t"
        "not %[l0]\n\t"
        "adox (%[r]), %[l0]\n\t"
        "mov %[l0], (%[r])\n\t"
        "mulx 8(%[a]), %[l1], %[hi]\n\t"
        "adcx %[h0], %[l1]\n\t"
        "not %[l1]\n\t"
        "adox 8(%[r]), %[l1]\n\t"
        "mov %[l1], 8(%[r])\n\t"
        "mulx 16(%[a]), %[l0], %[h0]\n\t"
        "adcx %[hi], %[l0]\n\t"
        "not %[l0]\n\t"
        "adox 16(%[r]), %[l0]\n\t"
        "mov %[l0], 16(%[r])\n\t"
        "mulx 24(%[a]), %[l1], %[hi]\n\t"
        "adcx %[h0], %[l1]\n\t"
        "not %[l1]\n\t"
        "adox 24(%[r]), %[l1]\n\t"
        "mov %[l1], 24(%[r])\n\t"
        "lea 32(%[a]), %[a]\n\t"
        "lea 32(%[r]), %[r]\n\t"
        "lea -1(%[cnt]), %[cnt]\n\t"
        "jrcxz 2f\n\t"
        "jmp 1b\n\t"
        "2:\n\t"
        "seto %[of]\n\t"
        "adcx %[zero], %[hi]\n\t"
        : [a] "+r"(a), [r] "+r"(r), [hi] "+r"(hi), [cnt] "+c"(blocks), [l0] "=&r"(l0),
          [l1] "=&r"(l1), [h0] "=&r"(h0), [zero] "=&r"(zero), [of] "=&r"(of)
        : "d"(b)
        : "cc", "memory");
    hi += 1 - of;
  }
  for (size_t i = 0; i < n % 4; ++i) {
    DLimb p = DLimb(a[i]) * b + hi;
    Limb lo = Limb(p);
    Limb ri = r[i];
    r[i] = ri - lo;
    hi = Limb(p >> 64) + (ri < lo);
  }
  return hi;
}

}  // namespace kalmir::x86

#endif
