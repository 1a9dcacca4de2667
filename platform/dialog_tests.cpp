// The dialog core on the headless backend: message order, default handling,
// window fitting, modal runs and the application object.
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/headless/headless_system.h"

namespace platform {
namespace {

using headless::HeadlessSystem;

// Stands in for the program's application object. The init hook runs inside InitInstance, and the
// false it returns is what lets RunApplication come back at once in the tests below.
class TestApp : public App {
 public:
  bool InitInstance() override {
    if (init) init();
    return false;
  }
  // Dialog's default OnCommand hands a menu command to the application object, so this list holds
  // the ids the dialog did not handle itself, in order of arrival.
  void OnCommand(int32_t id) override { commands.push_back(id); }
  std::function<void()> init;
  std::vector<int32_t> commands;
};

// The id 102 is also the key by which the tests queue dialog scripts and read ModalRuns. The size
// is in dialog units: with the 8 x 21 base units of this font, 278 x 224 units become 556 x 588
// pixels.
DialogTemplate PlainTemplate() {
  return {.id = 102,
          .caption = "autorun",
          .cx = 278,
          .cy = 224,
          .fontName = "Times New Roman",
          .fontPoints = 14};
}

// Logs what reaches it, so tests can check the order of events.
class LogDialog : public Dialog {
 public:
  LogDialog() : Dialog(PlainTemplate()) {}
  void OnLButtonDown(uint32_t, zm::Point p) override {
    log.push_back("down " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  // Unlike the plain press, the flags are logged as well, so a test can see that the modifiers
  // given for a double-click arrive with it.
  void OnLButtonDblClk(uint32_t flags, zm::Point p) override {
    log.push_back("dblclk " + std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                  std::to_string(flags));
  }
  // The two entries bracket the hook. Whatever is logged between them ran inside the handler, and
  // a posted message or a paint must come after "up-end".
  void OnLButtonUp(uint32_t, zm::Point p) override {
    log.push_back("up");
    if (onUp) onUp(p);
    log.push_back("up-end");
  }
  void OnContextMenu(zm::Point screen) override {
    log.push_back("context " + std::to_string(screen.x) + "," + std::to_string(screen.y));
  }
  // Returning true reports the background as painted. The entry appears only for an invalidation
  // that asked for erase, which is how the tests tell the two kinds apart.
  bool OnEraseBkgnd(DrawingContext& dc) override {
    log.push_back("erase");
    dc.FillRect(GetClientRect(), zm::Rgb(1, 2, 3));
    return true;
  }
  // Logged before the base call, because the base's PaintScope sends the erase. That is why the
  // logs read "paint" and then "erase".
  void OnPaint() override {
    log.push_back(IsIconic() ? "paint iconic" : "paint");
    Dialog::OnPaint();
  }
  // The entry precedes the base call that ends the dialog, so it shows that the handler was
  // reached whatever the base does next. OnOK follows the same pattern.
  void OnCancel() override {
    log.push_back("cancel");
    Dialog::OnCancel();
  }
  void OnOK() override {
    log.push_back("ok");
    Dialog::OnOK();
  }
  void OnDestroy() override { log.push_back("destroy"); }
  // The return value is what Dialog looks at to decide whether Return and Escape still get their
  // default meaning, so usesKeys switches that default off.
  bool OnKeyDown(int32_t key, uint32_t modifiers) override {
    log.push_back("key " + std::to_string(key) + " " + std::to_string(modifiers));
    return usesKeys;
  }
  std::function<void(zm::Point)> onUp;
  bool usesKeys = false;
  std::vector<std::string> log;
};

// Members are destroyed in reverse order: the dialog goes first, while the application and the
// system it was opened on still exist. Keep dlg declared last.
class DialogTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so dlg is constructed before the application has a system.
  // That works because a Dialog needs a backend only when its window is created.
  DialogTest() { app.SetSystem(system); }
  // Opens the dialog and forgets what the first paint logged.
  void Open() {
    // Opening already paints once and logs "paint" and "erase", so the log is cleared for tests
    // that care only about what follows.
    system.OpenDialog(dlg);
    dlg.log.clear();
  }
  HeadlessSystem system;
  TestApp app;
  LogDialog dlg;
};

TEST_F(DialogTest, FirstPaintIsTheEraseOfTheWholeClientArea) {
  system.OpenDialog(dlg);
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"paint", "erase"}));
  const headless::PeerRecord* peer = system.PeerOf(dlg);
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(peer->showCount, 1);
  EXPECT_EQ(peer->caption, "autorun");
  ASSERT_EQ(peer->presents.size(), 1u);
  // The one present covers the whole client area, since showing the window for the first time
  // invalidates all of it.
  EXPECT_EQ(peer->presents[0], dlg.GetClientRect());
  dlg.RunPending();  // nothing is left to paint
  EXPECT_EQ(dlg.log.size(), 2u);
}

