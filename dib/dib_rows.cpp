#include "dib/dib_rows.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZELOMAR_X86_DISPATCH 1
#define ZELOMAR_INLINE inline __attribute__((always_inline))
#else
#define ZELOMAR_INLINE inline
#endif

namespace zm {

namespace {

// Most decoders take one row at a time; this runs one over a block.
using SpanDecoder = void (*)(const uint8_t* row, int64_t x0, int64_t count, Pixel* out,
                             const DibFormat& format);

template <SpanDecoder kSpan>
void EachRow(const RowBlock& b, const DibFormat& f) {
  const uint8_t* row = b.firstRow;
  Pixel* out = b.out;
  for (int64_t r = 0; r < b.rows; ++r, row += b.rowStep, out += b.outStride)
    kSpan(row, b.x0, b.count, out, f);
}

void Indexed1(const uint8_t* row, int64_t x0, int64_t count, Pixel* out, const DibFormat& f) {
  for (int64_t i = 0; i < count; ++i) {
    const int64_t x = x0 + i;
    out[i] = f.colours[(row[x >> 3] >> (7 - (x & 7))) & 1];
  }
}

void Indexed4(const uint8_t* row, int64_t x0, int64_t count, Pixel* out, const DibFormat& f) {
  for (int64_t i = 0; i < count; ++i) {
    const int64_t x = x0 + i;
    out[i] = f.colours[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
  }
}

// Eight indices per load; the colour table has all 256 entries, so no index
// needs a check.
ZELOMAR_INLINE void Indexed8Body(const uint8_t* in, int64_t count, Pixel* out,
                                 const Pixel* colours) {
  int64_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t v;
    std::memcpy(&v, in + i, 8);
    out[i] = colours[v & 0xFF];
    out[i + 1] = colours[(v >> 8) & 0xFF];
    out[i + 2] = colours[(v >> 16) & 0xFF];
    out[i + 3] = colours[(v >> 24) & 0xFF];
    out[i + 4] = colours[(v >> 32) & 0xFF];
    out[i + 5] = colours[(v >> 40) & 0xFF];
    out[i + 6] = colours[(v >> 48) & 0xFF];
    out[i + 7] = colours[v >> 56];
  }
  for (; i < count; ++i) out[i] = colours[in[i]];
}

void Indexed8(const uint8_t* row, int64_t x0, int64_t count, Pixel* out, const DibFormat& f) {
  Indexed8Body(row + x0, count, out, f.colours.data());
}

ZELOMAR_INLINE void Bgr24Body(const uint8_t* in, int64_t count, Pixel* out) {
  for (int64_t i = 0; i < count; ++i, in += 3)
    out[i] = Pixel{in[0]} | Pixel{in[1]} << 8 | Pixel{in[2]} << 16;
}

void Bgr24(const uint8_t* row, int64_t x0, int64_t count, Pixel* out, const DibFormat&) {
  Bgr24Body(row + 3 * x0, count, out);
}

// The compiler turns this loop into vector code that no hand-written wider
// version beats: the copy is as fast as memory.
void Xrgb32(const uint8_t* row, int64_t x0, int64_t count, Pixel* out, const DibFormat&) {
  const uint8_t* in = row + 4 * x0;
  for (int64_t i = 0; i < count; ++i) {
    uint32_t v;
    std::memcpy(&v, in + 4 * i, 4);
    out[i] = v & 0xFFFFFF;
  }
}

#ifdef ZELOMAR_X86_DISPATCH
// The same loop in 32-byte vectors: with 16-byte ones a 32-bit picture
// paints at two thirds of the speed of a copy of its rows.
__attribute__((target("avx2"))) void Xrgb32Avx2(const uint8_t* row, int64_t x0, int64_t count,
                                                Pixel* out, const DibFormat&) {
  const uint8_t* in = row + 4 * x0;
  for (int64_t i = 0; i < count; ++i) {
    uint32_t v;
    std::memcpy(&v, in + 4 * i, 4);
    out[i] = v & 0xFFFFFF;
  }
}
#endif

Pixel FromMasks(uint32_t v, const DibFormat& f) {
  return Rgb(f.red.Of(v), f.green.Of(v), f.blue.Of(v));
}

void Masked16(const uint8_t* row, int64_t x0, int64_t count, Pixel* out, const DibFormat& f) {
  const uint8_t* in = row + 2 * x0;
  for (int64_t i = 0; i < count; ++i, in += 2) out[i] = FromMasks(in[0] | in[1] << 8, f);
}

void Masked32(const uint8_t* row, int64_t x0, int64_t count, Pixel* out, const DibFormat& f) {
  const uint8_t* in = row + 4 * x0;
  for (int64_t i = 0; i < count; ++i, in += 4) {
    const uint32_t v =
        uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
    out[i] = FromMasks(v, f);
  }
}

#ifdef ZELOMAR_X86_DISPATCH
// Wider decoders, kept where the paint benchmark shows them clearly ahead of
// the plain ones: 24- and 8-bit rows with AVX2, 8-bit rows with AVX-512 VBMI.

// Spreads eight three-byte pixels over eight four-byte ones per step. Each
// step reads 28 bytes from the step's start, so it runs only while that many
// belong to the span.
__attribute__((target("avx2"))) void Bgr24Avx2(const uint8_t* row, int64_t x0, int64_t count,
                                               Pixel* out, const DibFormat&) {
  const uint8_t* in = row + 3 * x0;
  const __m256i spread = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0,
                                          1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int64_t i = 0;
  for (; i + 10 <= count; i += 8) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * i));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * i + 12));
    const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_shuffle_epi8(both, spread));
  }
  Bgr24Body(in + 3 * i, count - i, out + i);
}

