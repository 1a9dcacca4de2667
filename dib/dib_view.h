#pragma once
// A loaded picture as the painter takes it: the file's bytes from the bitmap
// header on, and its pixel data, neither reaching into the block's zero tail.

#include "dib/dib_file.h"
#include "dib/dib_painter.h"

namespace zm {

inline DibView DibViewOf(const DibBlock& block) {
  return {block.FileBytes(), PixelDataOf(block)};
}

}  // namespace zm