// The handler invalidates, posts a command and invalidates again. The log must show a single paint
// after the handler has returned, and it must still erase although the second invalidation did not
// ask for that.
TEST_F(DialogTest, PostedMessagesRunAfterTheHandlerAndBeforeThePaint) {
  Open();
  dlg.onUp = [this](zm::Point) {
    dlg.InvalidateRect(nullptr, true);
    dlg.PostCommand(7);
    zm::Rect part{0, 0, 5, 5};
    dlg.InvalidateRect(&part, false);  // merged into the one paint
    dlg.log.push_back("posted");
  };
  system.Send(dlg, {.id = MessageId::kLButtonUp});
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"up", "posted", "up-end", "paint", "erase"}));
  // The command leaves no entry in the dialog's log because it went on to the application object.
  EXPECT_EQ(app.commands, std::vector<int32_t>{7});
}

// The area is invalid when the handler returns, but the posted close is handled before the paint
// step and ends the dialog, so neither "paint" nor "erase" may appear.
TEST_F(DialogTest, PostedCloseEndsTheDialogWithoutAnotherPaint) {
  Open();
  dlg.onUp = [this](zm::Point) {
    dlg.InvalidateRect(nullptr, true);
    dlg.PostClose();
  };
  system.Send(dlg, {.id = MessageId::kLButtonUp});
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"up", "up-end", "cancel"}));
  EXPECT_TRUE(dlg.HasEnded());
  EXPECT_EQ(dlg.Result(), kIdCancel);
  // An ended dialog handles nothing more.
  system.Send(dlg, {.id = MessageId::kLButtonUp});
  // Still the three entries from before: up, up-end and cancel.
  EXPECT_EQ(dlg.log.size(), 3u);
  // Ending and destroying are separate steps. EndDialog only sets the result, and OnDestroy and
  // the hiding of the peer come with the close here.
  system.CloseDialog(dlg);
  EXPECT_EQ(dlg.log.back(), "destroy");
  EXPECT_TRUE(system.Peers().back()->hidden);
}

TEST_F(DialogTest, KeysAndCloseEndTheDialog) {
  struct Case {
    Message msg;
    int32_t result;
    const char* handler;
  };
  const Case cases[] = {
      {{.id = MessageId::kKeyDown, .value = kVkReturn}, kIdOk, "ok"},
      {{.id = MessageId::kKeyDown, .value = kVkEscape}, kIdCancel, "cancel"},
      {{.id = MessageId::kClose}, kIdCancel, "cancel"},
      {{.id = MessageId::kCommand, .value = kIdcOk}, kIdOk, "ok"},
      {{.id = MessageId::kCommand, .value = kIdcCancel}, kIdCancel, "cancel"},
  };
  // Each case needs its own dialog, because one that has ended ignores further messages.
  for (const Case& c : cases) {
    LogDialog d;
    system.OpenDialog(d);
    system.Send(d, c.msg);
    EXPECT_TRUE(d.HasEnded()) << c.handler;
    EXPECT_EQ(d.Result(), c.result) << c.handler;
    // The handler's entry must be the last one, so nothing is painted or handled after the dialog
    // ends.
    EXPECT_EQ(d.log.back(), c.handler);
  }
}

