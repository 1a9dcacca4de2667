// A Windows program for the tests under Wine: writes its arguments, as the
// C run-time split them, one per line in brackets and as UTF-8, to
// args-FIRST.txt in its current directory (under another name first, so a
// reader never sees half).

#include <windows.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size > 0 ? size : 1), '\0');
  if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::string lines;
  for (int i = 1; i < argc; ++i) lines += "[" + Utf8(argv[i]) + "]\n";
  const std::wstring name = std::wstring(L"args-") + (argc > 1 ? argv[1] : L"none") + L".txt";
  HANDLE file = CreateFileW(L"args.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
  CloseHandle(file);
  if (!ok || !MoveFileExW(L"args.tmp", name.c_str(), MOVEFILE_REPLACE_EXISTING)) return 1;
  return 0;
}
