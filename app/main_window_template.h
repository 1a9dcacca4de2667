#pragma once
// Dialog template 102, which both programs build their main window on: no
// controls, caption "autorun", at 0,0, 278 x 224 dialog units in 14-point
// "Times New Roman", with system menu and minimise box. Start-up replaces
// the caption and the size.

#include <cstdint>

#include "platform/resource_templates.h"

namespace zm {

inline constexpr int32_t kMainWindowTemplateId = 102;

// `visible`: whether the template carries the visible style (the runner's
// does, the wizard's does not).
platform::DialogTemplate MainWindowTemplate(bool visible);

}  // namespace zm
