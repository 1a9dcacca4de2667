/*
 * Builds the wizard's texts that carry a path, a menu number, a count or a reason, by joining
 * fixed wording around the arguments. The functions share no state and touch no file, so a text
 * that tells what was or was not changed is true only if the caller has already made it so. A
 * reason is set between a colon and a full stop, so it has to arrive as a phrase without its own
 * full stop, the shape kHotspotsChangedText has.
 */
#include "wizard/wizard_messages.h"

#include "picture/hotspot_proposals.h"

namespace zm::wizard {

std::string MenuErasedText(const std::string& digits) {
  return "Any previous configuration for menu" + digits +
         "h.bmp has been erased.\n You must remark the entire image";
}

std::string PictureNotLoadedText(const std::string& path) {
  return "Could not load " + path +
         " as a picture.\n"
         "The menu being marked and its saved hotspots are unchanged.";
}

// The promise that nothing was written rests on WriteHotspot handing over the rectangle, action
// and quit flag as one update. Storing the three entries one by one would make this text false
// after a partial failure.
std::string HotspotNotSavedText(const std::string& path, const std::string& reason) {
  return "The hotspot could not be saved to " + path + ": " + reason +
         ".\n"
         "Nothing of it was written; mark it again once the file can be written.";
}

std::string SettingsNotSavedText(const std::string& path, const std::string& reason) {
  return "The title and sounds could not be saved to " + path + ": " + reason + ".";
}

std::string MenuNotErasedText(const std::string& digits, const std::string& path,
                              const std::string& reason) {
  return "The previous configuration for menu" + digits + "h.bmp could not be erased from " + path +
         ": " + reason +
         ".\n"
         "New marks replace its hotspots from number 1 on.";
}

std::string WorkNotClearedText(const std::string& path, const std::string& reason) {
  return "Your work could not be cleared: " + path + " could not be deleted: " + reason + ".";
}

std::string ChangeNotSavedText(const std::string& path, const std::string& reason) {
  return "The change could not be saved to " + path + ": " + reason +
         ".\n"
         "The hotspots are shown as the file holds them.";
}

std::string ChangeNotUndoneText(const std::string& path, const std::string& reason) {
  return "The last change could not be undone in " + path + ": " + reason + ".";
}

std::string ChangeNotRedoneText(const std::string& path, const std::string& reason) {
  return "The change could not be redone in " + path + ": " + reason + ".";
}

std::string NormalPictureMissingText(const std::string& normalPath,
                                     const std::string& highlightPath) {
  return "Can't load " + normalPath + " to compare it with " + highlightPath +
         ". Please make sure they are both in the same sub-directory";
}

std::string NoProposalsText(const std::string& normalPath) {
  return "No hotspots to propose: the highlight picture differs from " + normalPath +
         " nowhere that is not marked already";
}

// The division is in whole numbers, so a million here means 1048576 pixels and a remainder is
// dropped: a limit of 4194304 would be shown as 4.
std::string PicturesTooLargeToProposeText(const std::string& normalPath) {
  return "No hotspots proposed: " + normalPath + " and its highlight picture have more than " +
         std::to_string(kProposalMaxPixels / (1024 * 1024)) +
         " million pixels, more than can be compared without holding up the window. "
         "Please mark the hotspots by hand";
}

// The 50 is written out here and again in kMenuFullText, so a change of the limit has to reach
// both.
std::string ProposalsLeftOverText(size_t leftOver) {
  return "A menu holds at most 50 hotspots, and this one is full.\n" + std::to_string(leftOver) +
         " proposed hotspots were not saved.";
}

// Only a count of 1 takes the singular; 0 gives "0 stored hotspots".
std::string MarksReplaceText(size_t count) {
  return "the next marks replace " + std::to_string(count) +
         (count == 1 ? " stored hotspot" : " stored hotspots");
}

}  // namespace zm::wizard
