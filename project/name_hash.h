#pragma once
// The hash the ini engine's tables use for section names and keys: keyed
// with a secret chosen at random once per process, so that a file cannot
// be made of names that all land in one slot (a table of such names takes
// quadratic time to build). Letter case is ignored the way the engine
// compares names: only ASCII 'A' to 'Z' fold.

#include <cstdint>
#include <string_view>

namespace zm {

struct NameHashKey {
  uint64_t k0 = 0, k1 = 0;
};

// The process's key, drawn from the system's random source at first use.
const NameHashKey& ProcessNameHashKey();

// SipHash-1-3 of the name with ASCII capitals folded to small letters.
uint64_t HashNameIgnoreCase(std::string_view name, const NameHashKey& key);

inline uint64_t HashNameIgnoreCase(std::string_view name) {
  return HashNameIgnoreCase(name, ProcessNameHashKey());
}

}  // namespace zm
