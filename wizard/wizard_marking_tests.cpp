// Marking hotspots: the drag and its rubber band, the Configure Highlight
// Actions dialog, and the three entries each hotspot writes.

#include <algorithm>
#include <filesystem>

#include "tests/support/example_project.h"
#include "wizard/wizard_fixture.h"
#include "wizard/wizard_messages.h"
#include "wizard/wizard_profile.h"

namespace zm::testing {
namespace {

using namespace wizard;
using MarkingTest = WizardTest;

// Marks and commands only queue input and dialog answers; nothing plays until Run(). The result is
// compared as one whole text, so the order of sections and keys and the line ends count too.
TEST_F(MarkingTest, TwoMarksOnTheIntroPictureAndTheConfigurationMakeTheExampleFile) {
  Mark({12, 40}, {180, 72}, Program("..\\bin\\myprog.exe", true));
  Mark({12, 80}, {180, 112}, GoTo(2));
  sys.QueueDialog(IDD_CONFIGURATION, DialogScript{}
                                         .Text(IDC_PASS_OVER_SOUND, "chimes.wav")
                                         .Text(IDC_SELECT_SOUND, "chimes.wav")
                                         .Text(IDC_MENU_CHANGE_SOUND, "chimes.wav"));
  Command(ID_CONFIGURE);
  Run();
  EXPECT_EQ(Ini(), testing::kExampleProjectIni);
  EXPECT_TRUE(sys.MessageBoxes().empty());
}

// A chosen menu wins over typed text and is stored as an underscore plus its name, so menu 7 gives
// _menu7. The quit flag is independent of both and is kept even when the action is empty.
TEST_F(MarkingTest, AnswersBecomeActionAndQuitFlag) {
  struct Case {
    DialogScript answers;
    const char* action;
    const char* quit;
  };
  const Case cases[] = {
      {Program("setup.exe", true), "setup.exe", "TRUE"},
      {Program("setup.exe").Choose(IDC_GOTO_MENU, "menu7"), "_menu7",
       "FALSE"},  // typed text dropped
      {GoTo(40).Check(IDC_QUIT_AFTER_EXECUTE, true), "_menu40", "TRUE"},
      {Program("viewer.exe readme.txt"), "viewer.exe readme.txt", "FALSE"},
      {DialogScript{}.Check(IDC_QUIT_AFTER_EXECUTE, true), "", "TRUE"},
  };
  // The same rectangle is marked five times: duplicates are accepted and take keys 1 to 5.
  for (const Case& c : cases) Mark({10, 20}, {110, 60}, c.answers);
  Run();
  int key = 0;
  // Opened after Run() so that it reads the finished file. The fallback "absent" tells a missing
  // entry from one stored empty, which the last case depends on.
  const ConfigFile file(IniPath().string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const std::string k = std::to_string(++key);
    EXPECT_EQ(file.ReadValue("Rectangles1", k, "absent"), "10,20,110,60");
    EXPECT_EQ(file.ReadValue("Executable1", k, "absent"), c.action);
    EXPECT_EQ(file.ReadValue("QuitAfterExecute1", k, "absent"), c.quit);
  }
}

// A key is used up by a stored hotspot, not by a drag: the third drag gets key 2, leaving no gap.
TEST_F(MarkingTest, CancelWritesNothingAndTheNextMarkTakesItsKey) {
  Mark({1, 1}, {5, 5}, Program("one.exe"));
  Mark({2, 2}, {6, 6}, Program("cancelled.exe").Cancel());
  Mark({3, 3}, {7, 7}, Program("two.exe"));
  Run();
  EXPECT_EQ(Ini(),
            "[Rectangles1]\r\n1=1,1,5,5\r\n2=3,3,7,7\r\n[Executable1]\r\n1=one.exe\r\n2=two.exe\r\n"
            "[QuitAfterExecute1]\r\n1=FALSE\r\n2=FALSE\r\n");
}

// Each axis is ordered on its own. From (10,60) to (110,20), x is already in order and y is
// swapped, giving 10,20,110,60. A click gives a rectangle without area, which is stored as well.
TEST_F(MarkingTest, CornersAreStoredLeftTopFirstWhateverTheDragDirection) {
  struct Case {
    Point from, to;
    const char* stored;
  };
  const Case cases[] = {
      {{110, 60}, {10, 20}, "10,20,110,60"},  // up and to the left
      {{10, 60}, {110, 20}, "10,20,110,60"},  // up
      {{110, 20}, {10, 60}, "10,20,110,60"},  // to the left
      {{50, 50}, {50, 50}, "50,50,50,50"},    // a click without moving
  };
  for (const Case& c : cases) Mark(c.from, c.to);
  Run();
  const ConfigFile file(IniPath().string());
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(file.ReadValue("Rectangles1", std::to_string(i + 1), ""), cases[i].stored);
}

// No release is queued, so the drag stays open, no dialog appears and the band can be examined in
// the surface.
TEST_F(MarkingTest, TheRubberBandIsDrawnOverThePictureUntilARepaint) {
  sys.QueueMessage({.id = MessageId::kLButtonDown, .point = {10, 10}});
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetSurface().At(10, 10), kIntroColour);  // a press draws nothing
  });
  DragTo({30, 20});
  DragTo({20, 40});
  Check([](CMenuWizardDlg& w) {
    const zm::Surface& s = w.GetSurface();
    EXPECT_EQ(s.At(10, 10), Rgb(0, 0, 0));
    // Right and bottom are exclusive: a band from (10,10) to (30,20) has its last pixel at
    // (29,19). The second band ends at column 19 and so does not cover it.
    EXPECT_EQ(s.At(29, 19), Rgb(0, 0, 0));  // the first frame stays
    EXPECT_EQ(s.At(19, 39), Rgb(0, 0, 0));
    EXPECT_EQ(s.At(15, 30), Rgb(255, 255, 255));
    // Right of the second band and below the first, so neither touched it.
    EXPECT_EQ(s.At(25, 30), kIntroColour);
    // Any repaint puts the whole picture back.
    const Rect part{0, 0, 12, 12};
    // Both pixels checked next lie outside this 12 by 12 corner, so they come back only if the
    // repaint covers more than the invalid part. RunPending() makes it happen before the checks.
    w.InvalidateRect(&part, true);
    w.RunPending();
    EXPECT_EQ(s.At(29, 19), kIntroColour);
    EXPECT_EQ(s.At(15, 30), kIntroColour);
  });
  Run();
}

