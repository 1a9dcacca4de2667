#pragma once
// PNG files read back through libpng, for the checker's tests: a reader
// that shares no code with our writer.

#include <optional>
#include <string>

#include "dib/surface.h"

namespace zm::checker {

// Any PNG libpng reads, as 0x00RRGGBB pixels (alpha dropped); nothing when
// the file cannot be read or is no PNG.
std::optional<Surface> ReadPng(const std::string& path);

}  // namespace zm::checker
