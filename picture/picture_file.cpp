/*
 * Turns a file name into a PictureFile: an outcome, the path tried and, when loaded, the block.
 * Both ways of reading share OpenPicture, which resolves the name and sorts out failures to open.
 * PictureFileReader checks the header when it is made and then reads pieces until finished_ is
 * set; ReadPictureFile runs it to the end in one go, while ProbePictureFile stops after the
 * headers. File exceptions are caught in here and become kReadError.
 */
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

// Opens the file under `name`; false (with the outcome set) when nothing
// readable is there.
bool OpenPicture(const std::string& name, PosixFile& file, PictureFile& result) {
  // Set before the open, so the path is filled in even when nothing opens.
  result.path = ResolvedPath(name);
  int error = 0;
  if (file.Open(result.path, &error)) return true;
  // Something stands under the name that is no file to read (a folder, a
  // FIFO): it ends a picture run as an unreadable file does.
  if (error == EISDIR || error == ENODEV) result.outcome = PictureFile::Outcome::kReadError;
  return false;  // otherwise kNoFile
}

std::string TooLargeReason(uint64_t bytesToRead) {
  // The shift by 20 divides by 1,048,576 and rounds down to whole MiB.
  return "its header and pixel data take " + std::to_string(bytesToRead) +
         " bytes, more than the " + std::to_string(kMaxPictureBytes >> 20) +
         " MiB a picture may take";
}

}  // namespace

PictureFileReader::PictureFileReader(const std::string& name) {
  if (!OpenPicture(name, file_, result_)) {
    finished_ = true;
    return;
  }
  try {
    const DibStart start = reader_.Start(file_);
    // A good start leaves finished_ false, so even a complete header needs at least one ReadPiece
    // call before there is a result.
    if (start != DibStart::kPicture) Refuse(start, reader_.BytesToRead());
  } catch (const FileException&) {
    Fail(PictureFile::Outcome::kReadError);
  }
}

void PictureFileReader::Refuse(DibStart start, uint64_t bytesToRead) {
  if (start == DibStart::kTooLarge) {
    Fail(PictureFile::Outcome::kTooLarge);
    result_.refusal = TooLargeReason(bytesToRead);
  } else {
    Fail(PictureFile::Outcome::kNotPicture);
  }
}

void PictureFileReader::Fail(PictureFile::Outcome outcome) {
  file_.Abort();
  result_.outcome = outcome;
  finished_ = true;
}

bool PictureFileReader::ReadPiece(size_t bytes) {
  // A failure in the constructor is final too: the loop in ReadPictureFile then ends at its first
  // call.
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
  // Moves the result out, so it can be taken only once.
  return std::move(result_);
}

PictureFile ReadPictureFile(const std::string& name) {
  PictureFileReader reader(name);
  while (!reader.ReadPiece(SIZE_MAX)) {
  }
  return reader.Take();
}

PictureFile ProbePictureFile(const std::string& name) {
  PictureFile probe;
  PosixFile file;
  if (!OpenPicture(name, file, probe)) return probe;
  try {
    uint64_t bytesToRead = 0;
    const DibStart start = ProbeBmpFile(file, &bytesToRead);
    // kLoaded here speaks for the headers alone; the block stays empty, and pixel data that can't
    // be read goes unnoticed.
    probe.outcome = start == DibStart::kPicture    ? PictureFile::Outcome::kLoaded
                    : start == DibStart::kTooLarge ? PictureFile::Outcome::kTooLarge
                                                   : PictureFile::Outcome::kNotPicture;
    if (start == DibStart::kTooLarge) probe.refusal = TooLargeReason(bytesToRead);
  } catch (const FileException&) {
    probe.outcome = PictureFile::Outcome::kReadError;
  }
  return probe;
}

}  // namespace zm
