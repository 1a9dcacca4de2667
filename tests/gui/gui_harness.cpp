/*
 * Runs programs on a private Xvfb display, with openbox if asked, and lets a test work them like a
 * user. The session first starts the server, then connects to it through Xlib, then starts the
 * window manager; ready_ is set only when each wanted step worked, and error_ otherwise says what
 * failed. Input goes out through one xdotool process per action, while windows, focus and pixels
 * are read over the session's own connection. Each program leads a process group, which its
 * Process object ends, and waiting is done by polling against a deadline.
 */
#include "tests/gui/gui_harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace guitest {

namespace {

using Clock = std::chrono::steady_clock;

// Appends what `fd` gives to `out` until end of file, the deadline, or
// `done` says the text so far is enough.
void ReadUntil(int fd, Clock::time_point deadline, std::string& out,
               const std::function<bool(const std::string&)>& done) {
  char buffer[4096];
  // The text is tested before each wait, so nothing more is read once it is enough.
  while (!done(out)) {
    // The time left is worked out anew on each pass, so many small pieces of output cannot stretch
    // the wait beyond the deadline.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    pollfd p{fd, POLLIN, 0};
    int r = poll(&p, 1, static_cast<int>(left.count()));
    // A signal that interrupts the wait is no failure; the loop goes round with the time that is
    // left.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return;
    out.append(buffer, static_cast<size_t>(n));
  }
}

// Folds a wait status into one number as shells do: an exit gives its code, a death by signal 128
// plus the signal, so SIGKILL (9) gives 137.
int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// The environment as NAME=value strings: ours with `env` laid over it.
std::vector<std::string> MergedEnvironment(const Env& env) {
  std::map<std::string, std::string> all;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    // Split at the first equals sign, since a value may hold more of them: A=b=c is the name A
    // with the value b=c. An entry without one is dropped.
    size_t eq = entry.find('=');
    if (eq != std::string::npos) all[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  // An empty value in `env` sets the variable to nothing; it does not remove it.
  for (const auto& [k, v] : env) all[k] = v;
  std::vector<std::string> out;
  for (const auto& [k, v] : all) out.push_back(k + "=" + v);
  return out;
}

// The pointers lead into the given strings, which must outlive them and stay unchanged. The
// closing null is how exec finds the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Forks and execs; everything the child needs is prepared before the fork.
// `stdoutFd` replaces the child's stdout (and stderr when `bothToFd`);
// `keepFd` stays open in the child (for -displayfd).
pid_t Spawn(const std::vector<std::string>& argv, const Env& env, const std::string& cwd,
            int stdoutFd, bool bothToFd, int keepFd) {
  std::vector<std::string> args = argv;
  // Building the lists allocates memory. After a fork the child has only the calling thread, and
  // an allocator lock held by another thread would never be released there.
  std::vector<std::string> environment = MergedEnvironment(env);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(environment);
  pid_t pid = fork();
  // The parent returns here, with -1 if the fork failed; Process treats that as no process at all.
  if (pid != 0) return pid;
  // The child leads a new group whose number is its own pid, which is why Process::Stop can signal
  // -pid_ and reach its descendants too.
  setpgid(0, 0);
  int devnull = open("/dev/null", O_RDONLY);
  if (devnull >= 0) dup2(devnull, 0);
  if (stdoutFd >= 0) {
    // The copy made by dup2 does not inherit close-on-exec, so a descriptor opened with that flag
    // still serves as the program's output.
    dup2(stdoutFd, 1);
    if (bothToFd) dup2(stdoutFd, 2);
  }
  // An inherited pipe end would keep the pipe open and hold back the end of file its reader waits
  // for. A `keepFd` of -1 matches none, so all in this range are closed.
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keepFd) close(fd);
  // 126 tells a folder that could not be entered, 127 a program that could not be run. _exit
  // leaves out the exit handlers and buffered output copied from the parent.
  if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
  execvpe(argp[0], argp.data(), envp.data());
  _exit(127);
}

// Windows come and go while the harness looks at them (a menu closes during
// a tree walk); Xlib's default handler would end the test program.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

// ---- Process

Process::~Process() {
  Stop();
}

Process::Process(Process&& other) noexcept : pid_(other.pid_), status_(other.status_) {
  // Only one object may own the process; with -1 the source's destructor does nothing.
  other.pid_ = -1;
}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    // The process held so far is ended before its pid is overwritten, or nothing would stop it any
    // more. Without the check for self-assignment this would stop the very process to be kept.
    Stop();
    pid_ = other.pid_;
    status_ = other.status_;
    other.pid_ = -1;
  }
  return *this;
}

