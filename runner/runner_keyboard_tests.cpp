// The runner without a mouse: keys move the hover highlight over the
// hotspots and act on it as a click would, M mutes, and everything a mouse
// user sees and hears stays as it was.

#include "runner/runner_fixture.h"

namespace zm::testing {
namespace {

using platform::kKeyAlt;
using platform::kKeyControl;
using platform::kKeyShift;
using platform::kVkDown;
using platform::kVkEnd;
using platform::kVkEscape;
using platform::kVkHome;
using platform::kVkLeft;
using platform::kVkReturn;
using platform::kVkRight;
using platform::kVkSpace;
using platform::kVkTab;
using platform::kVkUp;

// Menu 1, in reading order: 2 top left, 1 top right, 3 the bar below.
constexpr Rect kTopLeft{10, 10, 50, 40};
constexpr Rect kTopRight{70, 10, 110, 40};
constexpr Rect kBar{10, 60, 110, 100};
constexpr Rect kWhole{0, 0, 120, 120};

class KeyboardTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    TwoMenusWithSounds();
    Hotspot(1, 1, kTopRight, "_menu2", "TRUE");
    Hotspot(1, 2, kTopLeft, "setup.exe /s", "FALSE");
    Hotspot(1, 3, kBar, "", "TRUE");
    Hotspot(2, 1, kTopLeft, "_menu1");
  }
  // Only `lit` of menu 1's hotspots shows highlighted.
  static Rect RectOf(int32_t hotspot) {
    return hotspot == 1 ? kTopRight : hotspot == 2 ? kTopLeft : hotspot == 3 ? kBar : Rect{};
  }
  bool OnlyLit(const Rect& lit) {
    for (const Rect& r : {kTopLeft, kTopRight, kBar})
      if (!Filled(r, r == lit ? HighlightColour(1) : MenuColour(1))) return false;
    return true;
  }
};

TEST_F(KeyboardTest, KeysMoveTheHighlightInReadingOrderAndByDirection) {
  struct Step {
    int32_t key;
    uint32_t modifiers;
    int32_t hotspot;
  };
  const Step steps[] = {
      {kVkTab, 0, 2},
      {kVkTab, 0, 1},
      {kVkTab, 0, 3},
      {kVkTab, 0, 2},          // round
      {kVkTab, kKeyShift, 3},  // and back
      {kVkHome, 0, 2},
      {kVkEnd, 0, 3},
      {kVkUp, 0, 2},  // both above are as near: the first
                      // in reading order
      {kVkRight, 0, 1},
      {kVkDown, 0, 3},
      {kVkLeft, 0, 3},  // nothing to the left: stays
  };
  Start();
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "key " << s.key << " to " << s.hotspot);
    Key(s.key, s.modifiers);
    EXPECT_TRUE(OnlyLit(RectOf(s.hotspot)));
    EXPECT_FALSE(dlg->HasEnded());
  }
  // One pass-over sound per move, none where the highlight stayed.
  EXPECT_EQ(NewSounds(), std::vector<std::string>(10, "over.wav"));
}

TEST_F(KeyboardTest, FromNothingArrowsStartAtEitherEnd) {
  for (const auto& [key, hotspot] : std::vector<std::pair<int32_t, int32_t>>{
           {kVkDown, 2}, {kVkRight, 2}, {kVkUp, 3}, {kVkLeft, 3}}) {
    SCOPED_TRACE(key);
    Start();
    Key(key);
    EXPECT_TRUE(OnlyLit(RectOf(hotspot)));
  }
}

TEST_F(KeyboardTest, TheKeyboardHighlightPaintsAndTracesAsTheMouseDoes) {
  Set("Debug", "Logging", "TRUE");
  Start();
  const size_t before = Log().size();
  Key(kVkTab);  // first entry: highlight and the empty restore
  Key(kVkTab);  // on to the next: highlight it, restore the first
  Key(kVkTab);
  Key(kVkTab, kKeyShift);  // back to one already lit: nothing
  Key(kVkTab, kKeyShift);
  const std::string dc = "dc = " + std::to_string(dlg->GetDC()->Identity()) + ", rect = ";
  EXPECT_EQ(Log().substr(before), dc + "10,10,50,40\r\n" + dc + "0,0,0,0\r\n" +           //
                                      dc + "70,10,110,40\r\n" + dc + "10,10,50,40\r\n" +  //
                                      dc + "10,60,110,100\r\n" + dc + "70,10,110,40\r\n" + dc +
                                      "70,10,110,40\r\n" + dc + "10,60,110,100\r\n" + dc +
                                      "10,10,50,40\r\n" + dc + "70,10,110,40\r\n");
}

