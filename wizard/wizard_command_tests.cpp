// The context-menu commands: opening highlight pictures in sequence and for
// correction, Clear, Configure and Close.

#include <filesystem>

#include "wizard/wizard_fixture.h"
#include "wizard/wizard_messages.h"

namespace zm::testing {
namespace {

using namespace wizard;
using CommandTest = WizardTest;

// Command, Check and Mark queue steps that take their turn once Run starts the session, so a Check
// sees the state left by the steps queued before it. Opening menu 2 starts marking at key 1: two
// marks rewrite keys 1 and 2 in place, while keys 3 to 5 keep their old rectangles.
TEST_F(CommandTest, OpenInSequenceRestartsTheKeysAndLeavesHigherOnes) {
  Highlights(2);
  StoreIni("[Rectangles2]\r\n1=1,1,2,2\r\n2=2,2,3,3\r\n3=3,3,4,4\r\n4=4,4,5,5\r\n5=5,5,6,6\r\n");
  // Right after start the number is 1, so "next" opens menu2h.bmp.
  Command(ID_OPEN_NEXT);
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetWindowText(), "menu2h.bmp - the next marks replace 5 stored hotspots");
    EXPECT_EQ(w.GetClientRect(), (Rect{0, 0, 200, 150}));
    // 199,149 is the last pixel of a 200 x 150 picture, so a picture drawn too small fails here.
    EXPECT_EQ(w.GetSurface().At(199, 149), HighlightColour(2));
    // This corner centres a 200 x 150 window on 1024 x 768: (1024 - 200) / 2 = 412 and (768 - 150)
    // / 2 = 309.
    const Rect outer = w.GetWindowRect();
    EXPECT_EQ((Point{outer.left, outer.top}), (Point{412, 309}));
  });
  Mark({10, 10}, {20, 20}, Program("a.exe"));
  Mark({30, 30}, {40, 40}, Program("b.exe"));
  Run();
  EXPECT_EQ(Ini(),
            "[Rectangles2]\r\n1=10,10,20,20\r\n2=30,30,40,40\r\n3=3,3,4,4\r\n4=4,4,5,5\r\n"
            "5=5,5,6,6\r\n[Executable2]\r\n1=a.exe\r\n2=b.exe\r\n"
            "[QuitAfterExecute2]\r\n1=FALSE\r\n2=FALSE\r\n");
}

// Three values must survive a failed open: the menu number, the count of marks and the picture
// shown. The first mark is made before the failures and the second after them, so a lost number
// would change the section and a lost count would change the key.
TEST_F(CommandTest, NoMoreMenusLeavesNumberCountAndPictureAsTheyWere) {
  Highlights(2);
  Command(ID_OPEN_MENU1H);
  Command(ID_OPEN_NEXT);
  Mark({10, 10}, {20, 20});
  // Trying twice shows that a refused step does not advance the number, which would let the second
  // attempt look for menu 4.
  for (int attempt = 0; attempt < 2; ++attempt) Command(ID_OPEN_NEXT);
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetWindowText(), "menu2h.bmp");
    EXPECT_EQ(w.GetSurface().At(5, 5), HighlightColour(2));
  });
  // A failed "Open Menu1h.bmp" keeps the number too. The next mark shows
  // both: it is the second of menu 2.
  sys.QueueCall([this] { std::filesystem::remove(work / "menu1h.bmp"); });
  Command(ID_OPEN_MENU1H);
  Mark({30, 30}, {40, 40});
  Run();
  // Two messages come from the attempts to go past menu 2, the third from opening menu1h.bmp after
  // it was removed; both commands use the same text.
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"No more menus to go to", "No more menus to go to",
                                      "No more menus to go to"}));
  EXPECT_EQ(ReadText(IniPath()).find("[Rectangles2]\r\n1=10,10,20,20\r\n2=30,30,40,40\r\n"), 0u);
}

