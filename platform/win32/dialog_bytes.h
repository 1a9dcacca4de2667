#pragma once
// A dialog template of ours as the bytes of an in-memory DLGTEMPLATE, which
// Windows builds a real dialog from (CreateDialogIndirectParamW): the
// template's font, its controls in tab order with the standard control
// classes, and positions in the template's dialog units, so that Windows
// lays the dialog out in the font it actually uses. Private to platform/win32.

#include <cstdint>
#include <vector>

#include "platform/resource_templates.h"

namespace platform::win32 {

// The words of the template; Windows wants them aligned to 4 bytes.
std::vector<uint16_t> DialogTemplateBytes(const DialogTemplate& tmpl);

// The same dialog's frame without controls, to measure its font.
std::vector<uint16_t> FontProbeBytes(const std::string& fontName, int points);

}  // namespace platform::win32