// Every case is sent with Shift, which is logged as the trailing 1. A used Return or Escape stops
// at OnKeyDown, unused Tab and M have no default action, and only the unused Return goes on to
// "ok".
TEST_F(DialogTest, KeysGoToTheWindowFirstAndOnlyUnusedReturnAndEscapeEndIt) {
  struct Case {
    int32_t key;
    bool used;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {kVkReturn, true, {"key 13 1"}},        {kVkEscape, true, {"key 27 1"}},
      {kVkTab, false, {"key 9 1"}},           {'M', false, {"key 77 1"}},
      {kVkReturn, false, {"key 13 1", "ok"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    LogDialog d;
    d.usesKeys = c.used;
    system.OpenDialog(d);
    d.log.clear();
    system.Send(d, {.id = MessageId::kKeyDown, .flags = kKeyShift, .value = c.key});
    EXPECT_EQ(d.log, c.log);
    EXPECT_EQ(d.HasEnded(), c.log.back() == "ok");
  }
}

// Runs every key both as used and as unused. The window must see the key code and modifiers
// unchanged in both runs, before any default action.
TEST_F(DialogTest, EditingKeysReachTheWindowWithTheirModifiersAndUsedOnesGoNoFurther) {
  struct Case {
    int32_t key;
    uint32_t modifiers;
  };
  const Case cases[] = {
      {kVkTab, 0},           {kVkTab, kKeyShift}, {kVkLeft, 0},       {kVkUp, kKeyShift},
      {kVkRight, kKeyShift}, {kVkDown, 0},        {kVkDelete, 0},     {kVkReturn, 0},
      {kVkEscape, 0},        {'Z', kKeyControl},  {'Y', kKeyControl},
  };
  for (const bool used : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.key) + (used ? " used" : " unused"));
      LogDialog d;
      d.usesKeys = used;
      system.OpenDialog(d);
      d.log.clear();
      system.Send(d, {.id = MessageId::kKeyDown, .flags = c.modifiers, .value = c.key});
      std::vector<std::string> expected{"key " + std::to_string(c.key) + " " +
                                        std::to_string(c.modifiers)};
      // What the window leaves of Return and Escape ends the dialog, as before.
      if (!used && c.key == kVkReturn) expected.push_back("ok");
      // These two keys are the only ones that add a second entry, so a log of two entries is the
      // same thing as an ended dialog in the check below.
      if (!used && c.key == kVkEscape) expected.push_back("cancel");
      EXPECT_EQ(d.log, expected);
      EXPECT_EQ(d.HasEnded(), expected.size() == 2);
    }
  }
}

// Checks both ways of sending a double-click: queued input read by the modal loop, and messages
// sent directly. Each gives press, release, double-click, release, and the second press never
// shows up as "down".
TEST_F(DialogTest, DoubleClickIsDownUpDoubleClickUpWithoutASecondDown) {
  app.m_pMainWnd = &dlg;
  system.QueueDoubleClick({7, 9}, 1);
  // Queued behind the double-click, so the log is examined after its four messages and before the
  // loop closes the window.
  system.QueueCall([this] {
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"paint", "erase", "down 7,9", "up", "up-end",
                                                 "dblclk 7,9 1", "up", "up-end"}));
  });
  dlg.DoModal();
  // Driven one message at a time, the same four.
  LogDialog other;
  system.OpenDialog(other);
  other.log.clear();
  system.SendDoubleClick(other, {2, 3});
  EXPECT_EQ(other.log,
            (std::vector<std::string>{"down 2,3", "up", "up-end", "dblclk 2,3 0", "up", "up-end"}));
}

