// The wizard's dialogs run on the headless backend from their templates:
// data exchange, length checks, combo entries and scripted answers.
#include "wizard/resources/wizard_resources.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/app.h"
#include "platform/data_exchange.h"
#include "platform/dialog.h"
#include "platform/headless/headless_system.h"

namespace zm::wizard {
namespace {

using platform::ControlKind;
using platform::headless::DialogScript;
using platform::headless::HeadlessSystem;

// Exists so that the fixture can install the headless system through SetSystem; it opens no window
// of its own.
class TestApp : public platform::App {
 public:
  bool InitInstance() override { return false; }
};

// The Configuration dialog as the wizard uses it: four texts with limits,
// exchanged in the order menu change, pass over, select, title.
class ConfigurationDlg : public platform::Dialog {
 public:
  ConfigurationDlg() : Dialog(ConfigurationDialogTemplate()) {}
  // Runs in both directions: it loads the controls from the members on opening and the members
  // from the controls on OK. Each DDV call has to follow its own DDX call directly, because a
  // failed check returns the focus to the control exchanged last, as in MFC.
  void DoDataExchange(platform::DataExchange& dx) override {
    platform::DDX_Text(dx, IDC_MENU_CHANGE_SOUND, menuChange);
    platform::DDV_MaxChars(dx, menuChange, 255);
    platform::DDX_Text(dx, IDC_PASS_OVER_SOUND, passOver);
    platform::DDV_MaxChars(dx, passOver, 255);
    platform::DDX_Text(dx, IDC_SELECT_SOUND, select);
    platform::DDV_MaxChars(dx, select, 255);
    platform::DDX_Text(dx, IDC_TITLE, title);
    platform::DDV_MaxChars(dx, title, 80);
  }
  std::string menuChange, passOver, select, title;
};

class HighlightActionsDlg : public platform::Dialog {
 public:
  HighlightActionsDlg() : Dialog(HighlightActionsDialogTemplate()) {}
  // The base class goes first so that the combo box is ready to take entries. Index n then holds
  // menu n + 1, so index 39 is "menu40".
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    for (int i = 1; i <= 40; ++i) ComboAppend(IDC_GOTO_MENU, "menu" + std::to_string(i));
    return true;
  }
  // The check box alone goes through the exchange. The two texts are read in OnOK, so after Cancel
  // they remain empty.
  void DoDataExchange(platform::DataExchange& dx) override {
    platform::DDX_Check(dx, IDC_QUIT_AFTER_EXECUTE, quit);
  }
  void OnOK() override {
    // Both texts are read before Dialog::OnOK, which ends the dialog.
    executable = GetDlgItemText(IDC_EXECUTABLE);
    gotoMenu = GetDlgItemText(IDC_GOTO_MENU);
    Dialog::OnOK();
  }
  bool quit = false;
  std::string executable, gotoMenu;
};

class WizardDialogs : public ::testing::Test {
 protected:
  WizardDialogs() { app.SetSystem(system); }
  // The system is declared before the app, so it is built first and destroyed last, and the app
  // never outlives the system it was given.
  HeadlessSystem system;
  TestApp app;
};

TEST_F(WizardDialogs, ConfigurationOkReturnsTheFieldsAndCancelKeepsThem) {
  // A queued script plays the user: it fills the named controls and then presses OK, unless it
  // says .ok = false.
  system.QueueDialog(IDD_CONFIGURATION, {.texts = {{IDC_TITLE, "My CD"},
                                                   {IDC_PASS_OVER_SOUND, "chimes.wav"},
                                                   {IDC_SELECT_SOUND, "ding.wav"},
                                                   {IDC_MENU_CHANGE_SOUND, "tada.wav"}}});
  ConfigurationDlg ok;
  ok.title = "old";
  EXPECT_EQ(ok.DoModal(), platform::kIdOk);
  EXPECT_EQ(ok.title, "My CD");
  EXPECT_EQ(ok.passOver, "chimes.wav");
  EXPECT_EQ(ok.select, "ding.wav");
  EXPECT_EQ(ok.menuChange, "tada.wav");

  // The typed text reaches the control but not the member, because Cancel skips the exchange back.
  system.QueueDialog(IDD_CONFIGURATION, {.texts = {{IDC_TITLE, "typed"}}, .ok = false});
  ConfigurationDlg cancel;
  cancel.title = "old";
  EXPECT_EQ(cancel.DoModal(), platform::kIdCancel);
  EXPECT_EQ(cancel.title, "old");
  // No script left: the dialog is cancelled.
  ConfigurationDlg unscripted;
  EXPECT_EQ(unscripted.DoModal(), platform::kIdCancel);
  EXPECT_TRUE(system.MessageBoxes().empty());
}

TEST_F(WizardDialogs, ConfigurationLoadsTextsAndLimitsEachField) {
  ConfigurationDlg dlg;
  dlg.title = std::string(100, 't');  // longer than its limit: shown whole
  // OpenDialog shows the dialog without running a script, so the controls can be inspected as
  // first loaded.
  system.OpenDialog(dlg);
  EXPECT_EQ(dlg.Control(IDC_TITLE)->text, std::string(100, 't'));
  // The limit applies to typing and does not cut the 100 characters already loaded.
  EXPECT_EQ(dlg.Control(IDC_TITLE)->textLimit, 80u);
  EXPECT_EQ(dlg.Control(IDC_MENU_CHANGE_SOUND)->textLimit, 255u);
  // The first tab stop has the focus.
  EXPECT_EQ(dlg.FocusedControl(), IDC_TITLE);
}

TEST_F(WizardDialogs, TooLongTextKeepsTheDialogOpenUntilARetryPasses) {
  // First OK: the pass-over sound (checked before the title) is too long;
  // the title is too long too, but the first failure stops the exchange.
  system.QueueDialog(IDD_CONFIGURATION, {.texts = {{IDC_PASS_OVER_SOUND, std::string(256, 'p')},
                                                   {IDC_TITLE, std::string(81, 't')}}});
  // Each script is one attempt at the same open dialog, and texts from earlier attempts remain.
  // This one mends the sound but leaves the title at 81 characters, so the title check fails next.
  // The third attempt passes with exactly 80, which shows that the limit itself is allowed.
  system.QueueDialog(IDD_CONFIGURATION, {.texts = {{IDC_PASS_OVER_SOUND, "p.wav"}}});
  system.QueueDialog(IDD_CONFIGURATION, {.texts = {{IDC_TITLE, std::string(80, 't')}}});
  ConfigurationDlg dlg;
  EXPECT_EQ(dlg.DoModal(), platform::kIdOk);
  EXPECT_EQ(dlg.passOver, "p.wav");
  EXPECT_EQ(dlg.title, std::string(80, 't'));
  // Two failed attempts give two boxes, in the order of the exchange.
  ASSERT_EQ(system.MessageBoxes().size(), 2u);
  EXPECT_EQ(system.MessageBoxes()[0].text, "Please enter no more than 255 characters.");
  EXPECT_EQ(system.MessageBoxes()[1].text, "Please enter no more than 80 characters.");
  EXPECT_EQ(system.MessageBoxes()[0].type, platform::kMbOk | platform::kMbIconExclamation);
  ASSERT_NE(system.Peers().back(), nullptr);
  const std::vector<int32_t>& focused = system.Peers().back()->focused;
  ASSERT_GE(focused.size(), 3u);
  // After each failure the focus goes to the field at fault, so the last two entries are the sound
  // and then the title. The list is longer than two because the focus set on opening comes before
  // them.
  EXPECT_EQ(focused[focused.size() - 2], IDC_PASS_OVER_SOUND);
  EXPECT_EQ(focused.back(), IDC_TITLE);
}

TEST_F(WizardDialogs, FailedValidationWithNoRunLeftCancels) {
  // The single script fails the 80-character check, and with no further attempt queued the dialog
  // ends as cancelled.
  system.QueueDialog(IDD_CONFIGURATION, {.texts = {{IDC_TITLE, std::string(81, 't')}}});
  ConfigurationDlg dlg;
  EXPECT_EQ(dlg.DoModal(), platform::kIdCancel);
  // As on Windows, the text reaches the member before it is checked;
  // the caller ignores the members after Cancel.
  EXPECT_EQ(dlg.title, std::string(81, 't'));
  EXPECT_EQ(system.MessageBoxes().size(), 1u);
}

TEST_F(WizardDialogs, HighlightActionsListsMenusInOrderAndReturnsTheChoice) {
  // The combo choice is given here by its text; a later test gives it by index.
  system.QueueDialog(IDD_HIGHLIGHT_ACTIONS, {.texts = {{IDC_EXECUTABLE, "setup.exe /s"}},
                                             .checks = {{IDC_QUIT_AFTER_EXECUTE, true}},
                                             .combos = {{IDC_GOTO_MENU, std::string("menu7")}}});
  HighlightActionsDlg dlg;
  EXPECT_EQ(dlg.DoModal(), platform::kIdOk);
  EXPECT_TRUE(dlg.quit);
  EXPECT_EQ(dlg.executable, "setup.exe /s");
  EXPECT_EQ(dlg.gotoMenu, "menu7");
  // The controls can still be read after DoModal has returned. Sorting by text would put "menu10"
  // at index 1, so finding it at index 9 proves that the order of appending was kept.
  const auto& items = dlg.Control(IDC_GOTO_MENU)->listItems;
  ASSERT_EQ(items.size(), 40u);  // appended entries keep their order despite the sort style
  EXPECT_EQ(items[0], "menu1");
  EXPECT_EQ(items[9], "menu10");
  EXPECT_EQ(items[39], "menu40");
}

TEST_F(WizardDialogs, HighlightActionsLoadsTheCheckAndChoosesByIndex) {
  HighlightActionsDlg dlg;
  dlg.quit = true;
  system.OpenDialog(dlg);
  EXPECT_TRUE(dlg.Control(IDC_QUIT_AFTER_EXECUTE)->checked);  // loaded from the member
  // The value -1 means that no entry is selected: filling the list does not choose one.
  EXPECT_EQ(dlg.Control(IDC_GOTO_MENU)->selected, -1);
  EXPECT_EQ(dlg.FocusedControl(), IDC_EXECUTABLE);
  // The first dialog is closed before a second one of the same template is run.
  system.CloseDialog(dlg);

  // Index 39 is the last of the 40 entries. The script leaves the other controls alone, so the
  // executable comes back empty and the check box off.
  system.QueueDialog(IDD_HIGHLIGHT_ACTIONS, {.combos = {{IDC_GOTO_MENU, 39}}});
  HighlightActionsDlg second;
  EXPECT_EQ(second.DoModal(), platform::kIdOk);
  EXPECT_EQ(second.gotoMenu, "menu40");
  EXPECT_EQ(second.executable, "");
  EXPECT_FALSE(second.quit);
}

TEST(WizardResources, TemplatesHoldTheControlsInTabOrder) {
  const platform::DialogTemplate& t131 = HighlightActionsDialogTemplate();
  std::vector<int32_t> tabStops;
  for (const auto& c : t131.controls)
    if (c.tabStop) tabStops.push_back(c.id);
  // The ids 1 and 2 are OK and Cancel. The menu list comes after them because it stands later in
  // the template, and labels and group boxes do not appear at all.
  EXPECT_EQ(tabStops,
            (std::vector<int32_t>{IDC_EXECUTABLE, IDC_QUIT_AFTER_EXECUTE, 1, 2, IDC_GOTO_MENU}));
  EXPECT_EQ(t131.controls[2].kind, ControlKind::kDefPushButton);
  EXPECT_EQ(t131.cx, 188);
  EXPECT_EQ(t131.cy, 199);

  const platform::DialogTemplate& t132 = ConfigurationDialogTemplate();
  // The ten controls are four edits, two buttons and four labels, in that order, so index 4 is the
  // OK button and index 9 the last label.
  ASSERT_EQ(t132.controls.size(), 10u);
  EXPECT_EQ(t132.controls[4].id, 1);
  EXPECT_EQ(t132.controls[4].kind, ControlKind::kDefPushButton);
  EXPECT_EQ(t132.controls[9].text, "Menu Change Wav File");
  EXPECT_EQ(t132.controls[9].cx, 76);

  const platform::MenuTemplate& menu = ContextMenuTemplate();
  std::vector<int32_t> ids;
  for (const auto& item : menu.items) ids.push_back(item.commandId);
  // The numbers are written out instead of using the named constants, so a changed constant fails
  // here as well as a moved entry. The zeros are the entries between groups.
  EXPECT_EQ(ids, (std::vector<int32_t>{32772, 32776, 0, 32771, 32774, 0, 32775, 0, 32773, 0, 32777,
                                       32778, 32779, 32780}));

  const platform::IconResource& icon = MainFrameIcon();
  // The product alone would also accept 16 x 64. The two sizes below check that colours and
  // opacity each hold one value per pixel, 1024 in all.
  EXPECT_EQ(icon.width * icon.height, 32 * 32);
  EXPECT_EQ(icon.pixels.size(), 32u * 32u);
  EXPECT_EQ(icon.opaque.size(), 32u * 32u);
}

}  // namespace
}  // namespace zm::wizard
