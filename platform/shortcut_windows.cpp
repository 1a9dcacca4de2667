#include <windows.h>
// After windows.h.
#include <objbase.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>

#include "base/ascii_case.h"
#include "base/utf8_path.h"
#include "base/wide_text.h"
#include "platform/shortcut.h"

namespace platform {

namespace {

// COM for this thread while a shortcut is read; the UI thread may have it
// already (S_FALSE), which is balanced the same way.
class ComScope {
 public:
  ComScope() : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  // Another threading model already set up still lets us create objects.
  bool Usable() const { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT result_;
};

template <typename T>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (p_) p_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// A .lnk or .pif as the shell reads it, without resolving a moved target
// (no search, no window).
std::optional<ShortcutTarget> ReadShellLink(const std::string& path) {
  const ComScope com;
  if (!com.Usable()) return std::nullopt;
  ComPointer<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(link.Out()))))
    return std::nullopt;
  ComPointer<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out()))))
    return std::nullopt;
  if (FAILED(file->Load(zm::WideFromUtf8(path).c_str(), STGM_READ))) return std::nullopt;
  wchar_t target[MAX_PATH + 1] = {};
  if (FAILED(link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH)) || target[0] == L'\0')
    return std::nullopt;
  wchar_t arguments[INFOTIPSIZE + 1] = {};
  if (FAILED(link->GetArguments(arguments, INFOTIPSIZE))) arguments[0] = L'\0';
  return ShortcutTarget{zm::Utf8FromWide(target), zm::Utf8FromWide(arguments)};
}

}  // namespace

std::optional<ShortcutTarget> ReadShortcut(const std::string& path) {
  if (!IsShortcutFile(path)) return std::nullopt;
  if (zm::EqualsIgnoringCase(std::string_view(path).substr(path.size() - 4), ".url")) {
    std::ifstream in(zm::Utf8Path(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(64 * 1024, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    std::optional<std::string> url = UrlShortcutTarget(text);
    if (!url) return std::nullopt;
    return ShortcutTarget{*url, {}};
  }
  return ReadShellLink(path);
}

}  // namespace platform