TEST_F(DialogTest, PointerShapeIsKeptAndShownByThePeerAndANewWindowStartsWithTheArrow) {
  // One script for each of the two DoModal calls below.
  system.QueueDialog(102, headless::DialogScript());
  system.QueueDialog(102, headless::DialogScript());
  struct Shaping : LogDialog {
    explicit Shaping(headless::HeadlessSystem& system) : system(system) {}
    bool OnInitDialog() override {
      // Read before the new shape is set, so it shows what a fresh window starts with. The member
      // begins as kCross, so a skipped OnInitDialog could not pass for the arrow.
      shapeAtStart = system.PeerOf(*this)->pointerShape;
      SetPointerShape(PointerShape::kSizeNWSE);
      return LogDialog::OnInitDialog();
    }
    headless::HeadlessSystem& system;
    PointerShape shapeAtStart = PointerShape::kCross;
  } d(system);
  d.SetPointerShape(PointerShape::kMove);  // before the window: nothing to show it
  d.DoModal();
  EXPECT_EQ(d.shapeAtStart, PointerShape::kArrow);
  EXPECT_EQ(system.Peers().back()->pointerShape, PointerShape::kSizeNWSE);
  // The first run left kSizeNWSE behind. Reading the arrow again shows that the shape belongs to
  // the window and not to the dialog object.
  d.DoModal();  // the same object again: a new window
  EXPECT_EQ(d.shapeAtStart, PointerShape::kArrow);

  system.OpenDialog(dlg);
  EXPECT_EQ(system.PeerOf(dlg)->pointerShape, PointerShape::kArrow);
  // Each shape differs from the one before it, starting from the arrow, so a call that changed
  // nothing would be noticed.
  for (PointerShape shape : {PointerShape::kMove, PointerShape::kSizeNS, PointerShape::kSizeWE,
                             PointerShape::kSizeNESW, PointerShape::kCross, PointerShape::kArrow}) {
    dlg.SetPointerShape(shape);
    EXPECT_EQ(system.PeerOf(dlg)->pointerShape, shape);
  }
}

TEST_F(DialogTest, RightButtonReleaseAsksForTheContextMenuAtTheScreenPoint) {
  Open();
  // With an edge of 2 and a caption bar of 19, the client origin is at (100 + 2, 50 + 19 + 2) =
  // (102, 71), and the point (10, 20) in it is (112, 91) on the screen. Passing false for repaint
  // keeps a paint out of the log.
  dlg.MoveWindow(100, 50, 406, 325, false);
  system.Send(dlg, {.id = MessageId::kRButtonUp, .point = {10, 20}});
  // Client origin: one edge in from the left, caption bar and edge down.
  EXPECT_EQ(dlg.log, std::vector<std::string>{"context 112,91"});
}

// The value 1 minimizes and 0 restores. The entry "paint iconic" shows that the state is recorded
// before the paint it causes.
TEST_F(DialogTest, MinimizingRepaintsWithEraseAndReportsIconic) {
  Open();
  system.Send(dlg, {.id = MessageId::kMinimize, .value = 1});
  EXPECT_TRUE(dlg.IsIconic());
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"paint iconic", "erase"}));
  dlg.log.clear();
  system.Send(dlg, {.id = MessageId::kMinimize, .value = 0});
  EXPECT_FALSE(dlg.IsIconic());
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"paint", "erase"}));
}

TEST_F(DialogTest, InvalidationWithoutEraseSkipsTheErase) {
  Open();
  dlg.onUp = [this](zm::Point) { dlg.InvalidateRect(nullptr, false); };
  system.Send(dlg, {.id = MessageId::kLButtonUp});
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"up", "up-end", "paint"}));
}

// A frame takes 3e from the width and 3e + m from the height. With e = 2 and m = 19, a 400 x 300
// picture needs an outer size of 406 x 325. The cases include an empty picture and other metrics.
TEST_F(DialogTest, OuterSizeOfPictureAndFrameGivesExactlyThePicture) {
  struct Case {
    int32_t e, m, w, h;
  };
  const Case cases[] = {{2, 19, 400, 300}, {2, 19, 0, 0}, {3, 20, 641, 479}, {1, 18, 1, 1}};
  for (const Case& c : cases) {
    // The metrics are set before the window opens and differ per case, so a frame size fixed in
    // the code would fail. The edge value serves for the width as well as the height.
    system.SetMetric(SystemMetric::kCyEdge, c.e);
    system.SetMetric(SystemMetric::kCyMenu, c.m);
    LogDialog d;
    system.OpenDialog(d);
    d.MoveWindow(-5, 7, c.w + 3 * c.e, c.h + 3 * c.e + c.m, true);
    EXPECT_EQ(d.GetClientRect(), (zm::Rect{0, 0, c.w, c.h})) << c.w << "x" << c.h;
    EXPECT_EQ(d.GetSurface().Width(), c.w);
    EXPECT_EQ(d.GetWindowRect(), (zm::Rect{-5, 7, -5 + c.w + 3 * c.e, 7 + c.h + 3 * c.e + c.m}));
    EXPECT_EQ(system.PeerOf(d)->outer, d.GetWindowRect());
    // Repainting invalidates the new client area with erase (nothing to
    // paint when it is empty).
    d.log.clear();
    // MoveWindow only marks the area as invalid. The paint happens here, after the log was
    // cleared.
    d.RunPending();
    const std::vector<std::string> repaint{"paint", "erase"};
    EXPECT_EQ(d.log, c.w > 0 && c.h > 0 ? repaint : std::vector<std::string>{})
        << c.w << "x" << c.h;
  }
}

