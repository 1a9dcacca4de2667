// The runner shows menu 1 after reading only what menu 1 needs and the
// headers that count the menus; the other pictures are read afterwards,
// while the window is idle, or at once when a paint needs them. Nothing the
// user sees or hears depends on when that happens.

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "runner/loading_order.h"
#include "runner/runner_fixture.h"

namespace zm::testing {
namespace {

using platform::headless::HeadlessSystem;

class LoadingTest : public RunnerTest {
 protected:
  // Three menus of 40 x 30 that lead from one to the next, each with a
  // hotspot at its own place.
  void ThreeLinkedMenus() {
    Menus(40, 30, 3);
    Hotspot(1, 1, {0, 0, 10, 10}, "_menu2");
    Hotspot(2, 1, {20, 0, 30, 10}, "_menu3");
    Hotspot(2, 2, {0, 20, 10, 30}, "_menu1");
    Hotspot(3, 1, {0, 0, 10, 10}, "_menu1");
    Set("Debug", "Logging", "TRUE");
  }
};

TEST_F(LoadingTest, TheFirstPaintComesBeforeTheOtherPicturesAreRead) {
  ThreeLinkedMenus();
  auto& w = Open();
  EXPECT_TRUE(Filled({0, 0, 40, 30}, MenuColour(1)));
  EXPECT_FALSE(w.Slot(0)->IsEmpty());
  // Menu 1's highlight picture too waits for the idle loop (or a hover).
  for (int32_t slot : {40, 1, 2, 41, 42}) {
    EXPECT_TRUE(w.IsPending(slot)) << slot;
    EXPECT_TRUE(w.Slot(slot)->IsEmpty()) << slot;
  }
  // What is on disk now is what shows: nothing of it was read before.
  const Pixel menu2 = Rgb(1, 2, 3), lit2 = Rgb(4, 5, 6);
  Picture("menu2.bmp", MakeSolidBmp24(40, 30, menu2));
  Picture("menu2h.bmp", MakeSolidBmp24(40, 30, lit2));

  Activate();
  Click(5, 5);
  EXPECT_TRUE(Filled({0, 0, 40, 30}, menu2));
  EXPECT_TRUE(w.IsPending(41));  // the click needed the picture only
  Move(25, 5);                   // a hover on the highlight picture not read yet
  EXPECT_TRUE(Filled({20, 0, 30, 10}, lit2));
  EXPECT_TRUE(Filled({0, 0, 20, 30}, menu2));
  EXPECT_TRUE(w.IsPending(2));  // menu 3 still waits for the idle loop
}

TEST_F(LoadingTest, InputBeforeTheLoadingEndsLooksAndSoundsAsAfterIt) {
  ThreeLinkedMenus();
  Set("PassOverSound", "1", "over.wav");
  Set("MenuChangeSound", "1", "change.wav");
  struct Run {
    std::string log;
    std::vector<Pixel> pixels;
    std::vector<std::string> sounds;
  };
  auto run = [&](bool idleFirst) {
    const size_t soundsBefore = sys.Sounds().size();
    auto& w = Open();
    if (idleFirst) HeadlessSystem::RunIdle(w);
    EXPECT_EQ(w.HasPending(), !idleFirst);
    Activate();
    Move(5, 5);
    Click(5, 5);  // to menu 2
    Move(25, 5);
    Move(35, 25);
    Move(5, 25);
    Click(5, 25);  // back to menu 1
    Move(5, 5);
    Click(5, 5);
    Move(25, 5);
    Click(25, 5);  // to menu 3
    Move(5, 5);
    // Each window has a drawing context of its own; the rest must match.
    std::string log = Log();
    const std::string dc = "dc = " + std::to_string(w.GetDC()->Identity());
    for (size_t at = log.find(dc); at != std::string::npos; at = log.find(dc, at))
      log.replace(at, dc.size(), "dc");
    std::vector<std::string> sounds = SoundNames();
    sounds.erase(sounds.begin(), sounds.begin() + static_cast<ptrdiff_t>(soundsBefore));
    Run r{log, w.GetSurface().Pixels(), sounds};
    sys.CloseDialog(w);
    return r;
  };
  const Run loaded = run(true);
  const Run loading = run(false);
  EXPECT_EQ(loading.log, loaded.log);
  EXPECT_EQ(loading.pixels, loaded.pixels);
  EXPECT_EQ(loading.sounds, loaded.sounds);
}

TEST_F(LoadingTest, APictureThatTurnsOutBrokenEndsTheCountAsAtStartUp) {
  Menus(20, 10, 4);
  MenuLadder(5);
  auto damage = [&] {
    Picture("menu3.bmp", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    std::filesystem::remove(project / "menu2h.bmp");
  };
  auto& lazy = Open();
  damage();  // after the headers were counted, before the pictures are read
  HeadlessSystem::RunIdle(lazy);
  EXPECT_FALSE(lazy.HasPending());
  auto state = [this](const runner::CMenuRunnerDlg& w) {
    std::vector<int> s;
    for (int32_t slot = 0; slot < runner::CMenuRunnerDlg::kSlotCount; ++slot)
      s.push_back(w.Slot(slot)->IsEmpty() ? 0 : 1);
    for (int m : MenusWithHotspots(5)) s.push_back(m);
    return s;
  };
  const std::vector<int> afterDamage = state(lazy);
  sys.CloseDialog(lazy);
  auto& eager = Open();
  HeadlessSystem::RunIdle(eager);
  const std::vector<int> fromStart = state(eager);
  EXPECT_EQ(afterDamage, fromStart);
  // Menus 1 and 2 have pictures, only menu 1 a highlight picture; the
  // sections of menus 1 and 2 were read.
  EXPECT_EQ(std::accumulate(fromStart.begin(), fromStart.begin() + 80, 0), 3);
  EXPECT_EQ(std::vector<int>(fromStart.begin() + 80, fromStart.end()), (std::vector<int>{1, 2}));
}

// The user is on menu 3, already read and shown, when the idle loop finds
// menu 2's pictures broken.
class LaterFailureTest : public LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    Menus(40, 30, 3);
    Set("SelectSound", "1", "select.wav");
    Hotspot(1, 1, {0, 0, 10, 10}, "_menu3");
    Hotspot(3, 1, {0, 0, 10, 10}, "viewer.exe");
    Start();
    Click(5, 5);
    EXPECT_TRUE(Filled({0, 0, 40, 30}, MenuColour(3)));
  }
  void BreakMenuTwo(bool picture, bool highlight) {
    const Bytes gif{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (picture) Picture("menu2.bmp", gif);
    if (highlight) Picture("menu2h.bmp", gif);
    HeadlessSystem::RunIdle(*dlg);
  }
};

TEST_F(LaterFailureTest, APictureOnTheScreenStaysAndNoHighlightOutlivesThePointer) {
  Move(5, 5);  // menu 3's highlight picture is read and shown
  EXPECT_TRUE(Filled({0, 0, 10, 10}, HighlightColour(3)));
  BreakMenuTwo(true, true);
  // Menu 3 has lost its hotspots with the count; its pictures stay.
  Move(35, 25);
  EXPECT_TRUE(Filled({0, 0, 40, 30}, MenuColour(3)));
  Move(5, 5);
  Activate();  // a full repaint
  EXPECT_TRUE(Filled({0, 0, 40, 30}, MenuColour(3)));
  // Menus not yet shown are dropped as at start-up.
  EXPECT_TRUE(dlg->Slot(1)->IsEmpty());
  EXPECT_TRUE(dlg->Slot(41)->IsEmpty());
  EXPECT_FALSE(dlg->Slot(2)->IsEmpty());
}

TEST_F(LaterFailureTest, AKeyboardHighlightOnAHotspotThatIsGoneDoesNothing) {
  Key(platform::kVkTab);
  EXPECT_TRUE(Filled({0, 0, 10, 10}, HighlightColour(3)));
  BreakMenuTwo(false, true);
  EXPECT_TRUE(Filled({0, 0, 40, 30}, MenuColour(3)));  // put out with its hotspot
  Key(platform::kVkReturn);
  EXPECT_TRUE(sys.Launches().empty());
  const std::vector<std::string> sounds = SoundNames();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "select.wav"), 0);
  EXPECT_TRUE(Filled({0, 0, 40, 30}, MenuColour(3)));
}

