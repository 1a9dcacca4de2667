// A Windows program for the tests under Wine: saves a shell link as the
// shell makes one. Usage: make_link.exe LINK TARGET [ARGUMENTS]
// Exits 0 when the link was saved.

#include <windows.h>
// After windows.h.
#include <objbase.h>
#include <shlobj.h>

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  const bool saved =
      SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->SetPath(argv[2])) &&
      SUCCEEDED(link->SetArguments(argc > 3 ? argv[3] : L"")) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Save(argv[1], TRUE));
  if (file) file->Release();
  if (link) link->Release();
  CoUninitialize();
  return saved ? 0 : 1;
}
