#pragma once
// The process's resident memory as the kernel counts it, and the heap the
// address sanitizer's allocator holds, which its quarantine hides from
// the resident figure.

#include <fstream>
#include <string>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime; GCC ships no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace zm::testing {

// A "Vm..." figure of /proc/self/status in KB ("VmRSS", "VmHWM" for the peak).
inline long StatusKb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  long kb = 0;
  while (status >> name) {
    if (name == field + ":") {
      status >> kb;
      return kb;
    }
    std::getline(status, name);
  }
  return -1;
}

// Makes the peak ("VmHWM") start again from what is resident now.
inline void ResetPeakResident() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

inline constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

// Bytes the program holds on its heap now (the sanitizer's count; 0 without it).
inline long HeapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes());
#else
  return 0;
#endif
}

}  // namespace zm::testing
