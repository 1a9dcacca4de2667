#pragma once
// Decoders for a block of uncompressed DIB rows, one per row kind and
// instruction set, chosen once per paint so that the pixel loops hold no
// format decisions.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "dib/dib_format.h"

namespace zm {

// The same pixels of several stored rows: `count` pixels from pixel `x0` on,
// which the caller has checked each row holds.
struct RowBlock {
  const uint8_t* firstRow;
  ptrdiff_t rowStep;  // bytes from one row to decode to the next; negative upwards
  int64_t rows;
  int64_t x0, count;
  Pixel* out;           // where the first row's pixels go
  ptrdiff_t outStride;  // pixels from one output row to the next
};

// Decodes a block. A decoder reads the format and the rows and writes only
// the block's output: it keeps nothing between calls.
using RowDecoder = void (*)(const RowBlock& block, const DibFormat& format);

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
