// zelomar.exe: the menu runner on Windows (see ../main.cpp).

#include "platform/win32/win32_system.h"
#include "runner/runner_main.h"

int main(int argc, char** argv) {
  platform::win32::AttachParentConsole();
  return zm::runner::RunnerMain(argc, argv, platform::win32::RunApplication,
                                platform::win32::ShowEarlyNotice);
}
