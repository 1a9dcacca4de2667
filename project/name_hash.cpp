#include "project/name_hash.h"

#include <bit>
#include <chrono>
#include <cstring>
#include <random>

#include "project/system_random.h"

namespace zm {

namespace {

// Eight bytes with their ASCII capitals made small, all at once: a byte is
// a capital when its low seven bits are at least 'A' and not above 'Z' and
// its top bit is clear; its 0x20 bit is then set.
uint64_t FoldAsciiCapitals(uint64_t x) {
  constexpr uint64_t kHigh = 0x8080808080808080u;
  const uint64_t low7 = x & ~kHigh;
  const uint64_t atLeastA = low7 + 0x3F3F3F3F3F3F3F3Fu;  // 0x80 - 'A'
  const uint64_t aboveZ = low7 + 0x2525252525252525u;    // 0x80 - 'Z' - 1
  const uint64_t capital = (atLeastA ^ aboveZ) & ~x & kHigh;
  return x | (capital >> 2);
}

uint64_t LoadFolded(const char* p, size_t n) {
  uint64_t word = 0;
  std::memcpy(&word, p, n);  // little-endian hosts; the order only has to be fixed
  return FoldAsciiCapitals(word);
}

struct SipState {
  uint64_t v0, v1, v2, v3;

  void Round() {
    v0 += v1;
    v1 = std::rotl(v1, 13);
    v1 ^= v0;
    v0 = std::rotl(v0, 32);
    v2 += v3;
    v3 = std::rotl(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = std::rotl(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = std::rotl(v1, 17);
    v1 ^= v2;
    v2 = std::rotl(v2, 32);
  }
  void Absorb(uint64_t m) {
    v3 ^= m;
    Round();
    v0 ^= m;
  }
};

NameHashKey DrawKey() {
  NameHashKey key;
  uint64_t words[2];
  if (SystemRandomBytes(words, sizeof words)) {
    key.k0 = words[0];
    key.k1 = words[1];
    return key;
  }
  // Early in boot Linux's pool may not be ready; any unpredictable value will do.
  std::random_device device;
  key.k0 = (uint64_t{device()} << 32 | device()) ^
           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  key.k1 = uint64_t{device()} << 32 | device();
  return key;
}

}  // namespace

const NameHashKey& ProcessNameHashKey() {
  static const NameHashKey key = DrawKey();
  return key;
}

uint64_t HashNameIgnoreCase(std::string_view name, const NameHashKey& key) {
  SipState s{key.k0 ^ 0x736f6d6570736575u, key.k1 ^ 0x646f72616e646f6du,
             key.k0 ^ 0x6c7967656e657261u, key.k1 ^ 0x7465646279746573u};
  const char* p = name.data();
  size_t n = name.size();
  for (; n >= 8; p += 8, n -= 8) s.Absorb(LoadFolded(p, 8));
  s.Absorb(LoadFolded(p, n) | uint64_t{name.size() & 0xFF} << 56);
  s.v2 ^= 0xFF;
  s.Round();
  s.Round();
  s.Round();
  return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace zm
