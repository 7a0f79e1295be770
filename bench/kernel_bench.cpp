// The integer kernel against GMP on the same operands in the same run, at
// two levels. The value level ("mul 270x270w", ...) measures kalmir's entry
// points on values in calculation slots of the image (the result written
// over A, as the evaluator uses them), so each kalmir iteration also copies
// A back into its slot, against GMP's mpz with its natural out-of-place
// calls; "add+sub" runs A + B then - B in place on both sides, with no copy
// at all. The word-array level ("mpn sqr 540x540w", ...) measures MpnMul,
// MpnSqr and MpnDivQR against mpn_mul_n, mpn_sqr and mpn_tdiv_qr on the same
// limbs (sizes in 16-bit words, rounded up to limbs). Each pair is measured
// three ways: each side alone ("| kalmir", "| gmp") and both in alternating
// bursts ("| paired", the median of the bursts' ratios: both sides see the
// same load, the steadier figure on a shared machine). At the end a table
// gives the times and ratios per operation, from the medians when
// --benchmark_repetitions is given, and the heap allocations per operation
// (counted by a replaced operator new: the kernel itself must make none).
// Pin it to one core:
//
//   taskset -c 3 build-bench/bench/kernel_bench --benchmark_repetitions=5
//   taskset -c 3 build-bench/bench/kernel_bench --benchmark_filter=paired
//   build-bench/bench/kernel_bench --benchmark_filter='mpn (mul|sqr) (basecase|karatsuba)'
//       (threshold tuning: the basecase against one Karatsuba level)
#include <benchmark/benchmark.h>
#include <gmp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "arith/decimal.h"
#include "arith/integer.h"
#include "arith/mpn.h"
#include "host/memory.h"
#include "value/calc_stack.h"

