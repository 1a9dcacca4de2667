#include "project/menu_config.h"

#include <memory>
#include <string_view>

#include "project/config_file.h"
#include "project/rect_text.h"

namespace zm {

namespace {

bool IsMenuNumber(int32_t menu) {
  return menu >= 1 && menu <= MAX_MENUS;
}

size_t FlatIndex(int32_t menu, int32_t hotspot) {
  return static_cast<size_t>(menu - 1) * MAX_HOTSPOTS + static_cast<size_t>(hotspot - 1);
}

// A read with the empty default, as ConfigFile::ReadValue gives it, for many
// keys of one section without looking the section up each time.
class SectionReader {
 public:
  SectionReader(const IniDocument& document, std::string_view section)
      : document_(document), section_(document.FindSection(section)) {}

  std::string_view Read(int32_t key) const {
    if (section_ < 0) return {};
    return CutToBuffer(document_.FindValue(section_, std::to_string(key)).value_or(""));
  }

 private:
  const IniDocument& document_;
  int32_t section_;
};

}  // namespace

int32_t MenuConfig::HitTest(int32_t menu, Point point) const {
  if (!IsMenuNumber(menu)) return 0;
  const auto& row = rectangles[static_cast<size_t>(menu - 1)];
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
    if (row[static_cast<size_t>(h - 1)].Contains(point)) return h;
  }
  return 0;
}

Hotspot MenuConfig::GetHotspot(int32_t menu, int32_t hotspot) const {
  if (!IsMenuNumber(menu) || hotspot < 1 || hotspot > MAX_HOTSPOTS) return Hotspot{};
  size_t index = FlatIndex(menu, hotspot);
  return Hotspot{rectangles[static_cast<size_t>(menu - 1)][static_cast<size_t>(hotspot - 1)],
                 actions[index], quitFlags[index]};
}

void MenuConfig::LoadMenu(const ConfigFile& config, int32_t menu) {
  if (!IsMenuNumber(menu)) return;
  std::shared_ptr<const IniDocument> document = config.Snapshot();
  const std::string number = std::to_string(menu);

  SectionReader rects(*document, "Rectangles" + number);
  auto& row = rectangles[static_cast<size_t>(menu - 1)];
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
    std::string_view text = rects.Read(h);
    row[static_cast<size_t>(h - 1)] = text.empty() ? Rect{} : ParseRectText(text);
  }
  SectionReader executables(*document, "Executable" + number);
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
    actions[FlatIndex(menu, h)] = executables.Read(h);
  }
  SectionReader quits(*document, "QuitAfterExecute" + number);
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
    quitFlags[FlatIndex(menu, h)] = quits.Read(h);
  }
}

void MenuConfig::LoadSettings(const ConfigFile& config) {
  passOverSound = config.ReadValue("PassOverSound", "1", "");
  selectSound = config.ReadValue("SelectSound", "1", "");
  menuChangeSound = config.ReadValue("MenuChangeSound", "1", "");
  title = config.ReadValue("General", "Title", "");
}

}  // namespace zm
