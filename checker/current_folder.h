#pragma once
// Makes a folder the current directory for as long as the object lives:
// the runner finds sounds, programs and documents from the folder it is
// started in. One file per system (current_folder_posix.cpp, _windows.cpp).

#include <memory>
#include <string>

namespace zm::checker {

class FolderAsCurrentDirectory {
 public:
  explicit FolderAsCurrentDirectory(const std::string& folder);
  ~FolderAsCurrentDirectory();
  FolderAsCurrentDirectory(const FolderAsCurrentDirectory&) = delete;
  FolderAsCurrentDirectory& operator=(const FolderAsCurrentDirectory&) = delete;

  bool Entered() const { return entered_; }
  // Why the folder could not be entered.
  const std::string& Reason() const { return reason_; }

 private:
  struct Previous;
  std::unique_ptr<Previous> previous_;
  bool entered_ = false;
  std::string reason_;
};

}  // namespace zm::checker