// The limit applies to the client area, and the frame comes on top: 800 x 600 gives an outer size
// of 806 x 625. The huge request also checks the arithmetic, since 10 + INT32_MAX does not fit in
// 32 bits.
TEST_F(DialogTest, AWindowGrowsNoLargerThanTheDesktop) {
  system.SetDesktopRect({0, 0, 800, 600});
  system.OpenDialog(dlg);
  dlg.MoveWindow(10, 20, INT32_MAX, INT32_MAX, true);
  EXPECT_EQ(dlg.GetClientRect(), (zm::Rect{0, 0, 800, 600}));
  EXPECT_EQ(dlg.GetWindowRect(), (zm::Rect{10, 20, 10 + 800 + 6, 20 + 600 + 6 + 19}));
}

TEST_F(DialogTest, CreateSizesTheClientAreaFromDialogUnits) {
  DialogTemplate t{.id = 132,
                   .caption = "Configuration",
                   .x = 10,
                   .y = 8,
                   .cx = 260,
                   .cy = 138,
                   .fontName = "MS Sans Serif",
                   .fontPoints = 8};
  Dialog d(t);
  system.OpenDialog(d);
  // MS Sans Serif 8: base units 6 x 13, so 260 x 138 units are 390 x 224 pixels.
  EXPECT_EQ(d.GetClientRect(), (zm::Rect{0, 0, 390, 224}));
  // The position is converted with the same base units: 10 * 6 / 4 = 15 across and 8 * 13 / 8 = 13
  // down. It places the frame, not the client area.
  EXPECT_EQ(d.GetWindowRect().left, 15);
  EXPECT_EQ(d.GetWindowRect().top, 13);
}

// Making the dialog the main window lets the system feed it the queued script. When the script
// runs out the window is closed, which a dialog turns into Cancel.
TEST_F(DialogTest, MainWindowRunsTheInputScriptThenCloses) {
  app.m_pMainWnd = &dlg;
  system.QueueMessage({.id = MessageId::kLButtonUp, .point = {3, 4}});
  // Expectations inside a queued call would pass unnoticed if the call never ran, so the flag
  // proves that it did.
  bool checked = false;
  system.QueueCall([&] {
    checked = true;
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"paint", "erase", "up", "up-end"}));
    EXPECT_TRUE(system.PeerOf(dlg)->shown);
  });
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
  EXPECT_TRUE(checked);
  EXPECT_EQ(dlg.log,
            (std::vector<std::string>{"paint", "erase", "up", "up-end", "cancel", "destroy"}));
  EXPECT_TRUE(dlg.IsDestroyed());
  EXPECT_EQ(system.ModalRuns(), std::vector<int32_t>{102});
}

// The first script has no steps and ends with OK, the second cancels. Different results and two
// peers show that the second run starts afresh instead of seeing the ended state of the first.
TEST_F(DialogTest, ADialogObjectRunsAgainAfterItEnded) {
  system.QueueDialog(102, headless::DialogScript());
  system.QueueDialog(102, headless::DialogScript().Cancel());
  EXPECT_EQ(dlg.DoModal(), kIdOk);
  EXPECT_EQ(dlg.DoModal(), kIdCancel);
  EXPECT_EQ(system.Peers().size(), 2u);
  EXPECT_TRUE(system.Peers()[1]->hidden);
}

TEST_F(DialogTest, CloseOnStartEndsBeforeTheFirstPaint) {
  // A window that posts a close while it starts is shown and closes at once.
  struct Failing : LogDialog {
    // Leaves out the base call, as there are no controls to load. Returning true lets the start go
    // on, so the close waits in the queue until the window has been shown.
    bool OnInitDialog() override {
      PostClose();
      return true;
    }
  } d;
  app.m_pMainWnd = &d;
  system.QueueCall([] { ADD_FAILURE() << "the script must not run"; });
  EXPECT_EQ(d.DoModal(), kIdCancel);
  EXPECT_EQ(d.log, (std::vector<std::string>{"cancel", "destroy"}));
  // The window was shown once, yet no "paint" was logged: the posted close is handled before the
  // first paint.
  EXPECT_EQ(system.Peers().back()->showCount, 1);
}