// The compiler sees a register it cannot reason about: a value shifted in
// place stays shifted instead of being recomputed from the whole word.
ZELOMAR_INLINE void Opaque(uint64_t& v) {
  asm("" : "+r"(v));
}

// Eight colours looked up by scalar loads straight into the lanes of one
// vector, stored at once: the plain loop's eight stores take longer than the
// lookups themselves. The indices are shifted out of `v` two at a time (the
// low byte and the one above it); left to itself the compiler recomputes each
// index from the whole word, which costs more than the loads.
__attribute__((target("avx2"))) ZELOMAR_INLINE __m256i LookUp8Avx2(uint64_t v,
                                                                   const Pixel* colours) {
  __m128i low = _mm_cvtsi32_si128(static_cast<int>(colours[v & 0xFF]));
  low = _mm_insert_epi32(low, static_cast<int>(colours[(v >> 8) & 0xFF]), 1);
  v >>= 16;
  Opaque(v);
  low = _mm_insert_epi32(low, static_cast<int>(colours[v & 0xFF]), 2);
  low = _mm_insert_epi32(low, static_cast<int>(colours[(v >> 8) & 0xFF]), 3);
  v >>= 16;
  Opaque(v);
  __m128i high = _mm_cvtsi32_si128(static_cast<int>(colours[v & 0xFF]));
  high = _mm_insert_epi32(high, static_cast<int>(colours[(v >> 8) & 0xFF]), 1);
  v >>= 16;
  Opaque(v);
  high = _mm_insert_epi32(high, static_cast<int>(colours[v & 0xFF]), 2);
  high = _mm_insert_epi32(high, static_cast<int>(colours[v >> 8]), 3);
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

__attribute__((target("avx2"))) ZELOMAR_INLINE void Indexed8Avx2Step(const uint8_t* in, Pixel* out,
                                                                     const Pixel* colours) {
  uint64_t v;
  std::memcpy(&v, in, 8);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), LookUp8Avx2(v, colours));
}

// Sixteen pixels per step, then eight; the last few are the last eight of the
// span again rather than a scalar tail.
__attribute__((target("avx2"))) void Indexed8Avx2(const uint8_t* row, int64_t x0, int64_t count,
                                                  Pixel* out, const DibFormat& f) {
  const uint8_t* in = row + x0;
  const Pixel* colours = f.colours.data();
  if (count < 8) {
    Indexed8Body(in, count, out, colours);
    return;
  }
  int64_t i = 0;
  for (; i + 16 <= count; i += 16) {
    Indexed8Avx2Step(in + i, out + i, colours);
    Indexed8Avx2Step(in + i + 8, out + i + 8, colours);
  }
  if (i + 8 <= count) {
    Indexed8Avx2Step(in + i, out + i, colours);
    i += 8;
  }
  if (i < count) Indexed8Avx2Step(in + count - 8, out + count - 8, colours);
}

