/*
 * Tests MenuConfig in two ways: by filling its tables in memory and asking HitTest and GetHotspot,
 * and by loading it from real ini files in a temporary directory. The file tests write raw bytes
 * or the keys the wizard would write, then load through a ConfigFile opened on the same path, or
 * compare the file's exact text. Calls number menus and hotspots from 1, while the tables are
 * indexed from 0, so rectangles[1][2] is menu 2, hotspot 3.
 */
#include "project/menu_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "project/config_file.h"
#include "project/hotspot_action.h"
#include "project/quit_flag.h"
#include "project/rect_text.h"
#include "tests/support/example_project.h"
#include "tests/support/file_contents.h"
#include "tests/support/ini_encodings.h"
#include "tests/support/temp_dir.h"

namespace zm {
namespace {

// Left and top edges belong to a hotspot, right and bottom edges do not: for 10,20,110,60 the
// point (109, 59) hits and (110, 30) misses. Where rectangles overlap the lower number wins, so
// (360, 360) gives 3, while (420, 420) lies in hotspot 7 alone.
TEST(MenuConfigTest, HitTestFindsLowestNumberedHotspotContainingPoint) {
  auto config = std::make_unique<MenuConfig>();
  auto& menu2 = config->rectangles[1];
  menu2[0] = ParseRectText("10,20,110,60");
  menu2[1] = ParseRectText("110,60,10,20");  // never normalised: holds no point
  menu2[2] = Rect{300, 300, 400, 400};       // hotspot 3
  menu2[6] = Rect{350, 350, 450, 450};       // hotspot 7 overlaps 3
  // The last slot, hotspot 50, with negative coordinates: it covers -5 to -1 on both axes, so (0,
  // 0) is already outside.
  menu2[49] = ParseRectText("-5,-5,0,0");

  struct Case {
    Point point;
    int32_t expected;
  };
  for (const Case& c : std::vector<Case>{{{10, 20}, 1},
                                         {{109, 59}, 1},
                                         {{110, 30}, 0},
                                         {{50, 60}, 0},
                                         {{9, 20}, 0},
                                         {{360, 360}, 3},
                                         {{420, 420}, 7},
                                         {{-5, -5}, 50},
                                         {{0, 0}, 0}}) {
    EXPECT_EQ(config->HitTest(2, c.point), c.expected) << c.point.x << "," << c.point.y;
  }
  EXPECT_EQ(config->HitTest(1, {50, 30}), 0);  // an all-zero menu has no hotspot
  // 0 and 41 lie just outside the valid menus 1 to 40; a bad number answers "no hotspot" like an
  // empty menu does.
  for (int32_t menu : {0, -1, 41, 1000}) EXPECT_EQ(config->HitTest(menu, {50, 30}), 0);
}

TEST(MenuConfigTest, GetHotspotOutsideTheTablesIsEmpty) {
  auto config = std::make_unique<MenuConfig>();
  // The same entry in both layouts: rectangles is indexed by menu and hotspot, the text tables by
  // one flat index, here (40 - 1) * 50 + (50 - 1) = 1999.
  config->rectangles[39][49] = Rect{1, 2, 3, 4};
  config->actions[1999] = "_menu1";
  config->quitFlags[1999] = "TRUE";
  EXPECT_EQ(config->GetHotspot(40, 50), (Hotspot{{1, 2, 3, 4}, "_menu1", "TRUE"}));
  // Each number needs its own range check, because a flat index alone can look valid: {1, 51}
  // would give 50, which is the slot of menu 2, hotspot 1. {40, 51} would give 2000, one past the
  // end.
  for (auto [menu, hotspot] : std::vector<std::pair<int32_t, int32_t>>{
           {0, 1}, {41, 1}, {1, 0}, {1, 51}, {40, 51}, {-3, -3}}) {
    EXPECT_EQ(config->GetHotspot(menu, hotspot), Hotspot{}) << menu << "/" << hotspot;
  }
}

// Each test gets a new fixture. SetUp only names the ini file; the first write creates it. The
// ASSERT_ macros in the helpers return from the helper alone, so a test goes on after a failed
// write.
class MenuConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override { file_.SetPath((dir_ / "zelomar.ini").string()); }

