#include "runner/menu_runner_dlg.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <limits>

#include "app/profile_app.h"
#include "base/clamp.h"
#include "base/program_directory.h"
#include "base/utf8_path.h"
#include "platform/app.h"
#include "platform/system.h"
#include "project/config_file.h"
#include "project/hotspot_action.h"
#include "project/hotspot_navigation.h"
#include "project/picture_names.h"
#include "project/profile_names.h"
#include "project/quit_flag.h"
#include "runner/loading_order.h"
#include "runner/runner_resources.h"

namespace zm::runner {

namespace {

// What the idle loop reads of a picture at a time: a few milliseconds even
// from a slow medium, so input waits no longer than that.
constexpr size_t kIdlePieceBytes = 64 * 1024;

}  // namespace

CMenuRunnerDlg::CMenuRunnerDlg()
    : PictureWindow(MenuRunnerDialogTemplate(), kSlotCount), m_hIcon(&MainFrameIcon()) {}

CMenuRunnerDlg::~CMenuRunnerDlg() = default;

void CMenuRunnerDlg::PlaySound(const std::string& name) {
  if (!m_bMuted) platform::CurrentSystem().PlaySoundAsync(name);
}

void CMenuRunnerDlg::ToggleMute() {
  m_bMuted = !m_bMuted;
  // The empty name stops a sound still playing.
  if (m_bMuted) platform::CurrentSystem().PlaySoundAsync("");
}

bool CMenuRunnerDlg::OnInitDialog() {
  PictureWindow::OnInitDialog();
  SetIcon(m_hIcon, true);
  SetIcon(m_hIcon, false);
  TakeWindowDC();

  ProfileApp& app = ProfileApp::Current();
  m_strProgramDir = m_strMenuFolder.empty()
                        ? ProgramDirectory(platform::CurrentSystem().ModuleFileName())
                        : m_strMenuFolder;
  // Relative names of sounds, programs and documents mean files on the
  // medium, as under Windows' autorun, which starts the runner in the
  // medium's root; never files of the folder the runner was started from.
  std::error_code notEntered;
  if (!m_strProgramDir.empty())
    std::filesystem::current_path(Utf8Path(m_strProgramDir), notEntered);
  if (notEntered) {
    platform::ReportStartupFailure("zelomar", "cannot enter the menu's folder " + m_strProgramDir +
                                                  ": " + notEntered.message());
    platform::CurrentSystem().ExitProcess(1);
  }
  app.SetProfilePath(m_strProgramDir + kProfileFileName);

  // Menus 1..N are those with pictures up to the first one missing; the
  // highlight pictures are counted the same way, on their own.
  if (FindPictureRun([&](int32_t n) { return FindPicture(MenuPictureName(n), n - 1); }) == 0)
    ReportNoFirstMenu();
  m_nHighlightPictures = FindPictureRun(
      [&](int32_t n) { return FindPicture(HighlightPictureName(n), n - 1 + kFirstHighlightSlot); });

  const ConfigFile& config = app.Profile();
  m_config.LoadMenus(config, m_nHighlightPictures);
  m_config.LoadSettings(config);
  SetWindowText(m_config.title);

  m_bLogging = IsLoggingSwitchOn(config);
  // Everything the runner takes from zelomar.ini is read by now.
  config.Reload();
  if (m_bLogging) {
    // In the program's folder, now the current one.
    std::string why;
    m_logFile = CreateDebugLog(kDebugLogFile, why);
    if (!m_logFile) {
      platform::ReportStartupFailure(
          "zelomar", "cannot create the debug log " + m_strProgramDir + kDebugLogFile + ": " + why);
      platform::CurrentSystem().ExitProcess(1);
    }
  }

  const int32_t edge = platform::CurrentSystem().GetSystemMetrics(platform::SystemMetric::kCyEdge);
  const int32_t menuBar =
      platform::CurrentSystem().GetSystemMetrics(platform::SystemMetric::kCyMenu);

  m_nMenu = 1;
  m_rectClient = GetClientRect();
  PaintMenuSlot(m_rectClient, 0);

  // The sum is taken wide: a damaged header may claim any size, and the
  // platform keeps the window within the desktop and its frame.
  const int64_t width = int64_t{m_nPictureWidth} + 3 * int64_t{edge};
  const int64_t height = int64_t{m_nPictureHeight} + menuBar + 3 * int64_t{edge};
  MoveWindow(0, 0, ClampToInt32(width), ClampToInt32(height), true);
  m_rectClient = GetClientRect();

  PlaySound(kStartupSoundFile);
  return true;
}

void CMenuRunnerDlg::ReportNoFirstMenu() const {
  // The window stays up, as it always has; but an empty window alone does
  // not say which folder was searched (a link to the runner works on the
  // folder of the link's target).
  const std::string name = MenuPictureName(1);
  std::error_code error;
  if (std::filesystem::exists(Utf8Path(m_strProgramDir + name), error))
    platform::ReportStartupFailure(
        "zelomar", m_strProgramDir + name + " is not a picture the runner can show");
  else
    platform::ReportStartupFailure(
        "zelomar", m_strProgramDir + " holds no " + name + ", so there is no menu to show");
}

bool CMenuRunnerDlg::FindPicture(const std::string& name, int32_t slot) {
  const std::string path = m_strProgramDir + name;
  // Menu 1 is shown at once; the others, its highlight picture too, need
  // only count for now, and are read once the window is up (OnIdle, menu 1's
  // highlight picture first) or when a paint needs them.
  if (slot == 0) return LoadPicture(path, slot);
  const PictureFile probe = ProbePictureFile(path);
  if (probe.outcome == PictureFile::Outcome::kTooLarge) OnPictureRefused(probe);
  if (probe.outcome != PictureFile::Outcome::kLoaded) return false;
  LoadPictureLater(path, slot);
  return true;
}

void CMenuRunnerDlg::OnPictureRefused(const PictureFile& file) {
  std::fprintf(stderr, "zelomar: %s is not shown: %s\n", file.path.c_str(), file.refusal.c_str());
}

bool CMenuRunnerDlg::OnIdle() {
  if (!IsPending(m_nLoadingSlot)) {
    // A picture begun is read to its end; the next one is chosen for the
    // menu on screen now.
    m_nLoadingSlot = -1;
    for (const int32_t slot : PictureLoadingOrder(m_config, m_nMenu)) {
      if (IsPending(slot)) {
        m_nLoadingSlot = slot;
        break;
      }
    }
    if (m_nLoadingSlot < 0) return false;
  }
  LoadPendingPiece(m_nLoadingSlot, kIdlePieceBytes);
  return HasPending();
}

void CMenuRunnerDlg::OnPendingPictureFailed(int32_t slot) {
  // The count ends at a picture that does not load, as it does at start-up:
  // the pictures numbered after it are dropped, and with highlight pictures
  // the menus whose sections would not have been read lose their hotspots.
  // A picture that has been on the screen stays: the menu it belongs to
  // keeps showing it.
  const bool highlight = slot >= kFirstHighlightSlot;
  const int32_t first = highlight ? kFirstHighlightSlot : 0;
  for (int32_t s = slot + 1; s < first + MAX_MENUS; ++s)
    if (!m_shownSlots.test(static_cast<size_t>(s))) EmptySlot(s);
  if (!highlight) return;
  const int32_t found = std::min(m_nHighlightPictures, slot - first);
  const int32_t keep = MenusWithHotspots(found);
  for (int32_t m = keep + 1; m <= MenusWithHotspots(m_nHighlightPictures); ++m)
    m_config.ClearMenu(m);
  m_nHighlightPictures = found;
  if (m_nMenu > keep) {
    // The hotspots on the screen are gone: a highlight still drawn is put
    // out now, and no key acts on it.
    Hover(0);
    ForgetHighlight();
  }
}

void CMenuRunnerDlg::TracePaintRequest(const platform::DrawingContext* dc, const Rect& rect) {
  if (!m_bLogging || !m_logFile) return;
  char line[128];
  const int length = std::snprintf(line, sizeof line, "dc = %" PRIu32 ", rect = %d,%d,%d,%d\r\n",
                                   dc != nullptr ? dc->Identity() : uint32_t{0}, rect.left,
                                   rect.top, rect.right, rect.bottom);
  if (length <= 0) return;
  // A line that cannot be written is dropped; the menu goes on working.
  if (std::fwrite(line, 1, static_cast<size_t>(length), m_logFile.get()) !=
          static_cast<size_t>(length) ||
      std::fflush(m_logFile.get()) != 0)
    std::clearerr(m_logFile.get());
}

void CMenuRunnerDlg::OnMouseMove(uint32_t /*flags*/, Point point) {
  if (m_nActivation == 0) return;
  if (m_rectHover.Contains(point)) return;
  m_bKeyboardHover = false;  // the mouse takes over
  Hover(m_config.HitTest(m_nMenu, point));
}

void CMenuRunnerDlg::Hover(int32_t hotspot) {
  const int32_t menu = m_nMenu;
  if (hotspot != 0) {
    const Rect rect = m_config.GetHotspot(menu, hotspot).rect;
    PaintMenuSlot(rect, menu - 1 + kFirstHighlightSlot);
    // Restored second: where the two overlap, the normal picture wins.
    if (m_rectLastHighlight != rect) PaintMenuSlot(m_rectLastHighlight, menu - 1);
    if (!m_config.passOverSound.empty()) PlaySound(m_config.passOverSound);
    m_rectHover = rect;
    m_rectLastHighlight = rect;
    m_nHoverHotspot = hotspot;
  } else if (!m_rectHover.IsAllZero()) {
    PaintMenuSlot(m_rectLastHighlight, menu - 1);
    m_rectHover = {};
    m_nHoverHotspot = 0;
  }
}

void CMenuRunnerDlg::OnLButtonUp(uint32_t /*flags*/, Point point) {
  if (m_nActivation == 0) return;
  const int32_t hotspot = m_config.HitTest(m_nMenu, point);
  if (hotspot != 0) Select(hotspot);
}

void CMenuRunnerDlg::Select(int32_t hotspot) {
  const Hotspot entry = m_config.GetHotspot(m_nMenu, hotspot);
  const HotspotAction action = DecodeAction(entry.action);

  if (action.kind == ActionGoToMenu) {
    PlaySound(m_config.menuChangeSound);
    // Only menus 1..40 exist; any other target leaves the current menu on.
    if (action.targetMenu < 1 || action.targetMenu > MAX_MENUS) return;
    m_nMenu = action.targetMenu;
    PaintMenuSlot(m_rectClient, m_nMenu - 1);
    m_rectHover = {};
    m_rectLastHighlight = {};
    m_nHoverHotspot = 0;
    m_bKeyboardHover = false;
    return;
  }

  PlaySound(m_config.selectSound);
  if (action.kind == ActionLaunch)
    platform::CurrentSystem().OpenWithShell(action.program, action.parameters);
  InvalidateRect(nullptr, true);
  if (IsQuitFlagSet(entry.quitAfterExecute)) PostClose();
}

bool CMenuRunnerDlg::OnKeyDown(int32_t virtualKey, uint32_t modifiers) {
  // Keys with Control or Alt belong to the desktop.
  if (m_nActivation == 0 || (modifiers & (platform::kKeyControl | platform::kKeyAlt)) != 0)
    return false;
  const bool keyboardHighlight = m_bKeyboardHover && m_nHoverHotspot != 0;
  switch (virtualKey) {
    case 'M':
      ToggleMute();
      return true;
    case platform::kVkReturn:
    case platform::kVkSpace:
      if (!keyboardHighlight) return false;
      Select(m_nHoverHotspot);
      return true;
    case platform::kVkEscape:
      if (!keyboardHighlight) return false;
      Hover(0);
      m_bKeyboardHover = false;
      return true;
    default:
      break;
  }

  struct KeyStep {
    int32_t key;
    HotspotStep step;
  };
  static constexpr KeyStep kSteps[] = {
      {platform::kVkTab, HotspotStep::kNext},  {platform::kVkHome, HotspotStep::kFirst},
      {platform::kVkEnd, HotspotStep::kLast},  {platform::kVkLeft, HotspotStep::kLeft},
      {platform::kVkUp, HotspotStep::kUp},     {platform::kVkRight, HotspotStep::kRight},
      {platform::kVkDown, HotspotStep::kDown},
  };
  const KeyStep* found = std::find_if(std::begin(kSteps), std::end(kSteps),
                                      [&](const KeyStep& k) { return k.key == virtualKey; });
  if (found == std::end(kSteps)) return false;
  HotspotStep step = found->step;
  if (step == HotspotStep::kNext && (modifiers & platform::kKeyShift) != 0)
    step = HotspotStep::kPrevious;

  // Only what a pointer inside the window can hit takes part: a hotspot
  // wholly outside the picture gets no stop.
  std::array<Rect, MAX_HOTSPOTS> reachable = m_config.rectangles[static_cast<size_t>(m_nMenu - 1)];
  for (Rect& r : reachable)
    r = {std::max(r.left, m_rectClient.left), std::max(r.top, m_rectClient.top),
         std::min(r.right, m_rectClient.right), std::min(r.bottom, m_rectClient.bottom)};
  const int32_t target = StepHotspot(reachable, m_nHoverHotspot, step);
  if (target == 0) return true;
  // Staying on the lit hotspot is a pointer moving inside it: nothing.
  if (target != m_nHoverHotspot) Hover(target);
  m_bKeyboardHover = true;
  return true;
}

bool CMenuRunnerDlg::OnEraseBkgnd(platform::DrawingContext& /*dc*/) {
  PaintMenuSlot(m_rectClient, m_nMenu - 1);
  ForgetHighlight();
  return true;
}

void CMenuRunnerDlg::PaintMenuSlot(const Rect& rect, int32_t slot) {
  PaintSlotRect(rect, m_pWindowDC, slot);
  const ImageSlot* painted = Slot(slot);
  if (painted != nullptr && !painted->IsEmpty()) m_shownSlots.set(static_cast<size_t>(slot));
}

void CMenuRunnerDlg::ForgetHighlight() {
  m_nHoverHotspot = 0;
  m_bKeyboardHover = false;
}

void CMenuRunnerDlg::OnPaint() {
  PaintPictureOrIcon(m_hIcon);
}

void CMenuRunnerDlg::OnActivate(platform::ActivationState state, bool minimized) {
  m_nActivation = state;
  if (state != platform::kInactive) InvalidateRect(nullptr, true);
  PictureWindow::OnActivate(state, minimized);
}

void CMenuRunnerDlg::OnDestroy() {
  PictureWindow::OnDestroy();
  ReleaseSlotPalettes();
}

}  // namespace zm::runner