// A picture for menu 41 is on disk, so the refusal can come only from the limit of 40 and not from
// a missing file.
TEST_F(CommandTest, OpenNextStopsAtMenuForty) {
  Highlight(40);
  Highlight(41);
  sys.QueueOpenFile((work / "menu40h.bmp").string());
  Command(ID_OPEN_SPECIFIC);
  Command(ID_OPEN_NEXT);
  Check([&](CMenuWizardDlg& w) { EXPECT_EQ(w.GetWindowText(), (work / "menu40h.bmp").string()); });
  Mark({1, 1}, {5, 5});
  Run();
  // The first message is the notice that menu 40's earlier configuration was erased, so the
  // refusal is at index 1.
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[1], "No more menus to go to");
  EXPECT_EQ(Ini().find("[Rectangles40]\r\n1=1,1,5,5\r\n"), 0u);
}

// Each case runs a whole session: choose the file, see its menu's sections gone, mark once, and
// find the new sections at the end of the file. Sections of other menus and [General] must come
// through unchanged.
TEST_F(CommandTest, CorrectionErasesTheMenuNamedByTheFile) {
  struct Case {
    const char* file;
    int32_t menu;
    const char* shown;  // the name in the message
  };
  // The menu number is read from the digits before the h, at most two of them: menu123h.bmp counts
  // as menu 23 and is named so in the message. menu05h.bmp is menu 5, with sections written
  // without the zero, yet the message keeps it.
  const Case cases[] = {
      {"menu12h.bmp", 12, "menu12h.bmp"},
      {"MENU3H.BMP", 3, "menu3h.bmp"},
      {"menu05h.bmp", 5, "menu05h.bmp"},
      {"menu123h.bmp", 23, "menu23h.bmp"},
  };
  const std::filesystem::path cd = work / "cd";
  std::filesystem::create_directory(cd);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string m = std::to_string(c.menu);
    WriteBytes(cd / c.file, MakeSolidBmp24(60, 40, HighlightColour(c.menu)));
    // A hand-merged file: a second copy of a section goes too.
    StoreIni("[Rectangles" + m + "]\r\n1=1,1,9,9\r\n[Executable" + m + "]\r\n1=x\r\n[General]\r\n" +
             "Title=T\r\n[QuitAfterExecute" + m + "]\r\n1=TRUE\r\n[Rectangles40]\r\n1=2,2,8,8\r\n" +
             "[rectangles" + m + "]\r\n2=5,5,9,9\r\n");
    const std::string path = (cd / c.file).string();
    sys.QueueOpenFile(path);
    Command(ID_OPEN_SPECIFIC);
    // The lambda holds path and cd by reference, so Run has to come before this iteration ends.
    Check([&](CMenuWizardDlg& w) {
      EXPECT_EQ(w.GetWindowText(), path);  // as chosen, not upper-cased
      EXPECT_EQ(w.GetClientRect(), (Rect{0, 0, 60, 40}));
      EXPECT_EQ(std::filesystem::current_path(), cd);
      EXPECT_EQ(Ini(), "[General]\r\nTitle=T\r\n[Rectangles40]\r\n1=2,2,8,8\r\n");
    });
    // The next mark is the menu's first.
    Mark({1, 1}, {5, 5}, Program("p.exe"));
    Run();
    // Messages pile up over the cases, so the newest one is the one to compare.
    EXPECT_EQ(Messages().back(), std::string("Any previous configuration for ") + c.shown +
                                     " has been erased.\n You must remark the entire image");
    EXPECT_EQ(Ini(), "[General]\r\nTitle=T\r\n[Rectangles40]\r\n1=2,2,8,8\r\n[Rectangles" + m +
                         "]\r\n1=1,1,5,5\r\n[Executable" + m + "]\r\n1=p.exe\r\n[QuitAfterExecute" +
                         m + "]\r\n1=FALSE\r\n");
    // Opening the file made cd the current folder; the next case has to start from the work folder
    // again.
    std::filesystem::current_path(work.Path());
  }
  EXPECT_EQ(sys.OpenFileDialogs()[0].options.defaultExtension, "bmp");
  EXPECT_EQ(sys.OpenFileDialogs()[0].options.filters.size(), 2u);
}