  std::string Contents() const { return testing::ReadText(file_.Path()); }
  // What the wizard writes when a hotspot is marked.
  void MarkHotspot(int32_t menu, int32_t k, Rect rect, const std::string& action, bool quit) {
    // Marking hotspot 2 of menu 1 sets key "2" in Rectangles1, Executable1 and QuitAfterExecute1.
    // New sections are added to the file in the order of these writes, which the exact text
    // comparisons depend on.
    const std::string n = std::to_string(menu), key = std::to_string(k);
    ASSERT_TRUE(file_.WriteValue("Rectangles" + n, key, FormatRectText(rect)));
    ASSERT_TRUE(file_.WriteValue("Executable" + n, key, action));
    ASSERT_TRUE(file_.WriteValue("QuitAfterExecute" + n, key, QuitFlagText(quit)));
  }
  // What the wizard's Configure writes when confirmed.
  void Configure(const std::string& title, const std::string& sound) {
    // Title first, then the three sounds: the order in which the sections appear in a new file.
    ASSERT_TRUE(file_.WriteValue("General", "Title", title));
    ASSERT_TRUE(file_.WriteValue("PassOverSound", "1", sound));
    ASSERT_TRUE(file_.WriteValue("SelectSound", "1", sound));
    ASSERT_TRUE(file_.WriteValue("MenuChangeSound", "1", sound));
  }

  // Declared before file_, so the directory outlives the ConfigFile that points into it.
  testing::TempDir dir_{"menu-config"};
  ConfigFile file_;
};

TEST_F(MenuConfigFileTest, WizardSessionGivesTheDocumentedFileAndRunnerReadsIt) {
  MarkHotspot(1, 1, {12, 40, 180, 72}, "..\\bin\\myprog.exe", true);
  MarkHotspot(1, 2, {12, 80, 180, 112}, MakeMenuAction(2), false);
  Configure("Change this to the wording you want in the title bar", "chimes.wav");
  EXPECT_EQ(Contents(), testing::kExampleProjectIni);

  // The runner with one highlight picture reads menus 1 and 2, then the settings.
  const ConfigFile runnerFile(file_.Path());
  auto config = std::make_unique<MenuConfig>();
  config->LoadMenu(runnerFile, 1);
  config->LoadMenu(runnerFile, 2);
  config->LoadSettings(runnerFile);

  EXPECT_EQ(config->title, "Change this to the wording you want in the title bar");
  EXPECT_EQ(config->passOverSound, "chimes.wav");
  EXPECT_EQ(config->selectSound, "chimes.wav");
  EXPECT_EQ(config->menuChangeSound, "chimes.wav");
  EXPECT_EQ(config->GetHotspot(1, 1), (Hotspot{{12, 40, 180, 72}, "..\\bin\\myprog.exe", "TRUE"}));
  EXPECT_EQ(config->GetHotspot(1, 2), (Hotspot{{12, 80, 180, 112}, "_menu2", "FALSE"}));
  EXPECT_EQ(config->GetHotspot(1, 3), Hotspot{});
  // Row 100 is between 80 and 112, inside hotspot 2; hotspot 1 ends at 72.
  EXPECT_EQ(config->HitTest(1, {100, 100}), 2);
  EXPECT_EQ(DecodeAction(config->GetHotspot(1, 2).action).targetMenu, 2);
  EXPECT_TRUE(IsQuitFlagSet(config->GetHotspot(1, 1).quitAfterExecute));
  // The file has no sections for menu 2, so loading it must give empty entries and not fail.
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) EXPECT_EQ(config->GetHotspot(2, h), Hotspot{});
}

