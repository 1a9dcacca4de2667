/*
 * Turns a Windows error code into a phrase without a final full stop, from a fixed list first,
 * then the system's message, then the bare number.
 */
#include <windows.h>

#include "base/wide_text.h"
#include "base/windows_error.h"

namespace zm {

std::string DescribeWindowsError(unsigned long error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
      return "permission denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "another program has it open";
    case ERROR_WRITE_PROTECT:
      return "the medium is read-only";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "the disk is full";
    case ERROR_PATH_NOT_FOUND:
      return "its folder does not exist";
    case ERROR_FILE_NOT_FOUND:
      return "it does not exist";
    default:
      break;
  }
  // Windows allocates the buffer and writes its address here, hence the cast below; on failure
  // this stays null and the message is empty.
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text != nullptr ? text : L"", length);
  if (text != nullptr) ::LocalFree(text);
  // System messages usually end in a full stop and a line break, so trimming repeats until neither
  // is left.
  while (!message.empty() &&
         (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
    message.pop_back();
  return message.empty() ? "Windows error " + std::to_string(error) : Utf8FromWide(message);
}

}  // namespace zm