TEST_F(CommandTest, CorrectionOfANameOutsideMenusOneToFortyChangesNothing) {
  const std::filesystem::path sh = work / "SH.X";
  std::filesystem::create_directory(sh);
  const std::string stored = "[Rectangles1]\r\n1=1,1,9,9\r\n[Rectangles41]\r\n1=1,1,9,9\r\n";
  // menu0h.bmp and menu41h.bmp lie just outside the range 1 to 40. MENU3H.BMP is accepted as menu
  // 3 in the folder cd of the test above but is expected to be refused inside SH.X, so the
  // folder's name matters too.
  for (const auto& file : {work / "graph.bmp", sh / "MENU3H.BMP", work / "SHOT.BMP",
                           work / "menu41h.bmp", work / "menu0h.bmp"}) {
    SCOPED_TRACE(file.string());
    StoreIni(stored);
    WriteBytes(file, MakeSolidBmp24(60, 40, HighlightColour(3)));
    sys.QueueOpenFile(file.string());
    Command(ID_OPEN_SPECIFIC);
    Check([this, &stored](CMenuWizardDlg& w) {
      EXPECT_EQ(w.GetWindowText(), "Zelomar Wizard");
      EXPECT_EQ(w.GetSurface().At(5, 5), kIntroColour);
      EXPECT_EQ(Ini(), stored);
    });
    // The next mark is still menu 1's first.
    Mark({2, 2}, {6, 6});
    Run();
    EXPECT_EQ(Messages().back(),
              "Not a highlight file. Name must be menu#h.bmp where # is a number between 1 and 40");
    // Key 1 of menu 1 is replaced in place, and the section of menu 41 stays although its number
    // is out of range.
    EXPECT_EQ(Ini().find("[Rectangles1]\r\n1=2,2,6,6\r\n[Rectangles41]\r\n1=1,1,9,9\r\n"), 0u);
    std::filesystem::current_path(work.Path());
  }
}

// The name menu3h.bmp is valid and only the content is bad. The stored section of menu 3 must
// survive, so erasing may happen only after the picture has loaded.
TEST_F(CommandTest, CorrectionOfAFileThatIsNoPictureSaysSoAndChangesNothing) {
  Highlights(2);
  const std::string stored = "[Rectangles3]\r\n1=1,1,9,9\r\n";
  StoreIni(stored);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // session opens the file.
  std::ofstream(work / "menu3h.bmp") << "not a picture";
  Command(ID_OPEN_NEXT);
  sys.QueueOpenFile((work / "menu3h.bmp").string());
  Command(ID_OPEN_SPECIFIC);
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetWindowText(), "menu2h.bmp");
    EXPECT_FALSE(w.Slot(0)->IsEmpty());
    // A repaint still shows the picture that was open.
    w.InvalidateRect(nullptr, true);
    w.RunPending();
    EXPECT_EQ(w.GetSurface().At(5, 5), HighlightColour(2));
  });
  // A cancelled file dialog does nothing at all.
  sys.QueueOpenFile(std::nullopt);
  Command(ID_OPEN_SPECIFIC);
  sys.QueueCall([&] { EXPECT_EQ(Ini(), stored); });
  // The next mark is still menu 2's first.
  Mark({10, 10}, {20, 20}, Program("p.exe"));
  Run();
  EXPECT_EQ(Messages(),
            std::vector<std::string>{PictureNotLoadedText((work / "menu3h.bmp").string())});
  // Looks for the path itself, since the comparison above would also pass if the text function
  // left it out.
  EXPECT_NE(Messages()[0].find((work / "menu3h.bmp").string()), std::string::npos);
  EXPECT_EQ(Ini(), stored +
                       "[Rectangles2]\r\n1=10,10,20,20\r\n[Executable2]\r\n1=p.exe\r\n"
                       "[QuitAfterExecute2]\r\n1=FALSE\r\n");
}

