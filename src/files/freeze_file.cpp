#include "files/freeze_file.h"

#include <algorithm>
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

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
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

// One word into a lane: for a fixed lane this is one-to-one in the word,
// and for a fixed word one-to-one in the lane.
uint64_t Round(uint64_t lane, uint64_t word) {
  lane ^= word;
  lane *= kPrime1;
  return (lane << 31) | (lane >> 33);
}

std::string_view VersionField(const uint8_t* p) {
  const char* c = reinterpret_cast<const char*>(p);
  return {c, strnlen(c, kVersionBytes)};
}

}  // namespace

uint64_t FreezeChecksum(std::span<const uint8_t> bytes) {
  // Eight lanes, so that the multiplications of one block overlap.
  constexpr int kLanes = 8;
  uint64_t lane[kLanes];
  for (int k = 0; k < kLanes; ++k) lane[k] = kPrime1 * uint64_t(2 * k + 1);
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  size_t i = 0;
  uint64_t l0 = lane[0], l1 = lane[1], l2 = lane[2], l3 = lane[3];
  uint64_t l4 = lane[4], l5 = lane[5], l6 = lane[6], l7 = lane[7];
  for (; i + 8 * kLanes <= n; i += 8 * kLanes) {
    l0 = Round(l0, Load64(p + i));
    l1 = Round(l1, Load64(p + i + 8));
    l2 = Round(l2, Load64(p + i + 16));
    l3 = Round(l3, Load64(p + i + 24));
    l4 = Round(l4, Load64(p + i + 32));
    l5 = Round(l5, Load64(p + i + 40));
    l6 = Round(l6, Load64(p + i + 48));
    l7 = Round(l7, Load64(p + i + 56));
  }
  lane[0] = l0, lane[1] = l1, lane[2] = l2, lane[3] = l3;
  lane[4] = l4, lane[5] = l5, lane[6] = l6, lane[7] = l7;
  int k = 0;
  for (; i + 8 <= n; i += 8, ++k) lane[k] = Round(lane[k], Load64(p + i));
  if (i < n) {
    uint8_t last[8] = {};
    std::memcpy(last, p + i, n - i);
    lane[k] = Round(lane[k], Load64(last));
  }
  uint64_t h = Avalanche(uint64_t(n) * kPrime2);
  for (uint64_t l : lane) h = Avalanche(h ^ l);
  return h;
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
