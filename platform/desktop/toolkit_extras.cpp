#include "platform/desktop/toolkit_extras.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstring>

namespace platform::desktop {
namespace {
Keyboard g_keyboard = Keyboard::kText;
}  // namespace

void SetKeyboard(Keyboard keyboard) {
  g_keyboard = keyboard;
}

}  // namespace platform::desktop

// The linker sends the toolkit's calls here (--wrap); __real_* are Xlib's.
extern "C" {
XIM __real_XOpenIM(Display* display, XrmDatabase database, char* name, char* className);
XIM __wrap_XOpenIM(Display* display, XrmDatabase database, char* name, char* className);
int __wrap_XFixesQueryExtension(Display* display, int* eventBase, int* errorBase);
void* __real_dlopen(const char* file, int mode);
void* __wrap_dlopen(const char* file, int mode);

XIM __wrap_XOpenIM(Display* display, XrmDatabase database, char* name, char* className) {
  // Without one, the toolkit reads keys with XLookupString.
  if (platform::desktop::g_keyboard == platform::desktop::Keyboard::kKeysOnly) return nullptr;
  return __real_XOpenIM(display, database, name, className);
}

// The toolkit then takes the extension as missing and watches no clipboard.
int __wrap_XFixesQueryExtension(Display*, int*, int*) {
  return False;
}

// Every other library (SDL for sound among them) loads as ever; without
// libXrandr the toolkit asks the X server for no screen-change notices.
void* __wrap_dlopen(const char* file, int mode) {
  if (file != nullptr && std::strncmp(file, "libXrandr.so", 12) == 0) return nullptr;
  return __real_dlopen(file, mode);
}
}
