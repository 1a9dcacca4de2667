// The edit mode: a menu's stored hotspots shown, selected, moved, resized,
// deleted and edited, new ones at the lowest free number, every change
// undone and redone to the very file of each step, and hotspots proposed
// from the menu's two pictures.

#include <filesystem>
#include <string>
#include <vector>

#include "dib/surface.h"
#include "tests/support/test_bmp.h"
#include "wizard/hotspot_grips.h"
#include "wizard/hotspot_overlay.h"
#include "wizard/wizard_fixture.h"
#include "wizard/wizard_messages.h"

namespace zm::testing {
namespace {

using namespace wizard;
using platform::PointerShape;

// Menu 1 of a 200 x 150 highlight picture: 1 and 2 overlap at (60..80, 40..60).
constexpr const char* kThreeHotspots =
    "[Rectangles1]\r\n1=20,20,80,60\r\n2=60,40,120,100\r\n3=140,10,190,40\r\n"
    "[Executable1]\r\n1=one.exe\r\n2=_menu7\r\n3=three.exe\r\n"
    "[QuitAfterExecute1]\r\n1=FALSE\r\n2=TRUE\r\n3=FALSE\r\n";

// Outside the mode, with the three stored: marks from 1 would replace them.
constexpr const char* kPlainCaption = "menu1h.bmp - the next marks replace 3 stored hotspots";

// Starts each test in the edit mode of menu 1 with the three hotspots stored. SetUp only queues
// the two commands, so the steps a test adds come after them, and a file the test writes directly,
// outside a Check, would already be there when they run.
class EditingTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    Highlights(1);
    StoreIni(kThreeHotspots);
    Command(ID_OPEN_MENU1H);
    Command(ID_EDIT_HOTSPOTS);
  }
  // Reads the file anew on each call. The default "absent" tells a deleted key from one stored
  // with an empty value. Used after Run, it gives the final state; for a state in mid-session use
  // Snapshot.
  std::string Rect1(int key) const {
    return ConfigFile(IniPath().string()).ReadValue("Rectangles1", std::to_string(key), "absent");
  }
  // The file as it is at this point of the session, into `into`.
  void Snapshot(std::string& into) {
    // The lambda runs later, inside Run, and writes through the reference, so the string has to
    // outlive Run and must not move meanwhile.
    Check([this, &into](CMenuWizardDlg&) { into = Ini(); });
  }
  void ExpectPointer(Point at, PointerShape shape) {
    MoveTo(at);
    // Point and shape are captured by value because the caller's loop has moved on by the time
    // this runs.
    Check([this, at, shape](CMenuWizardDlg&) {
      SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
      EXPECT_EQ(MainPeer().pointerShape, shape);
    });
  }
};

TEST_F(EditingTest, TheModeShowsStoredHotspotsAndEndsByEscapeByChoosingItAgainOrByOpening) {
  // 140,25 lies on the left edge of hotspot 3 (140,10,190,40), 141,25 on the light line just
  // inside it, and 170,30 well within, where the picture must show through.
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetWindowText(), "menu1h.bmp - Editing Hotspots");
    const Surface& s = w.GetSurface();
    // Outlined in dark, lined inside in light; the picture elsewhere.
    EXPECT_EQ(s.At(140, 25), Rgb(0, 0, 0));
    EXPECT_EQ(s.At(141, 25), Rgb(255, 255, 255));
    EXPECT_EQ(s.At(170, 30), HighlightColour(1));
  });
  Key(platform::kVkEscape);
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetWindowText(), kPlainCaption);
    EXPECT_EQ(w.GetSurface().At(140, 25), HighlightColour(1));
  });
  // Choosing the command twice enters the mode and leaves it again, so the caption is the plain
  // one. It still announces 3 hotspots to replace, as nothing was marked in between.
  Command(ID_EDIT_HOTSPOTS);
  Command(ID_EDIT_HOTSPOTS);
  Check([](CMenuWizardDlg& w) { EXPECT_EQ(w.GetWindowText(), kPlainCaption); });
  Command(ID_EDIT_HOTSPOTS);
  Command(ID_OPEN_MENU1H);
  Check([](CMenuWizardDlg& w) { EXPECT_EQ(w.GetWindowText(), kPlainCaption); });
  Run();
  EXPECT_EQ(Ini(), kThreeHotspots);
  EXPECT_TRUE(sys.MessageBoxes().empty());
}

// 70,50 lies in both hotspot 1 (20..80, 20..60) and hotspot 2 (60..120, 40..100); the lower number
// wins. Delete takes key 1 out of the three sections and does not renumber: 2 and 3 keep their
// keys.
TEST_F(EditingTest, AClickSelectsTheHotspotTheRunnerWouldLightAndDeleteRemovesExactlyIt) {
  sys.QueueMessage({.id = MessageId::kLButtonDown, .point = {70, 50}});
  sys.QueueMessage({.id = MessageId::kLButtonUp, .point = {70, 50}});
  Key(platform::kVkDelete);
  Run();
  EXPECT_EQ(Ini(),
            "[Rectangles1]\r\n2=60,40,120,100\r\n3=140,10,190,40\r\n"
            "[Executable1]\r\n2=_menu7\r\n3=three.exe\r\n"
            "[QuitAfterExecute1]\r\n2=TRUE\r\n3=FALSE\r\n");
}