// Two files named menu8h.bmp differ in colour: the one beside the chosen file has menu 8's colour,
// the one in the starting folder menu 1's. The pixel at 5,5 tells which one was opened.
TEST_F(CommandTest, CorrectionMovesOpenNextToTheChosenFilesFolder) {
  const std::filesystem::path cd2 = work / "CD2";
  std::filesystem::create_directory(cd2);
  WriteBytes(cd2 / "MENU7H.BMP", MakeSolidBmp24(60, 40, HighlightColour(7)));
  Highlight(8, cd2);
  // The starting folder's own menu8h.bmp is not the one opened.
  WriteBytes(work / "menu8h.bmp", MakeSolidBmp24(10, 10, HighlightColour(1)));
  sys.QueueOpenFile((cd2 / "MENU7H.BMP").string());
  Command(ID_OPEN_SPECIFIC);
  Command(ID_OPEN_NEXT);
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetWindowText(), "menu8h.bmp");
    EXPECT_EQ(w.GetSurface().At(5, 5), HighlightColour(8));
  });
  Mark({1, 1}, {5, 5});
  Run();
  EXPECT_NE(Ini().find("[Rectangles8]\r\n1=1,1,5,5\r\n"), std::string::npos);
}

TEST_F(CommandTest, ClearAsksAndOnYesDeletesTheFile) {
  Highlights(2);
  const std::string stored = "[Rectangles2]\r\n1=1,1,9,9\r\n[General]\r\nTitle=T\r\n";
  StoreIni(stored);
  Command(ID_OPEN_NEXT);
  Mark({10, 10}, {20, 20});
  // Only the first Clear gets a queued answer; the second relies on the fake system answering Yes
  // by default.
  sys.QueueMessageBoxAnswer(platform::kIdNo);
  Command(ID_CLEAR);
  // No keeps the file and the count: the next mark is the second.
  Mark({20, 20}, {30, 30});
  sys.QueueCall(
      [&] { EXPECT_EQ(Ini().find("[Rectangles2]\r\n1=10,10,20,20\r\n2=20,20,30,30\r\n"), 0u); });
  Command(ID_CLEAR);  // Yes
  Check([](CMenuWizardDlg& w) { EXPECT_EQ(w.GetWindowText(), "menu2h.bmp"); });
  sys.QueueCall([&] { EXPECT_FALSE(std::filesystem::exists(IniPath())); });
  // Yes starts the count again, on the same menu.
  Mark({30, 30}, {40, 40}, Program("b.exe"));
  Run();
  ASSERT_EQ(sys.MessageBoxes().size(), 2u);
  EXPECT_EQ(sys.MessageBoxes()[0].text,
            "Are you sure you want to clear all your work and start over?");
  // The type also has room for flags such as the icon, so the mask keeps just the button set for
  // the comparison.
  EXPECT_EQ(sys.MessageBoxes()[0].type & platform::kMbTypeMask, platform::kMbYesNo);
  EXPECT_EQ(Ini(),
            "[Rectangles2]\r\n1=30,30,40,40\r\n[Executable2]\r\n1=b.exe\r\n"
            "[QuitAfterExecute2]\r\n1=FALSE\r\n");
}

TEST_F(CommandTest, ClearRefusesAFileMarkedReadOnly) {
  const std::string stored = "[General]\r\nTitle=T\r\n";
  StoreIni(stored);
  ASSERT_NO_THROW(std::filesystem::permissions(IniPath(), kReadOnly));
  Command(ID_CLEAR);  // Yes
  Run();
  // The question comes first even for a read-only file; the refusal follows the Yes, and the file
  // keeps its content.
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            kClearQuestionText,
                            WorkNotClearedText(IniPath().string(), "the file is marked read-only"),
                        }));
  EXPECT_EQ(Ini(), stored);
}

