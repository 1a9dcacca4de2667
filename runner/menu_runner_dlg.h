#pragma once
// The runner's main window: shows menu pictures, highlights hotspots under
// the mouse or chosen with the keyboard, and switches menus or opens
// programs on a click or a key. M turns its sounds off and on.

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
  static constexpr const char* kLogFileName = "autodbg.txt";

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
  const platform::IconResource* OnQueryDragIcon() const { return m_hIcon; }
  void OnActivate(platform::ActivationState state, bool minimized) override;
  void OnDestroy() override;
  // Reads the pictures not read at start-up, a piece at a time, those of
  // the menu on screen and of the menus it leads to first.
  bool OnIdle() override;

  // Read access for tests and tools.
  const MenuConfig& Config() const { return m_config; }
  int32_t Menu() const { return m_nMenu; }
  const Rect& ClientRect() const { return m_rectClient; }
  const Rect& HoverRect() const { return m_rectHover; }
  const Rect& LastHighlightRect() const { return m_rectLastHighlight; }
  int32_t Activation() const { return m_nActivation; }
  bool IsLogging() const { return m_bLogging; }
  // The hotspot the highlight is on, 0 for none; and whether the keyboard
  // put it there.
  int32_t HoverHotspot() const { return m_nHoverHotspot; }
  bool IsKeyboardHighlight() const { return m_bKeyboardHover && m_nHoverHotspot != 0; }
  bool IsMuted() const { return m_bMuted; }
  // Before the window runs: no sound at all, the start-up sound included.
  void SetMuted(bool muted) { m_bMuted = muted; }
  // Before the window runs: the folder to work in instead of the runner's
  // own, absolute and ending in '/'.
  void SetMenuFolder(std::string folder) { m_strMenuFolder = std::move(folder); }
  const std::string& ProgramDir() const { return m_strProgramDir; }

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
};

}  // namespace zm::runner