TEST_F(EditingTest, TabGoesThroughInNumberOrderAndANewHotspotTakesTheLowestFreeNumber) {
  Key(platform::kVkTab);                       // 1
  Key(platform::kVkTab);                       // 2
  Key(platform::kVkTab, platform::kKeyShift);  // 1
  Key(platform::kVkTab, platform::kKeyShift);  // round to 3
  Key(platform::kVkTab);                       // round to 1
  Key(platform::kVkTab);                       // 2
  Key(platform::kVkDelete);
  // A mark has to begin where no hotspot lies, or the press would pick one up instead. 130,110 is
  // free, and the deleted 2 is the lowest free number, so the new hotspot goes between 1 and 3.
  Mark({130, 110}, {190, 140}, Program("new.exe"));
  Run();
  EXPECT_EQ(Rect1(1), "20,20,80,60");
  EXPECT_EQ(Rect1(2), "130,110,190,140");
  EXPECT_EQ(Rect1(3), "140,10,190,40");
  const ConfigFile file(IniPath().string());
  EXPECT_EQ(file.ReadValue("Executable1", "2", ""), "new.exe");
}

TEST_F(EditingTest, DragsMoveAndResizeKeptInsideThePicture) {
  // Hotspot 3 moved right by 30: stops at the picture's edge (200).
  Drag({150, 20}, {180, 25});
  // Hotspot 1's bottom-right handle pulled out by (5, 7).
  sys.QueueMessage({.id = MessageId::kLButtonDown, .point = {25, 25}});
  sys.QueueMessage({.id = MessageId::kLButtonUp, .point = {25, 25}});
  // Right and bottom edges are exclusive, so the handle of 20,20,80,60 sits at 79,59. That point
  // is inside hotspot 2 as well; the click before it selected 1, whose handle then takes the
  // press.
  Drag({79, 59}, {84, 66});
  Run();
  // Moving by (30, 5) would put the right edge at 220, so only 10 of the 30 are taken: 140 + 10 =
  // 150 and 190 + 10 = 200. The size stays 50 x 30, and the 5 downwards are taken in full.
  EXPECT_EQ(Rect1(3), "150,15,200,45");
  EXPECT_EQ(Rect1(1), "20,20,85,67");
  EXPECT_EQ(Rect1(2), "60,40,120,100");
  EXPECT_TRUE(sys.MessageBoxes().empty());
}

// The last move gives a shift of (5, 0), the release one of (10, 10). The release counts:
// 140,10,190,40 becomes 150,20,200,50, with its top edge at y = 20 instead of 10.
TEST_F(EditingTest, ADropLandsWhereTheButtonWentUpWhateverMovesCameBefore) {
  sys.QueueMessage({.id = MessageId::kLButtonDown, .point = {150, 20}});
  DragTo({155, 20});
  sys.QueueMessage({.id = MessageId::kLButtonUp, .point = {160, 30}});
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetSurface().At(170, 20), Rgb(0, 0, 0));        // drawn where it landed
    EXPECT_EQ(w.GetSurface().At(170, 10), HighlightColour(1));  // not where it was
  });
  Run();
  EXPECT_EQ(Rect1(3), "150,20,200,50");
}

TEST_F(EditingTest, ArrowsMoveByAPixelAndShiftArrowsResize) {
  Key(platform::kVkTab);
  Key(platform::kVkRight);
  Key(platform::kVkDown);
  Key(platform::kVkRight, platform::kKeyShift);
  Key(platform::kVkUp, platform::kKeyShift);
  Key(platform::kVkUp, platform::kKeyShift);
  Run();
  // Right and Down shift 20,20,80,60 to 21,21,81,61. Shift+Right then moves the right edge to 82,
  // and two Shift+Up move the bottom edge to 59; the top left corner stays.
  EXPECT_EQ(Rect1(1), "21,21,82,59");
}

TEST_F(EditingTest, DoubleClickOrReturnEditsTheActionsStartingFromWhatIsStored) {
  // Unchanged answers keep what was stored: the dialog opened with it.
  DoubleClick({100, 90}, DialogScript{});
  // The double click left 2 selected, so a single Tab reaches 3.
  Key(platform::kVkTab);
  sys.QueueDialog(IDD_HIGHLIGHT_ACTIONS, Program("other.exe", true));
  Key(platform::kVkReturn);
  Run();
  const ConfigFile file(IniPath().string());
  EXPECT_EQ(file.ReadValue("Executable1", "2", ""), "_menu7");
  EXPECT_EQ(file.ReadValue("QuitAfterExecute1", "2", ""), "TRUE");
  EXPECT_EQ(file.ReadValue("Executable1", "3", ""), "other.exe");
  EXPECT_EQ(file.ReadValue("QuitAfterExecute1", "3", ""), "TRUE");
  EXPECT_EQ(Rect1(3), "140,10,190,40");
}

