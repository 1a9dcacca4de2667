#pragma once
// The runner's main window: shows menu pictures, highlights hotspots under
// the mouse or chosen with the keyboard, and switches menus or opens
// programs on a click or a key. M turns its sounds off and on.

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "picture/picture_window.h"
#include "platform/drawing_context.h"
#include "platform/resource_templates.h"
#include "project/menu_config.h"
#include "runner/debug_log.h"

namespace zm::runner {

class CMenuRunnerDlg : public PictureWindow {
 public:
  // Slots 0..39 hold the menu pictures, 40..79 the highlight pictures.
  static constexpr int32_t kSlotCount = 2 * MAX_MENUS;

  CMenuRunnerDlg();
  ~CMenuRunnerDlg() override;

  bool OnInitDialog() override;
  void OnMouseMove(uint32_t flags, Point point) override;
  void OnLButtonUp(uint32_t flags, Point point) override;
  // Tab, Shift+Tab, the arrows, Home and End move the highlight over the
  // hotspots; Return or Space then acts as a click on it, Escape puts it
  // out. Without a keyboard highlight, Return and Escape are the dialog's.
  bool OnKeyDown(int32_t virtualKey, uint32_t modifiers) override;
  bool OnEraseBkgnd(platform::DrawingContext& dc) override;
  void OnPaint() override;
  void OnActivate(platform::ActivationState state, bool minimized) override;
  void OnDestroy() override;
  // Reads the pictures not read at start-up, a piece at a time, those of
  // the menu on screen and of the menus it leads to first.
  bool OnIdle() override;

  // Before the window runs: no sound at all, the start-up sound included.
  void SetMuted(bool muted) { m_bMuted = muted; }
  // Before the window runs: the folder to work in instead of the runner's
  // own, absolute and ending in '/'.
  void SetMenuFolder(std::string folder) { m_strMenuFolder = std::move(folder); }

 protected:
  void TracePaintRequest(const platform::DrawingContext* dc, const Rect& rect) override;
  void OnPendingPictureFailed(int32_t slot) override;
  // Says on standard error why a picture is not shown.
  void OnPictureRefused(const PictureFile& file) override;

 private:
  // Whether the picture `name` of the program's folder counts for `slot`:
  // menu 1's two pictures are loaded, the others only looked at and read
  // later. True when it loaded or looks as if it will.
  bool FindPicture(const std::string& name, int32_t slot);
  // One line on standard error when menu 1 has no picture.
  void ReportNoFirstMenu() const;
  // Paints `rect` of `slot` through the window's drawing context and notes
  // that the slot's picture has been on the screen.
  void PaintMenuSlot(const Rect& rect, int32_t slot);
  // The highlight is no longer on the screen (a full repaint wiped it):
  // no key acts on it, and the next key lights a hotspot visibly again.
  // The pointer's rectangle stays, so a pointer resting in it lights
  // nothing until it leaves and comes back, as before.
  void ForgetHighlight();
  // Every sound of the runner goes through here, so that muting is one test.
  void PlaySound(const std::string& name);
  void ToggleMute();
  // Lights hotspot `hotspot` of the current menu as the pointer entering it
  // does (highlight, restore the previous one, the pass-over sound); 0 puts
  // the light out as the pointer leaving all hotspots does.
  void Hover(int32_t hotspot);
  // What a click on the hotspot does: menu change, or launch and maybe quit.
  void Select(int32_t hotspot);

  const platform::IconResource* m_hIcon;
  MenuConfig m_config;
  int32_t m_nMenu = 1;
  Rect m_rectClient{};
  Rect m_rectHover{};
  Rect m_rectLastHighlight{};
  int32_t m_nHoverHotspot = 0;  // the hotspot whose rectangle m_rectHover is
  bool m_bKeyboardHover = false;
  bool m_bMuted = false;
  int32_t m_nActivation = 0;
  bool m_bLogging = false;
  LogFile m_logFile;
  std::string m_strProgramDir;
  std::string m_strMenuFolder;
  int32_t m_nHighlightPictures = 0;  // found from menu1h.bmp on
  int32_t m_nLoadingSlot = -1;       // the picture the idle loop is reading
  // Slots whose picture has been on the screen: a later failure to read
  // another picture never drops them.
  std::bitset<kSlotCount> m_shownSlots;
};

}  // namespace zm::runner
