#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "checker/current_folder.h"

namespace zm::checker {

// The previous directory held open, so it is found again even if renamed.
struct FolderAsCurrentDirectory::Previous {
  int fd = -1;
};

FolderAsCurrentDirectory::FolderAsCurrentDirectory(const std::string& folder)
    : previous_(new Previous{::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)}) {
  entered_ = previous_->fd >= 0 && ::chdir(folder.c_str()) == 0;
  if (!entered_) reason_ = std::strerror(errno);
}

FolderAsCurrentDirectory::~FolderAsCurrentDirectory() {
  if (entered_) (void)!::fchdir(previous_->fd);
  if (previous_->fd >= 0) ::close(previous_->fd);
}

}  // namespace zm::checker
