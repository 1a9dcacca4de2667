#include "wizard/edit_history.h"

#include <utility>

namespace zm::wizard {

void EditHistory::Record(FileUpdate update) {
  if (update.before == update.after) return;
  done_.push_back(std::move(update));
  undone_.clear();
}

FileResult EditHistory::Undo(ConfigFile& file) {
  if (done_.empty()) return {};
  const FileUpdate& step = done_.back();
  const FileResult restored = file.Restore(step.after, step.before);
  if (!restored) return restored;
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  return restored;
}

FileResult EditHistory::Redo(ConfigFile& file) {
  if (undone_.empty()) return {};
  const FileUpdate& step = undone_.back();
  const FileResult restored = file.Restore(step.before, step.after);
  if (!restored) return restored;
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  return restored;
}

}  // namespace zm::wizard
