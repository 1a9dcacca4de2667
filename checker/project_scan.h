#pragma once
// A menu project read the way the runner reads it from its folder: the
// pictures found in numbering order up to the first that does not load,
// zelomar.ini through the runner's engine into its menu model, and where in
// the file each value the runner reads stands. Names of sounds, programs and
// documents count from the folder, as when the runner is started there.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "picture/picture_file.h"
#include "project/config_file.h"
#include "project/ini_document.h"
#include "project/menu_config.h"
#include "project/profile_names.h"

namespace zm::checker {

// Pictures of one kind (menu or highlight) as the runner finds them.
struct PictureRun {
  // Index n holds picture n as tried; only 1..found + 1 (at most 40) are.
  std::array<PictureFile, MAX_MENUS + 1> tried;
  int32_t found = 0;

  // Picture n when the runner has it, else null.
  const PictureFile* Loaded(int32_t n) const {
    return n >= 1 && n <= found ? &tried[static_cast<size_t>(n)] : nullptr;
  }
};

struct PictureSize {
  int32_t width = 0;
  int32_t height = 0;  // rows, whichever way they run
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};
PictureSize SizeOf(const PictureFile& picture);
std::string SizeText(PictureSize size);  // "640x480"

// The entries the runner reads for one hotspot; null where it reads none.
struct HotspotLines {
  const IniLine* rect = nullptr;
  const IniLine* action = nullptr;
  const IniLine* quit = nullptr;
};

struct ProjectScan {
  static constexpr const char* kConfigName = kProfileFileName;

  PictureRun menus;
  PictureRun highlights;

  bool hasConfig = false;
  // When zelomar.ini is missing: a file whose name differs only in case.
  std::optional<std::string> configCaseVariant;
  std::shared_ptr<const IniDocument> document;
  std::vector<IniLine> outline;

  std::unique_ptr<MenuConfig> model;  // as the runner loads it
  int32_t menusRead = 0;              // menus 1..menusRead have their sections read
  bool logging = false;

  // By menu - 1 and hotspot - 1, for the menus read.
  std::array<std::array<HotspotLines, MAX_HOTSPOTS>, MAX_MENUS> lines{};

  const HotspotLines& Lines(int32_t menu, int32_t hotspot) const {
    return lines[static_cast<size_t>(menu - 1)][static_cast<size_t>(hotspot - 1)];
  }
  // The line of the first header of `section`, 0 when it has none.
  int32_t SectionLine(std::string_view section) const;
  // The entry a read of section/key finds, or null.
  const IniLine* SettingLine(const SettingKey& setting) const;
};

// Reads the project in the current directory, which must be its folder.
// Nothing when zelomar.ini is there but cannot be read; `why` then says why
// (its size over the engine's limit, a read error).
std::unique_ptr<ProjectScan> ScanProject(std::string& why);

}  // namespace zm::checker
