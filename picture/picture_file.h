#pragma once
// Reading one picture file the way both programs do: the name resolved as a
// Windows name (letter case ignored when no exact match exists), then the
// BMP read into a block.

#include <optional>
#include <string>

#include "dib/dib_file.h"

namespace zm {

struct PictureFile {
  enum class Outcome {
    kNoFile,      // nothing opens under the name
    kNotPicture,  // opened, but not a BMP file the loader takes
    kReadError,   // the read failed part-way, or the name is no regular file
    kLoaded,
  };
  Outcome outcome = Outcome::kNoFile;
  std::string path;               // what was opened (the name when nothing was)
  std::optional<DibBlock> block;  // only when loaded
};

PictureFile ReadPictureFile(const std::string& name);

}  // namespace zm