// Pixels to decode one by one before `out` reaches a cache line's start, so
// that the wide stores after them do not straddle lines.
int64_t PixelsToAlignment(const Pixel* out, int64_t count) {
  const auto head = static_cast<int64_t>(((0 - reinterpret_cast<uintptr_t>(out)) & 63) / 4);
  return head < count ? head : count;
}

// Processors with AVX-512 VBMI look up 64 indices at a time in the colour
// table split into blue, green and red byte planes of four registers each.
// The planes are made from the table once per block and live in registers
// only: GCC 12 at -O1 and -O2 can take a function that only fills one table
// of a struct from another for one without effects, and drop its call.
struct ColourPlanes {
  __m512i blue[4], green[4], red[4];
};

// Byte j < 32 of the result picks byte 4j (blue) of entries 0..31 held in two
// registers, byte 32 + j byte 4j + 1 (green); the red pick fills the low half.
constexpr std::array<uint8_t, 64> kBlueGreenPick = [] {
  std::array<uint8_t, 64> pick{};
  for (int j = 0; j < 32; ++j) {
    pick[j] = static_cast<uint8_t>(4 * j);
    pick[32 + j] = static_cast<uint8_t>(4 * j + 1);
  }
  return pick;
}();
constexpr std::array<uint8_t, 64> kRedPick = [] {
  std::array<uint8_t, 64> pick{};
  for (int j = 0; j < 64; ++j) pick[j] = static_cast<uint8_t>(4 * (j % 32) + 2);
  return pick;
}();

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) ZELOMAR_INLINE ColourPlanes
PlanesOf(const Pixel* colours) {
  const __m512i blueGreen = _mm512_loadu_si512(kBlueGreenPick.data());
  const __m512i red = _mm512_loadu_si512(kRedPick.data());
  ColourPlanes p;
  for (int k = 0; k < 4; ++k) {
    const Pixel* c = colours + 64 * k;
    const __m512i c0 = _mm512_loadu_si512(c), c1 = _mm512_loadu_si512(c + 16);
    const __m512i c2 = _mm512_loadu_si512(c + 32), c3 = _mm512_loadu_si512(c + 48);
    const __m512i blueGreenLow = _mm512_permutex2var_epi8(c0, blueGreen, c1);
    const __m512i blueGreenHigh = _mm512_permutex2var_epi8(c2, blueGreen, c3);
    const __m512i redLow = _mm512_permutex2var_epi8(c0, red, c1);
    const __m512i redHigh = _mm512_permutex2var_epi8(c2, red, c3);
    // Low halves of both for entries 0..63 of this quarter, high halves for green.
    p.blue[k] =
        _mm512_maskz_shuffle_i64x2(0xFF, blueGreenLow, blueGreenHigh, _MM_SHUFFLE(1, 0, 1, 0));
    p.green[k] =
        _mm512_maskz_shuffle_i64x2(0xFF, blueGreenLow, blueGreenHigh, _MM_SHUFFLE(3, 2, 3, 2));
    p.red[k] = _mm512_maskz_shuffle_i64x2(0xFF, redLow, redHigh, _MM_SHUFFLE(1, 0, 1, 0));
  }
  return p;
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) ZELOMAR_INLINE __m512i
LookUp(const __m512i (&plane)[4], __m512i index) {
  const __m512i low = _mm512_permutex2var_epi8(plane[0], index, plane[1]);
  const __m512i high = _mm512_permutex2var_epi8(plane[2], index, plane[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

// The unpacks below work within 128-bit lanes; taking the indices in this
// order makes their output come out in pixel order.
constexpr std::array<uint8_t, 64> kLaneOrder = [] {
  std::array<uint8_t, 64> order{};
  for (int k = 0; k < 4; ++k)
    for (int q = 0; q < 4; ++q)
      for (int j = 0; j < 4; ++j)
        order[16 * k + 4 * q + j] = static_cast<uint8_t>(16 * q + 4 * k + j);
  return order;
}();

// One row with planes made already.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) ZELOMAR_INLINE void Indexed8VbmiRow(
    const uint8_t* in, int64_t count, Pixel* out, const ColourPlanes& p, const Pixel* colours) {
  const int64_t head = PixelsToAlignment(out, count);
  Indexed8Body(in, head, out, colours);
  in += head;
  out += head;
  count -= head;
  const __m512i reorder = _mm512_loadu_si512(kLaneOrder.data());
  const __m512i zero = _mm512_setzero_si512();
  for (int64_t i = 0; i < count; i += 64) {
    const int64_t n = count - i < 64 ? count - i : 64;
    const __mmask64 take = n == 64 ? ~__mmask64{0} : (__mmask64{1} << n) - 1;
    const __m512i index = _mm512_maskz_permutexvar_epi8(~__mmask64{0}, reorder,
                                                        _mm512_maskz_loadu_epi8(take, in + i));
    const __m512i b = LookUp(p.blue, index), g = LookUp(p.green, index), r = LookUp(p.red, index);
    const __m512i blueGreenLow = _mm512_unpacklo_epi8(b, g),
                  blueGreenHigh = _mm512_unpackhi_epi8(b, g);
    const __m512i redLow = _mm512_unpacklo_epi8(r, zero), redHigh = _mm512_unpackhi_epi8(r, zero);
    const __m512i px[4] = {_mm512_unpacklo_epi16(blueGreenLow, redLow),
                           _mm512_unpackhi_epi16(blueGreenLow, redLow),
                           _mm512_unpacklo_epi16(blueGreenHigh, redHigh),
                           _mm512_unpackhi_epi16(blueGreenHigh, redHigh)};
    for (int q = 0; q < 4; ++q) {
      const int64_t left = n - 16 * q;
      if (left <= 0) break;
      const __mmask16 put = left >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << left) - 1);
      _mm512_mask_storeu_epi32(out + i + 16 * q, put, px[q]);
    }
  }
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void Indexed8Vbmi(const RowBlock& b,
                                                                         const DibFormat& f) {
  const ColourPlanes p = PlanesOf(f.colours.data());
  const uint8_t* row = b.firstRow + b.x0;
  Pixel* out = b.out;
  for (int64_t r = 0; r < b.rows; ++r, row += b.rowStep, out += b.outStride)
    Indexed8VbmiRow(row, b.count, out, p, f.colours.data());
}

bool HasAvx2() {
  return __builtin_cpu_supports("avx2");
}
bool HasAvx512Vbmi() {
  return HasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
}
#endif

bool Everywhere() {
  return true;
}

constexpr RowDecoderSet kSets[] = {
    {"plain",
     "nothing",
     Everywhere,
     {EachRow<Indexed1>, EachRow<Indexed4>, EachRow<Indexed8>, EachRow<Masked16>, EachRow<Bgr24>,
      EachRow<Xrgb32>, EachRow<Masked32>}},
#ifdef ZELOMAR_X86_DISPATCH
    {"avx2",
     "AVX2",
     HasAvx2,
     {EachRow<Indexed1>, EachRow<Indexed4>, EachRow<Indexed8Avx2>, EachRow<Masked16>,
      EachRow<Bgr24Avx2>, EachRow<Xrgb32Avx2>, EachRow<Masked32>}},
    {"avx512vbmi",
     "AVX2 and AVX-512 F, BW and VBMI",
     HasAvx512Vbmi,
     {EachRow<Indexed1>, EachRow<Indexed4>, Indexed8Vbmi, EachRow<Masked16>, EachRow<Bgr24Avx2>,
      EachRow<Xrgb32Avx2>, EachRow<Masked32>}},
#endif
};

}  // namespace

std::span<const RowDecoderSet> RowDecoderSets() {
  return kSets;
}

const RowDecoderSet& FastestRowDecoders() {
  static const RowDecoderSet& fastest = []() -> const RowDecoderSet& {
    const RowDecoderSet* best = &kSets[0];
    for (const RowDecoderSet& set : kSets)
      if (set.supported()) best = &set;
    return *best;
  }();
  return fastest;
}

RowDecoder ChooseRowDecoder(const DibFormat& format, const RowDecoderSet& set) {
  return set.decoders[static_cast<size_t>(format.rowKind)];
}

}  // namespace zm
