// A small program for the real-window tests, on the desktop backend (on
// Windows the Win32 one, for the tests under Wine). Its window shows a
// picture of four coloured quadrants at an exact client size, writes every
// message it gets to a log file, plays a wave file on a left click, and
// offers a message box and a dialog with controls from its context menu. C
// changes the pointer's shape. Escape or the close box ends it, Return too.
//
//   gui_probe --log FILE [--wav FILE] [--size WxH] [--at X,Y]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/data_exchange.h"
#include "platform/dialog.h"
#include "platform/drawing_context.h"
#ifdef _WIN32
#include "platform/win32/win32_system.h"
#else
#include "platform/desktop/desktop_system.h"
#endif
#include "tests/gui/probe_picture.h"

namespace {

// The defaults hold for whatever the command line leaves out. width and height are the size of the
// picture and of the area it is drawn in; x and y go to MoveWindow as they are. An empty wav means
// a click plays nothing, while main refuses to run with an empty log.
struct Options {
  std::string log;
  std::string wav;
  int width = 200, height = 120;
  int x = 40, y = 30;
};

// Opened once in main before the app object exists, since the window's handlers write to it from
// their first message on.
std::ofstream g_log;

// Flushes after each line, so a test that reads the file while the probe still runs finds every
// event logged so far.
void Log(const std::string& line) {
  g_log << line << '\n';
  g_log.flush();
}

// The context menu's items carry these ids, and OnCommand tells the commands apart by them.
constexpr int32_t kCmdMessageBox = 40001;
constexpr int32_t kCmdDialog = 40002;
constexpr int32_t kCmdOpen = 40003;
// ProbeDialog looks its controls up by these ids, so the template and the exchange code must use
// the same ones.
constexpr int32_t kEditId = 1001, kCheckId = 1002, kComboId = 1003;

platform::DialogTemplate ProbeDialogTemplate() {
  using platform::ControlKind;
  platform::DialogTemplate t;
  t.id = 200;
  t.caption = "Probe dialog";
  t.cx = 180;
  t.cy = 100;
  t.fontName = "MS Sans Serif";
  t.fontPoints = 8;
  t.controls = {
      {.id = kEditId,
       .kind = ControlKind::kEdit,
       .x = 8,
       .y = 8,
       .cx = 100,
       .cy = 14,
       .tabStop = true,
       .autoHScroll = true},
      {.id = kCheckId,
       .kind = ControlKind::kCheckBox,
       .text = "Tick",
       .x = 8,
       .y = 28,
       .cx = 60,
       .cy = 10,
       .tabStop = true},
      {.id = kComboId,
       .kind = ControlKind::kDropDownList,
       .x = 8,
       .y = 44,
       .cx = 100,
       .cy = 60,
       .tabStop = true,
       .vScroll = true},
      {.id = platform::kIdcOk,
       .kind = ControlKind::kDefPushButton,
       .text = "OK",
       .x = 8,
       .y = 80,
       .cx = 50,
       .cy = 14,
       .tabStop = true},
      {.id = platform::kIdcCancel,
       .kind = ControlKind::kPushButton,
       .text = "Cancel",
       .x = 120,
       .y = 80,
       .cx = 50,
       .cy = 14,
       .tabStop = true},
      {.kind = ControlKind::kLabel, .text = "A label", .x = 120, .y = 8, .cx = 50, .cy = 8},
  };
  return t;
}

class ProbeDialog : public platform::Dialog {
 public:
  ProbeDialog() : Dialog(ProbeDialogTemplate()) {}
  std::string text;
  bool checked = false;
  // DDV_MaxChars checks the string that DDX_Text has just exchanged, so the two calls stay
  // together in this order. The combo box is not exchanged, which is why the logged result has
  // only the text and the check mark.
  void DoDataExchange(platform::DataExchange& dx) override {
    platform::DDX_Text(dx, kEditId, text);
    platform::DDV_MaxChars(dx, text, 5);
    platform::DDX_Check(dx, kCheckId, checked);
  }
  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    for (const char* item : {"first", "second", "third"}) ComboAppend(kComboId, item);
    return true;
  }
};

