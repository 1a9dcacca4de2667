#pragma once
// The runner's resources: its main dialog template and its icon.

#include <cstdint>

#include "app/main_window_template.h"
#include "platform/resource_templates.h"

namespace zm::runner {

inline constexpr int32_t IDD_MENURUNNER_DIALOG = kMainWindowTemplateId;
inline constexpr int32_t IDR_MAINFRAME = 128;

// Dialog template 102: no controls, caption "autorun", at 0,0, 278 x 224
// dialog units, 14-point "Times New Roman"; visible, with system menu and
// minimise box.
const platform::DialogTemplate& MenuRunnerDialogTemplate();

// Icon 128, 32 x 32: a picture menu of three buttons, the middle one lit.
const platform::IconResource& MainFrameIcon();

}  // namespace zm::runner
