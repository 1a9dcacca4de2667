#pragma once
// Surfaces written as PNG files (8-bit RGB, no alpha): our own chunk writer
// over zlib, so the checker builds wherever zlib does, Windows included.

#include <string>

#include "dib/surface.h"

namespace zm::checker {

// False when the file cannot be written; `error` then says why.
bool WritePng(const std::string& path, const Surface& surface, std::string& error);

}  // namespace zm::checker