// The intro picture is 320 by 240, so column 319 and row 239 are the last. A move that reaches
// either finishes the mark without waiting for the release; (318,238) is one short of both and
// ends normally.
TEST_F(MarkingTest, ReachingTheLastColumnOrRowEndsTheDragThere) {
  Mark({100, 100}, {319, 130}, Program("right.exe"));  // the release that follows does nothing
  Mark({100, 100}, {130, 239}, Program("bottom.exe"));
  Mark({100, 100}, {318, 238}, Program("inside.exe"));
  Run();
  // One run for each mark after the leading one: a late release that opened the dialog again would
  // lengthen this list.
  EXPECT_EQ(sys.ModalRuns(), (std::vector<int32_t>{102, 131, 131, 131}));
  const ConfigFile file(IniPath().string());
  EXPECT_EQ(file.ReadValue("Rectangles1", "1", ""), "100,100,319,130");
  EXPECT_EQ(file.ReadValue("Rectangles1", "2", ""), "100,100,130,239");
  EXPECT_EQ(file.ReadValue("Rectangles1", "3", ""), "100,100,318,238");
}

TEST_F(MarkingTest, AMenuTakesFiftyHotspotsAndRefusesTheFiftyFirst) {
  for (int k = 1; k <= 50; ++k)
    Mark({k, k}, {k + 10, k + 10}, Program(std::string("p").append(std::to_string(k))));
  // Drag() rather than Mark(), because an answer queued here would have no dialog to use it.
  Drag({1, 1}, {2, 2});  // no dialog is asked
  Run();
  EXPECT_EQ(Messages(), std::vector<std::string>{"A menu holds at most 50 hotspots, and this one "
                                                 "has all 50.\nThis mark was not saved."});
  // Fifty dialogs for 51 drags: the limit is checked before the author is asked for an action.
  EXPECT_EQ(std::count(sys.ModalRuns().begin(), sys.ModalRuns().end(), IDD_HIGHLIGHT_ACTIONS), 50);
  const ConfigFile file(IniPath().string());
  EXPECT_EQ(file.ReadValue("Executable1", "50", ""), "p50");
  EXPECT_EQ(file.ReadValue("Rectangles1", "51", "absent"), "absent");
}