// Four changes give five states, steps[0] to steps[4]. Undoing runs backwards, so undone[i] must
// equal steps[i]; redoing runs forwards, so redone[i] must equal steps[i + 1]. Whole files are
// compared, which also catches a changed order of sections or keys.
TEST_F(EditingTest, UndoAndRedoGiveTheVeryFileOfEachStep) {
  // Sized before the first Snapshot, because the queued steps hold references to the elements and
  // growing the vector would leave them dangling.
  std::vector<std::string> steps(5);
  Snapshot(steps[0]);
  Drag({150, 20}, {140, 30});  // move 3
  Snapshot(steps[1]);
  Key(platform::kVkDelete);  // delete 3
  Snapshot(steps[2]);
  Mark({130, 110}, {190, 140}, GoTo(2));  // new, takes 3
  Snapshot(steps[3]);
  sys.QueueMessageBoxAnswer(platform::kIdYes);
  Command(ID_CLEAR);
  Snapshot(steps[4]);
  std::vector<std::string> undone(4), redone(4);
  for (int i = 3; i >= 0; --i) {
    Key('Z', platform::kKeyControl);
    Snapshot(undone[static_cast<size_t>(i)]);
  }
  // This extra undo must leave the redo steps alone: the four redos after it still have to give
  // the four later states.
  Key('Z', platform::kKeyControl);  // nothing left to undo
  for (int i = 0; i < 4; ++i) {
    Key('Y', platform::kKeyControl);
    Snapshot(redone[static_cast<size_t>(i)]);
  }
  Run();
  // The last redo repeats Clear, which deletes the file rather than emptying it. Ini gives an
  // empty string for the missing file, hence the comparison with "" below.
  EXPECT_FALSE(std::filesystem::exists(IniPath()));
  EXPECT_EQ(steps[4], "");
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Neighbouring states have to differ, or an undo that did nothing would pass unnoticed.
    EXPECT_NE(steps[i], steps[i + 1]);
    EXPECT_EQ(undone[i], steps[i]);
    EXPECT_EQ(redone[i], steps[i + 1]);
  }
  // One box in all: undoing and redoing Clear does not ask again.
  EXPECT_TRUE(sys.MessageBoxes().size() == 1);  // the question of Clear
}

// Hotspot 1 is deleted, then 3 is held 40 pixels lower when the undo comes. The undo brings 1 back
// and gives up the drag, so the later release must not move 3 and the file ends as it began.
TEST_F(EditingTest, AnUndoInTheMiddleOfADragDropsTheDrag) {
  Key(platform::kVkTab);
  Key(platform::kVkDelete);  // 1
  sys.QueueMessage({.id = MessageId::kLButtonDown, .point = {150, 20}});
  DragTo({150, 60});
  Key('Z', platform::kKeyControl);
  sys.QueueMessage({.id = MessageId::kLButtonUp, .point = {150, 60}});
  Run();
  EXPECT_EQ(Ini(), kThreeHotspots);
  EXPECT_TRUE(sys.MessageBoxes().empty());
}

// The drag would put 3 at 140,50,190,80. Since the write fails, the top edge must still be drawn
// at y = 10 and the picture must show at y = 50: the window follows the file, not the pointer.
TEST_F(EditingTest, AChangeTheFileRefusesIsToldAndTheHotspotsStayAsTheFileHoldsThem) {
  Check([this](CMenuWizardDlg&) { std::filesystem::permissions(IniPath(), kReadOnly); });
  Drag({150, 20}, {150, 60});
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetSurface().At(150, 10), Rgb(0, 0, 0));        // still drawn where stored
    EXPECT_EQ(w.GetSurface().At(150, 50), HighlightColour(1));  // not where it was dropped
  });
  Run();
  EXPECT_EQ(Ini(), kThreeHotspots);
  ASSERT_EQ(Messages().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // message begins with the text.
  EXPECT_EQ(Messages()[0].rfind("The change could not be saved to ", 0), 0u) << Messages()[0];
  EXPECT_NE(Messages()[0].find("read-only"), std::string::npos) << Messages()[0];
}

TEST_F(EditingTest, AFiftyFirstHotspotIsRefused) {
  std::string ini = "[Rectangles1]\r\n";
  // Fifty hotspots of 2 x 2 pixels in a row, three apart so that they do not touch: key 1 is
  // 3,0,5,2 and key 50 is 150,0,152,2, still inside the 200 pixel picture. They use up the numbers
  // 1 to 50.
  for (int key = 1; key <= 50; ++key)
    ini += std::to_string(key) + "=" + std::to_string(key * 3) + ",0," +
           std::to_string(key * 3 + 2) + ",2\r\n";
  Check([this, ini](CMenuWizardDlg&) { StoreIni(ini); });
  // Leaving and entering again makes the mode read the file just stored; its hotspots in memory
  // are still the three from SetUp.
  Key(platform::kVkEscape);
  Command(ID_EDIT_HOTSPOTS);
  Mark({20, 50}, {90, 90}, Program("late.exe"));
  Run();
  EXPECT_EQ(Ini(), ini);
  EXPECT_EQ(Messages(), std::vector<std::string>{kMenuFullText});
}

// With 1 selected, its eight handles come first: corners at 20 or 79 by 20 or 59, and edge middles
// at 49 = (20 + 79) / 2 and 39 = (20 + 59) / 2, both rounded down. Elsewhere in a hotspot a press
// moves it, selected or not; on free picture it starts a new one.
TEST_F(EditingTest, ThePointerSaysWhatAPressWouldDo) {
  Key(platform::kVkTab);  // 1: 20,20,80,60
  const struct {
    Point at;
    PointerShape shape;
  } cases[] = {
      {{20, 20}, PointerShape::kSizeNWSE}, {{79, 59}, PointerShape::kSizeNWSE},
      {{79, 20}, PointerShape::kSizeNESW}, {{20, 59}, PointerShape::kSizeNESW},
      {{49, 20}, PointerShape::kSizeNS},   {{49, 59}, PointerShape::kSizeNS},
      {{20, 39}, PointerShape::kSizeWE},   {{79, 39}, PointerShape::kSizeWE},
      {{50, 45}, PointerShape::kMove},     {{100, 90}, PointerShape::kMove},  // 2, not selected
      {{10, 120}, PointerShape::kCross},
  };
  for (const auto& c : cases) ExpectPointer(c.at, c.shape);
  Key(platform::kVkEscape);
  // The same free point gives the plain arrow once the mode has ended.
  ExpectPointer({10, 120}, PointerShape::kArrow);
  Run();
}

