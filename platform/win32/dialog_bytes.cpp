/*
 * Lays a dialog template out as the 16-bit words Windows parses: a header, then one item for each
 * control, in the template's order. Both entry points share Header and collect their words in a
 * Words buffer, which is handed over at the end. Nothing in the format names its fields, so the
 * order of the calls is the layout.
 */
#include "platform/win32/dialog_bytes.h"

#include <algorithm>

#include "base/wide_text.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {

namespace {

// The predefined control classes, by atom.
constexpr uint16_t kButtonClass = 0x0080;
constexpr uint16_t kEditClass = 0x0081;
constexpr uint16_t kStaticClass = 0x0082;
constexpr uint16_t kComboBoxClass = 0x0085;

class Words {
 public:
  void Word(uint16_t w) { words_.push_back(w); }
  void Dword(uint32_t d) {
    Word(static_cast<uint16_t>(d & 0xFFFF));
    Word(static_cast<uint16_t>(d >> 16));
  }
  // Out-of-range coordinates stop at the limit rather than wrap: 40000 becomes 32767, where a bare
  // cast would give -25536.
  void Short(int32_t v) { Word(static_cast<uint16_t>(std::clamp<int32_t>(v, -32768, 32767))); }
  void Text(const std::string& utf8) {
    // A zero inside the text would end the string early and make Windows read the rest as the next
    // fields, so it becomes a space.
    for (wchar_t c : zm::WideFromUtf8(utf8)) Word(static_cast<uint16_t>(c ? c : L' '));
    Word(0);
  }
  void AlignToDword() {
    if (words_.size() % 2) Word(0);
  }
  std::vector<uint16_t> Take() { return std::move(words_); }

 private:
  std::vector<uint16_t> words_;
};

uint32_t ControlStyle(const ControlTemplate& c) {
  uint32_t style = WS_CHILD | WS_VISIBLE;
  if (c.tabStop) style |= WS_TABSTOP;
  switch (c.kind) {
    case ControlKind::kPushButton:
      return style | BS_PUSHBUTTON;
    case ControlKind::kDefPushButton:
      return style | BS_DEFPUSHBUTTON;
    case ControlKind::kEdit:
      return style | WS_BORDER | ES_LEFT | (c.autoHScroll ? ES_AUTOHSCROLL : 0);
    case ControlKind::kCheckBox:
      return style | BS_AUTOCHECKBOX;
    case ControlKind::kLabel:
      return style | SS_LEFT;
    case ControlKind::kDropDownList:
      return style | CBS_DROPDOWNLIST | (c.vScroll ? WS_VSCROLL : 0) | (c.sorted ? CBS_SORT : 0);
    case ControlKind::kGroupBox:
      return style | BS_GROUPBOX;
  }
  return style;
}

// Push buttons, check boxes and group boxes are all of the button class; the BS_ style from
// ControlStyle tells them apart.
uint16_t ControlClass(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEdit:
      return kEditClass;
    case ControlKind::kLabel:
      return kStaticClass;
    case ControlKind::kDropDownList:
      return kComboBoxClass;
    default:
      return kButtonClass;
  }
}

void Header(Words& out, const DialogTemplate& tmpl, size_t controls) {
  // DS_SETFONT promises the point size and font name at the end of the header, so the two must
  // stay together.
  uint32_t style = WS_POPUP | WS_CAPTION | DS_SETFONT | DS_MODALFRAME;
  if (tmpl.systemMenu) style |= WS_SYSMENU;
  if (tmpl.minimizeBox) style |= WS_MINIMIZEBOX;
  out.Dword(style);
  out.Dword(0);  // extended style
  out.Word(static_cast<uint16_t>(std::min<size_t>(controls, 0xFFFF)));
  out.Short(tmpl.x);
  out.Short(tmpl.y);
  out.Short(tmpl.cx);
  out.Short(tmpl.cy);
  out.Word(0);  // no menu
  out.Word(0);  // the standard dialog class
  out.Text(tmpl.caption);
  out.Word(static_cast<uint16_t>(std::clamp(tmpl.fontPoints, 1, 200)));
  out.Text(tmpl.fontName.empty() ? "MS Shell Dlg" : tmpl.fontName);
}

}  // namespace

std::vector<uint16_t> DialogTemplateBytes(const DialogTemplate& tmpl) {
  Words out;
  Header(out, tmpl, tmpl.controls.size());
  bool first = true;
  for (const ControlTemplate& c : tmpl.controls) {
    // Each item must start on a 4-byte boundary, and the texts before it may leave an odd number
    // of words.
    out.AlignToDword();
    uint32_t style = ControlStyle(c);
    // The first control starts the one group of keyboard navigation.
    if (first) style |= WS_GROUP;
    first = false;
    out.Dword(style);
    out.Dword(0);
    out.Short(c.x);
    out.Short(c.y);
    out.Short(c.cx);
    out.Short(c.cy);
    out.Word(static_cast<uint16_t>(c.id));  // -1 is 0xFFFF, no id
    // 0xFFFF announces that a class atom follows instead of a class name.
    out.Word(0xFFFF);
    out.Word(ControlClass(c.kind));
    // Edits and lists get their text from the dialog, not the template.
    out.Text(c.kind == ControlKind::kEdit || c.kind == ControlKind::kDropDownList ? std::string()
                                                                                  : c.text);
    out.Word(0);  // no creation data
  }
  return out.Take();
}

// Sharing Header means the fallback font name and the clamped size apply here too, so the font
// measured is the dialog's.
std::vector<uint16_t> FontProbeBytes(const std::string& fontName, int points) {
  Words out;
  Header(out, {.caption = "", .cx = 10, .cy = 10, .fontName = fontName, .fontPoints = points}, 0);
  return out.Take();
}

}  // namespace platform::win32
