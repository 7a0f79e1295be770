#include "files/freeze_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "host/memory.h"
#include "host/memory_map.h"

namespace kalmir {

namespace {

constexpr uint8_t kMagic[8] = {'K', 'M', 'I', 'C', 'E', 0x0D, 0x0A, 0x1A};
constexpr size_t kHeaderBytes = 48;
constexpr size_t kVersionBytes = 16;
constexpr size_t kChecksumBytes = 8;
constexpr size_t kSectionHeadBytes = 8;
constexpr uint32_t kStateTag = 0x54415453;    // "STAT"
constexpr uint32_t kMemoryTag = 0x524D454D;   // "MEMR"

// Where stretches of memory may lie: conventional memory from the data space up.
constexpr uint32_t kMemoryFirst = mm::kDataBase;
constexpr uint32_t kMemoryEnd = uint32_t(mm::kTopOfMemory) << 4;

uint64_t Load64(const uint8_t* p) {
  return Memory::load32(p) | (uint64_t(Memory::load32(p + 4)) << 32);
}
void Store64(uint8_t* p, uint64_t v) {
  Memory::store32(p, uint32_t(v));
  Memory::store32(p + 4, uint32_t(v >> 32));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  size_t at = out.size();
  out.resize(at + 4);
  Memory::store32(out.data() + at, v);
}

void PutSection(std::vector<uint8_t>& out, uint32_t tag, std::span<const uint8_t> head,
                std::span<const uint8_t> body) {
  Put32(out, tag);
  Put32(out, uint32_t(head.size() + body.size()));
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), body.begin(), body.end());
}

constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

// A bijection of 64-bit words (the finaliser of MurmurHash3).
uint64_t Avalanche(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

std::string_view VersionField(const uint8_t* p) {
  const char* c = reinterpret_cast<const char*>(p);
  return {c, strnlen(c, kVersionBytes)};
}

}  // namespace