// ---- What the edit mode never loses, bends or overwrites.

TEST_F(EditingTest, AReleaseBeyondTheWindowEndsTheDragThere) {
  sys.QueueMessage({.id = MessageId::kLButtonDown, .point = {150, 20}});
  DragTo({170, 25});
  Check([this](CMenuWizardDlg&) { EXPECT_TRUE(MainPeer().captured); });
  // 250 is past the 200 pixel window. Windows sends such a release to the window only while it
  // holds the capture, so the capture has to last for the whole drag and be given back at its end.
  sys.QueueOutside({.id = MessageId::kLButtonUp, .point = {250, 30}});
  Check([this](CMenuWizardDlg&) { EXPECT_FALSE(MainPeer().captured); });
  // Moves without the button and a click elsewhere take nothing along.
  MoveTo({100, 120});
  sys.QueueMessage({.id = MessageId::kLButtonDown, .point = {10, 140}});
  sys.QueueMessage({.id = MessageId::kLButtonUp, .point = {10, 140}});
  Run();
  // The release asks for (100, 10). Only 10 fit to the right, as 190 + 10 = 200, while 10
  // downwards are taken in full.
  EXPECT_EQ(Rect1(3), "150,20,200,50");  // stopped at the picture's edge
  EXPECT_EQ(Rect1(1), "20,20,80,60");
  EXPECT_TRUE(sys.MessageBoxes().empty());
}

// A move without the button is the only sign that the release was missed. The drag ends at the
// last point seen with the button down, 160,20, so 3 moves by (10, 0) to 150,10,200,40 and not
// towards 100,120.
TEST_F(EditingTest, ADragWhoseReleaseWasLostEndsWhereTheButtonWasLastSeenDown) {
  sys.QueueMessage({.id = MessageId::kLButtonDown, .point = {150, 20}});
  DragTo({160, 20});
  MoveTo({100, 120});  // the button is up: the release went elsewhere
  sys.QueueMessage({.id = MessageId::kLButtonDown, .point = {10, 140}});
  sys.QueueMessage({.id = MessageId::kLButtonUp, .point = {10, 140}});
  Run();
  EXPECT_EQ(Rect1(3), "150,10,200,40");
}

// A press that hardly moves has to stay a click, or selecting a hotspot would shift it and write
// the file. The limit holds for moving and for resizing alike.
TEST_F(EditingTest, MovesAndResizesStartOnlyPastTheDragThreshold) {
  std::string jittered;
  // One pixel of hand jitter on 3 (inside) and on 1's bottom-right handle.
  sys.QueueMessage({.id = MessageId::kLButtonDown, .point = {150, 20}});
  DragTo({151, 20});
  sys.QueueMessage({.id = MessageId::kLButtonUp, .point = {151, 21}});
  Key(platform::kVkTab);  // 3 was selected: Tab goes round to 1
  Drag({79, 59}, {80, 61});
  Snapshot(jittered);
  // Three pixels the release alone: still a click. Four: a move.
  Drag({150, 20}, {153, 20});
  // Four pixels down is the shortest drag here that counts: the top edge goes from 10 to 14 and
  // the bottom one from 40 to 44, measured from the stored place, as the drag of three left
  // nothing behind.
  Drag({150, 20}, {150, 24});
  Run();
  EXPECT_EQ(jittered, kThreeHotspots);
  EXPECT_EQ(Rect1(3), "140,14,190,44");
  EXPECT_TRUE(sys.MessageBoxes().empty());
}

// The drag starts on an outline that is out of date: 3 is elsewhere by now and a new 4 lies in its
// old place. Neither may be moved. The change is refused with a message, and the mode takes over
// what the file holds.
TEST_F(EditingTest, AChangeAnotherProgramMadeSinceIsNeverOverwritten) {
  // Another program moves 3 and adds 4 while the old outlines show.
  const std::string theirs =
      "[Rectangles1]\r\n1=20,20,80,60\r\n2=60,40,120,100\r\n3=100,100,150,140\r\n"
      "4=140,10,190,40\r\n[Executable1]\r\n1=one.exe\r\n2=_menu7\r\n3=three.exe\r\n"
      "[QuitAfterExecute1]\r\n1=FALSE\r\n2=TRUE\r\n3=FALSE\r\n";
  Check([this, theirs](CMenuWizardDlg&) { StoreIni(theirs); });
  Drag({150, 20}, {150, 60});  // on 3's old outline
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetSurface().At(100, 110), Rgb(0, 0, 0));  // read again: 3 where it is now
  });
  // A new hotspot takes the lowest free number of what the file holds.
  Mark({20, 110}, {60, 140}, Program("new.exe"));
  Run();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], ChangeNotSavedText(IniPath().string(), kHotspotsChangedText));
  EXPECT_EQ(Rect1(3), "100,100,150,140");
  EXPECT_EQ(Rect1(4), "140,10,190,40");
  // Numbers 1 to 4 are taken in the file as read again, so the mark becomes 5. Numbered from the
  // old outlines it would have overwritten the other program's 4.
  EXPECT_EQ(Rect1(5), "20,110,60,140");
}

