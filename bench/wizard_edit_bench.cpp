// The wizard's edit mode on an 800 x 600 menu with eight stored hotspots:
// one step of dragging a selected 200 x 50 hotspot repaints the picture
// where it was and where it is, and draws the outlines, numbers and handles
// there again. Against the least any editor could do, painting the picture
// back into the hotspot's old and new rectangles, a step should cost at
// most twice as much.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench/ratio_main.h"
#include "platform/app.h"
#include "platform/headless/headless_system.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bmp.h"
#include "wizard/menu_wizard_app.h"
#include "wizard/menu_wizard_dlg.h"

namespace {

using platform::Message;
using platform::MessageId;
using platform::headless::HeadlessSystem;

constexpr int32_t kWidth = 800, kHeight = 600;
// Hotspot 6 of a grid of two columns of 200 x 50 buttons.
constexpr zm::Rect kDragged{100, 330, 300, 380};
constexpr zm::Point kGrab{200, 355};

std::string GridIni() {
  std::string rects = "[Rectangles1]\r\n", actions = "[Executable1]\r\n";
  for (int32_t n = 1; n <= 8; ++n) {
    const int32_t left = n % 2 == 1 ? 100 : 500, top = 30 + (n - 1) / 2 * 150;
    rects += std::to_string(n) + "=" + std::to_string(left) + "," + std::to_string(top) + "," +
             std::to_string(left + 200) + "," + std::to_string(top + 50) + "\r\n";
    actions += std::to_string(n) + "=program" + std::to_string(n) + ".exe\r\n";
  }
  return rects + actions;
}

// The wizard on the menu, in the edit mode, hotspot 6 taken by the mouse.
class EditingWizard {
 public:
  EditingWizard() {
    const std::filesystem::path& dir = folder_.Path();
    zm::testing::WriteBytes(dir / "zeloset.bmp", zm::testing::MakeSolidBmp24(320, 240, 0x204080));
    zm::testing::WriteBytes(dir / "menu1h.bmp",
                            zm::testing::MakeBmp24(kWidth, kHeight, [](int32_t x, int32_t y) {
                              return static_cast<uint32_t>((x * 2654435761u) ^ (y * 40503u));
                            }));
    zm::testing::WriteText(dir / "zelomar.ini", GridIni());
    std::filesystem::current_path(dir);
    sys_.SetModuleFileName((dir / "zeloset").string());
    app_.SetFolders({.project = "", .installedNearProgram = "", .installed = ""});
    app_.SetSystem(sys_);
    app_.m_pMainWnd = &dlg_;
    sys_.OpenDialog(dlg_);
    HeadlessSystem::RunIdle(dlg_);
    dlg_.OpenHighlightPicture(zm::wizard::CMenuWizardDlg::OpenMode::kFirst);
    dlg_.ToggleEditMode();
    HeadlessSystem::RunIdle(dlg_);
    Send({.id = MessageId::kLButtonDown, .point = kGrab});
    // Past the drag threshold once, and back: from then on every pixel moves it.
    Send({.id = MessageId::kMouseMove,
          .point = {kGrab.x + 10, kGrab.y + 10},
          .flags = platform::kMkLButton});
    Send({.id = MessageId::kMouseMove, .point = kGrab, .flags = platform::kMkLButton});
  }
  ~EditingWizard() { sys_.CloseDialog(dlg_); }
  zm::wizard::CMenuWizardDlg& Dlg() { return dlg_; }
  void Send(const Message& m) { sys_.Send(dlg_, m); }

 private:
  zm::testing::TempDir folder_{"wizard-edit-bench"};
  HeadlessSystem sys_;
  zm::wizard::CMenuWizardApp app_;
  zm::wizard::CMenuWizardDlg dlg_;
};

// The one wizard both sides work in, so that they paint the same picture
// into the same surface wherever its memory happens to lie.
EditingWizard& TheWizard() {
  static EditingWizard wizard;
  return wizard;
}

// Two steps of the drag: one pixel right and down, and back.
void BM_DragStep(benchmark::State& state) {
  EditingWizard& wizard = TheWizard();
  const Message away{.id = MessageId::kMouseMove,
                     .point = {kGrab.x + 1, kGrab.y + 1},
                     .flags = platform::kMkLButton};
  const Message back{.id = MessageId::kMouseMove, .point = kGrab, .flags = platform::kMkLButton};
  // Check once that a step really moves the outline (its top edge, away
  // from the handles).
  const zm::Point edge{kDragged.left + 30, kDragged.top};
  const zm::Pixel before = wizard.Dlg().GetSurface().At(edge.x, edge.y);
  wizard.Send(away);
  if (wizard.Dlg().GetSurface().At(edge.x, edge.y) == before)
    state.SkipWithError("the drag did not move the outline");
  wizard.Send(back);
  for (auto _ : state) {
    wizard.Send(away);
    wizard.Send(back);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DragStep);

// The picture painted back into the old and the new rectangle of each step.
void BM_RepaintTouchedRects(benchmark::State& state) {
  EditingWizard& wizard = TheWizard();
  zm::wizard::CMenuWizardDlg& dlg = wizard.Dlg();
  const zm::Rect moved{kDragged.left + 1, kDragged.top + 1, kDragged.right + 1,
                       kDragged.bottom + 1};
  for (auto _ : state) {
    dlg.PaintSlotRect(kDragged, dlg.GetDC(), 0);
    dlg.PaintSlotRect(moved, dlg.GetDC(), 0);
    dlg.PaintSlotRect(moved, dlg.GetDC(), 0);
    dlg.PaintSlotRect(kDragged, dlg.GetDC(), 0);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RepaintTouchedRects);

}  // namespace

ZELOMAR_BENCH_MAIN({{"BM_DragStep", "BM_RepaintTouchedRects", 2.0,
                     "issue 19: 1.52 to 2.09 over 9 runs on a machine with AVX-512 (the "
                     "repaint takes 4.6 us there, the overlay's outlines and handles most of "
                     "the rest), 2.18 and 2.21 in two full runs since the overlay draws each "
                     "hotspot's action too; 1.15 to 1.34 on the machines without"}})
