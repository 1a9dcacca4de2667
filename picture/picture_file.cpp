#include "picture/picture_file.h"

#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/windows_name.h"

namespace zm {

namespace {

std::string ResolvedPath(const std::string& name) {
  return platform::ResolveWindowsName(name).value_or(name);
}

}  // namespace

PictureFileReader::PictureFileReader(const std::string& name) {
  result_.path = ResolvedPath(name);
  int error = 0;
  if (!file_.Open(result_.path, &error)) {
    // Something stands under the name that is no file to read (a folder, a
    // FIFO): it ends a picture run as an unreadable file does.
    if (error == EISDIR || error == ENODEV) result_.outcome = PictureFile::Outcome::kReadError;
    finished_ = true;  // otherwise kNoFile
    return;
  }
  try {
    if (!reader_.Start(file_)) Fail(PictureFile::Outcome::kNotPicture);
  } catch (const FileException&) {
    Fail(PictureFile::Outcome::kReadError);
  }
}

void PictureFileReader::Fail(PictureFile::Outcome outcome) {
  file_.Abort();
  result_.outcome = outcome;
  finished_ = true;
}

bool PictureFileReader::ReadPiece(size_t bytes) {
  if (finished_) return true;
  try {
    if (!reader_.ReadPiece(file_, bytes)) {
      Fail(PictureFile::Outcome::kNotPicture);
      return true;
    }
  } catch (const FileException&) {
    Fail(PictureFile::Outcome::kReadError);
    return true;
  }
  if (!reader_.Done()) return false;
  result_.block = reader_.Finish();
  result_.outcome = PictureFile::Outcome::kLoaded;
  file_.Abort();
  finished_ = true;
  return true;
}

PictureFile PictureFileReader::Take() {
  return std::move(result_);
}

PictureFile ReadPictureFile(const std::string& name) {
  PictureFileReader reader(name);
  while (!reader.ReadPiece(SIZE_MAX)) {
  }
  return reader.Take();
}

bool ProbePictureFile(const std::string& name) {
  PosixFile file;
  if (!file.Open(ResolvedPath(name))) return false;
  try {
    return ProbeBmpFile(file);
  } catch (const FileException&) {
    return false;
  }
}

}  // namespace zm