class ProbeWindow : public platform::Dialog {
 public:
  ProbeWindow(const Options& options, platform::DialogTemplate tmpl)
      : Dialog(tmpl),
        options_(options),
        picture_(MakeProbePicture(options.width, options.height)) {}

  bool OnInitDialog() override {
    Dialog::OnInitDialog();
    Log("init");
    platform::System& system = platform::CurrentApp().GetSystem();
    // The window must be larger than the picture by its frame and menu-height row. One edge metric
    // serves both axes: with an edge of 2 and a menu height of 20, the default 200 x 120 becomes
    // 206 x 146.
    int e = system.GetSystemMetrics(platform::SystemMetric::kCyEdge);
    int m = system.GetSystemMetrics(platform::SystemMetric::kCyMenu);
    MoveWindow(options_.x, options_.y, options_.width + 3 * e, options_.height + 3 * e + m, true);
    return true;
  }
  bool OnEraseBkgnd(platform::DrawingContext& dc) override {
    Log("erase");
    // The view only refers to picture_, with the pixels taken from byte 40 on, so the vector must
    // be at least that long and stay unchanged while it is drawn.
    zm::DibView view{picture_, std::span<const uint8_t>(picture_).subspan(40)};
    dc.StretchDIBits(0, 0, options_.width, options_.height, 0, 0, view);
    // True tells the caller that the background is done, so nothing else needs to paint over the
    // picture.
    return true;
  }
  void OnMouseMove(uint32_t, zm::Point p) override { Log(Point("move", p)); }
  void OnLButtonDown(uint32_t, zm::Point p) override { Log(Point("ldown", p)); }
  void OnLButtonDblClk(uint32_t, zm::Point p) override { Log(Point("ldblclk", p)); }
  // Logs every key; C shows the next pointer shape and is used, the rest
  // are left to the dialog (Return is OK, Escape Cancel).
  bool OnKeyDown(int32_t key, uint32_t modifiers) override {
    // Logged before the test below, so keys that are left to the dialog appear in the file too.
    Log("key " + std::to_string(key) + " " + std::to_string(modifiers));
    if (key != 'C' || modifiers != 0) return false;
    // Steps through the shapes and wraps after kCross: if kCross were 3, the values would run 1,
    // 2, 3, 0. This relies on kCross being the last shape and on the values running from 0 without
    // gaps.
    pointer_ = (pointer_ + 1) % (static_cast<int>(platform::PointerShape::kCross) + 1);
    SetPointerShape(static_cast<platform::PointerShape>(pointer_));
    Log("pointer " + std::to_string(pointer_));
    return true;
  }
  void OnLButtonUp(uint32_t, zm::Point p) override {
    Log(Point("lup", p));
    if (!options_.wav.empty()) platform::CurrentApp().GetSystem().PlaySoundAsync(options_.wav);
  }
  void OnContextMenu(zm::Point screen) override {
    Log(Point("context", screen));
    platform::MenuTemplate menu{
        .id = 130,
        .popupCaption = "probe",
        .items = {
            {kCmdMessageBox, "Message box"}, {0, ""}, {kCmdDialog, "Dialog"}, {kCmdOpen, "Open"}}};
    std::optional<int32_t> chosen =
        platform::CurrentApp().GetSystem().TrackPopupMenu(menu, screen, *this);
    // A menu closed without a choice logs "menu none" and posts no command. Choosing Dialog logs
    // "menu 40002", and "command 40002" follows when OnCommand gets the id.
    Log("menu " + (chosen ? std::to_string(*chosen) : std::string("none")));
    if (chosen) PostCommand(*chosen);
  }
  void OnCommand(int32_t id) override {
    Log("command " + std::to_string(id));
    if (id == kCmdMessageBox) {
      int32_t answer = platform::AfxMessageBox("Probe question?", platform::kMbYesNo);
      Log("messagebox " + std::to_string(answer));
    } else if (id == kCmdOpen) {
      platform::OpenFileOptions options{
          .defaultExtension = "bmp",
          .filters = {{"bmp Files (*.bmp)", "*.bmp"}, {"All Files (*.*)", "*.*"}},
          .fileMustExist = true};
      std::optional<std::string> path =
          platform::CurrentApp().GetSystem().ShowOpenFileDialog(options, this);
      // With an error_code, current_path gives an empty path on failure instead of throwing. The
      // directory is read after the file dialog has returned, so the line shows where the dialog
      // left it.
      std::error_code error;
      const std::string cwd = std::filesystem::current_path(error).string();
      Log("open " + (path ? *path : std::string("none")) + " cwd=" + cwd);
    } else if (id == kCmdDialog) {
      ProbeDialog dialog;
      int32_t result = dialog.DoModal();
      // The members are read after DoModal returns, while the dialog object still exists. The line
      // ends like "text=abc check=1".
      Log("dialog " + std::to_string(result) + " text=" + dialog.text +
          " check=" + (dialog.checked ? "1" : "0"));
    }
  }
  void OnActivate(platform::ActivationState state, bool) override {
    // Logs the enumerator's number, so reordering ActivationState would change what the log says.
    Log("activate " + std::to_string(static_cast<int>(state)));
  }
  void OnOK() override {
    Log("ok");
    Dialog::OnOK();
  }
  void OnCancel() override {
    Log("cancel");
    Dialog::OnCancel();
  }

