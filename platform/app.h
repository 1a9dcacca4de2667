#pragma once
// The application object: one per program. It owns the backend in use and
// the main window pointer.

#include <memory>
#include <string>

#include "platform/system.h"

namespace platform {

class Dialog;

// Thrown by a backend's ExitProcess that returns to its caller (the headless
// one); RunApplication turns it into the exit code. Deliberately not a
// std::exception, so that no handler for ordinary errors swallows it.
struct ProcessExit {
  int code = 0;
};

class App {
 public:
  // Constructing the application object makes it the current one (there is
  // one per program); destroying it clears that again.
  App();
  virtual ~App();

  // Runs the program: the derived class shows its main window here.
  virtual bool InitInstance() = 0;
  // Menu commands the main window did not handle itself.
  virtual void OnCommand(int32_t /*commandId*/) {}

  // The program's name: its file name without folder and extension. It
  // captions every message box.
  std::string ProgramName();
  // A message box captioned with the program's name, owned by the main
  // window; the exclamation icon is added where the type names none.
  int32_t MessageBox(const std::string& text, uint32_t type = kMbOk);

  Dialog* m_pMainWnd = nullptr;

  // Throws std::logic_error before a backend was set: a programming error.
  System& GetSystem();
  void SetSystem(System& system) { system_ = &system; }

 private:
  System* system_ = nullptr;
};

// The running application object (there is exactly one while a program runs).
// Throws std::logic_error when there is none: a programming error.
App& CurrentApp();
bool HasCurrentApp();
// The running application object's backend: what the programs ask for
// sounds, launches, metrics and their own path.
inline System& CurrentSystem() {
  return CurrentApp().GetSystem();
}

// Runs `app` on `system`: makes it current, InitInstance, then returns the
// process exit code (0, or the code of a ProcessExit thrown on the way).
int RunApplication(App& app, System& system);

// A failure that keeps the program from starting: "program: text" on
// standard error, and, where the backend boxes such failures, a message box.
void ReportStartupFailure(const std::string& program, const std::string& text);

// What a program says before any backend runs (its help, its version, a
// command line it cannot use): each system's main.cpp may pass one to show
// it where the user looks as well. `failure` for what ends it with an error.
using EarlyNotice = void (*)(const std::string& program, const std::string& text, bool failure);

// AfxMessageBox.
inline int32_t AfxMessageBox(const std::string& text, uint32_t type = kMbOk) {
  return CurrentApp().MessageBox(text, type);
}

}  // namespace platform
