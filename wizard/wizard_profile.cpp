/*
 * Turns settings and hotspots into lists of section, key and value changes and applies each list
 * to the profile's file in a single call. The functions that build the lists touch no file; the
 * writes pass them to WriteChanges, which records a successful update in the history if one is
 * given. Undo and redo then run that history against the same profile. UseProjectFile decides
 * which file all of this works on, so it has to come before the reads and writes meant for that
 * file.
 */
#include "wizard/wizard_profile.h"

#include <optional>
#include <utility>

#include "app/profile_app.h"
#include "project/menu_config.h"
#include "project/quit_flag.h"
#include "project/rect_text.h"

namespace zm::wizard {

namespace {

// Looked up on each call instead of being kept in a static, so the profile of the current
// application object is used even after that object has been replaced.
ConfigFile& ProjectFile() {
  return ProfileApp::Current().Profile();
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
  // Reading and SettingsChanges walk the same kSettingFields table through its member pointers, so
  // a field added there is both read and written without a change here.
  for (const SettingField& field : kSettingFields)
    settings.*field.member =
        file.ReadValue(field.where.section, field.where.key, field.placeholder);
  return settings;
}

std::array<ConfigChange, kSettingFields.size()> SettingsChanges(const WizardSettings& settings) {
  std::array<ConfigChange, kSettingFields.size()> changes;
  for (size_t i = 0; i < kSettingFields.size(); ++i) {
    const SettingField& field = kSettingFields[i];
    changes[i] = {std::string(field.where.section), std::string(field.where.key),
                  settings.*field.member};
  }
  return changes;
}

// One key ties the three entries together. Menu 1, key 1 with the rectangle 10,10,50,50 gives
// 1=10,10,50,50 in [Rectangles1], 1=setup.exe in [Executable1] and 1=FALSE in [QuitAfterExecute1].
std::array<ConfigChange, 3> HotspotChanges(const HotspotEntry& hotspot) {
  const std::string key = std::to_string(hotspot.key);
  return {{
      {MenuSection(kRectanglesSection, hotspot.menu), key, FormatRectText(hotspot.rect)},
      {MenuSection(kExecutableSection, hotspot.menu), key, hotspot.action},
      {MenuSection(kQuitSection, hotspot.menu), key, QuitFlagText(hotspot.quitAfterExecute)},
  }};
}

// A key without a value asks for that entry to be removed. The other keys are not renumbered:
// taking 2 out of 1, 2, 3 leaves 1 and 3.
std::array<ConfigChange, kMenuSectionPrefixes.size()> RemoveHotspotChanges(int32_t menu,
                                                                           int32_t key) {
  std::array<ConfigChange, kMenuSectionPrefixes.size()> changes;
  for (size_t i = 0; i < kMenuSectionPrefixes.size(); ++i)
    changes[i] = {MenuSection(kMenuSectionPrefixes[i], menu), std::to_string(key), std::nullopt};
  return changes;
}

// With the key absent as well as the value, the change covers the whole section, whatever keys it
// holds.
std::array<ConfigChange, kMenuSectionPrefixes.size()> EraseMenuChanges(int32_t menu) {
  std::array<ConfigChange, kMenuSectionPrefixes.size()> changes;
  for (size_t i = 0; i < kMenuSectionPrefixes.size(); ++i)
    changes[i] = {MenuSection(kMenuSectionPrefixes[i], menu), std::nullopt, std::nullopt};
  return changes;
}

FileResult WriteChanges(std::span<const ConfigChange> changes, EditHistory* history,
                        const ConfigFile::ApplyCheck& check) {
  FileUpdate update;
  const FileResult stored = ProjectFile().Apply(changes, update, check);
  // Recorded only after success, so a failed or refused write adds no step to undo. The update is
  // moved away here and must not be used afterwards.
  if (stored && history != nullptr) history->Record(std::move(update));
  return stored;
}

FileResult WriteSettings(const WizardSettings& settings, EditHistory* history) {
  // The temporary array lives until WriteChanges returns, which is as long as the span over it is
  // needed.
  return WriteChanges(SettingsChanges(settings), history);
}

FileResult WriteHotspot(const HotspotEntry& hotspot, EditHistory* history) {
  return WriteChanges(HotspotChanges(hotspot), history);
}

FileResult EraseMenu(int32_t menu, EditHistory* history) {
  return WriteChanges(EraseMenuChanges(menu), history);
}

FileResult DeleteProjectFile(EditHistory* history) {
  FileUpdate update;
  const FileResult deleted = ProjectFile().DeleteFile(&update);
  if (deleted && history != nullptr) history->Record(std::move(update));
  return deleted;
}

// The step is applied to the file the profile names now, so the history should not be carried over
// a switch to another file.
FileResult UndoChange(EditHistory& history) {
  return history.Undo(ProjectFile());
}

FileResult RedoChange(EditHistory& history) {
  return history.Redo(ProjectFile());
}

const ConfigFile& ProjectFileForReading() {
  return ProjectFile();
}

}  // namespace zm::wizard
