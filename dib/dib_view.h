#pragma once
// A loaded picture as the painter takes it: the file's bytes from the bitmap
// header on, and its pixel data, neither reaching into the block's zero tail,
// with what was prepared for the painter when the picture was read.

#include "dib/dib_file.h"
#include "dib/dib_painter.h"

namespace zm {

inline DibView DibViewOf(const DibBlock& block) {
  return {block.FileBytes(), PixelDataOf(block), &block.Prepared()};
}

}  // namespace zm
