#pragma once
// Every name the three programs use in a project: its files, and the
// sections, keys and placeholder texts of zelomar.ini. The runner reads,
// the wizard writes and zelocheck checks from these tables alone, so a
// name changed here changes for all of them.

#include <array>
#include <string>
#include <string_view>

namespace zm {

// The project's files, in its folder. (The pictures' names are in
// picture_names.h.)
inline constexpr char kProfileFileName[] = "zelomar.ini";
inline constexpr char kStartupSoundFile[] = "startup.wav";  // played as the runner starts
inline constexpr char kDebugLogFile[] = "autodbg.txt";      // the runner's trace, when on
// The Windows runner a medium for both systems carries beside the Linux one.
inline constexpr char kWindowsRunnerFile[] = "zelomar.exe";

// What a menu's three sections are called before its number ("Rectangles7").
inline constexpr std::string_view kRectanglesSection = "Rectangles";
inline constexpr std::string_view kExecutableSection = "Executable";
inline constexpr std::string_view kQuitSection = "QuitAfterExecute";
inline constexpr std::array<std::string_view, 3> kMenuSectionPrefixes = {
    kRectanglesSection, kExecutableSection, kQuitSection};

// One value of its own besides the menus.
struct SettingKey {
  std::string_view section;
  std::string_view key;
};
inline constexpr SettingKey kTitleKey{"General", "Title"};
inline constexpr SettingKey kPassOverSoundKey{"PassOverSound", "1"};
inline constexpr SettingKey kSelectSoundKey{"SelectSound", "1"};
inline constexpr SettingKey kMenuChangeSoundKey{"MenuChangeSound", "1"};
// Only ever set by hand: the wizard never writes it.
inline constexpr SettingKey kLoggingKey{"Debug", "Logging"};

// The settings an author gives in the wizard and the runner shows or plays.
struct ProfileSettings {
  std::string title;
  std::string passOverSound;
  std::string selectSound;
  std::string menuChangeSound;
};

// One setting: where it stands, what the wizard shows while the file has
// none (the runner takes ""), and where it is kept. Written in this order.
struct SettingField {
  SettingKey where;
  std::string_view placeholder;
  std::string ProfileSettings::*member;
};
inline constexpr std::string_view kTitlePlaceholder =
    "Change this to the wording you want in the title bar";
inline constexpr std::string_view kSoundPlaceholder =
    "Change this to a wav file name like chimes.wav";
inline constexpr std::array<SettingField, 4> kSettingFields = {{
    {kTitleKey, kTitlePlaceholder, &ProfileSettings::title},
    {kPassOverSoundKey, kSoundPlaceholder, &ProfileSettings::passOverSound},
    {kSelectSoundKey, kSoundPlaceholder, &ProfileSettings::selectSound},
    {kMenuChangeSoundKey, kSoundPlaceholder, &ProfileSettings::menuChangeSound},
}};

// Every setting the runner reads.
inline constexpr std::array<SettingKey, 5> kSettingKeys = {
    kPassOverSoundKey, kSelectSoundKey, kMenuChangeSoundKey, kTitleKey, kLoggingKey};

}  // namespace zm