bool Process::Running() {
  // A wait of zero still looks once, and if the program has ended it collects and keeps the
  // status.
  return pid_ > 0 && !Wait(0ms).has_value();
}

std::optional<int> Process::Wait(std::chrono::milliseconds timeout) {
  // The system gives out a child's status only once, so it is kept for later calls, and it can
  // still be asked for after Stop has cleared the pid.
  if (status_) return status_;
  if (pid_ <= 0) return std::nullopt;
  auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      status_ = DecodeStatus(status);
      return status_;
    }
    if (r < 0 && errno != EINTR) return std::nullopt;
    // The clock is read after the look at the process, so even a timeout of zero notices a program
    // that has already ended.
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(10ms);
  }
}

void Process::Stop(std::chrono::milliseconds grace) {
  if (pid_ <= 0) return;
  if (!status_) {
    // Both the group and the process are signalled, because a child just forked may not have made
    // its group yet and would then miss the first signal.
    kill(-pid_, SIGTERM);
    kill(pid_, SIGTERM);
    if (!Wait(grace)) {
      kill(-pid_, SIGKILL);
      kill(pid_, SIGKILL);
      // After SIGKILL the status is still collected, so that no zombie stays behind.
      Wait(5s);
    }
  }
  // Whatever the program left in its group goes too.
  kill(-pid_, SIGKILL);
  // A second Stop, such as the destructor's after an explicit one, then does nothing and cannot
  // signal a process that got the same number later.
  pid_ = -1;
}

Process StartProcess(const std::vector<std::string>& argv, const Env& env, const std::string& cwd,
                     const std::string& output) {
  int fd = -1;
  // Output is appended, so programs started one after another can share a file. With an empty name
  // the descriptor stays -1 and the child keeps the test's own output.
  if (!output.empty()) fd = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  pid_t pid = Spawn(argv, env, cwd, fd, true, -1);
  if (fd >= 0) close(fd);
  // A program that could not be executed is not noticed here; it shows later as exit code 127.
  return Process(pid);
}

CommandResult RunCommand(const std::vector<std::string>& argv, const Env& env,
                         std::chrono::milliseconds timeout) {
  CommandResult result;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  pid_t pid = Spawn(argv, env, {}, pipeFds[1], false, -1);
  // Our copy of the writing end must go before the reading starts, or the end of file would never
  // come.
  close(pipeFds[1]);
  Process process(pid);
  auto deadline = Clock::now() + timeout;
  ReadUntil(pipeFds[0], deadline, result.out, [](const std::string&) { return false; });
  close(pipeFds[0]);
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  // The time limit covers reading and exit together: if the output ends after 3 of 10 seconds, 7
  // remain for the exit. With none left, the status is still looked at once.
  std::optional<int> status = process.Wait(std::max(left, 0ms));
  // A command that ran out of time gives -1, and `process` stops it on leaving the function.
  result.status = status ? *status : -1;
  return result;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    // The condition is tried before the clock is read, so it runs at least once even with a
    // timeout of zero.
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
}

// ---- XSession

XSession::XSession(Options options) : options_(options) {
  // An early return leaves ready_ unset; the destructor still cleans up whatever was started by
  // then.
  if (!StartServer()) return;
  if (options_.windowManager && !StartWindowManager()) return;
  ready_ = true;
}

XSession::~XSession() {
  // The connection is closed while the server still runs, since Xlib ends the whole program when
  // it finds its server gone. The window manager goes before the server for the same reason of
  // order.
  if (xdisplay_) XCloseDisplay(static_cast<Display*>(xdisplay_));
  windowManager_.Stop();
  server_.Stop();
}

