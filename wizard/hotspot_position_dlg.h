#pragma once
// The Hotspot Position dialog (template 133): the selected hotspot's
// number and its rectangle as left, top, width and height in picture
// pixels. OK checks each field; a new number is the hotspot's place in the
// runner's order where hotspots overlap.

#include <cstdint>
#include <string>

#include "base/geometry.h"
#include "platform/dialog.h"

namespace zm::wizard {

class CHotspotPositionDlg : public platform::Dialog {
 public:
  CHotspotPositionDlg();

  void DoDataExchange(platform::DataExchange& dx) override;

  int32_t m_nNumber = 0;
  Rect m_rect{};

 private:
  std::string number_, left_, top_, width_, height_;
};

}  // namespace zm::wizard