// Notepad's "Unicode" save: the runner reads it, the wizard's writes keep it UTF-16 LE.
TEST_F(MenuConfigFileTest, Utf16FileIsReadAndStaysUtf16) {
  testing::WriteText(file_.Path(),
                     ini_cases::Utf16LeFile(u"[Rectangles1]\r\n1=12,40,180,72\r\n"
                                            u"[Executable1]\r\n1=Pr\u00fcfung.bat one\r\n"
                                            u"[General]\r\nTitle=Men\u00fc\r\n"));
  MarkHotspot(1, 2, {12, 80, 180, 112}, MakeMenuAction(2), false);
  Configure(ini_cases::kCaidan, ini_cases::kNote + ".wav");
  // A new key goes to the end of its existing section, Title is replaced where it stands, and
  // sections that did not exist are added at the end of the file.
  EXPECT_EQ(Contents(),
            ini_cases::Utf16LeFile(
                u"[Rectangles1]\r\n1=12,40,180,72\r\n2=12,80,180,112\r\n"
                u"[Executable1]\r\n1=Pr\u00fcfung.bat one\r\n2=_menu2\r\n"
                u"[General]\r\nTitle=\u83dc\u5355\r\n[QuitAfterExecute1]\r\n2=FALSE\r\n"
                u"[PassOverSound]\r\n1=\U0001F3B5.wav\r\n[SelectSound]\r\n1=\U0001F3B5.wav\r\n"
                u"[MenuChangeSound]\r\n1=\U0001F3B5.wav\r\n"));

  const ConfigFile runnerFile(file_.Path());
  auto config = std::make_unique<MenuConfig>();
  config->LoadMenu(runnerFile, 1);
  config->LoadSettings(runnerFile);
  EXPECT_EQ(config->title, ini_cases::kCaidan);
  EXPECT_EQ(config->passOverSound, ini_cases::kNote + ".wav");
  // Loaded text is UTF-8 whatever the file's encoding. The literal is split because \xBC would
  // otherwise take the following "f" as another hex digit. The flag is empty since only hotspot 2
  // was given one.
  EXPECT_EQ(config->GetHotspot(1, 1), (Hotspot{{12, 40, 180, 72},
                                               "Pr\xC3\xBC"
                                               "fung.bat one",
                                               ""}));
  EXPECT_EQ(config->HitTest(1, {100, 100}), 2);
}

TEST_F(MenuConfigFileTest, ReopenedMenuReplacesOnlyTheKeysMarkedAgain) {
  // Hotspot 3, for example, gets 3,3,30,30. Only hotspots 1 and 2 are written again below, so 3 to
  // 5 must keep these values.
  for (int32_t k = 1; k <= 5; ++k) MarkHotspot(3, k, {k, k, 10 * k, 10 * k}, "old.exe", false);
  MarkHotspot(3, 1, {100, 100, 200, 200}, "new.exe", true);
  MarkHotspot(3, 2, {200, 200, 300, 300}, "_menu1", false);
  auto config = std::make_unique<MenuConfig>();
  config->LoadMenu(ConfigFile(file_.Path()), 3);
  EXPECT_EQ(config->GetHotspot(3, 1), (Hotspot{{100, 100, 200, 200}, "new.exe", "TRUE"}));
  EXPECT_EQ(config->GetHotspot(3, 2), (Hotspot{{200, 200, 300, 300}, "_menu1", "FALSE"}));
  for (int32_t k = 3; k <= 5; ++k) {
    EXPECT_EQ(config->GetHotspot(3, k), (Hotspot{{k, k, 10 * k, 10 * k}, "old.exe", "FALSE"}));
  }
}

TEST_F(MenuConfigFileTest, LoadOverwritesEveryEntryAndReadsOnlyItsBounds) {
  // Hand-written: hotspot 51, menu 41, an empty rectangle text, odd spacing.
  std::ofstream(file_.Path(), std::ios::binary)
      << "[rectangles1]\n 1 = 1,2,3,4 \n2=\n51=0,0,500,500\n"
         "[Executable1]\n1=setup.exe /s\n51=_menu2\n"
         "[Rectangles41]\n1=0,0,500,500\n";
  const ConfigFile file(file_.Path());
  auto config = std::make_unique<MenuConfig>();
  // Fills menu 1 with old values first, so an entry that LoadMenu merely skipped would show up as
  // "stale" or as a 9 by 9 rectangle.
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
    config->rectangles[0][static_cast<size_t>(h - 1)] = Rect{0, 0, 9, 9};
    config->actions[static_cast<size_t>(h - 1)] = "stale";
    config->quitFlags[static_cast<size_t>(h - 1)] = "TRUE";
  }
  config->LoadMenu(file, 1);
  config->LoadMenu(file, 41);  // no such menu: nothing read, nothing written
  config->LoadMenu(file, 0);
  // Matches despite the small letters in [rectangles1] and the spaces around the key and value.
  // The flag has no section at all, so the old "TRUE" must have become empty.
  EXPECT_EQ(config->GetHotspot(1, 1), (Hotspot{{1, 2, 3, 4}, "setup.exe /s", ""}));
  for (int32_t h = 2; h <= MAX_HOTSPOTS; ++h) EXPECT_EQ(config->GetHotspot(1, h), Hotspot{});
  // The point lies inside the rectangles given for hotspot 51 and menu 41, so a hit would mean
  // that one of them had been taken in.
  EXPECT_EQ(config->HitTest(1, {400, 400}), 0);
}