// Code may keep the pointer from GetDC, so neither a resize nor a message may replace the object
// or change its identity and handle. A second window must get another identity.
TEST_F(DialogTest, DrawingContextStaysTheSameObjectForTheWindowsLife) {
  system.OpenDialog(dlg);
  DrawingContext* dc = dlg.GetDC();
  ASSERT_NE(dc, nullptr);
  uint32_t identity = dc->Identity();
  uintptr_t handle = dc->Handle();
  dlg.MoveWindow(0, 0, 100, 100, true);
  system.Send(dlg, {.id = MessageId::kMouseMove});
  EXPECT_EQ(dlg.GetDC(), dc);
  EXPECT_EQ(dc->Identity(), identity);
  EXPECT_EQ(dc->Handle(), handle);
  LogDialog other;
  system.OpenDialog(other);
  EXPECT_NE(other.GetDC()->Identity(), identity);
}

// Both kinds of slash separate directories, and only the last extension is dropped: "tool.v2.bin"
// becomes "tool.v2". The dot in "my.cd" belongs to a directory and must not count. Letter case is
// kept.
TEST(App, ProgramNameIsTheModuleBaseNameWithoutExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/opt/cd/zelomar", "zelomar"},
      {"/opt/cd/zeloset.exe", "zeloset"},
      {"C:\\CD\\ZELOSET.EXE", "ZELOSET"},
      {"/opt/my.cd/tool.v2.bin", "tool.v2"},
      {"zelomar", "zelomar"},
  };
  HeadlessSystem system;
  TestApp app;
  app.SetSystem(system);
  for (const auto& [path, name] : cases) {
    system.SetModuleFileName(path);
    EXPECT_EQ(app.ProgramName(), name) << path;
  }
}

TEST(App, MessageBoxIsCaptionedAndGetsTheExclamationIconWhenItNamesNone) {
  HeadlessSystem system;
  system.SetModuleFileName("/cd/zeloset");
  TestApp app;
  app.SetSystem(system);
  // One answer is queued and the first box uses it up. Later boxes fall back to their first
  // button, OK or Yes.
  system.QueueMessageBoxAnswer(kIdNo);
  EXPECT_EQ(AfxMessageBox("Clear?", kMbYesNo), kIdNo);
  EXPECT_EQ(AfxMessageBox("Done"), kIdOk);  // unscripted: the first button
  EXPECT_EQ(AfxMessageBox("Sure?", kMbYesNo), kIdYes);
  // A type that already has the bit 0x40 must pass through unchanged, without the exclamation
  // flag.
  app.MessageBox("Info", kMbOk | 0x40);
  ASSERT_EQ(system.MessageBoxes().size(), 4u);
  EXPECT_EQ(system.MessageBoxes()[0].caption, "zeloset");
  EXPECT_EQ(system.MessageBoxes()[0].type, kMbYesNo | kMbIconExclamation);
  EXPECT_EQ(system.MessageBoxes()[1].type, kMbOk | kMbIconExclamation);
  EXPECT_EQ(system.MessageBoxes()[3].type, kMbOk | 0x40u);
}

TEST(App, RunApplicationReturnsTheExitCodeAskedFor) {
  HeadlessSystem system;
  TestApp app;
  // The exit is asked for while InitInstance runs. On this system the call records the code
  // instead of ending the test process, and RunApplication returns it.
  app.init = [&] { CurrentApp().GetSystem().ExitProcess(1); };
  EXPECT_EQ(RunApplication(app, system), 1);
  EXPECT_EQ(system.ExitCode(), 1);
  TestApp plain;
  // The same system still has the exit code 1 from the first run, so 0 shows that a new run does
  // not inherit it. The application run last is also the current one.
  EXPECT_EQ(RunApplication(plain, system), 0);
  EXPECT_EQ(&CurrentApp(), &plain);
}

}  // namespace
}  // namespace platform
