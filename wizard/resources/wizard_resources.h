#pragma once
// The wizard's resources: its three dialog templates, its context menu and
// its icon, addressed by the numbers the program uses.

#include <cstdint>

#include "app/main_window_template.h"
#include "platform/resource_templates.h"

namespace zm::wizard {

inline constexpr int32_t IDD_MENUWIZARD_DIALOG = kMainWindowTemplateId;
inline constexpr int32_t IDR_MAINFRAME = 128;
inline constexpr int32_t IDR_CONTEXTMENU = 130;
inline constexpr int32_t IDD_HIGHLIGHT_ACTIONS = 131;
inline constexpr int32_t IDD_CONFIGURATION = 132;
inline constexpr int32_t IDD_HOTSPOT_POSITION = 133;

// Controls of the Configure Highlight Actions dialog (131).
inline constexpr int32_t IDC_EXECUTABLE = 1006;
inline constexpr int32_t IDC_QUIT_AFTER_EXECUTE = 1007;
inline constexpr int32_t IDC_GOTO_MENU = 1009;
// Controls of the Configuration dialog (132).
inline constexpr int32_t IDC_TITLE = 1010;
inline constexpr int32_t IDC_PASS_OVER_SOUND = 1011;
inline constexpr int32_t IDC_SELECT_SOUND = 1012;
inline constexpr int32_t IDC_MENU_CHANGE_SOUND = 1013;
// Template 133.
inline constexpr int32_t IDC_HOTSPOT_NUMBER = 1014;
inline constexpr int32_t IDC_HOTSPOT_LEFT = 1015;
inline constexpr int32_t IDC_HOTSPOT_TOP = 1016;
inline constexpr int32_t IDC_HOTSPOT_WIDTH = 1017;
inline constexpr int32_t IDC_HOTSPOT_HEIGHT = 1018;

// Commands of the context menu (130).
inline constexpr int32_t ID_OPEN_MENU1H = 32771;
inline constexpr int32_t ID_CLEAR = 32772;
inline constexpr int32_t ID_CLOSE = 32773;
inline constexpr int32_t ID_OPEN_NEXT = 32774;
inline constexpr int32_t ID_OPEN_SPECIFIC = 32775;
inline constexpr int32_t ID_CONFIGURE = 32776;
inline constexpr int32_t ID_EDIT_HOTSPOTS = 32777;
inline constexpr int32_t ID_PROPOSE_HOTSPOTS = 32778;
inline constexpr int32_t ID_ACCEPT_PROPOSALS = 32779;
inline constexpr int32_t ID_HOTSPOT_POSITION = 32780;

// 102: the main window, no controls, caption "autorun", 278 x 224 dialog
// units in 14-point "Times New Roman"; start-up replaces caption and size.
const platform::DialogTemplate& MenuWizardDialogTemplate();
// 131: "Configure Highlight Actions".
const platform::DialogTemplate& HighlightActionsDialogTemplate();
// 132: "Configuration".
const platform::DialogTemplate& ConfigurationDialogTemplate();
// 133: "Hotspot Position".
const platform::DialogTemplate& HotspotPositionDialogTemplate();
// 130: one popup (caption "hello", never shown) with the six commands.
const platform::MenuTemplate& ContextMenuTemplate();
// 128, 32 x 32: a framed picture with a rectangle marked on it.
const platform::IconResource& MainFrameIcon();

}  // namespace zm::wizard