bool XSession::StartServer() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    error_ = "pipe failed";
    return false;
  }
  std::string size = std::to_string(options_.width) + "x" + std::to_string(options_.height) + "x24";
  // Its chatter (displays in use while it looks for a free one) is noise.
  int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // With -noreset the server keeps its state when the last client leaves; otherwise it would reset
  // between two programs.
  pid_t pid = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", size,
                     "-nolisten", "tcp", "-noreset"},
                    {}, {}, devnull, true, pipeFds[1]);
  if (devnull >= 0) close(devnull);
  // With our writing end closed, a server that dies early gives end of file at once instead of the
  // full 15 seconds of waiting.
  close(pipeFds[1]);
  server_ = Process(pid);
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  ReadUntil(pipeFds[0], Clock::now() + 15s, number,
            [](const std::string& text) { return text.find('\n') != std::string::npos; });
  close(pipeFds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
  if (number.empty()) {
    error_ = "Xvfb did not report a display number";
    return false;
  }
  display_ = ":" + number;
  // The handler holds for the whole test program, not only for this connection, and has to be in
  // place before windows are looked at.
  XSetErrorHandler(IgnoreXError);
  Display* d = nullptr;
  WaitUntil([&] { return (d = XOpenDisplay(display_.c_str())) != nullptr; }, 5s);
  if (!d) {
    error_ = "cannot connect to Xvfb on " + display_;
    return false;
  }
  xdisplay_ = d;
  return true;
}

bool XSession::StartWindowManager() {
  // Start passes the display's name on through ProgramEnv, so the server must have reported it
  // before.
  windowManager_ = Start({"openbox", "--sm-disable"}, {}, {}, "/dev/null");
  Display* d = static_cast<Display*>(xdisplay_);
  Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  bool up = WaitUntil(
      [&] {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The property on the root window names the manager's own window; a count of one means it
        // has been set.
        bool present = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data) == Success &&
                       count == 1;
        if (data) XFree(data);
        return present;
      },
      15s);
  if (!up) {
    error_ = "openbox did not start on " + display_;
    return false;
  }
  // It names itself before it has started up, and a window mapped in
  // between may be lost: a window of ours that it frames proves it is up.
  // Until then the map request is repeated.
  Window proof = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  // Set one second back, so the first pass already counts as more than 200 ms after a request and
  // maps the window without delay.
  auto mapped = Clock::now() - 1s;
  bool managing = WaitUntil(
      [&] {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        // A managed window gets a frame as its parent; while its parent is the root, the manager
        // has not taken it.
        bool framed = XQueryTree(d, proof, &root, &parent, &children, &count) && parent != root;
        if (children) XFree(children);
        if (!framed && Clock::now() - mapped > 200ms) {
          XMapWindow(d, proof);
          XFlush(d);
          mapped = Clock::now();
        }
        return framed;
      },
      15s);
  XDestroyWindow(d, proof);
  XSync(d, False);
  if (!managing) {
    error_ = "openbox did not manage windows on " + display_;
    return false;
  }
  return true;
}

Env XSession::ProgramEnv(const Env& extra) const {
  Env env{{"DISPLAY", display_}};
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string options = asan && *asan ? std::string(asan) + ":" : std::string();
  // Options already in the environment are kept and this one is put last, where it overrides an
  // earlier setting: a=1 becomes a=1:detect_leaks=0.
  env["ASAN_OPTIONS"] = options + "detect_leaks=0";
  // Scale settings of the user's desktop would change window sizes and pixel positions, so they
  // are blanked. `extra` is laid on afterwards and can set them again.
  for (const char* scale : {"ZELOMAR_SCALE", "GDK_SCALE", "QT_SCALE_FACTOR"}) env[scale] = "";
  for (const auto& [k, v] : extra) env[k] = v;
  return env;
}