TEST_F(KeyboardTest, ReturnAndSpaceActAsAClickOnTheHighlight) {
  for (int32_t act : {kVkReturn, kVkSpace}) {
    SCOPED_TRACE(act);
    Start();
    const size_t launches = sys.Launches().size();
    Key(kVkTab);  // setup.exe /s, stays open
    Key(act);
    ASSERT_EQ(sys.Launches().size(), launches + 1);
    EXPECT_EQ(sys.Launches().back().file, "setup.exe");
    EXPECT_EQ(sys.Launches().back().parameters, std::optional<std::string>("/s"));
    EXPECT_FALSE(dlg->HasEnded());
    EXPECT_TRUE(Filled(kWhole, MenuColour(1)));  // the repaint wiped the highlight

    Key(kVkTab);  // and put it out: Tab starts again from the first, visibly
    EXPECT_TRUE(OnlyLit(kTopLeft));
    Key(kVkTab);  // _menu2: its quit flag is ignored
    Key(act);
    EXPECT_TRUE(Filled(kWhole, MenuColour(2)));
    // After a menu change the highlight starts on nothing.
    Key(kVkTab);
    EXPECT_TRUE(Filled(kTopLeft, HighlightColour(2)));
    Key(act);  // back to menu 1
    EXPECT_TRUE(Filled(kWhole, MenuColour(1)));

    Key(kVkEnd);  // empty action, quit after
    Key(act);
    EXPECT_TRUE(dlg->HasEnded());
    EXPECT_EQ(dlg->Result(), platform::kIdCancel);  // closed, as by the click
    EXPECT_EQ(NewSounds(), (std::vector<std::string>{"over.wav", "select.wav", "over.wav",
                                                     "over.wav", "change.wav", "over.wav",
                                                     "change.wav", "over.wav", "select.wav"}));
    sys.CloseDialog(*dlg);
    dlg.reset();
  }
}

