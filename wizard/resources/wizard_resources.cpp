/*
 * Holds the wizard's dialogs, context menu and icon as data built in code. Each accessor fills a
 * static on its first call and returns a reference to it, so callers share one copy that stays
 * valid while the program runs. Small helpers supply the fields that edits, buttons and static
 * controls have in common. The order of controls in a template is also the tab order, and the ids
 * are how dialog code finds its controls, so changing either changes behaviour as well as looks.
 */
#include "wizard/resources/wizard_resources.h"

#include <array>
#include <vector>

#include "app/icon_art.h"
#include "app/main_window_template.h"
#include "wizard/resources/wizard_icon_art.h"

namespace zm::wizard {

using platform::ControlKind;
using platform::ControlTemplate;
using platform::DialogTemplate;

namespace {

// The text starts empty for the dialog to fill in. Without horizontal scrolling, Windows stops
// typing at the visible width of the field, which is too short for a long path.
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

// All buttons share the size 50 x 14. The dialogs pass 1 and 2 as ids, the Windows numbers for OK
// and Cancel, which is how Enter and Escape reach them.
ControlTemplate Button(int32_t id, ControlKind kind, const char* text, int32_t x, int32_t y) {
  return {
      .id = id, .kind = kind, .text = text, .x = x, .y = y, .cx = 50, .cy = 14, .tabStop = true};
}

// Labels and group boxes all share the id -1, so code cannot look up a single one, and they are no
// tab stops.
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
  // The menu list stands after the buttons, so Tab reaches it last. Its height of 48 covers the
  // opened list too, as usual for Windows drop-downs, and ends at 116 + 48 = 164, inside the group
  // box that ends at 104 + 68 = 172. The list is marked as sorted, yet its entries must be
  // appended in number order, since sorting by text would put "menu10" before "menu2".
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
  // The rows are 24 units apart, with each label 4 units below the top of its edit. The last label
  // is wider than the others and ends at 8 + 76 = 84, just short of the edits at 88. The tests
  // find the OK button at index 4 and the last label at index 9, so a new control in between
  // shifts them.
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

const DialogTemplate& HotspotPositionDialogTemplate() {
  // The labels are 8 high beside edits 14 high, so a shift of (14 - 8) / 2 = 3 centres them: the
  // edit at 28 has its label at 31. The place is entered as left, top, width and height, not as
  // two corners.
  static const DialogTemplate tmpl{
      .id = IDD_HOTSPOT_POSITION,
      .caption = "Hotspot Position",
      .x = 0,
      .y = 0,
      .cx = 160,
      .cy = 122,
      .fontName = "MS Sans Serif",
      .fontPoints = 8,
      .visible = false,
      .systemMenu = true,
      .minimizeBox = false,
      .controls =
          {
              Edit(IDC_HOTSPOT_NUMBER, 88, 8, 64, 14),
              Edit(IDC_HOTSPOT_LEFT, 88, 28, 64, 14),
              Edit(IDC_HOTSPOT_TOP, 88, 46, 64, 14),
              Edit(IDC_HOTSPOT_WIDTH, 88, 64, 64, 14),
              Edit(IDC_HOTSPOT_HEIGHT, 88, 82, 64, 14),
              Button(1, ControlKind::kDefPushButton, "OK", 8, 102),
              Button(2, ControlKind::kPushButton, "Cancel", 102, 102),
              Static(ControlKind::kLabel, "Number", 8, 11, 76, 8),
              Static(ControlKind::kLabel, "Left", 8, 31, 76, 8),
              Static(ControlKind::kLabel, "Top", 8, 49, 76, 8),
              Static(ControlKind::kLabel, "Width", 8, 67, 76, 8),
              Static(ControlKind::kLabel, "Height", 8, 85, 76, 8),
          },
  };
  return tmpl;
}

const platform::MenuTemplate& ContextMenuTemplate() {
  // Entries with id 0 and no text stand between the groups and carry no command. The other ids are
  // what the window posts to the application after a choice, so they must match the ids handled
  // there.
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
              {ID_EDIT_HOTSPOTS, "Edit Hotspots of This Menu"},
              {ID_PROPOSE_HOTSPOTS, "Propose Hotspots from Highlights"},
              {ID_ACCEPT_PROPOSALS, "Accept All Proposed Hotspots"},
              {ID_HOTSPOT_POSITION, "Hotspot Position (Alt+Enter)"},
          },
  };
  return menu;
}

const platform::IconResource& MainFrameIcon() {
  // Each character in kIconRows picks its colour from kInks by letter, and case matters: 'W' is
  // wood and 'w' a light dash. The '.' around the frame has no ink.
  static const platform::IconResource icon = IconFromArt(IDR_MAINFRAME, kIconRows, kInks);
  return icon;
}

}  // namespace zm::wizard