namespace {

uint64_t Word64(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// The sums of the four lanes: s[k] is 1 + k plus lane k's words (word i is
// in lane i mod 4), w[k] the sum of s[k] after each of its words. The bytes
// are taken as whole 32-byte blocks, then a last block padded with zeros
// (a whole zero block when the length is a multiple of 32).
struct LaneSums {
  uint64_t s[4], w[4];
};

// The blocks from `i` on, one at a time: the definition, and the tail of the
// wider loops.
void SumBlocks(const uint8_t* p, size_t n, size_t i, LaneSums& l) {
  uint64_t s0 = l.s[0], s1 = l.s[1], s2 = l.s[2], s3 = l.s[3];
  uint64_t w0 = l.w[0], w1 = l.w[1], w2 = l.w[2], w3 = l.w[3];
  for (; i + 32 <= n; i += 32) {
    s0 += Word64(p + i), w0 += s0;
    s1 += Word64(p + i + 8), w1 += s1;
    s2 += Word64(p + i + 16), w2 += s2;
    s3 += Word64(p + i + 24), w3 += s3;
  }
  uint8_t last[32] = {};
  if (n > i) std::memcpy(last, p + i, n - i);   // an empty span may have no data at all
  s0 += Word64(last), w0 += s0;
  s1 += Word64(last + 8), w1 += s1;
  s2 += Word64(last + 16), w2 += s2;
  s3 += Word64(last + 24), w3 += s3;
  l = {{s0, s1, s2, s3}, {w0, w1, w2, w3}};
}

LaneSums StartSums() { return {{1, 2, 3, 4}, {0, 0, 0, 0}}; }

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KALMIR_CHECKSUM_VECTOR 1

// The vector loops split the blocks into K interleaved streams: stream r
// holds blocks r, r + K, r + 2K, ..., and each stream keeps Fletcher's two
// sums of its own, starting at zero, with no sum waiting on another stream.
// Over N = K * M blocks taken from the sums (s, w), block t (from 0) is
// added to s once and to w N - t times. For block t = K i + r that weight
// is K (M - i) - r, and a stream's second sum weighs its block i by M - i,
// so with S[r], W[r] the sums of stream r:
//   s' = s + sum S[r],   w' = w + N s + K sum W[r] - sum r S[r]   (mod 2^64).
// A register of B blocks holds B neighbouring streams; four registers are
// loaded each round, so K = 4 B.
template <int B>
struct Streams {
  typedef uint64_t Reg __attribute__((vector_size(32 * B)));
  static constexpr size_t kRound = 4 * 32 * B;   // bytes per round
  static constexpr int K = 4 * B;

  [[gnu::always_inline]] static inline size_t Sum(const uint8_t* p, size_t n, LaneSums& l) {
    Reg s0 = {}, s1 = {}, s2 = {}, s3 = {}, w0 = {}, w1 = {}, w2 = {}, w3 = {};
    size_t m = n / kRound;
    for (size_t q = 0; q < m; ++q, p += kRound) {
      Reg a, b, c, d;
      std::memcpy(&a, p, sizeof a);
      std::memcpy(&b, p + sizeof a, sizeof a);
      std::memcpy(&c, p + 2 * sizeof a, sizeof a);
      std::memcpy(&d, p + 3 * sizeof a, sizeof a);
      s0 += a, s1 += b, s2 += c, s3 += d;
      w0 += s0, w1 += s1, w2 += s2, w3 += s3;
    }
    uint64_t S[K][4], W[K][4];
    const Reg* sums[4] = {&s0, &s1, &s2, &s3};
    const Reg* seconds[4] = {&w0, &w1, &w2, &w3};
    for (int g = 0; g < 4; ++g) {   // register g holds streams B g .. B g + B - 1
      std::memcpy(S[B * g], sums[g], sizeof(Reg));
      std::memcpy(W[B * g], seconds[g], sizeof(Reg));
    }
    uint64_t blocks = uint64_t(K) * m;
    for (int k = 0; k < 4; ++k) {
      uint64_t s = 0, w = 0, weighted = 0;
      for (int r = 0; r < K; ++r) {
        s += S[r][k];
        w += W[r][k];
        weighted += uint64_t(r) * S[r][k];
      }
      l.w[k] += blocks * l.s[k] + uint64_t(K) * w - weighted;
      l.s[k] += s;
    }
    return m * kRound;
  }
};

__attribute__((target("avx2"))) size_t SumBlocksAvx2(const uint8_t* p, size_t n, LaneSums& l) {
  return Streams<1>::Sum(p, n, l);
}

__attribute__((target("avx512f"))) size_t SumBlocksAvx512(const uint8_t* p, size_t n,
                                                          LaneSums& l) {
  return Streams<2>::Sum(p, n, l);
}

// What the processor (and the system, which must save the registers) has.
bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2");
  return have;
}
bool HaveAvx512() {
  static const bool have = __builtin_cpu_supports("avx512f");
  return have;
}
#endif

uint64_t Finish(size_t n, const LaneSums& l) {
  uint64_t h = Avalanche(uint64_t(n) * kPrime2);
  for (int k = 0; k < 4; ++k) {
    h = Avalanche(h ^ l.s[k]);
    h = Avalanche(h ^ l.w[k]);
  }
  return h;
}

}  // namespace

uint64_t FreezeChecksum(std::span<const uint8_t> bytes) {
  // Fletcher's two sums over 64-bit words, in four lanes: a changed word
  // always changes its lane's first sum, and the second sum weighs each word
  // by its place, so words moved or swapped are seen too. Only additions:
  // the loop runs at the speed of memory (in vector registers where the
  // processor has them), which matters because melt reads the whole file
  // before it changes anything.
  for (int registerBytes : {64, 32})
    if (std::optional<uint64_t> sum = FreezeChecksumVector(bytes, registerBytes)) return *sum;
  return FreezeChecksumPortable(bytes);
}

std::optional<uint64_t> FreezeChecksumVector(std::span<const uint8_t> bytes, int registerBytes) {
#ifdef KALMIR_CHECKSUM_VECTOR
  LaneSums l = StartSums();
  size_t done = 0;
  if (registerBytes == 64 && HaveAvx512()) done = SumBlocksAvx512(bytes.data(), bytes.size(), l);
  else if (registerBytes == 32 && HaveAvx2()) done = SumBlocksAvx2(bytes.data(), bytes.size(), l);
  else return std::nullopt;
  SumBlocks(bytes.data(), bytes.size(), done, l);
  return Finish(bytes.size(), l);
#else
  (void)bytes;
  (void)registerBytes;
  return std::nullopt;
#endif
}