TEST_F(KeyboardTest, WithoutAKeyboardHighlightReturnAndEscapeEndTheDialogAsBefore) {
  struct Case {
    const char* name;
    std::function<void()> before;
    int32_t key;
    int32_t result;
  };
  const Case cases[] = {
      {"nothing lit, Return", [] {}, kVkReturn, platform::kIdOk},
      {"nothing lit, Escape", [] {}, kVkEscape, platform::kIdCancel},
      // The mouse's highlight is not the keyboard's: Enter keeps its meaning.
      {"mouse on a hotspot, Return", [this] { Move(20, 20); }, kVkReturn, platform::kIdOk},
      {"highlight put out, Return", [this] { Key(kVkTab), Key(kVkEscape); }, kVkReturn,
       platform::kIdOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    c.before();
    Key(kVkSpace);  // Space alone does nothing
    EXPECT_FALSE(dlg->HasEnded());
    Key(c.key);
    EXPECT_TRUE(dlg->HasEnded());
    EXPECT_EQ(dlg->Result(), c.result);
    EXPECT_TRUE(sys.Launches().empty());
    sys.CloseDialog(*dlg);
    dlg.reset();
  }
}

TEST_F(KeyboardTest, EscapePutsOutTheKeyboardHighlightFirst) {
  Start();
  Key(kVkTab);
  Key(kVkEscape);
  EXPECT_FALSE(dlg->HasEnded());
  EXPECT_TRUE(OnlyLit({}));
  Key(kVkTab);  // starts again from the first
  EXPECT_TRUE(OnlyLit(kTopLeft));
}

TEST_F(KeyboardTest, AHighlightARepaintWipedIsNoLongerLit) {
  struct Wipe {
    const char* name;
    std::function<void()> wipe;
  };
  const Wipe wipes[] = {
      {"a launch by Return", [this] { Key(kVkReturn); }},
      {"deactivated and activated again",
       [this] { Activate(platform::kInactive), Activate(platform::kActive); }},
  };
  for (const Wipe& w : wipes) {
    SCOPED_TRACE(w.name);
    // Return is the dialog's again: nothing is launched a second time.
    Start();
    Key(kVkTab);  // setup.exe /s
    w.wipe();
    EXPECT_TRUE(OnlyLit({}));
    const size_t launches = sys.Launches().size();
    Key(kVkReturn);
    EXPECT_TRUE(dlg->HasEnded());
    EXPECT_EQ(dlg->Result(), platform::kIdOk);
    EXPECT_EQ(sys.Launches().size(), launches);
    sys.CloseDialog(*dlg);
    // The first Escape closes: there is no light to put out.
    Start();
    Key(kVkTab);
    w.wipe();
    Key(kVkEscape);
    EXPECT_TRUE(dlg->HasEnded());
    sys.CloseDialog(*dlg);
    // Home lights the first hotspot, the one lit before, visibly again.
    Start();
    Key(kVkTab);
    w.wipe();
    Key(kVkHome);
    EXPECT_TRUE(OnlyLit(kTopLeft));
    sys.CloseDialog(*dlg);
  }
}

TEST_F(KeyboardTest, HotspotsNoPointerInThePictureCanHitGetNoStop) {
  Hotspot(1, 4, {200, 10, 300, 110}, "beyond.exe");  // wholly right of the picture
  Hotspot(1, 5, {110, 110, 200, 200});               // partly inside: a stop
  Hotspot(1, 6, {-50, -50, 0, 0});                   // above and left of it
  Start();
  const Rect partly{110, 110, 120, 120};
  for (const Rect& lit : {kTopLeft, kTopRight, kBar, partly, kTopLeft}) {
    Key(kVkTab);
    EXPECT_TRUE(OnlyLit(lit));
  }
  Key(kVkEnd);
  EXPECT_TRUE(Filled(partly, HighlightColour(1)));
  Key(kVkHome);
  Key(kVkLeft);  // nothing reachable to the left
  EXPECT_TRUE(OnlyLit(kTopLeft));
  EXPECT_EQ(NewSounds(), std::vector<std::string>(7, "over.wav"));
  EXPECT_TRUE(sys.Launches().empty());
}

TEST_F(KeyboardTest, TheMouseTakesOverAndTheKeysGoOnFromWhereItIs) {
  Start();
  Key(kVkTab);
  Move(20, 20);  // inside the keyboard's hotspot: nothing changes
  EXPECT_TRUE(OnlyLit(kTopLeft));
  Move(90, 20);  // into another: the mouse's now
  EXPECT_TRUE(OnlyLit(kTopRight));
  Key(kVkTab);  // on from the hotspot under the mouse
  EXPECT_TRUE(OnlyLit(kBar));
  Move(115, 115);  // off every hotspot
  EXPECT_TRUE(OnlyLit({}));
  EXPECT_EQ(NewSounds(), std::vector<std::string>(3, "over.wav"));
  Key(kVkEscape);  // the mouse put the light out: Escape is the dialog's again
  EXPECT_TRUE(dlg->HasEnded());
}

TEST_F(KeyboardTest, FOneDoesNothingThereIsNoHelp) {
  constexpr int32_t kVkF1 = 0x70;
  Start();
  Key(kVkTab);
  Key(kVkF1);
  EXPECT_FALSE(dlg->HasEnded());
  EXPECT_TRUE(OnlyLit(kTopLeft));
  EXPECT_TRUE(sys.MessageBoxes().empty());
  EXPECT_TRUE(sys.Launches().empty());
  EXPECT_EQ(NewSounds(), std::vector<std::string>{"over.wav"});
}

TEST_F(KeyboardTest, KeysDoNothingWhileInactiveOrWithControlOrAlt) {
  Open();
  Key(kVkTab);
  EXPECT_TRUE(OnlyLit({}));
  Activate();
  Key(kVkTab, kKeyControl);
  Key(kVkTab, kKeyAlt);
  Key('M', kKeyControl);
  EXPECT_TRUE(Filled(kWhole, MenuColour(1)));
  Key(kVkTab);  // not muted: the pass-over sound plays
  EXPECT_EQ(SoundNames(), (std::vector<std::string>{"startup.wav", "over.wav"}));
}

TEST_F(KeyboardTest, AMenuWithoutHotspotsLeavesTheKeysToTheDialog) {
  Hotspot(1, 1, {50, 50, 40, 60});  // inverted: never hit
  Hotspot(1, 2, {});
  Hotspot(1, 3, {});
  Start();
  for (int32_t key : {kVkTab, kVkHome, kVkDown, kVkSpace}) Key(key);
  EXPECT_TRUE(Filled(kWhole, MenuColour(1)));
  EXPECT_TRUE(NewSounds().empty());
  Key(kVkReturn);
  EXPECT_TRUE(dlg->HasEnded());
}

TEST_F(KeyboardTest, MTurnsEverySoundOffAndOn) {
  Start();
  Key('M');
  Key(kVkTab);
  Key(kVkReturn);  // launch: no select sound
  Move(90, 20);    // pass-over by the mouse: none either
  Click(90, 20);   // menu change: none
  EXPECT_TRUE(Filled(kWhole, MenuColour(2)));
  // Muting stops a sound still playing: the empty name, and nothing since.
  EXPECT_EQ(NewSounds(), std::vector<std::string>{""});
  Key('M', kKeyShift);
  Key(kVkTab);
  EXPECT_EQ(NewSounds(), (std::vector<std::string>{"", "over.wav"}));
}

TEST_F(KeyboardTest, StartedMutedNotEvenTheStartUpSoundPlays) {
  runner::CMenuRunnerApp muted({.muted = true, .folder = ""});
  platform::headless::HeadlessSystem run;
  run.SetModuleFileName((project / "zelomar").string());
  run.QueueMessage({.id = MessageId::kActivate, .value = platform::kActive});
  run.QueueMessage({.id = MessageId::kKeyDown, .value = kVkTab});
  run.QueueMessage({.id = MessageId::kKeyDown, .value = 'M'});
  run.QueueMessage({.id = MessageId::kKeyDown, .value = kVkTab});
  EXPECT_EQ(platform::RunApplication(muted, run), 0);
  std::vector<std::string> names;
  for (const auto& sound : run.Sounds()) names.push_back(sound.name);
  EXPECT_EQ(names, std::vector<std::string>{"over.wav"});
}

}  // namespace
}  // namespace zm::testing
