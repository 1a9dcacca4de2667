/*
 * Works out from the model's rectangles, and the size of menu 1's picture, whether a click can
 * reach a hotspot, and builds the name and place that findings about it use.
 */
#include "checker/hotspot_geometry.h"

namespace zm::checker {

int32_t CoveringHotspot(const MenuConfig& model, int32_t menu, int32_t hotspot) {
  const Rect rect = model.GetHotspot(menu, hotspot).rect;
  if (rect.IsEmpty()) return 0;
  for (int32_t lower = 1; lower < hotspot; ++lower) {
    const Rect other = model.GetHotspot(menu, lower).rect;
    // An intersection equal to the rectangle means it is wholly covered: 10,10,50,50 within
    // 0,0,100,100 stays 10,10,50,50.
    if (!other.IsEmpty() && Intersection(rect, other) == rect) return lower;
  }
  return 0;
}

bool CanBeClicked(const ProjectScan& scan, int32_t menu, int32_t hotspot) {
  const PictureFile* first = scan.menus.Loaded(1);
  // Without menu 1's picture the window has no known size, so the answer is no.
  if (first == nullptr) return false;
  const PictureSize window = SizeOf(*first);
  const Rect rect = scan.model->GetHotspot(menu, hotspot).rect;
  return !Intersection(rect, {0, 0, window.width, window.height}).IsEmpty() &&
         CoveringHotspot(*scan.model, menu, hotspot) == 0;
}

std::string HotspotName(int32_t menu, int32_t hotspot) {
  return "menu " + std::to_string(menu) + " hotspot " + std::to_string(hotspot);
}

Where HotspotWhere(const IniLine* line, int32_t menu, int32_t hotspot) {
  return {ProjectScan::kConfigName, line != nullptr ? line->number : 0, menu, hotspot};
}

}  // namespace zm::checker
