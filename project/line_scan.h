#pragma once
// Where a line of an initialization file ends, and where its first '=' is.
// A whole project file is thousands of short lines, so this is the loop that
// decides how fast a file loads. The plain scan runs everywhere; with SSE2
// (every x86-64 processor) a wide scan looks at 16 bytes at a time and leaves
// the last few to the plain one.

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>

#include <bit>
#endif

namespace zm {

inline constexpr size_t kNoEquals = static_cast<size_t>(-1);

struct LineEnd {
  size_t end;     // the first CR or LF from the scan's start on, or the text's size
  size_t equals;  // the first '=' before `end`, or kNoEquals
};

// Scans b[from, n); `equals` is an '=' already found before `from`.
[[gnu::always_inline]] inline LineEnd ScanLinePlain(const char* b, size_t from, size_t n,
                                                    size_t equals = kNoEquals) {
  size_t q = from;
  for (; q < n; ++q) {
    const char c = b[q];
    if (c == '\n' || c == '\r') break;
    if (c == '=' && equals == kNoEquals) equals = q;
  }
  return {q, equals};
}

#if defined(__SSE2__)
[[gnu::always_inline]] inline LineEnd ScanLineSse2(const char* b, size_t from, size_t n) {
  size_t q = from;
  size_t equals = kNoEquals;
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i eq = _mm_set1_epi8('=');
  while (n - q >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + q));
    const auto ends = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr))));
    if (equals == kNoEquals) {
      auto eqs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, eq)));
      if (ends != 0) eqs &= (ends & (0u - ends)) - 1;  // only those before the line end
      if (eqs != 0) equals = q + static_cast<size_t>(std::countr_zero(eqs));
    }
    if (ends != 0) return {q + static_cast<size_t>(std::countr_zero(ends)), equals};
    q += 16;
  }
  return ScanLinePlain(b, q, n, equals);
}
#endif

// The fastest scan this build has.
[[gnu::always_inline]] inline LineEnd ScanLine(const char* b, size_t from, size_t n) {
#if defined(__SSE2__)
  return ScanLineSse2(b, from, n);
#else
  return ScanLinePlain(b, from, n);
#endif
}

}  // namespace zm