// Cancel writes nothing, so the cleared file stays absent. OK writes four settings, with the
// placeholder standing in for a text that was not stored. An empty DialogScript presses OK without
// changing a field.
TEST_F(CommandTest, ConfigureShowsStoredOrPlaceholderTextsAndWritesAllFourOnOk) {
  StoreIni("[Rectangles1]\r\n1=1,1,9,9\r\n");
  Command(ID_CLEAR);
  sys.QueueDialog(IDD_CONFIGURATION, DialogScript{}.Cancel());
  Command(ID_CONFIGURE);
  sys.QueueCall([&] { EXPECT_FALSE(std::filesystem::exists(IniPath())); });
  // Clear then Configure: a new file with only the four settings.
  sys.QueueDialog(IDD_CONFIGURATION, {});
  Command(ID_CONFIGURE);
  sys.QueueCall([&] {
    EXPECT_EQ(Ini(),
              "[General]\r\nTitle=Change this to the wording you want in the title bar\r\n"
              "[PassOverSound]\r\n1=Change this to a wav file name like chimes.wav\r\n"
              "[SelectSound]\r\n1=Change this to a wav file name like chimes.wav\r\n"
              "[MenuChangeSound]\r\n1=Change this to a wav file name like chimes.wav\r\n");
    StoreIni("[General]\r\nTitle=My CD\r\n[SelectSound]\r\n1=ding.wav\r\n");
  });
  // Stored values are shown (the file is read again, also after a hand edit).
  sys.QueueDialog(IDD_CONFIGURATION, DialogScript{}.Text(IDC_PASS_OVER_SOUND, "pass.wav"));
  Command(ID_CONFIGURE);
  Run();
  // Sections already in the file keep their places and the missing ones are appended, which is why
  // [SelectSound] comes before [PassOverSound] here but after it in the new file above.
  EXPECT_EQ(Ini(),
            "[General]\r\nTitle=My CD\r\n[SelectSound]\r\n1=ding.wav\r\n"
            "[PassOverSound]\r\n1=pass.wav\r\n"
            "[MenuChangeSound]\r\n1=Change this to a wav file name like chimes.wav\r\n");
}

TEST_F(CommandTest, ConfigureKeepsTheDialogOpenWhileATextIsTooLong) {
  struct Case {
    int32_t control;
    size_t limit;
  };
  // One command uses both scripts: a text of limit + 1 characters, such as 81 for the title, is
  // refused and the dialog runs again, then exactly 80 is taken.
  for (const Case c : {Case{IDC_TITLE, 80}, Case{IDC_PASS_OVER_SOUND, 255},
                       Case{IDC_SELECT_SOUND, 255}, Case{IDC_MENU_CHANGE_SOUND, 255}}) {
    SCOPED_TRACE(c.control);
    sys.QueueDialog(IDD_CONFIGURATION,
                    DialogScript{}.Text(c.control, std::string(c.limit + 1, 'x')));
    sys.QueueDialog(IDD_CONFIGURATION, DialogScript{}.Text(c.control, std::string(c.limit, 'y')));
    Command(ID_CONFIGURE);
    Run();
    EXPECT_EQ(Messages().back(),
              "Please enter no more than " + std::to_string(c.limit) + " characters.");
    // The equals sign before and the line end after make the match cover a whole value, so a text
    // cut to fewer characters would not match.
    EXPECT_NE(Ini().find(std::string("=").append(c.limit, 'y').append("\r\n")), std::string::npos);
    EXPECT_EQ(Ini().find(std::string(c.limit + 1, 'x')), std::string::npos);
  }
}

TEST_F(CommandTest, CloseEndsTheProgramWithoutAsking) {
  Command(ID_CLOSE);
  Mark({10, 10}, {20, 20});  // never reached
  Run();
  EXPECT_TRUE(sys.MessageBoxes().empty());
  EXPECT_TRUE(MainPeer().hidden);
  EXPECT_FALSE(std::filesystem::exists(IniPath()));
  // A single popup means that nothing after Close was carried out through the context menu.
  ASSERT_EQ(sys.Popups().size(), 1u);
  EXPECT_EQ(sys.Popups()[0].menuId, IDR_CONTEXTMENU);
}

}  // namespace
}  // namespace zm::testing
