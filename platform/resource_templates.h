#pragma once
// Resources as data: each program keeps its dialog templates, menus and icon
// in tables of these types; the backends build real windows from them.
// Every member has an initializer, so designated initializers may leave
// any of them out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ControlKind {
  kPushButton,
  kDefPushButton,
  kEdit,          // single-line edit
  kCheckBox,      // automatic check box
  kLabel,         // static text
  kDropDownList,  // drop-down list combo box
  kGroupBox,
};

// Positions and sizes are in dialog units of the template's font.
struct ControlTemplate {
  int32_t id = -1;  // -1 for controls without an id (labels)
  ControlKind kind = ControlKind::kLabel;
  std::string text{};
  int32_t x = 0, y = 0, cx = 0, cy = 0;
  bool tabStop = false;
  bool autoHScroll = false;  // edit: horizontal scrolling
  bool vScroll = false;      // combo: scroll bar in the list
  bool sorted = false;       // combo: sort style (entries appended at the end keep their order)
};

struct DialogTemplate {
  int32_t id = 0;
  std::string caption{};
  int32_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string fontName{};
  int32_t fontPoints = 8;
  bool visible = false;
  bool systemMenu = true;
  bool minimizeBox = false;
  std::vector<ControlTemplate> controls{};  // template order is tab order
};

struct MenuItemTemplate {
  int32_t commandId = 0;  // 0 for a separator
  std::string text{};     // empty for a separator
  bool IsSeparator() const { return commandId == 0; }
};

struct MenuTemplate {
  int32_t id = 0;
  std::string popupCaption{};
  std::vector<MenuItemTemplate> items{};
};

// A small true-colour picture drawn for a minimised window, 0x00RRGGBB rows
// top-down, with a mask of the pixels that are drawn.
struct IconResource {
  int32_t id = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels{};
  std::vector<bool> opaque{};
};

}  // namespace platform
