#include "wizard/edit_history.h"

#include <utility>

namespace zm::wizard {

namespace {

size_t BytesOf(const FileUpdate& step) {
  return (step.before ? step.before->size() : 0) + (step.after ? step.after->size() : 0);
}

// Takes the last step of `from` across to `to`, putting the file from one
// side of the step to the other.
FileResult Carry(std::deque<FileUpdate>& from, std::deque<FileUpdate>& to, ConfigFile& file,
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

void EditHistory::Record(FileUpdate update) {
  if (update.before == update.after) return;
  for (const FileUpdate& step : undone_) bytes_ -= BytesOf(step);
  undone_.clear();
  bytes_ += BytesOf(update);
  done_.push_back(std::move(update));
  while (bytes_ > byteLimit_ && done_.size() > 1) {
    bytes_ -= BytesOf(done_.front());
    done_.pop_front();
  }
}

FileResult EditHistory::Undo(ConfigFile& file) {
  return Carry(done_, undone_, file, true);
}

FileResult EditHistory::Redo(ConfigFile& file) {
  return Carry(undone_, done_, file, false);
}

}  // namespace zm::wizard
