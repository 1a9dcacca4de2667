// The runner on the headless backend over one project folder, driven as a
// user would try its hotspot: activated, the pointer over (10, 10), a click
// there, the pointer away, Tab and Return; then closed. Writes what it did
// to standard output, one fact a line, for hostile_media_tests.cpp:
//   surface W H / exit CODE / desktop L T R B / launch<US>ARG<US>ARG... /
//   peak KB (the process's peak resident size) / done
// Usage: hostile_runner PROJECT_FOLDER

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/headless/headless_system.h"
#include "runner/menu_runner_app.h"
#include "tests/hardening/memory_use.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hostile_runner PROJECT_FOLDER\n");
    return 2;
  }
  using platform::Message;
  using platform::MessageId;
  const std::filesystem::path project = argv[1];
  std::ostringstream report;
  {
    platform::headless::HeadlessSystem sys;
    sys.SetModuleFileName((project / "zelomar").string());
    zm::runner::CMenuRunnerApp app;
    auto send = [&sys](Message m) { sys.QueueMessage(m); };
    send({.id = MessageId::kActivate, .value = platform::kActive});
    sys.QueueCall([&] {
      const zm::Surface& s = app.m_pMainWnd->GetSurface();
      report << "surface " << s.Width() << " " << s.Height() << "\n";
    });
    send({.id = MessageId::kMouseMove, .point = {10, 10}});
    send({.id = MessageId::kLButtonDown, .point = {10, 10}});
    send({.id = MessageId::kLButtonUp, .point = {10, 10}});
    send({.id = MessageId::kMouseMove, .point = {50, 40}});
    send({.id = MessageId::kKeyDown, .value = platform::kVkTab});
    send({.id = MessageId::kKeyDown, .value = platform::kVkReturn});
    const int code = platform::RunApplication(app, sys);
    report << "exit " << code << "\n";
    const zm::Rect d = sys.DesktopRect();
    report << "desktop " << d.left << " " << d.top << " " << d.right << " " << d.bottom << "\n";
    for (const auto& launch : sys.Launches()) {
      report << "launch";
      for (const std::string& arg : launch.argv) report << '\x1f' << arg;
      report << "\n";
    }
  }
  report << "peak " << zm::testing::StatusKb("VmHWM") << "\ndone\n";
  std::fputs(report.str().c_str(), stdout);
  return 0;
}
