#pragma once
// The zelomar.ini the wizard's real-window tests leave, on Linux and under
// Wine alike: the same steps must write the same bytes on both systems.
// Steps: two hotspots marked on menu1h.bmp, the first starting
// "record-args.sh one" and quitting after it, the second going to menu 2;
// then the title "Wizard GUI test" and the pass-over sound "pass.wav".

#include <map>
#include <string>

namespace guitest {

inline constexpr const char* kWizardStepsIni =
    "[Rectangles1]\r\n1=20,20,140,70\r\n2=20,100,140,150\r\n"
    "[Executable1]\r\n1=record-args.sh one\r\n2=_menu2\r\n"
    "[QuitAfterExecute1]\r\n1=TRUE\r\n2=FALSE\r\n"
    "[General]\r\nTitle=Wizard GUI test\r\n[PassOverSound]\r\n1=pass.wav\r\n"
    "[SelectSound]\r\n1=Change this to a wav file name like chimes.wav\r\n"
    "[MenuChangeSound]\r\n1=Change this to a wav file name like chimes.wav\r\n";

// A title an editor on Windows saved in Windows-1252, as the window shows
// it, and the file once the Configuration dialog has been confirmed with
// "pass.wav" typed into the field one Tab from the title's.
inline const std::string kAnsiTitleIni = "[General]\r\nTitle=Caf\xE9 Men\xFC \x80uro\r\n";
inline constexpr const char* kAnsiTitleShown =
    "Caf\xC3\xA9 Men\xC3\xBC \xE2\x82\xAC"
    "uro";
inline const std::string kAnsiTitleConfigured =
    kAnsiTitleIni +
    "[PassOverSound]\r\n1=pass.wav\r\n"
    "[SelectSound]\r\n1=Change this to a wav file name like chimes.wav\r\n"
    "[MenuChangeSound]\r\n1=Change this to a wav file name like chimes.wav\r\n";

// The file of the editing steps: menu 1's hotspots by key, each starting
// "N.exe" without quitting, under a title the runner shows. The steps
// start from 1=20,20,100,70, 2=140,20,220,70 and 3=20,150,100,200; move
// 1 by (30, 60), pull 2's bottom-right handle by (30, 30), delete 3.
inline std::string EditingStepsIni(const std::map<int, std::string>& rects) {
  std::string ini = "[General]\r\nTitle=Editing GUI test\r\n[Rectangles1]\r\n";
  for (const auto& [key, rect] : rects) ini += std::to_string(key) + "=" + rect + "\r\n";
  ini += "[Executable1]\r\n";
  for (const auto& [key, rect] : rects)
    ini += std::to_string(key) + "=" + std::to_string(key) + ".exe\r\n";
  ini += "[QuitAfterExecute1]\r\n";
  for (const auto& [key, rect] : rects) ini += std::to_string(key) + "=FALSE\r\n";
  return ini;
}
// A hotspot's rectangle in picture pixels, as zelomar.ini writes it.
struct PictureRect {
  int left, top, right, bottom;
  std::string Text() const {
    return std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) + "," +
           std::to_string(bottom);
  }
};

// One direction of a picture of `picture` pixels shown scaled down on
// `screen` pixels, as both backends map the pointer.
struct ScaledAxis {
  int picture, screen;
  // The picture pixel under a screen pixel's centre.
  int ToPicture(int s) const { return (2 * s + 1) * picture / (2 * screen); }
  // The first screen pixel whose centre lies on picture pixel p or past it.
  int ToScreen(int p) const {
    const int s = p * screen / picture;
    return ToPicture(s) < p ? s + 1 : s;
  }
};

inline const std::string kEditingStart =
    EditingStepsIni({{1, "20,20,100,70"}, {2, "140,20,220,70"}, {3, "20,150,100,200"}});
inline const std::string kEditingMoved =
    EditingStepsIni({{1, "50,80,130,130"}, {2, "140,20,220,70"}, {3, "20,150,100,200"}});
inline const std::string kEditingResized =
    EditingStepsIni({{1, "50,80,130,130"}, {2, "140,20,250,100"}, {3, "20,150,100,200"}});
inline const std::string kEditingDeleted =
    EditingStepsIni({{1, "50,80,130,130"}, {2, "140,20,250,100"}});

}  // namespace guitest
