#pragma once
// Undo and redo of the wizard's changes to zelomar.ini since it started.
// Each step keeps the file's bytes before and after its update, so taking
// it back gives the very file of the step before, and is itself one
// crash-safe update; a file someone else changed since is left alone.

#include <vector>

#include "project/config_file.h"

namespace zm::wizard {

class EditHistory {
 public:
  // A change that reached the file; whatever was undone can no longer be
  // redone. An update that changed nothing is not a step.
  void Record(FileUpdate update);

  bool CanUndo() const { return !done_.empty(); }
  bool CanRedo() const { return !undone_.empty(); }
  // Puts the file back as it was before the last step (or after the last
  // step undone). A refused restore keeps the step where it was.
  FileResult Undo(ConfigFile& file);
  FileResult Redo(ConfigFile& file);

 private:
  std::vector<FileUpdate> done_;
  std::vector<FileUpdate> undone_;
};

}  // namespace zm::wizard
