#pragma once
// Real-window test harness: an X server of the test's own (Xvfb, on a free
// display number), optionally a real window manager (openbox), programs run
// on it, input through xdotool, and the screen read back as pixels.
//
// Every wait is bounded; the destructors stop whatever was started (process
// groups, TERM then KILL), so a failing test never leaves servers behind or
// hangs. Child programs get DISPLAY and ASAN_OPTIONS=detect_leaks=0 (the X
// and font libraries leak at exit; leak checking stays on elsewhere).
//
//   guitest::XSession x({.windowManager = true});
//   ASSERT_TRUE(x.Ready()) << x.Error();
//   guitest::Process p = x.Start({"/path/to/zelomar"});
//   auto w = x.FindWindow("My title", 10s);
//   auto r = x.ClientGeometry(*w);           // client area in screen pixels
//   x.MouseMove(r->x + 5, r->y + 5); x.Click(1); x.Key("Escape");
//   guitest::Image shot = x.Screenshot();   // 0xRRGGBB pixels
//   auto code = p.Wait(5s);

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace guitest {

using namespace std::chrono_literals;
using Env = std::map<std::string, std::string>;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top-down
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// A program started by the harness, in a process group of its own. The
// destructor stops it (the whole group) if it still runs.
class Process {
 public:
  Process() = default;
  explicit Process(pid_t pid) : pid_(pid) {}
  ~Process();
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t Pid() const { return pid_; }
  bool Started() const { return pid_ > 0; }
  // True while the process has not ended.
  bool Running();
  // The exit status once it ended within `timeout`: the exit code, or 128 +
  // the signal that ended it. Nothing when it still runs.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  // TERM to the group, then KILL after a grace period; reaps the process.
  void Stop(std::chrono::milliseconds grace = 2s);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Starts argv[0] (a path or a name on PATH) with the given environment
// entries added to the harness's own; stdout and stderr go to `output` (a
// file path) when given, else to the harness's stderr.
Process StartProcess(const std::vector<std::string>& argv, const Env& env = {},
                     const std::string& cwd = {}, const std::string& output = {});

struct CommandResult {
  int status = -1;  // as Process::Wait; -1 when it timed out (it was killed)
  std::string out;  // stdout
};
// Runs a command to its end within `timeout`, capturing its stdout.
CommandResult RunCommand(const std::vector<std::string>& argv, const Env& env = {},
                         std::chrono::milliseconds timeout = 10s);

// Polls `condition` every 20 ms until it holds or `timeout` passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

class XSession {
 public:
  struct Options {
    bool windowManager = false;  // run openbox
    int width = 1024;
    int height = 768;
  };

  explicit XSession(Options options);
  XSession() : XSession(Options{}) {}
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // False when the server or the window manager did not come up; Error() says why.
  bool Ready() const { return ready_; }
  const std::string& Error() const { return error_; }
  const std::string& DisplayName() const { return display_; }
  bool HasWindowManager() const { return options_.windowManager; }
  // The environment a program on this display gets: DISPLAY, ASAN_OPTIONS,
  // and no screen scale from the desktop the tests run on (ZELOMAR_SCALE,
  // GDK_SCALE and QT_SCALE_FACTOR empty), each unless `extra` sets it.
  Env ProgramEnv(const Env& extra = {}) const;
  // Sets the server's resources (as xrdb does), e.g. "Xft.dpi:\t192\n";
  // programs started afterwards read them.
  bool SetResources(const std::string& text);

  Process Start(const std::vector<std::string>& argv, const Env& env = {},
                const std::string& cwd = {}, const std::string& output = {});

  // The first viewable top-level window whose name (WM_NAME or
  // _NET_WM_NAME) is exactly `name`, waiting up to `timeout`.
  std::optional<unsigned long> FindWindow(const std::string& name,
                                          std::chrono::milliseconds timeout = 10s);
  // True while such a window is viewable.
  bool WindowVisible(const std::string& name);
  // The window's client area (the program's own window, without decorations)
  // in screen coordinates.
  std::optional<Rect> ClientGeometry(unsigned long window);
  // The name of the window that has the keyboard focus ("" when none).
  std::string FocusedWindowName();

  // Input through xdotool (XTEST). Each returns false when xdotool failed.
  // A move to where the pointer already is does nothing (xdotool's synced
  // move would wait for motion that never comes).
  bool MouseMove(int x, int y);
  bool Click(int button = 1);
  bool MouseDown(int button = 1);
  bool MouseUp(int button = 1);
  bool Key(const std::string& keys);  // e.g. "Escape", "Return", "ctrl+a"
  bool Type(const std::string& text);
  // Runs xdotool with these arguments on this display.
  CommandResult Xdotool(const std::vector<std::string>& args);

  // The whole screen as pixels.
  Image Screenshot();
  // The pointer's shape as the server shows it now (size, hot spot and
  // pixels, through XFixes); equal strings are the same shape. Empty when
  // the server cannot tell.
  std::string PointerImage();

 private:
  bool StartServer();
  bool StartWindowManager();

  Options options_;
  bool ready_ = false;
  std::string error_;
  std::string display_;
  Process server_;
  Process windowManager_;
  void* xdisplay_ = nullptr;                    // the harness's own connection (Display*)
  std::optional<std::pair<int, int>> pointer_;  // where MouseMove last put it
};

// A program's window seen through its client area: pixels and pointer in
// client coordinates.
struct ClientView {
  XSession* x = nullptr;
  Rect client;

  uint32_t PixelAt(const Image& shot, int px, int py) const {
    return shot.At(client.x + px, client.y + py);
  }
  // Waits until the client pixel shows the colour.
  bool Shows(int px, int py, uint32_t rgb, std::chrono::milliseconds timeout = 10s) const;
  bool MoveTo(int px, int py) const { return x->MouseMove(client.x + px, client.y + py); }
};

// Where `image` holds a `w` x `h` block whose pixels equal `expected(x, y)`;
// searches the whole image. For finding a known picture on the screen.
std::optional<Rect> FindPattern(const Image& image, int w, int h,
                                const std::function<uint32_t(int, int)>& expected);

}  // namespace guitest