// Hotspot 1 spans the whole 32-bit range, so its width of 4294967295 does not fit an int32_t, nor
// does the 4000000000 of hotspot 2. Sums and differences of such edges need a wider type, or
// moving and drawing them would overflow.
TEST_F(EditingTest, ExtremeStoredRectanglesNeitherOverflowNorBend) {
  const std::string ini =
      "[Rectangles1]\r\n1=-2147483648,-2147483648,2147483647,2147483647\r\n"
      "2=-2000000000,0,2000000000,240\r\n3=180,130,230,170\r\n";
  Check([this, ini](CMenuWizardDlg&) { StoreIni(ini); });
  Key(platform::kVkEscape);
  Command(ID_EDIT_HOTSPOTS);
  // Clicks, drags and every arrow on each: what cannot move stays.
  for (const Point at : {Point{5, 5}, Point{100, 100}}) {
    sys.QueueMessage({.id = MessageId::kLButtonDown, .point = at});
    sys.QueueMessage({.id = MessageId::kLButtonUp, .point = at});
    Drag(at, {at.x + 30, at.y + 30});
  }
  // 1, which holds every point, is selected.
  for (const int32_t key :
       {platform::kVkLeft, platform::kVkRight, platform::kVkUp, platform::kVkDown})
    Key(key);
  // For 2 the four arrows cancel out, so its file entry shows just the Shift+Left that follows:
  // 2000000000 - 1 = 1999999999.
  Key(platform::kVkTab);  // 2
  for (const int32_t key :
       {platform::kVkLeft, platform::kVkRight, platform::kVkUp, platform::kVkDown})
    Key(key);
  Key(platform::kVkLeft, platform::kKeyShift);  // its right edge in by one
  // 3 reaches past the picture's corner: a pixel a key, never pulled inside.
  Key(platform::kVkTab);
  // 3 is 180,130,230,170, already 30 past the right edge and 20 past the bottom. Left and Up bring
  // it closer and count, giving 179 and 129. The two Rights would push it further out and do
  // nothing. Its size stays 50 x 40.
  Key(platform::kVkLeft);
  Key(platform::kVkRight);
  Key(platform::kVkRight);
  Key(platform::kVkUp);
  Run();
  EXPECT_EQ(Rect1(1), "-2147483648,-2147483648,2147483647,2147483647");
  EXPECT_EQ(Rect1(2), "-2000000000,0,1999999999,240");
  EXPECT_EQ(Rect1(3), "179,129,229,169");
}

// 4 is stored with its corners reversed (120,140,100,120) and is drawn and picked as
// 100,120,120,140. 5 has no width, as left and right are both 10, and shows as a line at x = 10.
TEST_F(EditingTest, ReversedAndEmptyRectanglesAreDrawnWhereStoredAndCanBeFixedOrDeleted) {
  Check([this](CMenuWizardDlg&) {
    StoreIni("[Rectangles1]\r\n1=20,20,80,60\r\n4=120,140,100,120\r\n5=10,120,10,140\r\n");
  });
  Key(platform::kVkEscape);
  Command(ID_EDIT_HOTSPOTS);
  constexpr Pixel kRed = Rgb(220, 0, 0);
  Check([kRed](CMenuWizardDlg& w) {
    const Surface& s = w.GetSurface();
    EXPECT_EQ(s.At(100, 120), kRed);  // dashed: the runner never lights it
    EXPECT_EQ(s.At(10, 120), kRed);
  });
  // 4 picked by a click inside where it is drawn, and deleted visibly.
  sys.QueueMessage({.id = MessageId::kLButtonDown, .point = {110, 130}});
  sys.QueueMessage({.id = MessageId::kLButtonUp, .point = {110, 130}});
  Key(platform::kVkDelete);
  Check([](CMenuWizardDlg& w) { EXPECT_EQ(w.GetSurface().At(100, 120), HighlightColour(1)); });
  // 5 picked on its line, its bottom-right handle pulled out to the right.
  sys.QueueMessage({.id = MessageId::kLButtonDown, .point = {10, 130}});
  sys.QueueMessage({.id = MessageId::kLButtonUp, .point = {10, 130}});
  // The line is treated as one pixel wide, so its bottom-right handle is at 10,139. Pulling it 30
  // to the right moves the stored right edge from 10 to 40.
  Drag({10, 139}, {40, 139});
  Run();
  EXPECT_EQ(Rect1(4), "absent");
  EXPECT_EQ(Rect1(5), "10,120,40,140");
  EXPECT_TRUE(sys.MessageBoxes().empty());
}

// Stores hotspots for menu 1 but opens no picture, so the intro is showing while the file already
// has something that could be edited.
class EditingOnTheIntroTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    StoreIni(kThreeHotspots);
  }
};

TEST_F(EditingOnTheIntroTest, TheEditModeIsNotOfferedAndSaysWhy) {
  Command(ID_EDIT_HOTSPOTS);
  Key(platform::kVkTab);
  Key(platform::kVkDown);
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetWindowText(), "Zelomar Wizard");
    EXPECT_EQ(w.GetSurface().At(140, 25), kIntroColour);  // no outline of menu 1
  });
  Run();
  EXPECT_EQ(Ini(), kThreeHotspots);
  // One message in all: the command explains itself, while Tab and Down are ignored without a word
  // and leave the file alone.
  EXPECT_EQ(Messages(), std::vector<std::string>{kNoEditOnIntroText});
}

