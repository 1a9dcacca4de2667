/*
 * Runs the wizard's main window: a drag over the shown picture becomes a hotspot entry in the
 * project file, unless the hotspot editor is active, in which case mouse input goes to the editor.
 * The window is also the editor's host, so the editor reaches the file, the dialogs and the screen
 * through the short overrides near the end. Marks, editor changes, settings, erasures and clearing
 * all hand over the same m_history, which undo and redo work on. OnInitDialog must name the
 * project file before anything reads or writes it. m_nHotspotCount and m_bEditedMenu together
 * decide the next mark's key, and opening a picture or clearing the work resets both.
 */
#include "wizard/menu_wizard_dlg.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "base/clamp.h"
#include "base/program_directory.h"
#include "picture/hotspot_proposals.h"
#include "picture/picture_file.h"
#include "platform/app.h"
#include "platform/system.h"
#include "platform/window_message.h"
#include "project/menu_config.h"
#include "project/profile_names.h"
#include "wizard/configuration_dlg.h"
#include "wizard/highlight_actions_dlg.h"
#include "wizard/highlight_name.h"
#include "wizard/hotspot_grips.h"
#include "wizard/hotspot_position_dlg.h"
#include "wizard/menu_hotspots.h"
#include "wizard/resources/wizard_resources.h"
#include "wizard/wizard_messages.h"
#include "wizard/wizard_profile.h"