 private:
  // Gives lines such as "ldown 12 34". Inside the class this name hides any other Point, so the
  // type is written zm::Point.
  static std::string Point(const char* what, zm::Point p) {
    return std::string(what) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
  }
  Options options_;
  std::vector<uint8_t> picture_;
  int pointer_ = 0;  // the shape shown: a new window starts with the arrow
};

class ProbeApp : public platform::App {
 public:
  explicit ProbeApp(Options options) : options_(std::move(options)) {}
  // Runs the probe's whole life inside DoModal, then returns false, which in the MFC manner means
  // there is no main message loop to enter.
  bool InitInstance() override {
    platform::DialogTemplate tmpl;
    tmpl.id = 102;
    tmpl.caption = "Zelomar probe";
    // Only a starting size: OnInitDialog moves the window to its real place and size.
    tmpl.cx = 100;
    tmpl.cy = 100;
    tmpl.fontName = "Times New Roman";
    tmpl.fontPoints = 14;
    ProbeWindow window(options_, tmpl);
    m_pMainWnd = &window;
    int32_t result = window.DoModal();
    // The window is a local variable, so the pointer is cleared before it goes out of scope.
    m_pMainWnd = nullptr;
    Log("end " + std::to_string(result));
    return false;
  }

 private:
  Options options_;
};

// Reads "640x480" with separator 'x' as 640 and 480. a and b are written only once the whole text
// has matched, so a refused value leaves them as they were.
bool ParsePair(const char* text, char separator, int& a, int& b) {
  char* end = nullptr;
  long first = std::strtol(text, &end, 10);
  if (*end != separator) return false;
  long second = std::strtol(end + 1, &end, 10);
  if (*end) return false;
  a = static_cast<int>(first);
  b = static_cast<int>(second);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Arguments come as flag and value pairs; the bound keeps argv[i + 1] a real argument.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    const char* value = argv[i + 1];
    bool ok = true;
    if (flag == "--log")
      options.log = value;
    else if (flag == "--wav")
      options.wav = value;
    else if (flag == "--size")
      ok = ParsePair(value, 'x', options.width, options.height);
    else if (flag == "--at")
      ok = ParsePair(value, ',', options.x, options.y);
    else
      ok = false;
    if (!ok) {
      std::fprintf(stderr, "gui_probe: bad argument %s %s\n", argv[i], value);
      return 2;
    }
  }
  if (options.log.empty()) {
    std::fprintf(stderr, "usage: gui_probe --log FILE [--wav FILE] [--size WxH] [--at X,Y]\n");
    return 2;
  }
  g_log.open(options.log, std::ios::app | std::ios::binary);  // lines end in \n on Windows too
  if (!g_log) {
    std::fprintf(stderr, "gui_probe: cannot write %s\n", options.log.c_str());
    return 2;
  }
  ProbeApp app(options);
#ifdef _WIN32
  return platform::win32::RunApplication(app);
#else
  return platform::desktop::RunApplication(app);
#endif
}