// ---- Allocation counting ------------------------------------------------------------

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace kalmir {
namespace {

// ---- Operands -------------------------------------------------------------------------

// A random magnitude of exactly n words; the top word below 0x8000 keeps
// sums and the chosen products within 540 words. Each pair draws from its
// own generator seeded by its name, so both sides get the same operands.
std::vector<uint16_t> RandomWords(std::mt19937_64& rng, size_t n) {
  std::vector<uint16_t> w(n);
  for (auto& x : w) x = uint16_t(rng());
  if (n > 0) w[n - 1] = uint16_t(1 + rng() % 0x7FFF);
  return w;
}

std::mt19937_64 RngFor(const std::string& key) { return std::mt19937_64(std::hash<std::string>{}(key)); }

void ToMpz(mpz_t z, const std::vector<uint16_t>& w) {
  mpz_import(z, w.size(), -1, 2, -1, 0, w.data());
}

struct Setup {
  Memory mem;
  CalcStack calc;
  Precision prec;
  Arith ar{calc, ValueRef(mem.ds(mm::kResSlot)), prec};
  ValueRef a, b, src;  // A's slot, B's slot, and the pristine copy of A
  mpz_t za, zb, zr, zq;

  Setup(const std::vector<uint16_t>& x, const std::vector<uint16_t>& y) {
    src = ValueRef(mem.ds(calc.Push()));
    a = ValueRef(mem.ds(calc.Push()));
    b = ValueRef(mem.ds(calc.Push()));
    Fill(src, x);
    Fill(a, x);
    Fill(b, y);
    mpz_inits(za, zb, zr, zq, nullptr);
    ToMpz(za, x);
    ToMpz(zb, y);
    mpz_realloc2(zr, 2 * 16 * (x.size() + y.size() + 4));
    mpz_realloc2(zq, 2 * 16 * (x.size() + y.size() + 4));
  }
  ~Setup() { mpz_clears(za, zb, zr, zq, nullptr); }
  static void Fill(ValueRef v, const std::vector<uint16_t>& w) {
    for (size_t i = 0; i < w.size(); ++i) v.setWord(i + 1, w[i]);
    v.setHeader(uint16_t(w.size()));
  }
  // Puts A back (a fixed-size copy for small values: the slot has room; the
  // kernel's short copy otherwise, as a library or rep movs copy would cost
  // more than some of the operations measured).
  void Reset() {
    if (src.sizeBytes() <= 16) {
      std::memcpy(a.bytes(), src.bytes(), 16);
    } else {
      CopyWordBytes(a.bytes(), src.bytes(), src.sizeBytes());
    }
  }
};

// ---- Measuring a pair ------------------------------------------------------------------

// Each side alone, as Google Benchmark times it.
template <class F>
void Alone(benchmark::State& state, F& f) {
  long before = gAllocations.load();
  for (auto _ : state) {
    f();
    benchmark::ClobberMemory();
  }
  state.counters["allocs/op"] = benchmark::Counter(
      double(gAllocations.load() - before) / double(state.iterations()));
}

template <class F>
double BurstNs(F& f, long reps) {
  auto t0 = std::chrono::steady_clock::now();
  for (long i = 0; i < reps; ++i) {
    f();
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
         double(reps);
}

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// Both sides in turn, in bursts of about 20 microseconds: each iteration
// times one burst of each, and the figures are the medians of the pairs'
// ratios and times. On a shared machine the load changes between separate
// runs; within a pair both sides see the same load.
template <class K, class G>
void Paired(benchmark::State& state, K& k, G& g) {
  long reps = 1;
  while (BurstNs(k, reps) * double(reps) < 20000 && reps < (1L << 24)) reps *= 2;
  std::vector<double> ratios, tk, tg;
  for (auto _ : state) {
    double a = BurstNs(k, reps), b = BurstNs(g, reps);
    tk.push_back(a);
    tg.push_back(b);
    ratios.push_back(a / b);
  }
  state.counters["ratio"] = Median(ratios);
  state.counters["kalmir_ns"] = Median(tk);
  state.counters["gmp_ns"] = Median(tg);
}

// Registers "<key> | kalmir", "<key> | gmp" and "<key> | paired"; Case(key)
// makes the operation of both sides on the same operands.
template <class Case>
void RegisterCase(const std::string& key, std::function<Case*()> make) {
  benchmark::RegisterBenchmark((key + " | kalmir").c_str(), [make](benchmark::State& st) {
    std::unique_ptr<Case> c(make());
    Alone(st, c->kalmir);
  });
  benchmark::RegisterBenchmark((key + " | gmp").c_str(), [make](benchmark::State& st) {
    std::unique_ptr<Case> c(make());
    Alone(st, c->gmp);
  });
  benchmark::RegisterBenchmark((key + " | paired").c_str(), [make](benchmark::State& st) {
    std::unique_ptr<Case> c(make());
    Paired(st, c->kalmir, c->gmp);
  });
}

// ---- The pairs ------------------------------------------------------------------------

enum class Op { AddSub, Add, Sub, Mul, Sqr, DivMod, Mod, Cmp, Gcd, AddWord, ToDecimal };

const char* OpName(Op op) {
  switch (op) {
    case Op::AddSub: return "add+sub";
    case Op::Add: return "add";
    case Op::Sub: return "sub";
    case Op::Mul: return "mul";
    case Op::Sqr: return "sqr";
    case Op::DivMod: return "divmod";
    case Op::Mod: return "mod";
    case Op::Cmp: return "cmp";
    case Op::Gcd: return "gcd";
    case Op::AddWord: return "addword";
    case Op::ToDecimal: return "todecimal";
  }
  return "?";
}

// The value-level operation and GMP's mpz on the same operands.
struct ValueCase {
  Setup ks, gs;  // kalmir's values, GMP's integers (the same numbers)
  Op op;
  std::vector<char> digits, gmpDigits;

  struct Kalmir {
    ValueCase* c;
    void operator()() {
      Setup& s = c->ks;
      switch (c->op) {
        case Op::AddSub:  // a + b - b in place: no copy in the loop
          IntAdd(s.ar, s.a, s.b);
          IntSub(s.ar, s.a, s.b);
          break;
        case Op::Add: s.Reset(); IntAdd(s.ar, s.a, s.b); break;
        case Op::Sub: s.Reset(); IntSub(s.ar, s.a, s.b); break;
        case Op::Mul: s.Reset(); IntMul(s.ar, s.a, s.b); break;
        case Op::Sqr: s.Reset(); IntSquare(s.ar, s.a); break;
        case Op::DivMod: s.Reset(); IntDivMod(s.ar, s.a, s.b); break;
        case Op::Mod: s.Reset(); IntMod(s.ar, s.a, s.b); break;
        case Op::Cmp: benchmark::DoNotOptimize(IntCompare(s.a, s.b)); break;
        case Op::Gcd: s.Reset(); Gcd(s.ar, s.a, s.b); break;
        case Op::AddWord: s.Reset(); AddWord(s.a, 12345); break;
        case Op::ToDecimal:
          benchmark::DoNotOptimize(IntegerToDecimal(s.a.data(), s.a.len(), c->digits.data()));
          break;
      }
    }
  } kalmir{this};

  struct Gmp {
    ValueCase* c;
    void operator()() {
      Setup& s = c->gs;
      switch (c->op) {
        case Op::AddSub:
          mpz_add(s.za, s.za, s.zb);
          mpz_sub(s.za, s.za, s.zb);
          break;
        case Op::Add: mpz_add(s.zr, s.za, s.zb); break;
        case Op::Sub: mpz_sub(s.zr, s.za, s.zb); break;
        case Op::Mul: mpz_mul(s.zr, s.za, s.zb); break;
        case Op::Sqr: mpz_mul(s.zr, s.za, s.za); break;
        case Op::DivMod: mpz_tdiv_qr(s.zq, s.zr, s.za, s.zb); break;
        case Op::Mod: mpz_tdiv_r(s.zr, s.za, s.zb); break;
        case Op::Cmp: benchmark::DoNotOptimize(mpz_cmp(s.za, s.zb)); break;
        case Op::Gcd: mpz_gcd(s.zr, s.za, s.zb); break;
        case Op::AddWord: mpz_add_ui(s.zr, s.za, 12345); break;
        case Op::ToDecimal: mpz_get_str(c->gmpDigits.data(), 10, s.za); break;
      }
    }
  } gmp{this};

  ValueCase(Op o, const std::vector<uint16_t>& x, const std::vector<uint16_t>& y)
      : ks(x, y), gs(x, y), op(o), digits(DecimalCapacity(x.size())),
        gmpDigits(DecimalCapacity(x.size()) + 2) {}
};

// "<name> <la>x<lb>w": a case of operands of la and lb words.
template <class Case, class OpT>
void RegisterSized(const char* name, OpT op, size_t la, size_t lb) {
  std::string key = std::string(name) + " " + std::to_string(la) + "x" + std::to_string(lb) + "w";
  RegisterCase<Case>(key, [=] {
    std::mt19937_64 rng = RngFor(key);
    std::vector<uint16_t> x = RandomWords(rng, la), y = RandomWords(rng, lb);
    return new Case(op, x, y);
  });
}

void RegisterPair(Op op, size_t la, size_t lb) { RegisterSized<ValueCase>(OpName(op), op, la, lb); }

// ---- The word-array layer against GMP's mpn ------------------------------------------

// Operand sizes are given in 16-bit words (as values count them) and rounded
// up to limbs; both sides get the same limbs. "mod" is kalmir's remainder-only
// division against GMP's full mpn_tdiv_qr (GMP has no remainder-only form).
enum class MpnOp { Mul, Sqr, DivQR, Mod };

const char* MpnOpName(MpnOp op) {
  switch (op) {
    case MpnOp::Mul: return "mpn mul";
    case MpnOp::Sqr: return "mpn sqr";
    case MpnOp::DivQR: return "mpn divqr";
    case MpnOp::Mod: return "mpn mod";
  }
  return "?";
}

struct MpnCase {
  std::vector<Limb> a, b, q, r, scratch;
  size_t an, bn;
  MpnOp op;

  struct Kalmir {
    MpnCase* c;
    void operator()() {
      MpnCase& o = *c;
      switch (o.op) {
        case MpnOp::Mul: MpnMul(o.r.data(), o.a.data(), o.an, o.b.data(), o.bn, o.scratch.data()); break;
        case MpnOp::Sqr: MpnSqr(o.r.data(), o.a.data(), o.an, o.scratch.data()); break;
        case MpnOp::DivQR:
          MpnDivQR(o.q.data(), o.r.data(), o.a.data(), o.an, o.b.data(), o.bn, o.scratch.data());
          break;
        case MpnOp::Mod:
          MpnDivQR(nullptr, o.r.data(), o.a.data(), o.an, o.b.data(), o.bn, o.scratch.data());
          break;
      }
    }
  } kalmir{this};

  struct Gmp {
    MpnCase* c;
    void operator()() {
      MpnCase& o = *c;
      auto* r = reinterpret_cast<mp_limb_t*>(o.r.data());
      auto* q = reinterpret_cast<mp_limb_t*>(o.q.data());
      auto* a = reinterpret_cast<const mp_limb_t*>(o.a.data());
      auto* b = reinterpret_cast<const mp_limb_t*>(o.b.data());
      switch (o.op) {
        case MpnOp::Mul:
          if (o.an == o.bn) mpn_mul_n(r, a, b, mp_size_t(o.an));
          else mpn_mul(r, a, mp_size_t(o.an), b, mp_size_t(o.bn));
          break;
        case MpnOp::Sqr: mpn_sqr(r, a, mp_size_t(o.an)); break;
        case MpnOp::DivQR:
        case MpnOp::Mod: mpn_tdiv_qr(q, r, 0, a, mp_size_t(o.an), b, mp_size_t(o.bn)); break;
      }
    }
  } gmp{this};

  MpnCase(MpnOp o, const std::vector<uint16_t>& x, const std::vector<uint16_t>& y) : op(o) {
    a.resize(LimbsForWords(x.size()) + 1);
    b.resize(LimbsForWords(y.size()) + 1);
    an = LoadWords(reinterpret_cast<const uint8_t*>(x.data()), x.size(), a.data());
    bn = LoadWords(reinterpret_cast<const uint8_t*>(y.data()), y.size(), b.data());
    q.resize(an + 1);
    r.resize(an + bn);
    scratch.resize(std::max(MpnMulScratch(an), MpnDivScratch(an, bn)));
  }
};

void RegisterMpnPair(MpnOp op, size_t aw, size_t bw) {
  RegisterSized<MpnCase>(MpnOpName(op), op, aw, bw);
}

// ---- Threshold tuning on the word-array layer ------------------------------------------

void MpnMulBench(benchmark::State& state, bool karatsuba, bool square) {
  size_t n = size_t(state.range(0));
  std::vector<Limb> a(n), b(n), r(2 * n), scratch(MpnMulScratch(n));
  std::mt19937_64 rng(12345);
  for (auto& x : a) x = rng();
  for (auto& x : b) x = rng();
  for (auto _ : state) {
    if (square) {
      if (karatsuba) MpnSqrKaratsuba(r.data(), a.data(), n, scratch.data());
      else MpnSqrBasecase(r.data(), a.data(), n);
    } else {
      if (karatsuba) MpnMulKaratsuba(r.data(), a.data(), b.data(), n, scratch.data());
      else MpnMulBasecase(r.data(), a.data(), n, b.data(), n);
    }
    benchmark::ClobberMemory();
  }
}

void RegisterAll() {
  for (size_t w : {1, 2, 4}) {
    for (Op op : {Op::AddSub, Op::Add, Op::Sub, Op::Mul, Op::DivMod, Op::Cmp, Op::Gcd}) RegisterPair(op, w, w);
    RegisterPair(Op::Sqr, w, w);
    RegisterPair(Op::AddWord, w, 1);
  }
  RegisterPair(Op::Add, 540, 540);
  RegisterPair(Op::AddSub, 540, 540);  // in place: no copy of A on either side
  RegisterPair(Op::Mul, 270, 270);
  RegisterPair(Op::Mul, 135, 135);
  RegisterPair(Op::Mul, 40, 40);
  RegisterPair(Op::Sqr, 135, 135);
  RegisterPair(Op::Sqr, 40, 40);
  RegisterPair(Op::Mul, 539, 1);
  RegisterPair(Op::Mul, 400, 140);
  RegisterPair(Op::Mul, 64, 64);
  RegisterPair(Op::Sqr, 270, 270);
  RegisterPair(Op::DivMod, 540, 270);
  RegisterPair(Op::Mod, 540, 270);
  RegisterPair(Op::Mod, 532, 266);  // a Lucas-Lehmer step for M4253: s^2 mod m
  RegisterPair(Op::DivMod, 540, 20);
  RegisterPair(Op::Gcd, 270, 270);
  RegisterPair(Op::Gcd, 32, 32);
  RegisterPair(Op::Gcd, 20, 20);
  RegisterPair(Op::Gcd, 8, 8);    // two limbs
  RegisterPair(Op::Gcd, 12, 12);  // three limbs
  RegisterPair(Op::ToDecimal, 540, 0);
  RegisterPair(Op::ToDecimal, 60, 0);
  for (size_t w : {40, 135, 270, 540}) {
    RegisterMpnPair(MpnOp::Mul, w, w);
    RegisterMpnPair(MpnOp::Sqr, w, w);
  }
  for (size_t w : {270, 540}) {
    RegisterMpnPair(MpnOp::DivQR, 2 * w, w);
    RegisterMpnPair(MpnOp::Mod, 2 * w, w);
  }
  RegisterMpnPair(MpnOp::DivQR, 540, 20);  // the kernel under "divmod 540x20w"
  for (bool sq : {false, true}) {
    for (bool k : {false, true}) {
      std::string name = std::string("mpn ") + (sq ? "sqr " : "mul ") + (k ? "karatsuba" : "basecase");
      benchmark::RegisterBenchmark(name.c_str(), MpnMulBench, k, sq)->DenseRange(16, 96, 8);
    }
  }
}

// ---- Ratio table -----------------------------------------------------------------------

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      bool plain = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (!plain && !median) continue;
      std::string name = r.run_name.function_name;
      times_[name] = r.GetAdjustedRealTime();
      for (const char* c : {"allocs/op", "ratio", "kalmir_ns", "gmp_ns"}) {
        auto it = r.counters.find(c);
        if (it != r.counters.end()) counters_[name][c] = it->second.value;
      }
    }
  }
  // One line per pair: the medians of the separate runs and their ratio,
  // then the median of the paired bursts' ratios (the steadier figure on a
  // loaded machine).
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-26s %11s %11s %7s %11s %11s %7s %9s\n", "operation", "kalmir ns", "gmp ns",
                "ratio", "paired k", "paired g", "paired", "allocs/op");
    std::map<std::string, bool> keys;
    for (auto& [name, t] : times_) {
      size_t bar = name.find(" | ");
      if (bar != std::string::npos) keys[name.substr(0, bar)] = true;
    }
    for (auto& [key, unused] : keys) {
      auto k = times_.find(key + " | kalmir"), g = times_.find(key + " | gmp");
      auto p = counters_.find(key + " | paired");
      double tk = k != times_.end() ? k->second : NAN, tg = g != times_.end() ? g->second : NAN;
      double pk = NAN, pg = NAN, pr = NAN;
      if (p != counters_.end()) {
        pk = p->second["kalmir_ns"];
        pg = p->second["gmp_ns"];
        pr = p->second["ratio"];
      }
      if (tk != tk && pr != pr) continue;
      std::printf("%-26s %11.1f %11.1f %7.2f %11.1f %11.1f %7.2f %9.2f\n", key.c_str(), tk, tg, tk / tg,
                  pk, pg, pr, counters_[key + " | kalmir"]["allocs/op"]);
    }
  }

 private:
  std::map<std::string, double> times_;
  std::map<std::string, std::map<std::string, double>> counters_;
};

}  // namespace
}  // namespace kalmir

int main(int argc, char** argv) {
  kalmir::RegisterAll();
  benchmark::Initialize(&argc, argv);
  kalmir::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
