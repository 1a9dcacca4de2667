#pragma once
// Names that all collide under an unkeyed 32-bit FNV-1a hash, as a file
// crafted against a hash table of names would hold them: pairs of 4-letter
// blocks that lead from one hash state to the same next state are found by
// a birthday search, and any choice of one block from each pair gives the
// same hash, so k pairs make 2^k names of 4k letters.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zm::testing {

inline uint32_t Fnv1a32(uint32_t state, const std::string& bytes) {
  for (unsigned char c : bytes) state = (state ^ c) * 16777619u;
  return state;
}

inline constexpr uint32_t kFnvOffsetBasis = 2166136261u;

// 2^pairs distinct names of small letters and digits (no letter-case
// folding changes them) with one FNV-1a hash.
inline std::vector<std::string> FnvCollidingNames(int pairs) {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  auto block = [](uint32_t n) {
    std::string b(4, ' ');
    for (char& c : b) {
      c = kAlphabet[n % 36];
      n /= 36;
    }
    return b;
  };
  uint32_t state = kFnvOffsetBasis;
  std::vector<std::pair<std::string, std::string>> blocks;
  // A table of the next states seen, by their low bits: about 2^16 blocks
  // are tried before two meet.
  constexpr uint32_t kSlots = 1u << 20;
  std::vector<uint64_t> seen(kSlots);  // next state << 32 | block + 1; 0 = free
  for (int p = 0; p < pairs; ++p) {
    std::fill(seen.begin(), seen.end(), 0);
    for (uint32_t n = 0;; ++n) {
      uint32_t next = state;
      for (uint32_t rest = n, k = 0; k < 4; ++k, rest /= 36)
        next = (next ^ static_cast<unsigned char>(kAlphabet[rest % 36])) * 16777619u;
      uint32_t i = next & (kSlots - 1);
      while (seen[i] != 0 && static_cast<uint32_t>(seen[i] >> 32) != next)
        i = (i + 1) & (kSlots - 1);
      if (seen[i] == 0) {
        seen[i] = uint64_t{next} << 32 | (n + 1);
        continue;
      }
      blocks.emplace_back(block(static_cast<uint32_t>(seen[i]) - 1), block(n));
      state = next;
      break;
    }
  }
  std::vector<std::string> names(1);
  for (const auto& [a, b] : blocks) {
    std::vector<std::string> longer;
    longer.reserve(names.size() * 2);
    for (const std::string& name : names) {
      longer.push_back(name + a);
      longer.push_back(name + b);
    }
    names = std::move(longer);
  }
  return names;
}

}  // namespace zm::testing
