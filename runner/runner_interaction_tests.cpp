// The runner at work: hover highlighting, clicks that change menus or open
// programs, repaints, palettes and activation, checked on the window's
// pixels and on what the runner asked of the system.

#include <filesystem>

#include "runner/runner_fixture.h"
#include "tests/support/selected_palette.h"

namespace zm::testing {
namespace {

constexpr Rect kA{10, 10, 60, 60};
constexpr Rect kB{40, 40, 100, 100};  // overlaps A in (40, 40, 60, 60)

class InteractionTest : public RunnerTest {
 protected:
  // Two menus of 120 x 120 with highlight pictures and the three sounds.
  void SetUp() override {
    RunnerTest::SetUp();
    TwoMenusWithSounds();
  }
  size_t Presents() { return sys.PeerOf(*dlg)->presents.size(); }
};

TEST_F(InteractionTest, HoverHighlightsOnEntryAndRestoresOnExit) {
  Hotspot(1, 1, kA);
  Start();
  Move(5, 5);
  EXPECT_TRUE(Filled({0, 0, 120, 120}, MenuColour(1)));
  Move(20, 20);
  EXPECT_TRUE(Filled(kA, HighlightColour(1)));
  EXPECT_EQ(At(9, 9), MenuColour(1));

  const size_t presents = Presents();
  Move(30, 30);  // inside the same hotspot: nothing at all
  Move(59, 59);
  EXPECT_EQ(Presents(), presents);

  Move(70, 70);
  EXPECT_TRUE(Filled({0, 0, 120, 120}, MenuColour(1)));
  const size_t restored = Presents();
  Move(80, 80);  // still outside: nothing to restore
  EXPECT_EQ(Presents(), restored);
  EXPECT_EQ(NewSounds(), std::vector<std::string>{"over.wav"});

  Move(20, 20);  // re-entry plays again
  EXPECT_TRUE(Filled(kA, HighlightColour(1)));
  EXPECT_EQ(NewSounds(), (std::vector<std::string>{"over.wav", "over.wav"}));
}

TEST_F(InteractionTest, OverlappingHotspotsLowerNumberWinsAndRestoreComesSecond) {
  Hotspot(1, 1, kA);
  Hotspot(1, 2, kB);
  Start();
  Move(50, 50);  // in both: hotspot 1
  EXPECT_TRUE(Filled(kA, HighlightColour(1)));
  EXPECT_TRUE(Filled({60, 60, 100, 100}, MenuColour(1)));
  Move(65, 65);  // only in B: highlight B, then restore A over the overlap
  EXPECT_TRUE(Filled({40, 40, 60, 60}, MenuColour(1)));
  EXPECT_TRUE(Filled({60, 60, 100, 100}, HighlightColour(1)));
  EXPECT_TRUE(Filled({60, 40, 100, 60}, HighlightColour(1)));
  EXPECT_TRUE(Filled({10, 10, 40, 40}, MenuColour(1)));
  Move(50, 50);  // back in the overlap, still inside B: hotspot 1 does not take over
  EXPECT_TRUE(Filled({10, 10, 40, 40}, MenuColour(1)));
  EXPECT_TRUE(Filled({60, 60, 100, 100}, HighlightColour(1)));
  EXPECT_EQ(NewSounds(), (std::vector<std::string>{"over.wav", "over.wav"}));
}

TEST_F(InteractionTest, LeavingTheWindowFromAHotspotKeepsTheHighlightUntilTheNextMove) {
  Hotspot(1, 1, kA);
  Start();
  Move(20, 20);
  // The pointer leaves the window: no message comes.
  EXPECT_TRUE(Filled(kA, HighlightColour(1)));
  Move(110, 110);
  EXPECT_TRUE(Filled(kA, MenuColour(1)));
}

TEST_F(InteractionTest, EmptySoundNames) {
  Set("PassOverSound", "1", "");
  Set("SelectSound", "1", "");
  Set("MenuChangeSound", "1", "");
  Hotspot(1, 1, kA, "_menu2");
  Hotspot(1, 2, {100, 0, 120, 20});
  Start();
  Move(20, 20);
  EXPECT_TRUE(NewSounds().empty());  // no pass-over sound requested
  Click(110, 10);                    // empty action: select sound, empty name
  Click(20, 20);                     // menu change: its sound, empty name
  EXPECT_EQ(NewSounds(), (std::vector<std::string>{"", ""}));
}

TEST_F(InteractionTest, InactiveWindowIgnoresTheMouse) {
  Hotspot(1, 1, kA, "setup.exe");
  Open();
  Move(20, 20);
  Click(20, 20);
  EXPECT_TRUE(Filled(kA, MenuColour(1)));
  EXPECT_TRUE(sys.Launches().empty());
  EXPECT_EQ(SoundNames(), std::vector<std::string>{"startup.wav"});

  // Activated by the click: the release already acts.
  Activate(platform::kClickActive);
  Click(20, 20);
  EXPECT_EQ(sys.Launches().size(), 1u);

  Activate(platform::kInactive);
  Move(20, 20);
  EXPECT_TRUE(Filled(kA, MenuColour(1)));
  EXPECT_EQ(SoundNames(), (std::vector<std::string>{"startup.wav", "select.wav"}));
}

TEST_F(InteractionTest, ActivationRepaintsTheWholeMenuButKeepsTheHoverState) {
  Hotspot(1, 1, kA);
  Start();
  Move(20, 20);
  Activate();
  EXPECT_TRUE(Filled({0, 0, 120, 120}, MenuColour(1)));
  Move(30, 30);  // still inside: the highlight stays off
  EXPECT_TRUE(Filled(kA, MenuColour(1)));
}

TEST_F(InteractionTest, AnUncoveredWindowIsRedrawnAsItWasWithoutTheErase) {
  Set("Debug", "Logging", "TRUE");
  Hotspot(1, 1, kA);
  Start();
  Move(20, 20);
  const std::string log = Log();
  Send({.id = MessageId::kPaint});  // uncovered: nothing was invalidated
  EXPECT_EQ(Log(), log);
  EXPECT_TRUE(Filled(kA, HighlightColour(1)));  // the pointer's light stays, no flicker
  Move(90, 90);
  EXPECT_TRUE(Filled({0, 0, 120, 120}, MenuColour(1)));
}

TEST_F(InteractionTest, MenuChangeShowsTheNewMenuAndIgnoresTheQuitFlag) {
  Hotspot(1, 1, kA, "_menu2", "TRUE");
  Hotspot(2, 1, kB, "_menu1");
  Start();
  Move(20, 20);
  Click(20, 20);
  EXPECT_FALSE(dlg->HasEnded());
  EXPECT_TRUE(Filled({0, 0, 120, 120}, MenuColour(2)));
  EXPECT_EQ(NewSounds(), (std::vector<std::string>{"over.wav", "change.wav"}));
  EXPECT_TRUE(sys.Launches().empty());

  Move(90, 90);  // menu 2's own hotspot and highlight picture
  EXPECT_TRUE(Filled(kB, HighlightColour(2)));
  Send({.id = MessageId::kPaint});
  Activate();  // a full repaint shows menu 2
  EXPECT_TRUE(Filled({0, 0, 120, 120}, MenuColour(2)));
}

TEST_F(InteractionTest, MenuTargetsOutsideOneToFortyLeaveTheMenuAsItIs) {
  // "_menu" alone reads its target from "nu" (0); _menu99 targets 99;
  // _menu-5 targets -5.
  Hotspot(1, 1, {0, 0, 10, 10}, "_menu");
  Hotspot(1, 2, {10, 0, 20, 10}, "_menu99");
  Hotspot(1, 3, {20, 0, 30, 10}, "_menu-5");
  Hotspot(1, 4, kA);
  Start();
  Move(20, 20);
  for (int32_t x : {5, 15, 25}) {
    SCOPED_TRACE(x);
    Click(x, 5);
    EXPECT_FALSE(dlg->HasEnded());
  }
  EXPECT_TRUE(Filled(kA, HighlightColour(1)));
  Move(30, 30);  // still in hotspot 4 of menu 1: nothing
  EXPECT_TRUE(Filled(kA, HighlightColour(1)));
  EXPECT_TRUE(Filled({0, 0, 10, 10}, MenuColour(1)));
  EXPECT_EQ(NewSounds(),
            (std::vector<std::string>{"over.wav", "change.wav", "change.wav", "change.wav"}));
}

TEST_F(InteractionTest, MenuWithoutPictureKeepsThePixelsButTakesItsHotspots) {
  Hotspot(1, 1, kA, "_menu3");
  Hotspot(3, 1, kB, "viewer.exe readme.txt");
  // A third highlight picture makes menu 3's sections read; menu3.bmp is missing.
  Picture("menu3h.bmp", MakeSolidBmp24(120, 120, HighlightColour(3)));
  Start();
  Click(20, 20);
  EXPECT_TRUE(Filled({0, 0, 120, 120}, MenuColour(1)));
  Activate();
  EXPECT_TRUE(Filled({0, 0, 120, 120}, MenuColour(1)));
  Click(90, 90);
  ASSERT_EQ(sys.Launches().size(), 1u);
  EXPECT_EQ(sys.Launches()[0].file, "viewer.exe");
}

TEST_F(InteractionTest, LaunchOpensTheProgramRepaintsAndStaysOpen) {
  Hotspot(1, 1, kA, "setup.exe /s /q", "FALSE");
  Hotspot(1, 2, kB, "readme.txt", "true");
  Hotspot(1, 3, {100, 100, 120, 120}, "\"notes.txt \"");  // quoted to keep the blank
  Start();
  Move(20, 20);
  Click(20, 20);
  EXPECT_TRUE(Filled(kA, MenuColour(1)));  // the repaint wiped the highlight
  // The hover state stays: a move inside lights nothing.
  Move(30, 30);
  EXPECT_TRUE(Filled(kA, MenuColour(1)));
  Click(80, 80);
  Click(110, 110);
  EXPECT_FALSE(dlg->HasEnded());
  ASSERT_EQ(sys.Launches().size(), 3u);
  EXPECT_EQ(sys.Launches()[0].file, "setup.exe");
  EXPECT_EQ(sys.Launches()[0].parameters, std::optional<std::string>("/s /q"));
  EXPECT_EQ(sys.Launches()[1].file, "readme.txt");
  EXPECT_EQ(sys.Launches()[1].parameters, std::nullopt);
  EXPECT_EQ(sys.Launches()[2].file, "notes.txt");
  EXPECT_EQ(sys.Launches()[2].parameters, std::optional<std::string>(""));
  EXPECT_EQ(NewSounds(),
            (std::vector<std::string>{"over.wav", "select.wav", "select.wav", "select.wav"}));
}

TEST_F(InteractionTest, QuitAfterExecuteClosesOnceTheClickIsHandled) {
  Hotspot(1, 1, kA, "setup.exe", "TRUE");
  Hotspot(1, 2, kB, "", "TRUE");
  for (int32_t at : {20, 80}) {
    SCOPED_TRACE(at);
    platform::headless::HeadlessSystem run;
    run.SetModuleFileName((project / "zelomar").string());
    bool after = false;
    run.QueueMessage({.id = MessageId::kActivate, .value = platform::kActive});
    run.QueueMessage({.id = MessageId::kMouseMove, .point = {at, at}});
    run.QueueMessage({.id = MessageId::kLButtonUp, .point = {at, at}});
    run.QueueCall([&after] { after = true; });
    EXPECT_EQ(platform::RunApplication(app, run), 0);
    EXPECT_FALSE(after);
    EXPECT_EQ(run.Launches().size(), at == 20 ? 1u : 0u);
    ASSERT_GE(run.Sounds().size(), 1u);
    EXPECT_EQ(run.Sounds().back().name, "select.wav");
    EXPECT_TRUE(run.Peers()[0]->hidden);
  }
}

// As Windows' shell does: a message box names the file and says why, then
// the hotspot goes on (the menu stays, or quits).
TEST_F(InteractionTest, WhatCannotBeOpenedIsToldThenTheHotspotGoesOn) {
  Hotspot(1, 1, kA, "manual.txt", "FALSE");
  Hotspot(1, 2, kB, "setup.exe /s", "TRUE");
  platform::headless::HeadlessSystem run;
  run.SetModuleFileName((project / "zelomar").string());
  size_t boxesAfterFirst = 0;
  bool after = false;
  run.QueueMessage({.id = MessageId::kActivate, .value = platform::kActive});
  run.QueueMessage({.id = MessageId::kLButtonUp, .point = {20, 20}});
  run.QueueCall([&] { boxesAfterFirst = run.MessageBoxes().size(); });
  run.QueueMessage({.id = MessageId::kLButtonUp, .point = {80, 80}});
  run.QueueCall([&after] { after = true; });
  EXPECT_EQ(platform::RunApplication(app, run), 0);
  EXPECT_EQ(boxesAfterFirst, 1u);
  EXPECT_FALSE(after);
  ASSERT_EQ(run.MessageBoxes().size(), 2u);
  EXPECT_EQ(run.MessageBoxes()[0].text, "Cannot open \"manual.txt\": it was not found.");
  EXPECT_EQ(run.MessageBoxes()[0].caption, "manual.txt");
  EXPECT_EQ(run.MessageBoxes()[1].text, "Cannot open \"setup.exe\": it was not found.");
  EXPECT_EQ(run.Launches().size(), 2u);
  EXPECT_TRUE(run.Peers()[0]->hidden);
}

TEST_F(InteractionTest, QuitAfterExecuteEndsTheDialogRightAfterTheClick) {
  Hotspot(1, 1, kA, "", "TRUE");
  Start();
  Move(20, 20);
  Click(20, 20);
  EXPECT_TRUE(dlg->HasEnded());
  EXPECT_EQ(dlg->Result(), platform::kIdCancel);
}

TEST_F(InteractionTest, MenuWithoutHighlightPictureStillRestoresAndPlays) {
  std::filesystem::remove(project / "menu1h.bmp");
  std::filesystem::remove(project / "menu2h.bmp");
  Hotspot(1, 1, kA);
  Hotspot(1, 2, {70, 70, 110, 110});
  Start();
  Move(20, 20);
  EXPECT_TRUE(Filled(kA, MenuColour(1)));
  Move(80, 80);
  Move(115, 115);
  EXPECT_TRUE(Filled({0, 0, 120, 120}, MenuColour(1)));
  EXPECT_EQ(NewSounds(), (std::vector<std::string>{"over.wav", "over.wav"}));
}

TEST_F(InteractionTest, HoverAndRepaintTraceLines) {
  Set("Debug", "Logging", "TRUE");
  Hotspot(1, 1, kA);
  Hotspot(1, 2, kB);
  Start();
  const size_t before = Log().size();
  Move(20, 20);    // first entry: highlight and the empty restore
  Move(80, 80);    // A to B: highlight B, restore A
  Move(110, 110);  // exit: restore B
  Activate();      // full repaint
  const std::string dc = "dc = " + std::to_string(dlg->GetDC()->Identity()) + ", rect = ";
  EXPECT_EQ(Log().substr(before), dc + "10,10,60,60\r\n" + dc + "0,0,0,0\r\n" + dc +
                                      "40,40,100,100\r\n" + dc + "10,10,60,60\r\n" + dc +
                                      "40,40,100,100\r\n" + dc + "0,0,120,120\r\n");
}

TEST_F(InteractionTest, MinimisedWindowDrawsItsIconCentred) {
  Start();
  Send({.id = MessageId::kMinimize, .value = 1});
  const platform::IconResource& icon = runner::MainFrameIcon();
  EXPECT_EQ(dlg->Icon(), &icon);
  const int32_t x0 = (120 - 32 + 1) / 2, y0 = (120 - 32 + 1) / 2;
  int differing = 0;
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) {
      const size_t i = static_cast<size_t>(y) * 32 + x;
      const Pixel want = icon.opaque[i] ? icon.pixels[i] : MenuColour(1);
      differing += At(x0 + x, y0 + y) != want;
    }
  EXPECT_EQ(differing, 0);
  Send({.id = MessageId::kMinimize, .value = 0});
  EXPECT_TRUE(Filled({0, 0, 120, 120}, MenuColour(1)));
}

class PaletteTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    std::vector<Pixel> colours(256, 0);
    colours[1] = MenuColour(1);
    colours[2] = HighlightColour(1);
    Picture("menu1.bmp", MakeBmp8(50, 50, colours, [](int32_t, int32_t) { return 1; }));
    Picture("menu1h.bmp", MakeBmp8(50, 50, colours, [](int32_t, int32_t) { return 2; }));
    Hotspot(1, 1, {0, 0, 10, 10});
  }
};

