/*
 * Rereads the process's own arguments from the wide command line, and switches the console to
 * UTF-8, keeping the old code page in a global until exit.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdlib>

#include "base/program_start.h"
#include "base/wide_text.h"

namespace zm {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  // Only the CRT's own pointer matches; a caller's array, or a failed split, falls through to argv
  // as given.
  if (argv == __argv) {
    int count = 0;
    if (LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
      for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
      ::LocalFree(wide);
      return arguments;
    }
  }
  arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  return arguments;
}

namespace {

UINT g_consoleCodePage = 0;

void RestoreConsoleCodePage() {
  if (g_consoleCodePage != 0) ::SetConsoleOutputCP(g_consoleCodePage);
}

bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

}  // namespace

void PrintInUtf8() {
  if (g_consoleCodePage != 0 || (!IsConsole(STD_OUTPUT_HANDLE) && !IsConsole(STD_ERROR_HANDLE)))
    return;
  g_consoleCodePage = ::GetConsoleOutputCP();
  // Zero means nothing to restore, so a console already in UTF-8 or refusing it registers no exit
  // handler.
  if (g_consoleCodePage == CP_UTF8 || !::SetConsoleOutputCP(CP_UTF8)) {
    g_consoleCodePage = 0;
    return;
  }
  std::atexit(RestoreConsoleCodePage);
}

}  // namespace zm
