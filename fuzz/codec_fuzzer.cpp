// The value codecs on any text: rectangles, actions, quit flags, hotspot
// keys and the atoi reading they share, each against what it promises; and
// the keyboard's way through any set of rectangles.

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "project/decimal_text.h"
#include "project/hotspot_action.h"
#include "project/hotspot_navigation.h"
#include "project/menu_config.h"
#include "project/quit_flag.h"
#include "project/rect_text.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

// The C library's reading, clamped to 32 bits: what atoi does where it is
// defined.
int32_t ReferenceAtoi(const std::string& text) {
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

void CheckTexts(const std::string& text) {
  Check(zm::ReadDecimalLikeAtoi(text) == ReferenceAtoi(text));

  const zm::Rect rect = zm::ParseRectText(text);
  Check(zm::ParseRectText(zm::FormatRectText(rect)) == rect);

  const zm::HotspotAction action = zm::DecodeAction(text);
  switch (action.kind) {
    case zm::ActionGoToMenu:
      Check(text.starts_with("_menu"));
      break;
    case zm::ActionLaunch:
      Check(action.program + (action.parameters ? " " + *action.parameters : "") == text);
      Check(action.program.find(' ') == std::string::npos);
      break;
    case zm::ActionNone:
      Check(text.empty());
      break;
  }
  const int32_t menu = zm::ReadDecimalLikeAtoi(text);
  if (menu >= 1 && menu <= zm::MAX_MENUS)
    Check(zm::DecodeAction(zm::MakeMenuAction(menu)).targetMenu == menu);

  Check(zm::IsQuitFlagSet(text) == (text == "TRUE"));
  Check(zm::IsQuitFlagSet(zm::QuitFlagText(text.size() % 2 == 0)) == (text.size() % 2 == 0));

  const int32_t hotspot = zm::HotspotNumberOfKey(text);
  Check(hotspot >= 0 && hotspot <= zm::MAX_HOTSPOTS);
  if (hotspot != 0) Check(std::to_string(hotspot) == text);
}

void CheckSteps(FuzzedDataProvider& in) {
  std::vector<zm::Rect> rects(in.ConsumeIntegralInRange<size_t>(0, zm::MAX_HOTSPOTS));
  for (zm::Rect& r : rects) {
    // Small coordinates make overlaps and rows; now and then any at all.
    auto coordinate = [&in] {
      return in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(-50, 400)
                              : in.ConsumeIntegral<int32_t>();
    };
    r = {coordinate(), coordinate(), coordinate(), coordinate()};
  }
  const std::vector<int32_t> order = zm::HotspotReadingOrder(rects);
  std::vector<bool> seen(rects.size() + 1, false);
  for (int32_t h : order) {
    Check(h >= 1 && static_cast<size_t>(h) <= rects.size() && !seen[static_cast<size_t>(h)]);
    seen[static_cast<size_t>(h)] = true;
    Check(!rects[static_cast<size_t>(h - 1)].IsEmpty());
  }
  int32_t at = 0;
  for (int i = 0; i < 16 && in.remaining_bytes() > 0; ++i) {
    const auto step = static_cast<zm::HotspotStep>(in.ConsumeIntegralInRange(0, 7));
    const int32_t next = zm::StepHotspot(rects, at, step);
    Check(order.empty() ? next == 0 : (next == at || seen[static_cast<size_t>(next)]));
    at = next;
  }
  // Tab goes round the whole order and back.
  if (!order.empty()) {
    int32_t h = order.front();
    for (size_t i = 0; i < order.size(); ++i) h = zm::StepHotspot(rects, h, zm::HotspotStep::kNext);
    Check(h == order.front());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  CheckTexts(in.ConsumeRandomLengthString(256));
  CheckSteps(in);
  return 0;
}
