#pragma once
// Which palette a drawing context has selected, seen as a program sees it:
// a selection returns the one before, which is then put back.

#include "platform/drawing_context.h"

namespace zm::testing {

inline const platform::Palette* SelectedPalette(platform::DrawingContext& dc) {
  const platform::Palette* selected =
      dc.SelectPalette(&platform::DrawingContext::StockPalette(), false);
  dc.SelectPalette(selected, false);
  return selected;
}

}  // namespace zm::testing