TEST_F(EditingTest, EachHotspotSaysWhatItDoesBesideItsNumberCutToFit) {
  // These are exact pixels of the drawn text, so another font, margin or width of the number moves
  // them and the values have to be found again.
  Check([](CMenuWizardDlg& w) {
    const Surface& s = w.GetSurface();
    // 2: "menu 7, quits" cut to "menu 7,~"; its 'm' begins right of the number.
    constexpr Pixel kInk = Rgb(0, 0, 0), kPaper = Rgb(255, 255, 255);
    EXPECT_EQ(s.At(70, 45), kInk);
    EXPECT_EQ(s.At(72, 45), kPaper);
    EXPECT_EQ(s.At(73, 45), kInk);
    // 3: "three.exe" cut to "three~", ending inside the outline.
    EXPECT_EQ(s.At(185, 13), kPaper);
    EXPECT_EQ(s.At(186, 13), HighlightColour(1));
  });
  Run();
}

// A menu action gives its number. Otherwise the label is the file name after the last slash of
// either kind, without arguments; bytes outside ASCII pass unchanged. "quits" follows after a
// comma, or stands alone when there is no action.
TEST(HotspotOverlayTest, TheActionLabelNamesTheMenuTheFileOrTheQuit) {
  const struct {
    const char* action;
    bool quit;
    const char* label;
  } cases[] = {
      {"_menu3", false, "menu 3"},
      {"..\\bin\\setup.exe /s", false, "setup.exe"},
      {"docs/\xE8\x8F\x9C\xE5\x8D\x95.pdf", true, "\xE8\x8F\x9C\xE5\x8D\x95.pdf, quits"},
      {"", true, "quits"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    EXPECT_EQ(
        ActionLabel({.number = 1, .rect = {}, .action = c.action, .quitAfterExecute = c.quit}),
        c.label);
  }
}

// ---- The Hotspot Position dialog.

DialogScript Position(std::string number, std::string left = "", std::string width = "") {
  // An empty left or width leaves that field as the dialog filled it, so an answer of the number
  // alone keeps the stored rectangle.
  DialogScript script = DialogScript{}.Text(IDC_HOTSPOT_NUMBER, std::move(number));
  if (!left.empty()) script.Text(IDC_HOTSPOT_LEFT, std::move(left));
  if (!width.empty()) script.Text(IDC_HOTSPOT_WIDTH, std::move(width));
  return script;
}

// The blanks around 3 are ignored. Hotspot 1 takes number 3 with left 10, keeping its width of 60,
// so it becomes 10,20,70,60, and the old 3 moves to number 1. Rectangle, action and quit flag
// travel together, and a single undo reverts both.
TEST_F(EditingTest, APositionWithAnotherNumberSwapsTheTwoAsOneStepToUndo) {
  std::string swapped;
  Key(platform::kVkTab);  // 1
  sys.QueueDialog(IDD_HOTSPOT_POSITION, Position(" 3 ", "10"));
  Key(platform::kVkReturn, platform::kKeyAlt);
  Snapshot(swapped);
  Key('Z', platform::kKeyControl);
  Run();
  EXPECT_EQ(swapped,
            "[Rectangles1]\r\n1=140,10,190,40\r\n2=60,40,120,100\r\n3=10,20,70,60\r\n"
            "[Executable1]\r\n1=three.exe\r\n2=_menu7\r\n3=one.exe\r\n"
            "[QuitAfterExecute1]\r\n1=FALSE\r\n2=TRUE\r\n3=FALSE\r\n");
  EXPECT_EQ(Ini(), kThreeHotspots);
  EXPECT_TRUE(sys.MessageBoxes().empty());
}

TEST_F(EditingTest, APositionIsCheckedFieldByFieldAndAFreeNumberMovesTheHotspotThere) {
  Key(platform::kVkTab);
  Key(platform::kVkTab);  // 2
  // Refused, then taken: the dialog runs again after a field it refuses.
  sys.QueueDialog(IDD_HOTSPOT_POSITION, Position("51"));
  sys.QueueDialog(IDD_HOTSPOT_POSITION, Position("7", "", "0"));
  sys.QueueDialog(IDD_HOTSPOT_POSITION, Position("7", "", "abc"));
  sys.QueueDialog(IDD_HOTSPOT_POSITION, Position("7", "", "40"));
  // One command uses up the four answers, as each refusal opens the dialog again. Number 51 is
  // over the limit of 50, and widths of 0 and abc are no whole number from 1 up.
  Command(ID_HOTSPOT_POSITION);
  Run();
  EXPECT_EQ(Rect1(2), "absent");
  EXPECT_EQ(Rect1(7), "60,40,100,100");
  const ConfigFile file(IniPath().string());
  EXPECT_EQ(file.ReadValue("Executable1", "7", ""), "_menu7");
  EXPECT_EQ(file.ReadValue("QuitAfterExecute1", "7", ""), "TRUE");
  // The upper limit for the width depends on the left edge: with left at 60, 2147483647 - 60 =
  // 2147483587 is the largest width whose right edge still fits an int32_t.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Please enter a whole number from 1 to 50.",
                                                  "Please enter a whole number from 1 to "
                                                  "2147483587.",
                                                  "Please enter a whole number from 1 to "
                                                  "2147483587."}));
}

// The first request comes inside the mode with nothing selected, the second after Escape, outside
// it. Both get the same text.
TEST_F(EditingTest, APositionWithoutASelectedHotspotSaysHowToSelectOne) {
  Key(platform::kVkReturn, platform::kKeyAlt);
  Key(platform::kVkEscape);
  Command(ID_HOTSPOT_POSITION);
  Run();
  EXPECT_EQ(Messages(), (std::vector<std::string>{kSelectAHotspotText, kSelectAHotspotText}));
  EXPECT_EQ(Ini(), kThreeHotspots);
}