TEST_F(MarkingTest, AFailedWriteSaysWhyAndTheHotspotIsNotCounted) {
  const std::string stored = "[General]\r\nTitle=T\r\n";
  StoreIni(stored);
  ASSERT_NO_THROW(std::filesystem::permissions(IniPath(), kReadOnly));
  Mark({10, 10}, {20, 20}, Program("lost.exe"));
  sys.QueueDialog(IDD_CONFIGURATION, {});
  Command(ID_CONFIGURE);
  // Runs between the two failed writes and the last mark, so the file becomes writable in
  // mid-session. The locals captured by reference are still alive, as Run() is called from this
  // same function.
  sys.QueueCall([&] {
    EXPECT_EQ(Ini(), stored);
    std::filesystem::permissions(IniPath(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  });
  Mark({30, 30}, {40, 40}, Program("kept.exe"));  // the first of the menu
  Run();
  const std::string path = IniPath().string();
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{
                "The hotspot could not be saved to " + path +
                    ": the file is marked read-only.\nNothing of it was written; mark it again "
                    "once the file can be written.",
                "The title and sounds could not be saved to " + path +
                    ": the file is marked read-only."}));
  // The earlier text survives unchanged in front of the new sections, and the new hotspot has key
  // 1 because the failed one did not advance the count.
  EXPECT_EQ(Ini(), stored +
                       "[Rectangles1]\r\n1=30,30,40,40\r\n[Executable1]\r\n1=kept.exe\r\n"
                       "[QuitAfterExecute1]\r\n1=FALSE\r\n");
}

// A folder standing where the file belongs makes the mark, the clear and the opening of a picture
// fail in turn. The clear command asks its question first, so that box comes before its failure.
TEST_F(MarkingTest, AnUnusableZelomarIniIsReportedByEveryCommandThatChangesIt) {
  std::filesystem::create_directory(IniPath());  // neither readable nor removable as a file
  const std::string path = IniPath().string();
  const std::string why = "it cannot be read: it is not a regular file";
  Mark({10, 10}, {20, 20}, Program("lost.exe"));
  Command(ID_CLEAR);
  WriteBytes(work / "menu4h.bmp", MakeSolidBmp24(60, 40, HighlightColour(4)));
  sys.QueueOpenFile((work / "menu4h.bmp").string());
  Command(ID_OPEN_SPECIFIC);
  // The folder is empty, so remove() could delete it; finding it still there shows that none of
  // the three commands did.
  sys.QueueCall([&] {
    EXPECT_TRUE(std::filesystem::is_directory(IniPath()));
    std::filesystem::remove(IniPath());
  });
  // The picture opened all the same: once the file can be written, a mark
  // is the menu's first.
  Mark({1, 1}, {5, 5}, Program("p.exe"));
  Run();
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            HotspotNotSavedText(path, why),
                            kClearQuestionText,
                            WorkNotClearedText(path, "it is not a regular file"),
                            MenuNotErasedText("4", path, why),
                        }));
  EXPECT_EQ(Ini(),
            "[Rectangles4]\r\n1=1,1,5,5\r\n[Executable4]\r\n1=p.exe\r\n"
            "[QuitAfterExecute4]\r\n1=FALSE\r\n");
}

// The rectangle and the quit flag could be stored by themselves, but the line break in the action
// rejects the whole hotspot, and the file is not even created.
TEST_F(MarkingTest, TheThreeEntriesOfAHotspotAreStoredTogetherOrNotAtAll) {
  Mark({10, 10}, {20, 20}, Program("two\nlines"));  // only a script can type this
  sys.QueueCall([&] { EXPECT_FALSE(std::filesystem::exists(IniPath())); });
  Mark({30, 30}, {40, 40}, Program("kept.exe"));  // the first of the menu
  Run();
  EXPECT_EQ(Ini(),
            "[Rectangles1]\r\n1=30,30,40,40\r\n[Executable1]\r\n1=kept.exe\r\n"
            "[QuitAfterExecute1]\r\n1=FALSE\r\n");
  // Stops the test on a wrong count, since the next line indexes the first message.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].find("The hotspot could not be saved"), 0u);
}

}  // namespace
}  // namespace zm::testing