// A picture that grows after the headers were counted is read, by the idle
// loop or at the click that needs it, only as far as its pixels reach; one
// whose header now claims more than a picture may take is refused unread,
// with the reason on standard error, and ends the count as a broken one.
TEST_F(LoadingTest, APictureGrownAfterTheProbeIsReadOnlyAsFarAsItsPixels) {
  const Bytes solid = MakeSolidBmp24(40, 30, Rgb(1, 2, 3));
  const struct {
    const char* name;
    Bytes grownFrom;
    bool byIdle;
    bool shown;
  } cases[] = {
      {"grown to 2 GB, read at the click", solid, false, true},
      {"grown to 2 GB, read while idle", solid, true, true},
      {"claiming 2.7 GB, at the click", BmpHeaders(30000, 30000, 24, 0, 0), false, false},
      {"claiming 2.7 GB, while idle", BmpHeaders(30000, 30000, 24, 0, 0), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThreeLinkedMenus();
    auto& w = Open();
    ASSERT_TRUE(w.IsPending(1));
    Picture("menu2.bmp", c.grownFrom);
    std::filesystem::resize_file(project / "menu2.bmp", uint64_t{2} << 30);
    ::testing::internal::CaptureStderr();
    if (c.byIdle) HeadlessSystem::RunIdle(w);
    Activate();
    Click(5, 5);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(w.IsPending(1));
    if (c.shown) {
      EXPECT_TRUE(Filled({0, 0, 40, 30}, Rgb(1, 2, 3)));
      EXPECT_EQ(w.Slot(1)->Block()->Bytes().size(), solid.size());
      EXPECT_EQ(said, "");
    } else {
      EXPECT_TRUE(w.Slot(1)->IsEmpty());
      EXPECT_TRUE(w.Slot(2)->IsEmpty());  // the count ends there
      EXPECT_NE(said.find("menu2.bmp is not shown: its header and pixel data take 2147483634 "
                          "bytes, more than the 128 MiB a picture may take"),
                std::string::npos)
          << said;
    }
    sys.CloseDialog(w);
  }
}

TEST_F(LoadingTest, PicturesTooLargeAtStartUpAreNamedAndEndTheCount) {
  Menus(40, 30, 3);
  // Read at start-up (menu 1's highlight picture) and counted by the probe
  // (menu 3's picture).
  for (const char* name : {"menu1h.bmp", "menu3.bmp"}) {
    Picture(name, BmpHeaders(30000, 30000, 24, 0, 0));
    std::filesystem::resize_file(project / name, uint64_t{2} << 30);
  }
  ::testing::internal::CaptureStderr();
  auto& w = Open();
  const std::string said = ::testing::internal::GetCapturedStderr();
  for (const char* name : {"menu1h.bmp", "menu3.bmp"})
    EXPECT_NE(said.find(std::string(name) + " is not shown: its header and pixel data take"),
              std::string::npos)
        << said;
  EXPECT_TRUE(w.Slot(40)->IsEmpty());
  EXPECT_FALSE(w.IsPending(41));  // the highlight pictures end at the first
  EXPECT_TRUE(w.IsPending(1));
  EXPECT_FALSE(w.IsPending(2));  // the menus end before menu 3
  EXPECT_TRUE(Filled({0, 0, 40, 30}, MenuColour(1)));
}

TEST_F(LoadingTest, TheMenuOnScreenAndTheMenusItLeadsToAreReadFirst) {
  MenuConfig config;
  const char* actions[] = {"_menu3", "setup.exe /s", "_menu39", "_menu3", "_menu45", "_menu2"};
  for (int32_t h = 1; h <= 6; ++h) config.actions[static_cast<size_t>(h - 1)] = actions[h - 1];
  const std::vector<int32_t> order = runner::PictureLoadingOrder(config, 1);
  EXPECT_EQ(std::vector<int32_t>(order.begin(), order.begin() + 10),
            (std::vector<int32_t>{0, 40, 2, 38, 1, 42, 78, 41, 3, 43}));
  std::vector<int32_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int32_t> all(80);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(sorted, all);  // every slot once

  // The idle loop follows it: one piece reads menu 1's small highlight
  // picture, the next menu 3's picture.
  Menus(20, 10, 3);
  Hotspot(1, 1, {0, 0, 5, 5}, "_menu3");
  auto& w = Open();
  EXPECT_TRUE(w.OnIdle());
  EXPECT_FALSE(w.IsPending(40));
  EXPECT_TRUE(w.IsPending(2));
  EXPECT_TRUE(w.OnIdle());
  EXPECT_FALSE(w.IsPending(2));
  EXPECT_TRUE(w.IsPending(1));
}

}  // namespace
}  // namespace zm::testing
