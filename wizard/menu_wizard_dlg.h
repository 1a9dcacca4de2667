#pragma once
// The wizard's main window: shows the intro picture, then the highlight
// pictures the author opens, and records each rectangle dragged over them
// as a hotspot of the current menu in zelomar.ini.

#include <cstdint>
#include <string>

#include "base/geometry.h"
#include "picture/picture_window.h"
#include "platform/drawing_context.h"
#include "platform/resource_templates.h"
#include "project/config_file.h"
#include "wizard/edit_history.h"
#include "wizard/hotspot_editor.h"
#include "wizard/wizard_folders.h"

namespace zm::wizard {

class CMenuWizardDlg : public PictureWindow, private EditorHost {
 public:
  enum class OpenMode { kFirst, kNext };

  explicit CMenuWizardDlg(WizardFolders folders = {});
  ~CMenuWizardDlg() override;

  bool OnInitDialog() override;
  void OnPaint() override;
  bool OnEraseBkgnd(platform::DrawingContext& dc) override;
  void OnLButtonDown(uint32_t flags, Point point) override;
  void OnDestroy() override;
  void OnMouseMove(uint32_t flags, Point point) override;
  void OnLButtonUp(uint32_t flags, Point point) override;
  void OnContextMenu(Point screen) override;
  void OnLButtonDblClk(uint32_t flags, Point point) override;
  bool OnKeyDown(int32_t virtualKey, uint32_t modifiers) override;

  // Paints the picture and centres the window on the desktop around it.
  void FitWindowToPicture();
  // Asks, then deletes zelomar.ini and restarts the hotspot count.
  void ClearWork();
  // Opens menu1h.bmp, or the highlight picture of the next menu, from the
  // current directory.
  void OpenHighlightPicture(OpenMode mode);
  // Opens a highlight picture chosen in the file dialog, takes the menu
  // number from its name and erases what that menu had stored.
  void OpenSpecificPicture();
  // Edits the runner's title and sounds in the Configuration dialog.
  void EditSettings();
  // Turns the edit mode for the shown menu's hotspots on or off.
  void ToggleEditMode();
  // Proposes hotspots where the highlight picture differs from the menu's
  // picture, in the edit mode.
  void ProposeHotspots();
  void AcceptAllProposals();
  // The selected hotspot's place and number (Alt+Enter in the edit mode).
  void EditHotspotPosition();
  // Takes back the last change to zelomar.ini, or brings it back.
  void UndoLastChange();
  void RedoLastChange();

 private:
  // Loads into slot 0; when that fails the picture shown before stays.
  bool LoadPictureKeepingOld(const std::string& path);
  // Shows a freshly opened picture for `menu`, with a new hotspot count.
  void ShowOpenedPicture(int32_t menu, const std::string& path);
  void EndDrag(Point point);
  void LeaveEditMode();
  // The caption for the shown picture, with the mode.
  void ShowCaption();

  // EditorHost.
  Rect PictureArea() const override;
  void Redraw(const Rect& area) override;
  FileResult Store(std::span<const ConfigChange> changes,
                   const ConfigFile::ApplyCheck& check) override;
  const ConfigFile& File() const override;
  std::optional<HotspotActions> AskActions(const HotspotActions& shown) override;
  std::optional<HotspotPosition> AskPosition(const HotspotPosition& shown) override;
  void Tell(const std::string& text) override;
  void SetPointer(platform::PointerShape shape) override;
  void HoldPointer(bool held) override;
  Point DragThreshold() const override;

  // The key of the next mark: after every stored hotspot once the edit
  // mode has changed this menu's, so a mark never replaces its work.
  int32_t NextMarkKey();
  // How many stored hotspots of the shown menu the next marks replace.
  size_t HotspotsMarksReplace() const;

  const platform::IconResource* m_hIcon;
  std::string m_szIntroPath;
  Rect m_rectClient{};
  Point m_ptAnchor{};
  Point m_ptEnd{};
  bool m_bDragging = false;
  std::string m_szProfilePath;
  int32_t m_nHotspotCount = 0;
  // The edit mode changed the shown menu's hotspots since it was opened.
  bool m_bEditedMenu = false;
  int32_t m_nMenuNumber = 1;
  WizardFolders m_folders;
  // The highlight picture shown (empty for the intro) and its caption.
  std::string m_szPicturePath;
  std::string m_szPictureCaption;
  EditHistory m_history;
  HotspotEditor m_editor{*this};
};

}  // namespace zm::wizard
