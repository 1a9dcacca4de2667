#pragma once
// Every text the wizard shows in a message box.

#include <cstddef>
#include <string>

namespace zm::wizard {

inline constexpr const char* kIntroMissingText =
    "ZELOSET.EXE can't load ZELOSET.BMP. Please make sure they are both in the same "
    "sub-directory";
inline constexpr const char* kNoMoreMenusText = "No more menus to go to";
inline constexpr const char* kNotAHighlightFileText =
    "Not a highlight file. Name must be menu#h.bmp where # is a number between 1 and 40";
inline constexpr const char* kClearQuestionText =
    "Are you sure you want to clear all your work and start over?";
inline constexpr const char* kMenuFullText =
    "A menu holds at most 50 hotspots, and this one has all 50.\n"
    "This mark was not saved.";

inline constexpr const char* kNothingToCompareText =
    "Hotspots are proposed from a highlight picture. Please open menu#h.bmp first";
inline constexpr const char* kNoEditOnIntroText =
    "The intro picture belongs to no menu, so there are no hotspots to edit on it. "
    "Please open menu#h.bmp first";
inline constexpr const char* kSelectAHotspotText =
    "Please select a hotspot first: choose \"Edit Hotspots of This Menu\", then click one "
    "or press Tab";
inline constexpr const char* kNothingProposedText =
    "There are no proposed hotspots to accept. Choose \"Propose Hotspots\" first";
// Why an edit was refused: the file no longer holds what the screen shows.
inline constexpr const char* kHotspotsChangedText =
    "another program changed this menu's hotspots since they were shown; "
    "they are now shown as the file holds them";

// The caption's note while the next marks of a menu opened in sequence
// take the keys of `count` stored hotspots.
std::string MarksReplaceText(size_t count);

// After a menu's hotspots were erased for correction; `digits` as taken
// from the file name ("05" stays "05").
std::string MenuErasedText(const std::string& digits);
// The file chosen for correction is no picture we can show.
std::string PictureNotLoadedText(const std::string& path);
// A write of zelomar.ini (at `path`) failed for `reason`.
std::string HotspotNotSavedText(const std::string& path, const std::string& reason);
std::string SettingsNotSavedText(const std::string& path, const std::string& reason);
std::string MenuNotErasedText(const std::string& digits, const std::string& path,
                              const std::string& reason);
std::string WorkNotClearedText(const std::string& path, const std::string& reason);
// A move, resize, deletion or new action of a hotspot in the edit mode.
std::string ChangeNotSavedText(const std::string& path, const std::string& reason);
std::string ChangeNotUndoneText(const std::string& path, const std::string& reason);
std::string ChangeNotRedoneText(const std::string& path, const std::string& reason);
// Proposals need the menu's picture without highlights.
std::string NormalPictureMissingText(const std::string& normalPath,
                                     const std::string& highlightPath);
std::string NoProposalsText(const std::string& normalPath);
// The pictures have more pixels than proposals compare (kProposalMaxPixels).
std::string PicturesTooLargeToProposeText(const std::string& normalPath);
// Accepting all proposals filled the menu before the last of them.
std::string ProposalsLeftOverText(size_t leftOver);

}  // namespace zm::wizard
