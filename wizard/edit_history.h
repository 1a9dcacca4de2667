#pragma once
// Undo and redo of the wizard's changes to zelomar.ini since it started.
// Each step keeps the file's bytes before and after its update, so taking
// it back gives the very file of the step before, and is itself one
// crash-safe update; a file someone else changed since is left alone.

#include <cstddef>
#include <deque>

#include "project/config_file.h"

namespace zm::wizard {

class EditHistory {
 public:
  // Each step keeps two copies of the file. Beyond this many bytes in all
  // the oldest steps are forgotten, so that hours of nudging a large
  // project's hotspots do not take the machine's memory.
  static constexpr size_t kDefaultByteLimit = size_t{64} << 20;

  explicit EditHistory(size_t byteLimit = kDefaultByteLimit) : byteLimit_(byteLimit) {}

  // A change that reached the file; whatever was undone can no longer be
  // redone. An update that changed nothing is not a step; the newest step
  // is kept even when it alone is over the limit.
  void Record(FileUpdate update);

  bool CanUndo() const { return !done_.empty(); }
  bool CanRedo() const { return !undone_.empty(); }
  // Puts the file back as it was before the last step (or after the last
  // step undone). A refused restore keeps the step where it was.
  FileResult Undo(ConfigFile& file);
  FileResult Redo(ConfigFile& file);

 private:
  size_t byteLimit_;
  size_t bytes_ = 0;  // held by both lists
  std::deque<FileUpdate> done_;
  std::deque<FileUpdate> undone_;
};

}  // namespace zm::wizard