bool XSession::SetResources(const std::string& text) {
  Display* d = static_cast<Display*>(xdisplay_);
  if (!d) return false;
  Atom resources = XInternAtom(d, "RESOURCE_MANAGER", False);
  // Xlib clients read this property when they connect, so it has to be set before the program
  // concerned starts. Each call replaces the earlier text.
  XChangeProperty(d, DefaultRootWindow(d), resources, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
  XSync(d, False);
  return true;
}

Process XSession::Start(const std::vector<std::string>& argv, const Env& env,
                        const std::string& cwd, const std::string& output) {
  return StartProcess(argv, ProgramEnv(env), cwd, output);
}

namespace {

std::string WindowName(Display* d, Window w) {
  Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  // The UTF-8 name is preferred. The limit of 1024 counts units of four bytes, so up to 4096 bytes
  // are read; a property of another type gives a count of zero and leads to the older name below.
  if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data && count > 0) {
    name.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  if (!name.empty()) return name;
  char* fetched = nullptr;
  if (XFetchName(d, w, &fetched) && fetched) {
    name = fetched;
    XFree(fetched);
  }
  return name;
}

// Depth-first through the tree: a window manager puts clients in frames.
std::optional<Window> FindNamed(Display* d, Window w, const std::string& name, int depth) {
  XWindowAttributes attributes;
  // The root itself is never a match, and a window counts only while it and its ancestors are
  // mapped.
  if (w != DefaultRootWindow(d) && XGetWindowAttributes(d, w, &attributes) &&
      attributes.map_state == IsViewable && WindowName(d, w) == name)
    return w;
  // The root is depth 0, so windows five levels below it are still compared, but their children
  // are not.
  if (depth > 4) return std::nullopt;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  // The server lists children from the bottom of the stack to the top; going backwards finds the
  // topmost of several windows with the same name.
  for (unsigned int i = count; i-- > 0 && !found;)
    found = FindNamed(d, children[i], name, depth + 1);
  if (children) XFree(children);
  return found;
}

}  // namespace

std::optional<unsigned long> XSession::FindWindow(const std::string& name,
                                                  std::chrono::milliseconds timeout) {
  Display* d = static_cast<Display*>(xdisplay_);
  if (!d) return std::nullopt;
  std::optional<Window> found;
  WaitUntil(
      [&] {
        XSync(d, False);
        found = FindNamed(d, DefaultRootWindow(d), name, 0);
        return found.has_value();
      },
      timeout);
  if (!found) return std::nullopt;
  return static_cast<unsigned long>(*found);
}

bool XSession::WindowVisible(const std::string& name) {
  Display* d = static_cast<Display*>(xdisplay_);
  if (!d) return false;
  XSync(d, False);
  // Looks once without waiting, unlike FindWindow.
  return FindNamed(d, DefaultRootWindow(d), name, 0).has_value();
}

std::optional<Rect> XSession::ClientGeometry(unsigned long window) {
  Display* d = static_cast<Display*>(xdisplay_);
  if (!d) return std::nullopt;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, window, &attributes)) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  // The attributes give a position relative to the parent, which is the manager's frame.
  // Translating the window's own corner to the root gives screen positions: at 1,20 in a frame at
  // 100,50 it is 101,70.
  if (!XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child))
    return std::nullopt;
  return Rect{x, y, attributes.width, attributes.height};
}

std::string XSession::FocusedWindowName() {
  Display* d = static_cast<Display*>(xdisplay_);
  if (!d) return {};
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  // These two values stand for no focus and for focus following the pointer; neither is a window
  // with a name to ask for.
  if (focus == None || focus == PointerRoot) return {};
  return WindowName(d, focus);
}

CommandResult XSession::Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv{"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  // xdotool reads the text it types in the locale's encoding: UTF-8
  // whatever locale the tests were started in.
  return RunCommand(argv, {{"DISPLAY", display_}, {"LC_ALL", "C.UTF-8"}}, 10s);
}

bool XSession::MouseMove(int x, int y) {
  // With --sync xdotool waits for the pointer to move, which a move to the same place does not
  // bring about. Only moves made through this method are remembered.
  if (pointer_ && *pointer_ == std::make_pair(x, y)) return true;
  if (Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)}).status != 0)
    return false;
  pointer_ = {x, y};
  return true;
}

