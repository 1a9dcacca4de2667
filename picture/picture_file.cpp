#include "picture/picture_file.h"

#include "platform/windows_name.h"

namespace zm {

PictureFile ReadPictureFile(const std::string& name) {
  PictureFile result;
  result.path = platform::ResolveWindowsName(name).value_or(name);
  PosixFile file;
  if (!file.Open(result.path)) return result;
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
