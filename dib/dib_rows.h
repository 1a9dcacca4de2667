#pragma once
// Decoders for one span of an uncompressed DIB row, one per row kind, chosen
// once per paint so that the pixel loops hold no format decisions.

#include <cstdint>

#include "dib/dib_format.h"

namespace zm {

// Decodes `count` pixels starting at pixel `x0` of the stored row `row` into
// `out`. The caller has checked that the row holds them.
using RowDecoder = void (*)(const uint8_t* row, int64_t x0, int64_t count, Pixel* out,
                            const DibFormat& format);

// Picks the fastest decoder this processor has for the format's row kind and
// fills the tables it needs.
RowDecoder PrepareRowDecoder(DibFormat& format);

}  // namespace zm
