#pragma once
// The wizard's one way to zelomar.ini: what it reads and writes, each change
// as one update of the file (all of it stored or none), with the reason
// when it could not be stored. The file is the application object's profile.

#include <array>
#include <cstdint>
#include <string>

#include "base/geometry.h"
#include "project/config_file.h"

namespace zm::wizard {

inline constexpr const char* kDefaultTitle = "Change this to the wording you want in the title bar";
inline constexpr const char* kDefaultSound = "Change this to a wav file name like chimes.wav";

struct WizardSettings {
  std::string title;
  std::string passOverSound;
  std::string selectSound;
  std::string menuChangeSound;
};

// One hotspot as written: key `key` of menu `menu`'s three sections.
struct HotspotEntry {
  int32_t menu = 0;
  int32_t key = 0;
  Rect rect{};
  std::string action;
  bool quitAfterExecute = false;
};

// The changes each write below stores as one update of the file.
std::array<ConfigChange, 4> SettingsChanges(const WizardSettings& settings);
std::array<ConfigChange, 3> HotspotChanges(const HotspotEntry& hotspot);
std::array<ConfigChange, 3> EraseMenuChanges(int32_t menu);

// Points the profile at the file.
void UseProjectFile(const std::string& path);
const std::string& ProjectFilePath();

// The title and the sounds, with the placeholder texts for what is absent.
WizardSettings ReadSettings();
FileResult WriteSettings(const WizardSettings& settings);
// The rectangle, the action and the quit flag.
FileResult WriteHotspot(const HotspotEntry& hotspot);
// Removes the menu's three sections.
FileResult EraseMenu(int32_t menu);
// Deletes the whole file.
FileResult DeleteProjectFile();

}  // namespace zm::wizard
