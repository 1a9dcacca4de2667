#pragma once
// The wizard's one way to zelomar.ini: what it reads and writes, each change
// as one update of the file (all of it stored or none), with the reason
// when it could not be stored. The file is the application object's profile.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/geometry.h"
#include "project/config_file.h"
#include "project/profile_names.h"
#include "wizard/edit_history.h"

namespace zm::wizard {

using WizardSettings = ProfileSettings;

// One hotspot as written: key `key` of menu `menu`'s three sections.
struct HotspotEntry {
  int32_t menu = 0;
  int32_t key = 0;
  Rect rect{};
  std::string action;
  bool quitAfterExecute = false;
};

// The changes each write below stores as one update of the file.
std::array<ConfigChange, kSettingFields.size()> SettingsChanges(const WizardSettings& settings);
std::array<ConfigChange, 3> HotspotChanges(const HotspotEntry& hotspot);
// Removes hotspot `key`'s entries from the menu's three sections.
std::array<ConfigChange, kMenuSectionPrefixes.size()> RemoveHotspotChanges(int32_t menu,
                                                                           int32_t key);
std::array<ConfigChange, kMenuSectionPrefixes.size()> EraseMenuChanges(int32_t menu);

// Points the profile at the file.
void UseProjectFile(const std::string& path);
const std::string& ProjectFilePath();

// The title and the sounds, with the placeholder texts (kSettingFields)
// for what is absent.
WizardSettings ReadSettings();
// Each write below, when given a history, records there what it changed
// so that the author can undo it.
FileResult WriteSettings(const WizardSettings& settings, EditHistory* history = nullptr);
// The rectangle, the action and the quit flag.
FileResult WriteHotspot(const HotspotEntry& hotspot, EditHistory* history = nullptr);
// Removes the menu's three sections.
FileResult EraseMenu(int32_t menu, EditHistory* history = nullptr);
// Any other changes, as one update; `check`, when given, sees the file
// under the lock first and may refuse them.
FileResult WriteChanges(std::span<const ConfigChange> changes, EditHistory* history = nullptr,
                        const ConfigFile::ApplyCheck& check = {});
// Deletes the whole file.
FileResult DeleteProjectFile(EditHistory* history = nullptr);
// Undoes or redoes the history's last step on the project file.
FileResult UndoChange(EditHistory& history);
FileResult RedoChange(EditHistory& history);
// The project file itself, for reading.
const ConfigFile& ProjectFileForReading();

}  // namespace zm::wizard
