#include "picture/picture_file.h"

#include <cerrno>

#include "platform/windows_name.h"

namespace zm {

PictureFile ReadPictureFile(const std::string& name) {
  PictureFile result;
  result.path = platform::ResolveWindowsName(name).value_or(name);
  PosixFile file;
  int error = 0;
  if (!file.Open(result.path, &error)) {
    // Something stands under the name that is no file to read (a folder, a
    // FIFO): it ends a picture run as an unreadable file does.
    if (error == EISDIR || error == ENODEV) result.outcome = PictureFile::Outcome::kReadError;
    return result;
  }
  try {
    result.block = LoadBmpFile(file);
  } catch (const FileException&) {
    file.Abort();
    result.block.reset();
    result.outcome = PictureFile::Outcome::kReadError;
    return result;
  }
  result.outcome = result.block ? PictureFile::Outcome::kLoaded : PictureFile::Outcome::kNotPicture;
  return result;
}

}  // namespace zm
