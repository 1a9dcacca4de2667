/*
 * Compares the text of each hotspot's entries with the values the model holds for them, and
 * reports hotspots that cannot be hit, do nothing or carry a misleading quit flag. CheckHotspots
 * runs three independent checks per hotspot, which share the scan they read and the Findings they
 * add to. The scan has to be filled first, as lines, model and loaded pictures all come from it.
 */
#include <charconv>
#include <string>
#include <system_error>

#include "checker/checks.h"
#include "checker/hotspot_geometry.h"
#include "project/hotspot_action.h"
#include "project/quit_flag.h"
#include "project/rect_text.h"

namespace zm::checker {

namespace {

// Four decimal numbers between single commas, each within 32 bits, as the
// wizard writes them; blanks around a number are allowed, since the runner
// skips them too.
bool IsFourNumbers(std::string_view text) {
  int fields = 0;
  for (;;) {
    const size_t comma = text.find(',');
    std::string_view field = text.substr(0, comma);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    // std::from_chars takes a minus but no plus, so a plus is dropped first: "+5" reads as 5.
    if (field.starts_with('+')) field.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field has to be used up: "12x" stops early and 2147483648 is out of range, so both
    // fail. The test for an empty field comes first because front() needs a character.
    if (field.empty() || error != std::errc() || end != field.data() + field.size() ||
        field.front() == '+')
      return false;
    if (++fields > 4) return false;
    // The field without a comma after it is the last: "1,2,3" ends here with 3 fields and fails.
    if (comma == std::string_view::npos) return fields == 4;
    text.remove_prefix(comma + 1);
  }
}

void CheckRectangle(const ProjectScan& scan, int32_t m, int32_t h, Findings& out) {
  const HotspotLines& lines = scan.Lines(m, h);
  // An entry without text is left to CheckPurpose, which knows whether the hotspot needs a
  // rectangle.
  if (lines.rect == nullptr || lines.rect->value.empty()) return;
  const Where where = HotspotWhere(lines.rect, m, h);
  const std::string name = HotspotName(m, h);
  const Rect rect = scan.model->GetHotspot(m, h).rect;
  const std::string text = FormatRectText(rect);
  if (!IsFourNumbers(lines.rect->value)) {
    out.Error(where, name + ": rectangle " + Quoted(lines.rect->value) +
                         " is not four numbers; the runner reads it as " + text);
    return;
  }
  // Tested before IsEmpty() so that swapped edges, as in 300,10,100,50, get a message of their
  // own; equal edges go on to the next test.
  if (rect.right < rect.left || rect.bottom < rect.top) {
    out.Error(where,
              name + ": rectangle " + text + " is inverted (left,top,right,bottom): never hit");
    return;
  }
  if (rect.IsEmpty()) {
    out.Error(where, name + ": rectangle " + text + " is empty: never hit");
    return;
  }
  if (const PictureFile* picture = scan.menus.Loaded(m)) {
    const PictureSize size = SizeOf(*picture);
    // With a 640 by 480 picture, 600,400,700,450 is cut to 600,400,640,450 and gets the warning.
    // Neither branch returns, so overlaps are still reported.
    const Rect inside = Intersection(rect, {0, 0, size.width, size.height});
    if (inside.IsEmpty())
      out.Error(where,
                name + ": rectangle " + text + " lies outside the " + SizeText(size) + " picture");
    else if (inside != rect)
      out.Warning(where, name + ": rectangle " + text + " reaches outside the " + SizeText(size) +
                             " picture");
  }
  for (int32_t lower = 1; lower < h; ++lower) {
    const Rect other = scan.model->GetHotspot(m, lower).rect;
    if (other.IsEmpty() || Intersection(rect, other).IsEmpty()) continue;
    // CoveringHotspot gives the lowest cover, so partial overlaps with lower numbers are already
    // reported: partly under 1 and wholly under 2 gives a warning, then this error, and the search
    // ends.
    if (lower == CoveringHotspot(*scan.model, m, h)) {
      out.Error(where, name + " lies wholly under hotspot " + std::to_string(lower) +
                           ", which wins: never hit");
      return;
    }
    out.Warning(where, name + " overlaps hotspot " + std::to_string(lower) +
                           ", which wins where they overlap");
  }
}

// What a hotspot does against what it has to be clicked.
void CheckPurpose(const ProjectScan& scan, int32_t m, int32_t h, Findings& out) {
  const HotspotLines& lines = scan.Lines(m, h);
  const Hotspot hotspot = scan.model->GetHotspot(m, h);
  const bool quits = IsQuitFlagSet(hotspot.quitAfterExecute);
  const bool hasRectText = lines.rect != nullptr && !lines.rect->value.empty();
  // A rectangle text that is malformed still counts as present here, since CheckRectangle has
  // reported it.
  if (!hasRectText && (!hotspot.action.empty() || quits)) {
    const IniLine* line = !hotspot.action.empty() ? lines.action : lines.quit;
    out.Error(HotspotWhere(line, m, h), HotspotName(m, h) + " has no rectangle: never hit");
  } else if (!hotspot.rect.IsEmpty() && hotspot.action.empty() && !quits) {
    out.Warning(HotspotWhere(lines.rect, m, h),
                HotspotName(m, h) +
                    " has no action and does not quit: a click only plays the select sound");
  }
}

void CheckQuitFlag(const ProjectScan& scan, int32_t m, int32_t h, Findings& out) {
  const HotspotLines& lines = scan.Lines(m, h);
  if (lines.quit == nullptr) return;
  const Where where = HotspotWhere(lines.quit, m, h);
  const std::string name = HotspotName(m, h);
  const std::string& flag = scan.model->GetHotspot(m, h).quitAfterExecute;
  if (flag.empty()) {
    out.Warning(where, name + ": the empty quit flag reads as FALSE");
  } else if (flag != "TRUE" && flag != "FALSE") {
    out.Error(where, name + ": quit flag " + Quoted(flag) +
                         " reads as FALSE: only TRUE, in capitals, closes the runner");
  } else if (IsQuitFlagSet(flag) &&
             DecodeAction(scan.model->GetHotspot(m, h).action).kind == ActionGoToMenu) {
    out.Warning(where, name + ": quit flag TRUE has no effect on a menu change");
  }
}

}  // namespace

void CheckHotspots(const ProjectScan& scan, Findings& out) {
  for (int32_t m = 1; m <= scan.menusRead; ++m) {
    // Slots without entries are visited too: they have no rectangle text, action or quit line, so
    // the three checks add nothing.
    for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
      CheckRectangle(scan, m, h, out);
      CheckPurpose(scan, m, h, out);
      CheckQuitFlag(scan, m, h, out);
    }
  }
}

}  // namespace zm::checker
