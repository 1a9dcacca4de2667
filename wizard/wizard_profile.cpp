#include "wizard/wizard_profile.h"

#include <optional>

#include "app/profile_app.h"
#include "project/quit_flag.h"
#include "project/rect_text.h"

namespace zm::wizard {

namespace {

ConfigFile& ProjectFile() {
  return ProfileApp::Current().Profile();
}

std::string Section(const char* name, int32_t menu) {
  return name + std::to_string(menu);
}

}  // namespace

void UseProjectFile(const std::string& path) {
  ProfileApp::Current().SetProfilePath(path);
}

const std::string& ProjectFilePath() {
  return ProjectFile().Path();
}

WizardSettings ReadSettings() {
  const ConfigFile& file = ProjectFile();
  // The author may have edited the file by hand since we last read it.
  file.Reload();
  WizardSettings settings;
  settings.title = file.ReadValue("General", "Title", kDefaultTitle);
  settings.passOverSound = file.ReadValue("PassOverSound", "1", kDefaultSound);
  settings.selectSound = file.ReadValue("SelectSound", "1", kDefaultSound);
  settings.menuChangeSound = file.ReadValue("MenuChangeSound", "1", kDefaultSound);
  return settings;
}

std::array<ConfigChange, 4> SettingsChanges(const WizardSettings& settings) {
  return {{
      {"General", "Title", settings.title},
      {"PassOverSound", "1", settings.passOverSound},
      {"SelectSound", "1", settings.selectSound},
      {"MenuChangeSound", "1", settings.menuChangeSound},
  }};
}

std::array<ConfigChange, 3> HotspotChanges(const HotspotEntry& hotspot) {
  const std::string key = std::to_string(hotspot.key);
  return {{
      {Section("Rectangles", hotspot.menu), key, FormatRectText(hotspot.rect)},
      {Section("Executable", hotspot.menu), key, hotspot.action},
      {Section("QuitAfterExecute", hotspot.menu), key, QuitFlagText(hotspot.quitAfterExecute)},
  }};
}

std::array<ConfigChange, 3> EraseMenuChanges(int32_t menu) {
  return {{
      {Section("Rectangles", menu), std::nullopt, std::nullopt},
      {Section("Executable", menu), std::nullopt, std::nullopt},
      {Section("QuitAfterExecute", menu), std::nullopt, std::nullopt},
  }};
}

FileResult WriteSettings(const WizardSettings& settings) {
  return ProjectFile().Apply(SettingsChanges(settings));
}

FileResult WriteHotspot(const HotspotEntry& hotspot) {
  return ProjectFile().Apply(HotspotChanges(hotspot));
}

FileResult EraseMenu(int32_t menu) {
  return ProjectFile().Apply(EraseMenuChanges(menu));
}

FileResult DeleteProjectFile() {
  return ProjectFile().DeleteFile();
}

}  // namespace zm::wizard