bool ClientView::Shows(int px, int py, uint32_t rgb, std::chrono::milliseconds timeout) const {
  // Each try takes a new screenshot, so a program that is still painting has until the timeout to
  // show the colour.
  return WaitUntil([&] { return PixelAt(x->Screenshot(), px, py) == rgb; }, timeout);
}
bool XSession::Click(int button) {
  return Xdotool({"click", std::to_string(button)}).status == 0;
}
bool XSession::MouseDown(int button) {
  return Xdotool({"mousedown", std::to_string(button)}).status == 0;
}
bool XSession::MouseUp(int button) {
  return Xdotool({"mouseup", std::to_string(button)}).status == 0;
}
bool XSession::Key(const std::string& keys) {
  return Xdotool({"key", keys}).status == 0;
}
bool XSession::Type(const std::string& text) {
  // The pause of 20 ms between keys gives the program time to take each one.
  return Xdotool({"type", "--delay", "20", text}).status == 0;
}

Image XSession::Screenshot() {
  Image image;
  Display* d = static_cast<Display*>(xdisplay_);
  if (!d) return image;
  Window root = DefaultRootWindow(d);
  XWindowAttributes attributes;
  XGetWindowAttributes(d, root, &attributes);
  // The root's image includes the windows shown on it, so it is the screen as a user would see it.
  XImage* shot = XGetImage(d, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!shot) return image;
  image.width = attributes.width;
  image.height = attributes.height;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  // Brings a colour channel of any width to 0..255. For a mask of 0xF800 the shift is 11 and the
  // maximum 31, so 31 becomes 255 and 16 becomes 131. An empty mask is caught first because
  // counting its trailing zeros is undefined.
  auto channel = [](unsigned long pixel, unsigned long mask) -> uint32_t {
    if (!mask) return 0;
    int shift = __builtin_ctzl(mask);
    unsigned long value = (pixel & mask) >> shift;
    unsigned long max = mask >> shift;
    return static_cast<uint32_t>(value * 255 / max);
  };
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      unsigned long p = XGetPixel(shot, x, y);
      // Packed as 0xRRGGBB whatever the server's own layout is.
      image.pixels[static_cast<size_t>(y) * image.width + x] = (channel(p, shot->red_mask) << 16) |
                                                               (channel(p, shot->green_mask) << 8) |
                                                               channel(p, shot->blue_mask);
    }
  XDestroyImage(shot);
  return image;
}

std::string XSession::PointerImage() {
  Display* d = static_cast<Display*>(xdisplay_);
  int event = 0, error = 0;
  if (!d || !XFixesQueryExtension(d, &event, &error)) return {};
  XFixesCursorImage* cursor = XFixesGetCursorImage(d);
  if (!cursor) return {};
  // Size, hot spot and pixels go into one string, so two pointers can be compared as text; an
  // empty string means there was no image to read.
  std::string image = std::to_string(cursor->width) + "x" + std::to_string(cursor->height) + "@" +
                      std::to_string(cursor->xhot) + "," + std::to_string(cursor->yhot) + ":";
  // The pixels are unsigned longs holding 32-bit ARGB each.
  for (size_t i = 0; i < static_cast<size_t>(cursor->width) * cursor->height; ++i)
    image += std::to_string(cursor->pixels[i] & 0xFFFFFFFFu) + ",";
  XFree(cursor);
  return image;
}

std::optional<Rect> FindPattern(const Image& image, int w, int h,
                                const std::function<uint32_t(int, int)>& expected) {
  if (w <= 0 || h <= 0) return std::nullopt;
  // Two opposite corners are compared first, which rules out most positions before the full
  // comparison.
  uint32_t first = expected(0, 0), last = expected(w - 1, h - 1);
  // Only positions where the whole pattern fits are tried, row by row from the top left, and the
  // first match wins. A pattern larger than the image gives no position and so no result.
  for (int y = 0; y + h <= image.height; ++y)
    for (int x = 0; x + w <= image.width; ++x) {
      if (image.At(x, y) != first || image.At(x + w - 1, y + h - 1) != last) continue;
      bool all = true;
      for (int py = 0; py < h && all; ++py)
        for (int px = 0; px < w && all; ++px) all = image.At(x + px, y + py) == expected(px, py);
      if (all) return Rect{x, y, w, h};
    }
  return std::nullopt;
}

}  // namespace guitest
