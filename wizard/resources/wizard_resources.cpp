#include "wizard/resources/wizard_resources.h"

#include <vector>

#include "picture/main_window_template.h"

namespace zm::wizard {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

namespace {

ControlTemplate Edit(int32_t id, int32_t x, int32_t y, int32_t cx, int32_t cy) {
  return {.id = id,
          .kind = ControlKind::kEdit,
          .text = "",
          .x = x,
          .y = y,
          .cx = cx,
          .cy = cy,
          .tabStop = true,
          .autoHScroll = true};
}

ControlTemplate Button(int32_t id, ControlKind kind, const char* text, int32_t x, int32_t y) {
  return {
      .id = id, .kind = kind, .text = text, .x = x, .y = y, .cx = 50, .cy = 14, .tabStop = true};
}

ControlTemplate Static(ControlKind kind, const char* text, int32_t x, int32_t y, int32_t cx,
                       int32_t cy) {
  return {.id = -1, .kind = kind, .text = text, .x = x, .y = y, .cx = cx, .cy = cy};
}

}  // namespace

const DialogTemplate& MenuWizardDialogTemplate() {
  static const DialogTemplate tmpl = MainWindowTemplate(false);
  return tmpl;
}

const DialogTemplate& HighlightActionsDialogTemplate() {
  static const DialogTemplate tmpl{
      .id = IDD_HIGHLIGHT_ACTIONS,
      .caption = "Configure Highlight Actions",
      .x = 0,
      .y = 0,
      .cx = 188,
      .cy = 199,
      .fontName = "MS Sans Serif",
      .fontPoints = 8,
      .visible = false,
      .systemMenu = true,
      .minimizeBox = false,
      .controls =
          {
              Edit(IDC_EXECUTABLE, 16, 12, 140, 14),
              {.id = IDC_QUIT_AFTER_EXECUTE,
               .kind = ControlKind::kCheckBox,
               .text = "Quit after execute",
               .x = 16,
               .y = 32,
               .cx = 72,
               .cy = 10,
               .tabStop = true},
              Button(1, ControlKind::kDefPushButton, "OK", 8, 180),
              Button(2, ControlKind::kPushButton, "Cancel", 128, 180),
              Static(ControlKind::kGroupBox, "Executable", 8, 0, 161, 47),
              Static(ControlKind::kGroupBox, "GoTo Menu Number", 12, 104, 160, 68),
              {.id = IDC_GOTO_MENU,
               .kind = ControlKind::kDropDownList,
               .text = "",
               .x = 24,
               .y = 116,
               .cx = 136,
               .cy = 48,
               .tabStop = true,
               .vScroll = true,
               .sorted = true},
              Static(ControlKind::kLabel,
                     "Enter an executable to run or select a menu number to change to. Use "
                     "relative paths for the executables like ..\\ bin\\myprog.exe to avoid "
                     "problems with different drive letters on other computers.",
                     12, 52, 160, 48),
          },
  };
  return tmpl;
}

const DialogTemplate& ConfigurationDialogTemplate() {
  static const DialogTemplate tmpl{
      .id = IDD_CONFIGURATION,
      .caption = "Configuration",
      .x = 0,
      .y = 0,
      .cx = 260,
      .cy = 138,
      .fontName = "MS Sans Serif",
      .fontPoints = 8,
      .visible = false,
      .systemMenu = true,
      .minimizeBox = false,
      .controls =
          {
              Edit(IDC_TITLE, 88, 20, 164, 14),
              Edit(IDC_PASS_OVER_SOUND, 88, 44, 164, 14),
              Edit(IDC_SELECT_SOUND, 88, 68, 164, 14),
              Edit(IDC_MENU_CHANGE_SOUND, 88, 92, 164, 14),
              Button(1, ControlKind::kDefPushButton, "OK", 12, 120),
              Button(2, ControlKind::kPushButton, "Cancel", 196, 120),
              Static(ControlKind::kLabel, "Title Bar Description", 8, 24, 68, 8),
              Static(ControlKind::kLabel, "Pass Over Wav File", 8, 48, 68, 8),
              Static(ControlKind::kLabel, "Select Wav File", 8, 72, 68, 8),
              Static(ControlKind::kLabel, "Menu Change Wav File", 8, 96, 76, 8),
          },
  };
  return tmpl;
}

const platform::MenuTemplate& ContextMenuTemplate() {
  static const platform::MenuTemplate menu{
      .id = IDR_CONTEXTMENU,
      .popupCaption = "hello",
      .items =
          {
              {ID_CLEAR, "Clear"},
              {ID_CONFIGURE, "Configure Title Bar and Sounds"},
              {0, ""},
              {ID_OPEN_MENU1H, "Open Menu1h.bmp"},
              {ID_OPEN_NEXT, "Open Next bmp file in sequence"},
              {0, ""},
              {ID_OPEN_SPECIFIC, "Open Specific bmp file for correction"},
              {0, ""},
              {ID_CLOSE, "Close"},
              {0, ""},
          },
  };
  return menu;
}

namespace {

// A landscape in a wooden frame, with a hotspot being marked on it: a black
// and white rubber band around the sun.
platform::IconResource BuildIcon() {
  constexpr int kSize = 32;
  platform::IconResource icon{.id = IDR_MAINFRAME,
                              .width = kSize,
                              .height = kSize,
                              .pixels = std::vector<uint32_t>(kSize * kSize, 0),
                              .opaque = std::vector<bool>(kSize * kSize, false)};
  auto put = [&icon](int x, int y, uint32_t colour) {
    icon.pixels[static_cast<size_t>(y) * kSize + x] = colour;
    icon.opaque[static_cast<size_t>(y) * kSize + x] = true;
  };
  for (int y = 2; y < 30; ++y) {
    for (int x = 1; x < 31; ++x) {
      bool frame = x < 4 || x > 27 || y < 5 || y > 26;
      uint32_t colour;
      if (x == 1 || x == 30 || y == 2 || y == 29) {
        colour = 0x3a2410;  // frame outline
      } else if (frame) {
        colour = 0xa0682c;  // wood
      } else if (y > 19 + (x % 7 < 4 ? x % 7 : 7 - x % 7) / 2) {
        colour = 0x2f8f3f;  // hills
      } else {
        colour = 0x8fc8f0;  // sky
      }
      put(x, y, colour);
    }
  }
  // The sun.
  for (int y = 8; y < 15; ++y)
    for (int x = 16; x < 23; ++x)
      if ((x - 19) * (x - 19) + (y - 11) * (y - 11) <= 10) put(x, y, 0xffd020);
  // The rubber band: a one-pixel frame, dashed black on white.
  for (int x = 13; x <= 25; ++x) {
    put(x, 6, (x / 2) % 2 ? 0x000000 : 0xffffff);
    put(x, 17, (x / 2) % 2 ? 0x000000 : 0xffffff);
  }
  for (int y = 6; y <= 17; ++y) {
    put(13, y, (y / 2) % 2 ? 0x000000 : 0xffffff);
    put(25, y, (y / 2) % 2 ? 0x000000 : 0xffffff);
  }
  return icon;
}

}  // namespace

const platform::IconResource& MainFrameIcon() {
  static const platform::IconResource icon = BuildIcon();
  return icon;
}

}  // namespace zm::wizard