// Pulling each handle by (+5, +7) from 20,20,80,60 inside a 200 x 150
// picture, and past the opposite edge.
TEST(HotspotGripsTest, EachHandleMovesItsEdgesAndTurnsTheRectangleRound) {
  const Rect start{20, 20, 80, 60}, picture{0, 0, 200, 150};
  const struct {
    Grip grip;
    Point delta;
    Rect expected;
  } cases[] = {
      {Grip::kTopLeft, {5, 7}, {25, 27, 80, 60}},
      {Grip::kTop, {5, 7}, {20, 27, 80, 60}},
      {Grip::kTopRight, {5, 7}, {20, 27, 85, 60}},
      {Grip::kRight, {5, 7}, {20, 20, 85, 60}},
      {Grip::kBottomRight, {5, 7}, {20, 20, 85, 67}},
      {Grip::kBottom, {5, 7}, {20, 20, 80, 67}},
      {Grip::kBottomLeft, {5, 7}, {25, 20, 80, 67}},
      {Grip::kLeft, {5, 7}, {25, 20, 80, 60}},
      {Grip::kInside, {5, 7}, {25, 27, 85, 67}},
      // Past the picture's edges.
      {Grip::kInside, {-50, 200}, {0, 110, 60, 150}},
      {Grip::kTopLeft, {-30, -30}, {0, 0, 80, 60}},
      // Past the opposite edge: turned round, corners ordered.
      {Grip::kLeft, {100, 0}, {80, 20, 120, 60}},
      {Grip::kBottom, {0, -60}, {20, 0, 80, 20}},
      // Onto the opposite edge: one pixel stays.
      {Grip::kRight, {-60, 0}, {20, 20, 21, 60}},
  };
  // kInside keeps the size: (-50, 200) would give 20 - 50 = -30 and 60 + 200 = 260, so it stops at
  // left 0 and bottom 150, hence 0,110,60,150. An edge pulled past its opposite swaps with it:
  // left 20 + 100 = 120 passes right 80, giving 80 to 120.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.grip));
    EXPECT_EQ(DraggedRect(start, c.grip, c.delta, picture), c.expected);
  }
  // 17,17 is three pixels outside the corner and still on the handle; 90,40 is ten past the right
  // edge and on nothing.
  EXPECT_EQ(GripAt(start, {17, 17}), Grip::kTopLeft);  // the handle reaches outside
  EXPECT_EQ(GripAt(start, {50, 40}), Grip::kInside);
  EXPECT_EQ(GripAt(start, {90, 40}), Grip::kNone);
}

// ---- Proposals.

class ProposalTest : public WizardTest {
 protected:
  // menu1.bmp plain, menu1h.bmp with two lit buttons.
  void SetUp() override {
    WizardTest::SetUp();
    // The two pictures are alike except inside the buttons, so the proposals have to be exactly
    // the two rectangles of kButtons.
    const Pixel plain = Rgb(30, 30, 30), lit = Rgb(250, 200, 0);
    WriteBytes(work.Path() / "menu1.bmp", MakeSolidBmp24(200, 150, plain));
    WriteBytes(work.Path() / "menu1h.bmp", MakeBmp24(200, 150, [&](int32_t x, int32_t y) {
                 for (const Rect& b : kButtons)
                   if (b.Contains({x, y})) return lit;
                 return plain;
               }));
    // Only the picture is opened here; the tests start outside the edit mode, which
    // ID_PROPOSE_HOTSPOTS turns on by itself.
    Command(ID_OPEN_MENU1H);
  }
  static constexpr Rect kButtons[] = {{10, 10, 90, 40}, {10, 60, 90, 90}};
};

// Numbers follow the order of taking, not the place in the picture: the lower button is
// double-clicked first and becomes 1, the upper one is accepted after it and becomes 2. Accepting
// asks for no action, so 2 is stored with an empty one.
TEST_F(ProposalTest, ADoubleClickTakesOneAndAcceptingTakesTheRestThenNoneIsProposedAgain) {
  Command(ID_PROPOSE_HOTSPOTS);
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetWindowText(), "menu1h.bmp - Editing Hotspots");
    EXPECT_EQ(w.GetSurface().At(10, 60), Rgb(0, 0, 0));  // dashed: dark, then light
    EXPECT_EQ(w.GetSurface().At(14, 60), Rgb(255, 255, 255));
  });
  DoubleClick({50, 75}, GoTo(2));
  Command(ID_ACCEPT_PROPOSALS);
  Command(ID_PROPOSE_HOTSPOTS);
  Run();
  EXPECT_EQ(Ini(),
            "[Rectangles1]\r\n1=10,60,90,90\r\n2=10,10,90,40\r\n"
            "[Executable1]\r\n1=_menu2\r\n2=\r\n"
            "[QuitAfterExecute1]\r\n1=FALSE\r\n2=FALSE\r\n");
  EXPECT_EQ(Messages(), std::vector<std::string>{NoProposalsText("menu1.bmp")});
}

