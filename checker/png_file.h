#pragma once
// Surfaces written as PNG files through libpng (8-bit RGB, no alpha), and
// read back for tests and tools.

#include <optional>
#include <string>

#include "dib/surface.h"

namespace zm::checker {

// False when the file cannot be written; `error` then says why.
bool WritePng(const std::string& path, const Surface& surface, std::string& error);

// Any PNG libpng reads, as 0x00RRGGBB pixels (alpha dropped); nothing when
// the file cannot be read or is no PNG.
std::optional<Surface> ReadPng(const std::string& path);

}  // namespace zm::checker
