#pragma once
// Modal helpers of the desktop backend (private to this folder).

#include <cstdint>
#include <optional>
#include <string>

#include "base/geometry.h"
#include "platform/resource_templates.h"
#include "platform/system.h"

namespace platform::desktop {

// A message box of our own: caption, exclamation icon, text, and OK or
// Yes and No. Returns kIdOk, kIdYes or kIdNo.
int32_t RunMessageBox(const std::string& text, const std::string& caption, uint32_t type);

class TopWindow;

// The context menu with its top-left corner at a point of the owner's
// client area, as the dialog measures it.
std::optional<int32_t> RunPopupMenu(const MenuTemplate& menu, const TopWindow& owner,
                                    zm::Point client);

// The file-open dialog; on success the chosen file's folder becomes the
// current directory.
std::optional<std::string> RunOpenFileDialog(const OpenFileOptions& options);

}  // namespace platform::desktop