// The stored hotspot covers 20 of the upper button's 80 columns. That is not enough to count as
// done, so the button is proposed at its full size and takes number 2.
TEST_F(ProposalTest, AStoredHotspotOverPartOfAButtonLeavesItProposed) {
  StoreIni("[Rectangles1]\r\n1=10,10,30,40\r\n");
  Command(ID_PROPOSE_HOTSPOTS);
  Command(ID_ACCEPT_PROPOSALS);
  Run();
  EXPECT_EQ(ConfigFile(IniPath().string()).ReadValue("Rectangles1", "2", "absent"), "10,10,90,40");
  EXPECT_EQ(ConfigFile(IniPath().string()).ReadValue("Rectangles1", "3", "absent"), "10,60,90,90");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(WizardTest, PicturesTooLargeToCompareAreRefusedWithAMessage) {
  // One-bit pictures of 4097 x 4097: past the pixels proposals compare.
  constexpr int32_t kSide = 4097;
  // One bit per pixel keeps each file near 2 MB: rows of 516 bytes times 4097. At 24 bits it would
  // be about 50 MB.
  Bytes picture = BmpHeaders(kSide, kSide, 1, 2, Stride(kSide, 1) * kSide);
  // The headers take 54 bytes and a palette entry 4, so offset 58 is the second entry; it becomes
  // white, to tell set bits from clear ones.
  Put32(picture, 58, 0xFFFFFF);
  WriteBytes(work.Path() / "menu1.bmp", picture);
  // Eight set bits make the pictures differ, so the refusal cannot be mistaken for finding no
  // difference.
  picture[picture.size() - 1000] = 0xFF;
  WriteBytes(work.Path() / "menu1h.bmp", picture);
  Command(ID_OPEN_MENU1H);
  Command(ID_PROPOSE_HOTSPOTS);
  Run();
  EXPECT_EQ(Messages(), std::vector<std::string>{PicturesTooLargeToProposeText("menu1.bmp")});
}

// The mark before the edit mode brings the count to 1, and accepting adds 2 and 3. If the count
// were not raised on leaving the mode, the next mark would take number 2 and overwrite an accepted
// hotspot; it has to be 4, and the caption warns of no replacing.
TEST_F(ProposalTest, MarksAfterTheEditModesChangesContinueAfterTheHighestNumber) {
  Mark({100, 100}, {150, 140}, Program("first.exe"));
  Command(ID_PROPOSE_HOTSPOTS);
  Command(ID_ACCEPT_PROPOSALS);  // 2 and 3
  Key(platform::kVkEscape);
  Check([](CMenuWizardDlg& w) { EXPECT_EQ(w.GetWindowText(), "menu1h.bmp"); });
  Mark({160, 10}, {190, 40}, Program("next.exe"));
  Run();
  EXPECT_EQ(Ini(),
            "[Rectangles1]\r\n1=100,100,150,140\r\n2=10,10,90,40\r\n3=10,60,90,90\r\n"
            "4=160,10,190,40\r\n[Executable1]\r\n1=first.exe\r\n2=\r\n3=\r\n4=next.exe\r\n"
            "[QuitAfterExecute1]\r\n1=FALSE\r\n2=FALSE\r\n3=FALSE\r\n4=FALSE\r\n");
  EXPECT_TRUE(sys.MessageBoxes().empty());
}

TEST_F(ProposalTest, MarkingAgainFromOneSaysHowManyStoredHotspotsItReplaces) {
  StoreIni("[Rectangles1]\r\n1=1,1,5,5\r\n2=6,6,9,9\r\n");
  Command(ID_OPEN_MENU1H);
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetWindowText(), "menu1h.bmp - the next marks replace 2 stored hotspots");
  });
  // This mark replaces number 1, so one stored hotspot is left in the way and the caption changes
  // to the singular.
  Mark({100, 100}, {150, 140});
  Check([](CMenuWizardDlg& w) {
    EXPECT_EQ(w.GetWindowText(), "menu1h.bmp - the next marks replace 1 stored hotspot");
  });
  Run();
}

// Stored hotspot 1 covers the lower button completely, yet the button is proposed. At 50,75 both
// lie under the pointer and the proposal wins: it becomes 2 with its own action, and big.exe of
// hotspot 1 stays.
TEST_F(ProposalTest, ADoubleClickTakesAProposalInsideAStoredHotspot) {
  StoreIni("[Rectangles1]\r\n1=0,50,200,150\r\n[Executable1]\r\n1=big.exe\r\n");
  Command(ID_ACCEPT_PROPOSALS);  // nothing proposed yet: said so
  Command(ID_PROPOSE_HOTSPOTS);
  DoubleClick({50, 75}, GoTo(2));
  Command(ID_ACCEPT_PROPOSALS);
  Command(ID_ACCEPT_PROPOSALS);  // all taken: said so
  Run();
  const ConfigFile file(IniPath().string());
  EXPECT_EQ(file.ReadValue("Rectangles1", "2", ""), "10,60,90,90");
  EXPECT_EQ(file.ReadValue("Executable1", "2", ""), "_menu2");
  EXPECT_EQ(file.ReadValue("Rectangles1", "3", ""), "10,10,90,40");
  EXPECT_EQ(file.ReadValue("Executable1", "1", ""), "big.exe");
  EXPECT_EQ(Messages(), (std::vector<std::string>{kNothingProposedText, kNothingProposedText}));
}

// Proposals come from comparing menu1h.bmp with menu1.bmp, so without the latter there is nothing
// to compare. The message names both files and no configuration file is created.
TEST_F(ProposalTest, WithoutTheMenusPictureTheAuthorIsTold) {
  std::filesystem::remove(work.Path() / "menu1.bmp");
  Command(ID_PROPOSE_HOTSPOTS);
  Run();
  EXPECT_EQ(Messages(),
            std::vector<std::string>{NormalPictureMissingText("menu1.bmp", "menu1h.bmp")});
  EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

}  // namespace
}  // namespace zm::testing
