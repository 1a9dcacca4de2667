// zeloset.exe: the menu wizard on Windows (see ../main.cpp).

#include "platform/win32/win32_system.h"
#include "wizard/wizard_main.h"

int main(int argc, char** argv) {
  platform::win32::AttachParentConsole();
  return zm::wizard::WizardMain(argc, argv, platform::win32::RunApplication,
                                platform::win32::ShowEarlyNotice);
}
