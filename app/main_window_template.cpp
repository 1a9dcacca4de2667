/*
 * Builds the description from constants at each call; only the visible style is the caller's, and
 * the control list stays empty.
 */
#include "app/main_window_template.h"

namespace zm {

platform::DialogTemplate MainWindowTemplate(bool visible) {
  return {
      .id = kMainWindowTemplateId,
      .caption = "autorun",
      .x = 0,
      .y = 0,
      .cx = 278,
      .cy = 224,
      .fontName = "Times New Roman",
      .fontPoints = 14,
      .visible = visible,
      .systemMenu = true,
      .minimizeBox = true,
      .controls = {},
  };
}

}  // namespace zm
