/*
 * Turns a run of pixels from one stored bitmap row into Pixel values with blue in the low byte.
 * RowDecoderFor picks the decoder for a row's kind, and the caller then runs it on row after row.
 * Decoders check no bounds: the row must hold x0 + count pixels, and the colour table an entry for
 * each index found.
 */
#include "platform/dib_rows.h"

#include <cstring>

namespace platform {

namespace {

void Indexed1(const uint8_t* row, int64_t x0, int64_t count, Pixel* out, const DibFormat& f) {
  for (int64_t i = 0; i < count; ++i) {
    const int64_t x = x0 + i;
    // The leftmost pixel is the highest bit: x = 10 reads byte 1, bit 5.
    out[i] = f.colours[(row[x >> 3] >> (7 - (x & 7))) & 1];
  }
}

void Indexed4(const uint8_t* row, int64_t x0, int64_t count, Pixel* out, const DibFormat& f) {
  for (int64_t i = 0; i < count; ++i) {
    const int64_t x = x0 + i;
    // Even pixels sit in the high half of the byte: x = 5 reads the low half of byte 2.
    out[i] = f.colours[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
  }
}

void Indexed8(const uint8_t* row, int64_t x0, int64_t count, Pixel* out, const DibFormat& f) {
  const uint8_t* in = row + x0;
  const Pixel* colours = f.colours.data();
  for (int64_t i = 0; i < count; ++i) out[i] = colours[in[i]];
}

void Bgr24(const uint8_t* row, int64_t x0, int64_t count, Pixel* out, const DibFormat&) {
  const uint8_t* in = row + 3 * x0;
  for (int64_t i = 0; i < count; ++i, in += 3)
    out[i] = Pixel{in[0]} | Pixel{in[1]} << 8 | Pixel{in[2]} << 16;
}

void Xrgb32(const uint8_t* row, int64_t x0, int64_t count, Pixel* out, const DibFormat&) {
  const uint8_t* in = row + 4 * x0;
  for (int64_t i = 0; i < count; ++i) {
    uint32_t v;
    // Copied because the row pointer may not be aligned for a 32-bit read.
    std::memcpy(&v, in + 4 * i, 4);
    out[i] = v & 0xFFFFFF;
  }
}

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

}  // namespace

// The kind is used directly as an index, so a new RowKind needs its decoder at the same position.
RowDecoder RowDecoderFor(RowKind kind) {
  // In the order of RowKind.
  static constexpr RowDecoder kDecoders[] = {Indexed1, Indexed4, Indexed8, Masked16,
                                             Bgr24,    Xrgb32,   Masked32};
  return kDecoders[static_cast<int>(kind)];
}

}  // namespace platform