namespace zm::wizard {

namespace {

constexpr const char* kCaption = "Zelomar Wizard";
constexpr const char* kIntroName = "zeloset.bmp";
constexpr const char* kEditModeCaption = " - Editing Hotspots";

}  // namespace

// m_hIcon points at the static icon behind MainFrameIcon, which lives until the program ends, so
// the window neither owns nor frees it.
CMenuWizardDlg::CMenuWizardDlg(WizardFolders folders)
    : PictureWindow(MenuWizardDialogTemplate(), 1),
      m_hIcon(&MainFrameIcon()),
      m_folders(std::move(folders)) {}

CMenuWizardDlg::~CMenuWizardDlg() = default;

bool CMenuWizardDlg::OnInitDialog() {
  PictureWindow::OnInitDialog();
  SetIcon(m_hIcon, true);
  SetIcon(m_hIcon, false);
  TakeWindowDC();
  m_bDragging = false;
  m_nHotspotCount = 0;
  m_nMenuNumber = 1;

  // The project file sits in the given project folder, or beside the program when none was given.
  const std::string programDir = ProgramDirectory(platform::CurrentSystem().ModuleFileName());
  m_szProfilePath = (m_folders.project.empty() ? programDir : m_folders.project) + kProfileFileName;
  UseProjectFile(m_szProfilePath);

  bool loaded = false;
  for (const std::string& folder : m_folders.IntroFolders(programDir)) {
    // No separator is added between folder and name, so a folder that is not empty must already
    // end in one. The first folder with a loadable picture wins, and m_szIntroPath keeps the last
    // path tried.
    m_szIntroPath = folder + kIntroName;
    loaded = LoadPicture(m_szIntroPath, 0);
    if (loaded) break;
  }
  // The close is posted, not carried out here, so the dialog can finish its start-up first.
  // Fitting and caption are skipped because there is no picture to take them from.
  if (!loaded) {
    platform::AfxMessageBox(kIntroMissingText);
    PostClose();
    return true;
  }
  FitWindowToPicture();
  m_szPictureCaption = kCaption;
  ShowCaption();
  return true;
}

void CMenuWizardDlg::FitWindowToPicture() {
  const int32_t edge = platform::CurrentSystem().GetSystemMetrics(platform::SystemMetric::kCyEdge);
  const int32_t menuBar =
      platform::CurrentSystem().GetSystemMetrics(platform::SystemMetric::kCyMenu);
  const Rect desktop = platform::CurrentSystem().DesktopRect();
  // The client area is read twice: here for painting at the present size, and again after
  // MoveWindow. Mouse handling and Redraw compare against m_rectClient, so a stale one would end
  // drags at the wrong edge.
  m_rectClient = GetClientRect();
  PaintSlotRect(m_rectClient, m_pWindowDC, 0);

  // A 641 x 480 picture on a 1024 x 768 desktop gives x = 512 - 320 = 192 and y = 384 - 240 = 144;
  // halving the difference instead would give x = 191. The frame added below does not enter into
  // the position.
  const int32_t w = m_nPictureWidth;
  const int32_t h = m_nPictureHeight;
  // Each half is taken on its own and truncated toward zero.
  const int64_t x = int64_t{desktop.right / 2} - w / 2;
  const int64_t y = int64_t{desktop.bottom / 2} - h / 2;
  // The sums are made in 64 bits and clamped afterwards, so extreme picture or desktop sizes
  // cannot overflow 32-bit arithmetic.
  const int64_t width = int64_t{w} + 3 * int64_t{edge};
  const int64_t height = int64_t{h} + menuBar + 3 * int64_t{edge};
  MoveWindow(ClampToInt32(x), ClampToInt32(y), ClampToInt32(width), ClampToInt32(height), true);
  m_rectClient = GetClientRect();
}

bool CMenuWizardDlg::OnEraseBkgnd(platform::DrawingContext& /*dc*/) {
  // The whole picture every time, which also wipes the rubber band.
  PaintSlotRect(m_rectClient, m_pWindowDC, 0);
  // True tells the system that the background is done, so it does not fill the window with a brush
  // as well.
  return true;
}

void CMenuWizardDlg::OnPaint() {
  PaintPictureOrIcon(m_hIcon);
  // The outlines must follow the picture, which would otherwise cover them. A minimized window
  // shows just its icon and gets no overlay.
  if (m_editor.Active() && !IsIconic() && m_pWindowDC != nullptr)
    m_editor.DrawOverlay(*m_pWindowDC, m_rectClient);
}

void CMenuWizardDlg::OnDestroy() {
  PictureWindow::OnDestroy();
  ReleaseSlotPalettes();
}

void CMenuWizardDlg::OnContextMenu(Point screen) {
  // A menu dismissed without a choice gives no value, and then nothing is posted.
  const std::optional<int32_t> chosen =
      platform::CurrentSystem().TrackPopupMenu(ContextMenuTemplate(), screen, *this);
  // The command comes back as a message; the application object handles it.
  if (chosen) PostCommand(*chosen);
}

// ---- Marking hotspots.

void CMenuWizardDlg::OnLButtonDown(uint32_t /*flags*/, Point point) {
  if (m_editor.Active()) {
    m_editor.OnPress(point);
    return;
  }
  m_bDragging = true;
  // The end starts at the press point because OnMouseMove may end a lost drag at m_ptEnd before it
  // has seen a single move with the button down.
  m_ptAnchor = m_ptEnd = point;
  // The release ends the drag wherever it happens.
  SetCapture(true);
}

void CMenuWizardDlg::OnMouseMove(uint32_t flags, Point point) {
  const bool buttonDown = (flags & platform::kMkLButton) != 0;
  if (m_editor.Active()) {
    m_editor.OnMove(point, buttonDown);
    return;
  }
  if (!m_bDragging) return;
  // The release never came (the pointer was taken away): the drag ends
  // where it was last seen with the button down.
  if (!buttonDown) {
    EndDrag(m_ptEnd);
    return;
  }
  m_ptEnd = point;
  if (m_pWindowDC != nullptr)
    m_pWindowDC->Rectangle({m_ptAnchor.x, m_ptAnchor.y, point.x, point.y});
  // Without capture a release beyond the window never arrives, so reaching
  // the last column or row ends the drag there.
  if (point.x >= m_rectClient.right - 1 || point.y >= m_rectClient.bottom - 1) EndDrag(point);
}

void CMenuWizardDlg::OnLButtonUp(uint32_t /*flags*/, Point point) {
  if (m_editor.Active()) {
    m_editor.OnRelease(point);
    return;
  }
  if (!m_bDragging) return;
  EndDrag(point);
}

// Reached from a release, from a move without the button and from a move to the last column or
// row. The flag and the capture are dropped before the modal dialog opens, so later mouse messages
// cannot end the same drag twice.
void CMenuWizardDlg::EndDrag(Point point) {
  m_bDragging = false;
  SetCapture(false);
  // A release beyond the window marks up to the picture's edge.
  const Rect picture = PictureArea();
  // On a 640 x 480 picture a release at (700, -5) becomes (640, 0). The inner std::max keeps the
  // upper bound from falling below the lower one, for which std::clamp has no defined result.
  m_ptEnd = {std::clamp(point.x, picture.left, std::max(picture.left, picture.right)),
             std::clamp(point.y, picture.top, std::max(picture.top, picture.bottom))};
  const int32_t key = NextMarkKey();
  // The runner reads 50 hotspots a menu; a 51st would be lost without a word.
  if (key > MAX_HOTSPOTS) {
    platform::AfxMessageBox(kMenuFullText);
    return;
  }
  CHighlightActionsDlg dlg;
  // Cancel stores nothing and leaves the count alone, so the next drag gets the same key.
  if (dlg.DoModal() != platform::kIdOk) return;
  const HotspotEntry hotspot{.menu = m_nMenuNumber,
                             .key = key,
                             .rect = OrderedCorners(m_ptAnchor, m_ptEnd),
                             .action = dlg.ActionText(),
                             .quitAfterExecute = dlg.m_bQuitAfterExecute};
  const FileResult saved = WriteHotspot(hotspot, &m_history);
  if (!saved) {
    platform::AfxMessageBox(HotspotNotSavedText(m_szProfilePath, saved.reason));
    return;
  }
  // The count moves on after a successful write, so a failed one uses up no key.
  m_nHotspotCount = key;
  ShowCaption();
}

// With a count of 2 and stored hotspots 1, 2 and 5, an edited menu raises the count to 5 and
// yields 6; the gap at 3 is not filled. A menu not edited yields 3 whatever is stored. The raised
// count stays even if the mark is then cancelled.
int32_t CMenuWizardDlg::NextMarkKey() {
  if (m_bEditedMenu) {
    for (const StoredHotspot& h : ReadMenuHotspots(File(), m_nMenuNumber))
      m_nHotspotCount = std::max(m_nHotspotCount, h.number);
  }
  return m_nHotspotCount + 1;
}

// With a count of 2 and hotspots 1 to 5 stored, the answer is 3, for numbers 3, 4 and 5. The intro
// picture belongs to no menu and gives 0.
size_t CMenuWizardDlg::HotspotsMarksReplace() const {
  // After the edit mode's changes marks continue after the highest number.
  if (m_szPicturePath.empty() || m_bEditedMenu) return 0;
  const std::vector<StoredHotspot> stored = ReadMenuHotspots(File(), m_nMenuNumber);
  return static_cast<size_t>(std::ranges::count_if(
      stored, [this](const StoredHotspot& h) { return h.number > m_nHotspotCount; }));
}

// ---- Commands.

void CMenuWizardDlg::ClearWork() {
  if (platform::AfxMessageBox(kClearQuestionText, platform::kMbYesNo) != platform::kIdYes) return;
  const FileResult deleted = DeleteProjectFile(&m_history);
  if (!deleted) {
    platform::AfxMessageBox(WorkNotClearedText(m_szProfilePath, deleted.reason));
    return;
  }
  // The picture and the menu number stay as they are. The next mark gets key 1, and the editor
  // reloads because the hotspots it read are gone from the file.
  m_nHotspotCount = 0;
  m_bEditedMenu = false;
  m_editor.Reload();
  ShowCaption();
}

bool CMenuWizardDlg::LoadPictureKeepingOld(const std::string& path) {
  // LoadPicture writes into slot 0, so the old picture is moved out first and moved back on
  // failure. On success it is released when this method returns.
  ImageSlot shown = std::exchange(m_slots[0], ImageSlot{});
  if (LoadPicture(path, 0)) return true;
  m_slots[0] = std::move(shown);
  return false;
}

void CMenuWizardDlg::ShowOpenedPicture(int32_t menu, const std::string& path) {
  // The edit mode ends first, while m_nMenuNumber still names the menu being edited.
  LeaveEditMode();
  m_szPicturePath = path;
  m_nMenuNumber = menu;
  FitWindowToPicture();
  InvalidateRect(nullptr, true);
  m_nHotspotCount = 0;
  m_bEditedMenu = false;
  m_bDragging = false;
  m_szPictureCaption = path;
  // This comes last because the caption counts the hotspots to be replaced from the new path, menu
  // number, count and edited flag.
  ShowCaption();
}

void CMenuWizardDlg::OpenHighlightPicture(OpenMode mode) {
  // The runner shows menus 1 to 40 only; marks on a 41st would be lost.
  if (mode == OpenMode::kNext && m_nMenuNumber >= MAX_MENUS) {
    platform::AfxMessageBox(kNoMoreMenusText);
    return;
  }
  // From menu 7, kNext asks for menu8h.bmp. The number is 1 from start-up, so over the intro
  // picture kNext asks for menu2h.bmp.
  const int32_t menu = mode == OpenMode::kFirst ? 1 : m_nMenuNumber + 1;
  // A bare name: the current directory, not the program's.
  const std::string name = "menu" + std::to_string(menu) + "h.bmp";
  // A file that cannot be loaded counts as the end of the sequence; picture and menu number then
  // stay unchanged.
  if (!LoadPictureKeepingOld(name)) {
    platform::AfxMessageBox(kNoMoreMenusText);
    return;
  }
  ShowOpenedPicture(menu, name);
}

void CMenuWizardDlg::OpenSpecificPicture() {
  const platform::OpenFileOptions options{
      .defaultExtension = "bmp",
      .filters = {{"bmp Files (*.bmp)", "*.bmp"}, {"All Files (*.*)", "*.*"}},
      .fileMustExist = true,
  };
  // Choosing a file makes its folder the current directory, where the
  // commands that open in sequence look next.
  const std::optional<std::string> path =
      platform::CurrentSystem().ShowOpenFileDialog(options, this);
  if (!path) return;
  const HighlightName name = ParseHighlightName(*path);
  if (!name.found || name.menu < 1 || name.menu > MAX_MENUS) {
    platform::AfxMessageBox(kNotAHighlightFileText);
    return;
  }
  if (!LoadPictureKeepingOld(*path)) {
    platform::AfxMessageBox(PictureNotLoadedText(*path));
    return;
  }
  // Erasing waits until the picture has loaded, so a bad file costs no stored hotspots. It comes
  // before ShowOpenedPicture so that the caption does not count entries just erased. The picture
  // is shown even if erasing fails.
  const FileResult erased = EraseMenu(name.menu, &m_history);
  ShowOpenedPicture(name.menu, *path);
  platform::AfxMessageBox(erased ? MenuErasedText(name.digits)
                                 : MenuNotErasedText(name.digits, m_szProfilePath, erased.reason));
}

void CMenuWizardDlg::EditSettings() {
  CConfigurationDlg dlg;
  const WizardSettings stored = ReadSettings();
  dlg.m_strTitle = stored.title;
  dlg.m_strPassOverSound = stored.passOverSound;
  dlg.m_strSelectSound = stored.selectSound;
  dlg.m_strMenuChangeSound = stored.menuChangeSound;
  if (dlg.DoModal() != platform::kIdOk) return;
  // All four texts are written back in one call, whether or not they were changed.
  const FileResult saved = WriteSettings({.title = dlg.m_strTitle,
                                          .passOverSound = dlg.m_strPassOverSound,
                                          .selectSound = dlg.m_strSelectSound,
                                          .menuChangeSound = dlg.m_strMenuChangeSound},
                                         &m_history);
  if (!saved) platform::AfxMessageBox(SettingsNotSavedText(m_szProfilePath, saved.reason));
}

// ---- Editing the stored hotspots.

void CMenuWizardDlg::OnLButtonDblClk(uint32_t /*flags*/, Point point) {
  if (m_editor.Active()) m_editor.OnDoubleClick(point);
}

bool CMenuWizardDlg::OnKeyDown(int32_t virtualKey, uint32_t modifiers) {
  // Undo and redo come before the test for the edit mode, so they also work on plain marks.
  // Virtual key codes of letters equal the capitals, so 'Z' matches with or without Shift. The
  // result tells whether the key was handled.
  if ((modifiers & platform::kKeyControl) != 0) {
    if (virtualKey == 'Z') {
      UndoLastChange();
      return true;
    }
    if (virtualKey == 'Y') {
      RedoLastChange();
      return true;
    }
  }
  if (!m_editor.Active()) return false;
  if (virtualKey == platform::kVkEscape) {
    LeaveEditMode();
    return true;
  }
  return m_editor.OnKey(virtualKey, modifiers);
}

void CMenuWizardDlg::ToggleEditMode() {
  if (m_editor.Active()) {
    LeaveEditMode();
    return;
  }
  // The intro picture is no menu's: menu 1's outlines over it would be
  // moved and clamped to a picture they do not belong to.
  if (m_szPicturePath.empty()) {
    platform::AfxMessageBox(kNoEditOnIntroText);
    return;
  }
  // A drag still in progress is dropped without storing a hotspot, since the editor receives the
  // release from now on.
  if (m_bDragging) SetCapture(false);
  m_bDragging = false;
  m_editor.Start(m_nMenuNumber);
  ShowCaption();
}

void CMenuWizardDlg::LeaveEditMode() {
  if (!m_editor.Active()) return;
  m_editor.Stop();
  ShowCaption();
}

void CMenuWizardDlg::ShowCaption() {
  // m_szPictureCaption stays free of suffixes and each call adds the current one, for example
  // "menu3h.bmp - Editing Hotspots", so they never pile up.
  if (m_editor.Active()) {
    SetWindowText(m_szPictureCaption + kEditModeCaption);
    return;
  }
  // Marks take the keys from 1 again after opening a menu: the author
  // sees which stored hotspots that replaces.
  const size_t replaced = HotspotsMarksReplace();
  SetWindowText(replaced == 0 ? m_szPictureCaption
                              : m_szPictureCaption + " - " + MarksReplaceText(replaced));
}

void CMenuWizardDlg::ProposeHotspots() {
  if (m_szPicturePath.empty()) {
    platform::AfxMessageBox(kNothingToCompareText);
    return;
  }
  const std::string normalPath = NormalPicturePath(m_szPicturePath, m_nMenuNumber);
  const PictureFile normal = ReadPictureFile(normalPath);
  const ImageSlot* highlight = Slot(0);
  if (!normal.block || highlight == nullptr || highlight->Block() == nullptr) {
    platform::AfxMessageBox(NormalPictureMissingText(normalPath, m_szPicturePath));
    return;
  }
  // The zm:: is needed: inside the class the plain name finds this method, not the free function.
  const HotspotProposals proposals = zm::ProposeHotspots(*normal.block, *highlight->Block());
  if (proposals.tooLarge) {
    platform::AfxMessageBox(PicturesTooLargeToProposeText(normalPath));
    return;
  }
  // Toggling an active editor would leave the mode, hence the test. The intro picture was turned
  // away above, so the toggle does not refuse here.
  if (!m_editor.Active()) ToggleEditMode();
  m_editor.Propose(proposals.rects);
  if (m_editor.Proposals().empty()) platform::AfxMessageBox(NoProposalsText(normalPath));
}

void CMenuWizardDlg::AcceptAllProposals() {
  if (!m_editor.Active()) {
    platform::AfxMessageBox(kNothingProposedText);
    return;
  }
  m_editor.AcceptAllProposals();
}

void CMenuWizardDlg::EditHotspotPosition() {
  if (!m_editor.Active()) {
    platform::AfxMessageBox(kSelectAHotspotText);
    return;
  }
  m_editor.EditPosition();
}

void CMenuWizardDlg::UndoLastChange() {
  if (!m_history.CanUndo()) return;
  const FileResult undone = UndoChange(m_history);
  if (!undone) platform::AfxMessageBox(ChangeNotUndoneText(m_szProfilePath, undone.reason));
  // The editor and the caption are refreshed even after a failure, so both follow whatever the
  // file now holds.
  m_editor.Reload();
  ShowCaption();
}

void CMenuWizardDlg::RedoLastChange() {
  if (!m_history.CanRedo()) return;
  const FileResult redone = RedoChange(m_history);
  if (!redone) platform::AfxMessageBox(ChangeNotRedoneText(m_szProfilePath, redone.reason));
  m_editor.Reload();
  ShowCaption();
}

Rect CMenuWizardDlg::PictureArea() const {
  return {0, 0, m_nPictureWidth, m_nPictureHeight};
}

void CMenuWizardDlg::Redraw(const Rect& area) {
  // In a 640 x 480 client area, {600, 440, 700, 500} shrinks to {600, 440, 640, 480}. Nothing is
  // drawn when no part is left.
  const Rect part = Intersection(area, m_rectClient);
  if (part.IsEmpty() || m_pWindowDC == nullptr || IsIconic()) return;
  PaintSlotRect(part, m_pWindowDC, 0);
  m_editor.DrawOverlay(*m_pWindowDC, part);
}

FileResult CMenuWizardDlg::Store(std::span<const ConfigChange> changes,
                                 const ConfigFile::ApplyCheck& check) {
  const FileResult stored = WriteChanges(changes, &m_history, check);
  // Set after a successful write alone. From then on NextMarkKey continues after the highest
  // stored number, and the caption no longer announces replacements.
  if (stored) m_bEditedMenu = true;
  return stored;
}

const ConfigFile& CMenuWizardDlg::File() const {
  return ProjectFileForReading();
}

std::optional<HotspotActions> CMenuWizardDlg::AskActions(const HotspotActions& shown) {
  CHighlightActionsDlg dlg;
  dlg.ShowAction(shown.action, shown.quitAfterExecute);
  // An empty result means Cancel, which the editor can tell apart from an OK with an empty action.
  if (dlg.DoModal() != platform::kIdOk) return std::nullopt;
  return HotspotActions{dlg.ActionText(), dlg.m_bQuitAfterExecute};
}

std::optional<HotspotPosition> CMenuWizardDlg::AskPosition(const HotspotPosition& shown) {
  CHotspotPositionDlg dlg;
  dlg.m_nNumber = shown.number;
  dlg.m_rect = shown.rect;
  if (dlg.DoModal() != platform::kIdOk) return std::nullopt;
  return HotspotPosition{dlg.m_nNumber, dlg.m_rect};
}

void CMenuWizardDlg::Tell(const std::string& text) {
  platform::AfxMessageBox(text);
}

void CMenuWizardDlg::SetPointer(platform::PointerShape shape) {
  SetPointerShape(shape);
}

void CMenuWizardDlg::HoldPointer(bool held) {
  // The editor shares the capture with the window's own drags. They do not overlap, because
  // ToggleEditMode ends a drag before it starts the editor.
  SetCapture(held);
}

Point CMenuWizardDlg::DragThreshold() const {
  platform::System& system = platform::CurrentSystem();
  return {system.GetSystemMetrics(platform::SystemMetric::kCxDrag),
          system.GetSystemMetrics(platform::SystemMetric::kCyDrag)};
}

}  // namespace zm::wizard
