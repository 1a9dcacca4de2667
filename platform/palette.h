#pragma once
// A logical palette as the programs build it from a picture's colour table;
// why it stays logical: DrawingContext::SelectPalette.

#include <cstdint>
#include <vector>

namespace platform {

struct PaletteEntry {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t flags = 0;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

class Palette {
 public:
  static constexpr uint16_t kVersion = 0x300;

  // Fails (returns false) on a version other than 0x300 or no entries.
  bool CreatePalette(uint16_t version, std::vector<PaletteEntry> entries) {
    if (version != kVersion || entries.empty()) return false;
    entries_ = std::move(entries);
    return true;
  }
  bool IsCreated() const { return !entries_.empty(); }
  const std::vector<PaletteEntry>& Entries() const { return entries_; }

 private:
  std::vector<PaletteEntry> entries_;
};

}  // namespace platform