TEST_F(PaletteTest, PalettedPicturesPaintAndRealise) {
  auto& w = Open();
  ASSERT_TRUE(w.Slot(0)->palette);
  EXPECT_EQ(w.Slot(0)->palette->Entries().size(), 256u);
  EXPECT_TRUE(Filled({0, 0, 50, 50}, MenuColour(1)));
  Send({.id = MessageId::kQueryNewPalette});
  EXPECT_EQ(SelectedPalette(*w.GetDC()), &platform::DrawingContext::StockPalette());
  EXPECT_TRUE(sys.MessageBoxes().empty());
}

TEST_F(PaletteTest, APaletteThatCannotBeSelectedIsReportedAndThePaintGoesOn) {
  auto& w = Open();
  platform::headless::HeadlessSystem::RunIdle(w);  // every picture read, with its palette
  Activate();
  // A palette that was never created cannot be selected.
  for (int32_t s = 0; s < runner::CMenuRunnerDlg::kSlotCount; ++s)
    w.Slot(s)->palette = std::make_unique<platform::Palette>();
  Move(5, 5);  // highlight, then the empty restore: two paints meet the palette
  EXPECT_TRUE(Filled({0, 0, 10, 10}, HighlightColour(1)));
  ASSERT_EQ(sys.MessageBoxes().size(), 2u);
  EXPECT_EQ(sys.MessageBoxes()[0].text, "SelectPallete failed");
  EXPECT_EQ(sys.MessageBoxes()[0].caption, "zelomar");
  Send({.id = MessageId::kQueryNewPalette});
  ASSERT_EQ(sys.MessageBoxes().size(), 3u);
  EXPECT_EQ(sys.MessageBoxes()[2].text, "SelectPallete failed");
}

TEST_F(PaletteTest, DestroyReleasesEveryPalette) {
  auto& w = Open();
  sys.CloseDialog(w);
  for (int32_t s = 0; s < runner::CMenuRunnerDlg::kSlotCount; ++s)
    EXPECT_FALSE(w.Slot(s)->palette) << s;
  EXPECT_FALSE(w.Slot(0)->IsEmpty());
}

}  // namespace
}  // namespace zm::testing
