// x86-64 kernels with mulx, adcx and adox: two carry chains side by side
// (CF for the running high limb, OF for the limbs already in r), which
// portable code cannot express.
//
// A row handles four limbs a round (the product basecase's rows eight). Its
// pointers xe and ye point just past the row's limbs of a and r, and rcx
// holds a negative byte offset that rises by 32 (64) a round until it
// reaches 0; a row of any length enters the round at the step that leaves a
// whole number of rounds behind it, so no limb is finished outside the
// assembly. jrcxz tests the offset without touching CF
// or OF. Each row returns its carry limb: at any point the pending high limb
// plus both flags is the carry out of the limbs done so far, which fits a
// limb, so folding the flags into it cannot overflow.
#include "arith/mpn_x86.h"

#include "arith/mpn.h"
#include "arith/mpn_school_div.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <cpuid.h>

#include <cstring>

namespace kalmir::x86 {

bool HasMulxAdx() {
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  return (ebx & (1u << 8)) != 0 && (ebx & (1u << 19)) != 0;  // BMI2, ADX
}

namespace {

inline constexpr Limb kZero = 0;

// The offset rcx starts at for a row of n limbs: minus 32 bytes a round.
inline intptr_t RowStart(size_t n) { return -32 * intptr_t((n + 3) / 4); }

// One step of a row at byte offset `off` of the round: the product a[i] b in
// lo:hcur, the previous high limb hprev added on CF.
#define KALMIR_MUL_STEP(off, hprev, hcur)               \
  "mulx " off "(%[xe],%%rcx), %[lo], %[" hcur "]\n\t"   \
  "adcx %[" hprev "], %[lo]\n\t"
// ... then r[i] added on OF and the sum stored (r += a b).
#define KALMIR_ADDMUL_STEP(off, hprev, hcur)  \
  KALMIR_MUL_STEP(off, hprev, hcur)           \
  "adox " off "(%[ye],%%rcx), %[lo]\n\t"      \
  "mov %[lo], " off "(%[ye],%%rcx)\n\t"
// ... or subtracted as r + ~t + 1 on OF (r -= a b), OF starting set.
#define KALMIR_SUBMUL_STEP(off, hprev, hcur)  \
  KALMIR_MUL_STEP(off, hprev, hcur)           \
  "not %[lo]\n\t"                             \
  "adox " off "(%[ye],%%rcx), %[lo]\n\t"      \
  "mov %[lo], " off "(%[ye],%%rcx)\n\t"
// ... or stored as it is (r = a b).
#define KALMIR_STORE_STEP(off, hprev, hcur)  \
  KALMIR_MUL_STEP(off, hprev, hcur)          \
  "mov %[lo], " off "(%[ye],%%rcx)\n\t"

// The round of four steps (entry labels 10 to 13) and its loop: h1 carries
// the high limb between rounds, h0 inside one. Ends at label 19.
#define KALMIR_ROUND(STEP)                                                    \
  "10:\n\t" STEP("0", "h1", "h0") "11:\n\t" STEP("8", "h0", "h1")            \
  "12:\n\t" STEP("16", "h1", "h0") "13:\n\t" STEP("24", "h0", "h1")          \
  "lea 32(%%rcx), %%rcx\n\t"                                                  \
  "jrcxz 19f\n\t"                                                             \
  "jmp 10b\n\t"                                                               \
  "19:\n\t"

// Enters the round for a row of n limbs, n mod 4 in [k]: at step
// (4 - k) mod 4. Each path runs FLAGS (the carry flags the row starts with).
#define KALMIR_ENTER(FLAGS)  \
  "cmp $2, %[k]\n\t"         \
  "ja 3f\n\t"                \
  "je 2f\n\t"                \
  "test %[k], %[k]\n\t"      \
  "jnz 1f\n\t"               \
  FLAGS "jmp 10f\n\t"        \
  "1:\n\t" FLAGS "jmp 13f\n\t" \
  "2:\n\t" FLAGS "jmp 12f\n\t" \
  "3:\n\t" FLAGS "jmp 11f\n\t"

#define KALMIR_CLEAR_FLAGS "xor %k[lo], %k[lo]\n\t"  // CF = OF = 0
// lo = 0, CF = OF = 1 (0x8000... doubled), then CF = 0.
#define KALMIR_SUB_FLAGS                   \
  "movabs $0x8000000000000000, %[lo]\n\t"  \
  "add %[lo], %[lo]\n\t"                   \
  "clc\n\t"

// r[0, n) = a b; returns the high limb. n >= 1.
inline Limb MulRow(Limb* r, const Limb* a, size_t n, Limb b) {
  Limb lo, h0 = 0, h1 = 0;
  intptr_t i = RowStart(n);
  __asm__ volatile(KALMIR_ENTER(KALMIR_CLEAR_FLAGS) KALMIR_ROUND(KALMIR_STORE_STEP)
                   "adcx %[zero], %[h1]\n\t"
                   : [h0] "+&r"(h0), [h1] "+&r"(h1), [lo] "=&r"(lo), "+&c"(i)
                   : [xe] "r"(a + n), [ye] "r"(r + n), [k] "r"(n & 3), "d"(b), [zero] "m"(kZero)
                   : "cc", "memory");
  return h1;
}

// r[0, n) += a b; returns the carry limb. n >= 1.
inline Limb AddMulRow(Limb* r, const Limb* a, size_t n, Limb b) {
  Limb lo, h0 = 0, h1 = 0;
  intptr_t i = RowStart(n);
  __asm__ volatile(KALMIR_ENTER(KALMIR_CLEAR_FLAGS) KALMIR_ROUND(KALMIR_ADDMUL_STEP)
                   "adcx %[zero], %[h1]\n\t"
                   "adox %[zero], %[h1]\n\t"
                   : [h0] "+&r"(h0), [h1] "+&r"(h1), [lo] "=&r"(lo), "+&c"(i)
                   : [xe] "r"(a + n), [ye] "r"(r + n), [k] "r"(n & 3), "d"(b), [zero] "m"(kZero)
                   : "cc", "memory");
  return h1;
}

// r[0, n) -= a b; returns the limb to subtract above r (a clear OF at the
// end is one more borrow). n >= 1.
inline Limb SubMulRow(Limb* r, const Limb* a, size_t n, Limb b) {
  Limb lo, h0 = 0, h1 = 0;
  unsigned char of;
  intptr_t i = RowStart(n);
  __asm__ volatile(KALMIR_ENTER(KALMIR_SUB_FLAGS) KALMIR_ROUND(KALMIR_SUBMUL_STEP)
                   "seto %[of]\n\t"
                   "adcx %[zero], %[h1]\n\t"
                   : [h0] "+&r"(h0), [h1] "+&r"(h1), [lo] "=&r"(lo), [of] "=&r"(of), "+&c"(i)
                   : [xe] "r"(a + n), [ye] "r"(r + n), [k] "r"(n & 3), "d"(b), [zero] "m"(kZero)
                   : "cc", "memory");
  return h1 + 1 - of;
}

// r[j, j + n) += a b[j] with the carry limb to r[j + n], for j < rows (>= 1):
// the rows of a product after the first, in one piece of assembly, so a row
// costs a few instructions beyond its rounds, which take eight limbs here.
// The entry step, (8 - n mod 8) mod 8, is the same for every row: it is
// chosen once and taken by an indirect jump.
inline void AddMulRows(Limb* r, const Limb* a, size_t n, const Limb* b, size_t rows) {
  intptr_t start = -64 * intptr_t((n + 7) / 8);
  const Limb* bend = b + rows;
  const void* entry;
  Limb lo, h0, h1;
  Limb* ye = r + n;
  __asm__ volatile(
      "lea 10f(%%rip), %[lo]\n\t"
      "lea 11f(%%rip), %[h0]\n\t"
      "cmp $7, %[k]\n\t"
      "cmove %[h0], %[lo]\n\t"
      "lea 12f(%%rip), %[h0]\n\t"
      "cmp $6, %[k]\n\t"
      "cmove %[h0], %[lo]\n\t"
      "lea 13f(%%rip), %[h0]\n\t"
      "cmp $5, %[k]\n\t"
      "cmove %[h0], %[lo]\n\t"
      "lea 14f(%%rip), %[h0]\n\t"
      "cmp $4, %[k]\n\t"
      "cmove %[h0], %[lo]\n\t"
      "lea 15f(%%rip), %[h0]\n\t"
      "cmp $3, %[k]\n\t"
      "cmove %[h0], %[lo]\n\t"
      "lea 16f(%%rip), %[h0]\n\t"
      "cmp $2, %[k]\n\t"
      "cmove %[h0], %[lo]\n\t"
      "lea 17f(%%rip), %[h0]\n\t"
      "cmp $1, %[k]\n\t"
      "cmove %[h0], %[lo]\n\t"
      "mov %[lo], %[entry]\n\t"
      "20:\n\t"
      "mov (%[b]), %%rdx\n\t"
      "lea 8(%[b]), %[b]\n\t"
      "mov %[start], %%rcx\n\t"
      "xor %k[h0], %k[h0]\n\t"
      "xor %k[h1], %k[h1]\n\t"  // CF = OF = 0
      "jmp *%[entry]\n\t"
      "10:\n\t" KALMIR_ADDMUL_STEP("0", "h1", "h0")
      "11:\n\t" KALMIR_ADDMUL_STEP("8", "h0", "h1")
      "12:\n\t" KALMIR_ADDMUL_STEP("16", "h1", "h0")
      "13:\n\t" KALMIR_ADDMUL_STEP("24", "h0", "h1")
      "14:\n\t" KALMIR_ADDMUL_STEP("32", "h1", "h0")
      "15:\n\t" KALMIR_ADDMUL_STEP("40", "h0", "h1")
      "16:\n\t" KALMIR_ADDMUL_STEP("48", "h1", "h0")
      "17:\n\t" KALMIR_ADDMUL_STEP("56", "h0", "h1")
      "lea 64(%%rcx), %%rcx\n\t"
      "jrcxz 19f\n\t"
      "jmp 10b\n\t"
      "19:\n\t"
      "adcx %[zero], %[h1]\n\t"
      "adox %[zero], %[h1]\n\t"
      "mov %[h1], (%[ye])\n\t"
      "lea 8(%[ye]), %[ye]\n\t"
      "cmp %[bend], %[b]\n\t"
      "jne 20b\n\t"
      : [h0] "=&r"(h0), [h1] "=&r"(h1), [lo] "=&r"(lo), [b] "+&r"(b), [ye] "+&r"(ye),
        [entry] "=m"(entry)
      : [xe] "r"(a + n), [k] "r"(n & 7), [bend] "r"(bend), [start] "m"(start),
        [zero] "m"(kZero)
      : "rcx", "rdx", "cc", "memory");
}

// One row of the triangle in the copy with labels B0..B9 (B a digit), entered
// at step E: the multiplier from m, the round count from the register
// start, the carry limb to ye; then the row count, and on to NEXT.
#define KALMIR_TRIANGLE_ROW(B, E, NEXT)                                            \
  "mov (%[m]), %%rdx\n\t"                                                         \
  "lea 8(%[m]), %[m]\n\t"                                                         \
  "mov %[start], %%rcx\n\t"                                                       \
  "xor %k[h0], %k[h0]\n\t"                                                        \
  "xor %k[h1], %k[h1]\n\t" /* CF = OF = 0 */                                      \
  "jmp " B E "f\n\t"                                                              \
  B "0:\n\t" KALMIR_ADDMUL_STEP("0", "h1", "h0")                                  \
  B "1:\n\t" KALMIR_ADDMUL_STEP("8", "h0", "h1")                                  \
  B "2:\n\t" KALMIR_ADDMUL_STEP("16", "h1", "h0")                                 \
  B "3:\n\t" KALMIR_ADDMUL_STEP("24", "h0", "h1")                                 \
  "lea 32(%%rcx), %%rcx\n\t"                                                      \
  "jrcxz " B "9f\n\t"                                                             \
  "jmp " B "0b\n\t"                                                               \
  B "9:\n\t"                                                                      \
  "adcx %[zero], %[h1]\n\t"                                                       \
  "adox %[zero], %[h1]\n\t"                                                       \
  "mov %[h1], (%[ye])\n\t"                                                        \
  "lea 8(%[ye]), %[ye]\n\t"                                                       \
  "dec %[len]\n\t"                                                                \
  "jz 9f\n\t" NEXT

// The rows of a square's triangle after the first: for i = 1 .. n - 2,
// r[2i + 1, n + i) += a[i + 1, n) a[i] with the carry limb to r[n + i]. Every
// row ends at a + n and is one limb shorter than the one before, so its
// entry step is one further on: four copies of the row, entering at steps
// 0, 1, 2 and 3, follow each other in turn, and the round count drops by
// one after the fourth. Only the first row chooses its copy.
inline void TriangleRows(Limb* r, const Limb* a, size_t n) {
  size_t len = n - 2;
  const Limb* m = a + 1;  // the multiplier a[i]
  Limb* ye = r + n + 1;   // the end of row i, r + n + i
  intptr_t start = RowStart(len);
  Limb lo, h0, h1;
  __asm__ volatile(
      "mov %[len], %[lo]\n\t"
      "and $3, %[lo]\n\t"
      "cmp $2, %[lo]\n\t"
      "ja 1f\n\t"   // len mod 4 = 3: step 1
      "je 2f\n\t"   // 2: step 2
      "test %[lo], %[lo]\n\t"
      "jnz 3f\n\t"  // 1: step 3
      "0:\n\t" KALMIR_TRIANGLE_ROW("2", "0", "")
      "1:\n\t" KALMIR_TRIANGLE_ROW("3", "1", "")
      "2:\n\t" KALMIR_TRIANGLE_ROW("4", "2", "")
      "3:\n\t" KALMIR_TRIANGLE_ROW("5", "3", "add $32, %[start]\n\t" "jmp 0b\n\t")
      "9:\n\t"
      : [h0] "=&r"(h0), [h1] "=&r"(h1), [lo] "=&r"(lo), [m] "+&r"(m), [ye] "+&r"(ye),
        [len] "+&r"(len), [start] "+&r"(start)
      : [xe] "r"(a + n), [zero] "m"(kZero)
      : "rcx", "rdx", "cc", "memory");
}

#undef KALMIR_TRIANGLE_ROW

// r[0, 2n) = 2 r + the squares a[i]^2 at limb 2i, in one pass of two limbs
// of a a round (an odd n enters at the second): CF doubles (adcx x, x is 2x
// plus the bit shifted out below), OF adds the squares. rcx runs over a's
// bytes, twice that over r's.
#define KALMIR_SQUARE_STEP(aoff, roff, roff8)   \
  "mov " aoff "(%[xe],%%rcx), %%rdx\n\t"        \
  "mulx %%rdx, %[lo], %[hi]\n\t"                \
  "mov " roff "(%[ye],%%rcx,2), %[x]\n\t"       \
  "mov " roff8 "(%[ye],%%rcx,2), %[y]\n\t"      \
  "adcx %[x], %[x]\n\t"                         \
  "adcx %[y], %[y]\n\t"                         \
  "adox %[lo], %[x]\n\t"                        \
  "adox %[hi], %[y]\n\t"                        \
  "mov %[x], " roff "(%[ye],%%rcx,2)\n\t"       \
  "mov %[y], " roff8 "(%[ye],%%rcx,2)\n\t"

inline void AddSquaresTwice(Limb* r, const Limb* a, size_t n) {
  Limb x, y, lo, hi;
  intptr_t i = -16 * intptr_t((n + 1) / 2);
  __asm__ volatile(
      "test $1, %[n]\n\t"
      "jz 1f\n\t"
      "xor %k[x], %k[x]\n\t"  // CF = OF = 0
      "jmp 11f\n\t"
      "1:\n\t"
      "xor %k[x], %k[x]\n\t"
      "10:\n\t"
      KALMIR_SQUARE_STEP("0", "0", "8")
      "11:\n\t"
      KALMIR_SQUARE_STEP("8", "16", "24")
      "lea 16(%%rcx), %%rcx\n\t"
      "jrcxz 19f\n\t"
      "jmp 10b\n\t"
      "19:\n\t"
      : [x] "=&r"(x), [y] "=&r"(y), [lo] "=&r"(lo), [hi] "=&r"(hi), "+&c"(i)
      : [xe] "r"(a + n), [ye] "r"(r + 2 * n), [n] "r"(n)
      : "rdx", "cc", "memory");
}

// r = a + b or a - b over n limbs (OP is adc or sbb) on CF: the n mod 4
// limbs first, then four a round. mov, lea, dec and jrcxz leave CF alone.
#define KALMIR_ADD_SUB_N(OP)                 \
  "mov %[tail], %%rcx\n\t"                  \
  "clc\n\t"                                 \
  "jrcxz 2f\n\t"                            \
  "1:\n\t"                                  \
  "mov (%[a],%[i],8), %[x]\n\t"             \
  OP " (%[b],%[i],8), %[x]\n\t"             \
  "mov %[x], (%[r],%[i],8)\n\t"             \
  "lea 1(%[i]), %[i]\n\t"                   \
  "dec %%rcx\n\t"                           \
  "jnz 1b\n\t"                              \
  "2:\n\t"                                  \
  "mov %[rounds], %%rcx\n\t"                \
  "jrcxz 4f\n\t"                            \
  "3:\n\t"                                  \
  "mov (%[a],%[i],8), %[x]\n\t"             \
  "mov 8(%[a],%[i],8), %[y]\n\t"            \
  OP " (%[b],%[i],8), %[x]\n\t"             \
  OP " 8(%[b],%[i],8), %[y]\n\t"            \
  "mov %[x], (%[r],%[i],8)\n\t"             \
  "mov %[y], 8(%[r],%[i],8)\n\t"            \
  "mov 16(%[a],%[i],8), %[x]\n\t"           \
  "mov 24(%[a],%[i],8), %[y]\n\t"           \
  OP " 16(%[b],%[i],8), %[x]\n\t"           \
  OP " 24(%[b],%[i],8), %[y]\n\t"           \
  "mov %[x], 16(%[r],%[i],8)\n\t"           \
  "mov %[y], 24(%[r],%[i],8)\n\t"           \
  "lea 4(%[i]), %[i]\n\t"                   \
  "dec %%rcx\n\t"                           \
  "jnz 3b\n\t"                              \
  "4:\n\t"                                  \
  "setc %b[c]\n\t"

inline Limb AddOrSubN(bool sub, Limb* r, const Limb* a, const Limb* b, size_t n) {
  Limb x, y, c = 0;
  size_t i = 0;
  if (sub) {
    __asm__ volatile(KALMIR_ADD_SUB_N("sbb")
                     : [x] "=&r"(x), [y] "=&r"(y), [i] "+&r"(i), [c] "+&q"(c)
                     : [a] "r"(a), [b] "r"(b), [r] "r"(r), [tail] "rm"(n & 3), [rounds] "rm"(n >> 2)
                     : "rcx", "cc", "memory");
  } else {
    __asm__ volatile(KALMIR_ADD_SUB_N("adc")
                     : [x] "=&r"(x), [y] "=&r"(y), [i] "+&r"(i), [c] "+&q"(c)
                     : [a] "r"(a), [b] "r"(b), [r] "r"(r), [tail] "rm"(n & 3), [rounds] "rm"(n >> 2)
                     : "rcx", "cc", "memory");
  }
  return c;
}

#undef KALMIR_ADD_SUB_N
#undef KALMIR_MUL_STEP
#undef KALMIR_ADDMUL_STEP
#undef KALMIR_SUBMUL_STEP
#undef KALMIR_STORE_STEP
#undef KALMIR_ROUND
#undef KALMIR_ENTER
#undef KALMIR_CLEAR_FLAGS
#undef KALMIR_SUB_FLAGS
#undef KALMIR_SQUARE_STEP

}  // namespace

Limb AddN(Limb* r, const Limb* a, const Limb* b, size_t n) { return AddOrSubN(false, r, a, b, n); }

Limb SubN(Limb* r, const Limb* a, const Limb* b, size_t n) { return AddOrSubN(true, r, a, b, n); }

Limb Mul1(Limb* r, const Limb* a, size_t n, Limb b) { return n == 0 ? 0 : MulRow(r, a, n, b); }

Limb AddMul1(Limb* r, const Limb* a, size_t n, Limb b) {
  return n == 0 ? 0 : AddMulRow(r, a, n, b);
}

Limb SubMul1(Limb* r, const Limb* a, size_t n, Limb b) {
  return n == 0 ? 0 : SubMulRow(r, a, n, b);
}

// The basecases write their result only through the assembly and through
// PutLimb, so r may lie at any byte address (the value layer points it into
// a value's words; see KernelTable::anyAddress).
inline void PutLimb(Limb* r, Limb x) { std::memcpy(static_cast<void*>(r), &x, sizeof x); }

void MulBasecase(Limb* r, const Limb* a, size_t an, const Limb* b, size_t bn) {
  PutLimb(r + an, MulRow(r, a, an, b[0]));
  if (bn > 1) AddMulRows(r + 1, a, an, b + 1, bn - 1);
}

// The products a[i] a[j], i < j, once (row i from limb 2i + 1), then doubled
// with the squares added.
void SqrBasecase(Limb* r, const Limb* a, size_t n) {
  if (n == 1) {
    DLimb p = DLimb(a[0]) * a[0];
    PutLimb(r, Limb(p));
    PutLimb(r + 1, Limb(p >> 64));
    return;
  }
  PutLimb(r, 0);
  PutLimb(r + n, MulRow(r + 1, a + 1, n - 1, a[0]));
  if (n > 2) TriangleRows(r, a, n);
  PutLimb(r + 2 * n - 1, 0);
  AddSquaresTwice(r, a, n);
}

void SchoolDivide(Limb* q, Limb* np, size_t nn, const Limb* d, size_t dn, Limb v) {
  detail::SchoolDivideWith<SubMulRow>(q, np, nn, d, dn, v);
}

// The binary gcd of two odd two-limb numbers while either has a high limb.
// Each step forms both v - u and u - v and picks with cmovc on the borrow of
// the second, so the larger is never guessed; the twos are counted on v - u
// (they are those of u - v) before the flags are needed. Equal low limbs
// (the difference is its high limb alone) leave the loop for the C path.
DLimb GcdOddTwoLimbs(Limb u0, Limb u1, Limb v0, Limb v1) {
  for (;;) {
    if ((u1 | v1) == 0) return GcdLimb(u0, v0);
    Limb s0, s1, t0, t1, c;
    unsigned char lowEqual;
    __asm__(
        "1:\n\t"
        "mov %[v0], %[s0]\n\t"
        "sub %[u0], %[s0]\n\t"
        "mov %[v1], %[s1]\n\t"
        "sbb %[u1], %[s1]\n\t"
        "rep bsf %[s0], %[c]\n\t"  // tzcnt where the processor has it; s0 = 0 is not used
        "mov %[u0], %[t0]\n\t"
        "sub %[v0], %[t0]\n\t"
        "jz 2f\n\t"
        "mov %[u1], %[t1]\n\t"
        "sbb %[v1], %[t1]\n\t"
        "cmovc %[s0], %[t0]\n\t"  // u < v: the difference is v - u ...
        "cmovc %[s1], %[t1]\n\t"
        "cmovc %[u0], %[v0]\n\t"  // ... and u the smaller
        "cmovc %[u1], %[v1]\n\t"
        "shrd %%cl, %[t1], %[t0]\n\t"
        "shr %%cl, %[t1]\n\t"
        "mov %[t0], %[u0]\n\t"
        "mov %[t1], %[u1]\n\t"
        "or %[v1], %[t1]\n\t"
        "jnz 1b\n\t"
        "xor %k[eq], %k[eq]\n\t"
        "jmp 3f\n\t"
        "2:\n\t"
        "mov $1, %k[eq]\n\t"
        "3:\n\t"
        : [u0] "+&r"(u0), [u1] "+&r"(u1), [v0] "+&r"(v0), [v1] "+&r"(v1), [s0] "=&r"(s0),
          [s1] "=&r"(s1), [t0] "=&r"(t0), [t1] "=&r"(t1), [c] "=&c"(c), [eq] "=&r"(lowEqual)
        :
        : "cc");
    if (!lowEqual) continue;
    if (u1 == v1) return (DLimb(u1) << 64) | u0;
    Limb hi;
    if (u1 < v1) {
      hi = v1 - u1;
      v0 = u0;
      v1 = u1;
    } else {
      hi = u1 - v1;
    }
    u0 = hi >> TrailingZeros(hi);
    u1 = 0;
  }
}

}  // namespace kalmir::x86

#endif
