/*
 * Keeps a pointer to the running application object and runs a program on a given backend.
 * Constructing an App sets the pointer; RunApplication sets it again and attaches the backend
 * before InitInstance, because the program's name and its message boxes both go through that
 * backend.
 */
#include "platform/app.h"

#include <cstdio>
#include <stdexcept>

#include "platform/dialog.h"

namespace platform {

namespace {
App* g_currentApp = nullptr;
}  // namespace

App::App() {
  g_currentApp = this;
}

App::~App() {
  // An object that is no longer the current one leaves the pointer to its successor alone.
  if (g_currentApp == this) g_currentApp = nullptr;
}

App& CurrentApp() {
  if (!g_currentApp) throw std::logic_error("no application object");
  return *g_currentApp;
}

bool HasCurrentApp() {
  return g_currentApp != nullptr;
}

void ReportStartupFailure(const std::string& program, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), text.c_str());
  std::fflush(stderr);
  if (HasCurrentApp() && CurrentSystem().BoxesStartupFailures())
    CurrentApp().MessageBox(text, kMbOk);
}

int RunApplication(App& app, System& system) {
  g_currentApp = &app;
  app.SetSystem(system);
  try {
    app.InitInstance();
  } catch (const ProcessExit& exit) {
    return exit.code;
  }
  return 0;
}

System& App::GetSystem() {
  if (!system_) throw std::logic_error("no backend set for the application");
  return *system_;
}

std::string App::ProgramName() {
  std::string path = GetSystem().ModuleFileName();
  size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  // A leading dot does not start an extension: "menu.exe" becomes "menu", while ".menu" stays
  // whole.
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

int32_t App::MessageBox(const std::string& text, uint32_t type) {
  if ((type & kMbIconMask) == 0) type |= kMbIconExclamation;
  return GetSystem().MessageBox(m_pMainWnd, text, ProgramName(), type);
}

}  // namespace platform