uint64_t FreezeChecksumPortable(std::span<const uint8_t> bytes) {
  LaneSums l = StartSums();
  SumBlocks(bytes.data(), bytes.size(), 0, l);
  return Finish(bytes.size(), l);
}

std::vector<uint8_t> EncodeFreezeFile(const FreezeIdentity& id, const FrozenFile& contents) {
  size_t total = kHeaderBytes + kSectionHeadBytes + contents.state.size() + kChecksumBytes;
  for (const MemoryStretch& m : contents.memory) total += kSectionHeadBytes + 4 + m.bytes.size();
  std::vector<uint8_t> out(kHeaderBytes);
  out.reserve(total);
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  Store64(out.data() + 8, id.layoutHash);
  std::memcpy(out.data() + 16, id.version.data(), std::min(id.version.size(), kVersionBytes));
  Memory::store16(out.data() + 32, contents.columns);
  Memory::store16(out.data() + 34, contents.rows);
  Memory::store32(out.data() + 36, uint32_t(1 + contents.memory.size()));
  Store64(out.data() + 40, total);
  PutSection(out, kStateTag, {}, contents.state);
  for (const MemoryStretch& m : contents.memory) {
    uint8_t address[4];
    Memory::store32(address, m.address);
    PutSection(out, kMemoryTag, address, m.bytes);
  }
  size_t at = out.size();
  out.resize(at + kChecksumBytes);
  Store64(out.data() + at, FreezeChecksum(std::span<const uint8_t>(out.data(), at)));
  return out;
}

FreezeFileCheck DecodeFreezeFile(std::span<const uint8_t> file, const FreezeIdentity& id,
                                 FrozenFile* out) {
  // The identity first: a file of another build is foreign however it ends.
  const uint8_t* p = file.data();
  if (file.size() < kHeaderBytes || std::memcmp(p, kMagic, sizeof kMagic) != 0 ||
      Load64(p + 8) != id.layoutHash ||
      VersionField(p + 16) != id.version.substr(0, kVersionBytes))
    return FreezeFileCheck::Foreign;
  // Then the whole: its length and its checksum.
  if (file.size() < kHeaderBytes + kChecksumBytes || Load64(p + 40) != file.size())
    return FreezeFileCheck::Damaged;
  size_t body = file.size() - kChecksumBytes;
  if (Load64(p + body) != FreezeChecksum(file.first(body))) return FreezeFileCheck::Damaged;

  FrozenFile f;
  f.columns = Memory::load16(p + 32);
  f.rows = Memory::load16(p + 34);
  uint32_t sections = Memory::load32(p + 36);
  size_t at = kHeaderBytes;
  bool haveState = false;
  for (uint32_t s = 0; s < sections; ++s) {
    if (body - at < kSectionHeadBytes) return FreezeFileCheck::Damaged;
    uint32_t tag = Memory::load32(p + at), length = Memory::load32(p + at + 4);
    at += kSectionHeadBytes;
    if (body - at < length) return FreezeFileCheck::Damaged;
    std::span<const uint8_t> payload = file.subspan(at, length);
    at += length;
    if (tag == kStateTag && !haveState) {
      f.state = payload;
      haveState = true;
    } else if (tag == kMemoryTag && length >= 4) {
      MemoryStretch m{Memory::load32(payload.data()), payload.subspan(4)};
      if (m.address < kMemoryFirst || m.address > kMemoryEnd ||
          m.bytes.size() > kMemoryEnd - m.address)
        return FreezeFileCheck::Damaged;
      f.memory.push_back(m);
    } else {
      return FreezeFileCheck::Damaged;
    }
  }
  if (!haveState || at != body) return FreezeFileCheck::Damaged;
  *out = std::move(f);
  return FreezeFileCheck::Ok;
}

}  // namespace kalmir
