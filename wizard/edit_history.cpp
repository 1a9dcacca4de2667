#include "wizard/edit_history.h"

#include <utility>

namespace zm::wizard {

void EditHistory::Record(FileUpdate update) {
  if (update.before == update.after) return;
  done_.push_back(std::move(update));
  undone_.clear();
}

namespace {

// Takes the last step of `from` across to `to`, putting the file from one
// side of the step to the other.
FileResult Carry(std::vector<FileUpdate>& from, std::vector<FileUpdate>& to, ConfigFile& file,
                 bool back) {
  if (from.empty()) return {};
  const FileUpdate& step = from.back();
  const FileResult restored =
      back ? file.Restore(step.after, step.before) : file.Restore(step.before, step.after);
  if (!restored) return restored;
  to.push_back(std::move(from.back()));
  from.pop_back();
  return restored;
}

}  // namespace

FileResult EditHistory::Undo(ConfigFile& file) {
  return Carry(done_, undone_, file, true);
}

FileResult EditHistory::Redo(ConfigFile& file) {
  return Carry(undone_, done_, file, false);
}

}  // namespace zm::wizard