// ReadValue, asked for one key at a time, serves as the yardstick: LoadMenu must agree with it on
// all 50 hotspots, even for odd keys, repeated keys and sections, and a very long value.
TEST_F(MenuConfigFileTest, LoadMenuReadsWhatReadValueReads) {
  std::ofstream(file_.Path(), std::ios::binary)
      << "[Executable4]\n01=zero-one\n+2=plus\n 3 =\"three\"\n4=first\n4=second\n"
         "[EXECUTABLE4]\n5=later copy\n[executable4 ]\n6=x\n"
         "[Executable4x]\n7=y\n"
         "[QuitAfterExecute4]\n50=TRUE\n51=TRUE\n"
      << "[Rectangles4]\n9=" << std::string(5000, '7') << "\n";
  const ConfigFile file(file_.Path());
  auto config = std::make_unique<MenuConfig>();
  config->LoadMenu(file, 4);
  for (int32_t h = 1; h <= MAX_HOTSPOTS; ++h) {
    const std::string key = std::to_string(h);
    Hotspot expected;
    std::string rect = file.ReadValue("Rectangles4", key, "");
    if (!rect.empty()) expected.rect = ParseRectText(rect);
    expected.action = file.ReadValue("Executable4", key, "");
    expected.quitAfterExecute = file.ReadValue("QuitAfterExecute4", key, "");
    EXPECT_EQ(config->GetHotspot(4, h), expected) << h;
  }
  // Fixed results as well, since the loop would also pass if both readers were wrong alike: quotes
  // are stripped, the first of two equal keys wins, and key 50 is still read.
  EXPECT_EQ(config->GetHotspot(4, 3).action, "three");
  EXPECT_EQ(config->GetHotspot(4, 4).action, "first");
  EXPECT_EQ(config->GetHotspot(4, 50).quitAfterExecute, "TRUE");
}

TEST_F(MenuConfigFileTest, FileWithOnlyGeneralGivesTitleAndNoHotspots) {
  std::ofstream(file_.Path(), std::ios::binary) << "[General]\r\nTitle=Demo disc\r\n";
  const ConfigFile file(file_.Path());
  auto config = std::make_unique<MenuConfig>();
  config->LoadMenu(file, 1);
  config->LoadSettings(file);
  EXPECT_EQ(config->title, "Demo disc");
  EXPECT_EQ(config->passOverSound, "");
  // A rectangle of zeros does not contain even (0, 0), because its right and bottom edges are
  // excluded.
  EXPECT_EQ(config->HitTest(1, {0, 0}), 0);
  EXPECT_EQ(config->GetHotspot(1, 1), Hotspot{});
}

TEST_F(MenuConfigFileTest, ClearThenConfigureLeavesOnlyTheSettings) {
  MarkHotspot(1, 1, {1, 1, 5, 5}, "a.exe", false);
  // The next write has to create the file anew, with nothing left of the marked hotspot.
  ASSERT_TRUE(file_.DeleteFile());
  Configure("T", "s.wav");
  EXPECT_EQ(Contents(),
            "[General]\r\nTitle=T\r\n[PassOverSound]\r\n1=s.wav\r\n[SelectSound]\r\n1=s.wav\r\n"
            "[MenuChangeSound]\r\n1=s.wav\r\n");
}

TEST_F(MenuConfigFileTest, CorrectionDeletesTheMenusThreeSections) {
  MarkHotspot(2, 1, {1, 1, 5, 5}, "a.exe", true);
  MarkHotspot(3, 1, {1, 1, 5, 5}, "b.exe", false);
  // All three sections must go, or parts of menu 2's hotspots would remain; menu 3's sections keep
  // their order and text.
  for (const char* section : {"Rectangles2", "Executable2", "QuitAfterExecute2"}) {
    ASSERT_TRUE(file_.DeleteSection(section));
  }
  EXPECT_EQ(Contents(),
            "[Rectangles3]\r\n1=1,1,5,5\r\n[Executable3]\r\n1=b.exe\r\n"
            "[QuitAfterExecute3]\r\n1=FALSE\r\n");
}

}  // namespace
}  // namespace zm
