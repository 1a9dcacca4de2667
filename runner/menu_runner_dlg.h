#pragma once
// The runner's main window: shows menu pictures, highlights hotspots under
// the mouse, and switches menus or opens programs on a click.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "dib/picture_window.h"
#include "platform/drawing_context.h"
#include "platform/resources.h"
#include "project/menu_config.h"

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
  bool OnEraseBkgnd(platform::DrawingContext& dc) override;
  void OnPaint() override;
  const platform::IconResource* OnQueryDragIcon() const { return m_hIcon; }
  void OnActivate(platform::ActivationState state, bool minimized) override;
  void OnDestroy() override;

  // Read access for tests and tools.
  const MenuConfig& Config() const { return m_config; }
  int32_t Menu() const { return m_nMenu; }
  const Rect& ClientRect() const { return m_rectClient; }
  const Rect& HoverRect() const { return m_rectHover; }
  const Rect& LastHighlightRect() const { return m_rectLastHighlight; }
  int32_t Activation() const { return m_nActivation; }
  bool IsLogging() const { return m_bLogging; }
  const std::string& ProgramDir() const { return m_strProgramDir; }

 protected:
  void TracePaintRequest(const platform::DrawingContext* dc, const Rect& rect) override;

 private:
  struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };

  void PlaySound(const std::string& name);
  // The directory of the running program, ending in '/'.
  static std::string ProgramDirectoryOfModule();

  const platform::IconResource* m_hIcon;
  MenuConfig m_config;
  int32_t m_nMenu = 1;
  Rect m_rectClient{};
  Rect m_rectHover{};
  Rect m_rectLastHighlight{};
  int32_t m_nActivation = 0;
  bool m_bLogging = false;
  std::unique_ptr<std::FILE, FileCloser> m_logFile;
  std::string m_strProgramDir;
};

}  // namespace zm::runner
