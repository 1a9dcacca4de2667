#pragma once
// Reading one picture file the way both programs do: the name resolved as a
// Windows name (letter case ignored when no exact match exists), then the
// BMP read into a block, at once or a piece at a time.

#include <cstddef>
#include <optional>
#include <string>

#include "dib/dib_file.h"

namespace zm {

struct PictureFile {
  enum class Outcome {
    kNoFile,      // nothing opens under the name
    kNotPicture,  // opened, but not a BMP file the loader takes
    kTooLarge,    // a BMP file whose pixel data ends beyond kMaxPictureBytes
    kReadError,   // the read failed part-way, or the name is no regular file
    kLoaded,
  };
  Outcome outcome = Outcome::kNoFile;
  std::string path;               // what was opened (the name when nothing was)
  std::optional<DibBlock> block;  // only when loaded
  std::string refusal;            // kTooLarge: why, in words for the author
};

PictureFile ReadPictureFile(const std::string& name);

// What ReadPictureFile would give as far as the file's headers tell
// (ProbeBmpFile), without a block: kLoaded when the file opens and starts as
// a picture it loads. A few bytes read instead of the whole picture.
PictureFile ProbePictureFile(const std::string& name);

// ReadPictureFile a piece at a time: the file opens and its header is read
// when the reader is made, the rest in pieces of the caller's size.
class PictureFileReader {
 public:
  explicit PictureFileReader(const std::string& name);
  // Reads up to `bytes` more. True once the outcome is known.
  bool ReadPiece(size_t bytes);
  bool Finished() const { return finished_; }
  // What ReadPictureFile would have given; only once finished.
  PictureFile Take();

 private:
  void Fail(PictureFile::Outcome outcome);
  // The outcome of a start other than kPicture.
  void Refuse(DibStart start, uint64_t bytesToRead);

  PictureFile result_;
  PosixFile file_;
  DibBlockReader reader_;
  bool finished_ = false;
};

}  // namespace zm
