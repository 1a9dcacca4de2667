#pragma once
// Decoders for one span of an uncompressed DIB row, one per row kind and
// instruction set, chosen once per paint so that the pixel loops hold no
// format decisions.

#include <array>
#include <cstdint>
#include <span>

#include "dib/dib_format.h"

namespace zm {

// Decodes `count` pixels starting at pixel `x0` of the stored row `row` into
// `out`. The caller has checked that the row holds them. A decoder reads the
// format and the row and writes only `out`: it keeps nothing between calls.
using RowDecoder = void (*)(const uint8_t* row, int64_t x0, int64_t count, Pixel* out,
                            const DibFormat& format);

// The decoders of one instruction set, in the order of RowKind.
struct RowDecoderSet {
  const char* name;
  const char* needs;  // the processor features it runs on
  bool (*supported)();
  std::array<RowDecoder, kRowKindCount> decoders;
};

// Every set this build holds: the plain one first, which runs everywhere.
std::span<const RowDecoderSet> RowDecoderSets();
// The last of them that this processor runs.
const RowDecoderSet& FastestRowDecoders();

// The decoder for the format's row kind from `set`, which must be supported.
RowDecoder ChooseRowDecoder(const DibFormat& format,
                            const RowDecoderSet& set = FastestRowDecoders());

}  // namespace zm
