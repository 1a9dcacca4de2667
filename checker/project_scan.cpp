/*
 * Gathers all the checks need to know about a project in one pass over the current directory.
 * Pictures come first, because the number of highlight pictures decides how many menus have their
 * hotspots read. The configuration is then loaded into the menu model and also kept as an outline
 * of lines, and the last step links each hotspot to the lines its values came from.
 */
#include "checker/project_scan.h"

#include <climits>
#include <filesystem>
#include <system_error>

#include "base/utf8_path.h"
#include "platform/windows_name.h"
#include "project/ini_file.h"
#include "project/picture_names.h"

namespace zm::checker {

namespace {

// Each attempt is stored before its outcome is returned, so the picture that ends the run stays in
// `tried` for the checks to explain.
template <typename Name>
void FindPictures(PictureRun& run, Name&& name) {
  run.found = FindPictureRun([&](int32_t n) {
    PictureFile& picture = run.tried[static_cast<size_t>(n)];
    picture = ReadPictureFile(name(n));
    return picture.outcome == PictureFile::Outcome::kLoaded;
  });
}

// The entries of a menu's section that the runner reads, by hotspot number.
void IndexHotspotLines(ProjectScan& scan) {
  for (int32_t menu = 1; menu <= scan.menusRead; ++menu) {
    for (std::string_view prefix : kMenuSectionPrefixes) {
      const int32_t section = scan.document->FindSection(MenuSection(prefix, menu));
      if (section < 0) continue;
      for (const IniLine& line : scan.outline) {
        if (line.kind != IniLine::Kind::kEntry || line.section != section || !line.IsRead())
          continue;
        const int32_t hotspot = HotspotNumberOfKey(line.name);
        if (hotspot == 0) continue;
        HotspotLines& lines =
            scan.lines[static_cast<size_t>(menu - 1)][static_cast<size_t>(hotspot - 1)];
        (prefix == kRectanglesSection   ? lines.rect
         : prefix == kExecutableSection ? lines.action
                                        : lines.quit) = &line;
      }
    }
  }
}

}  // namespace

PictureSize SizeOf(const PictureFile& picture) {
  // A picture that did not load has no block and counts as 0x0.
  if (!picture.block) return {};
  return {HeaderWidth(*picture.block), PictureRows(*picture.block)};
}

std::string SizeText(PictureSize size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

int32_t ProjectScan::SectionLine(std::string_view section) const {
  const int32_t index = document->FindSection(section);
  for (const IniLine& line : outline) {
    if (line.kind == IniLine::Kind::kHeader && line.section == index) return line.number;
  }
  return 0;
}

const IniLine* ProjectScan::SettingLine(const SettingKey& setting) const {
  const std::optional<std::string_view> value = document->FindValue(setting.section, setting.key);
  if (!value) return nullptr;
  for (const IniLine& line : outline) {
    // Compares addresses, not text, so another entry with an equal value is not mistaken for this
    // one. It relies on both views pointing into the document's own text.
    if (line.kind == IniLine::Kind::kEntry && line.value.data() == value->data()) return &line;
  }
  return nullptr;
}

std::unique_ptr<ProjectScan> ScanProject(std::string& why) {
  auto scan = std::make_unique<ProjectScan>();
  FindPictures(scan->menus, MenuPictureName);
  FindPictures(scan->highlights, HighlightPictureName);

  // The runner opens its configuration by this name exactly.
  std::optional<FileContents> contents = ReadWholeFile(ProjectScan::kConfigName, &why);
  // Stops only when reading failed; a project with no configuration file goes on, with hasConfig
  // false.
  if (!contents) return nullptr;
  std::error_code ec;
  scan->hasConfig = std::filesystem::is_regular_file(Utf8Path(ProjectScan::kConfigName), ec);
  if (!scan->hasConfig) {
    // Looks for a file such as ZELOMAR.INI, so that a finding can name it.
    std::optional<std::string> variant = platform::ResolveWindowsName(ProjectScan::kConfigName);
    if (variant && *variant != ProjectScan::kConfigName) scan->configCaseVariant = variant;
  }

  ConfigFile config(ProjectScan::kConfigName);
  scan->document = config.Snapshot();
  scan->outline = scan->document->Outline();
  scan->model = std::make_unique<MenuConfig>();
  scan->model->LoadMenus(config, scan->highlights.found);
  scan->model->LoadSettings(config);
  scan->menusRead = MenusWithHotspots(scan->highlights.found);
  scan->logging = IsLoggingSwitchOn(config);
  IndexHotspotLines(*scan);
  return scan;
}

}  // namespace zm::checker
