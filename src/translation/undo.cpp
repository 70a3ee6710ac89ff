#include "translation/undo.h"

#include <algorithm>

void TUndoHistory::Clear() {
  steps_.clear();
  lineChanges_ = 0;
  position_ = 0;
  written_ = 0;
  wroteSinceClear_ = false;
}

void TUndoHistory::Push(TUndoStep step) {
  for (std::size_t k = position_; k < steps_.size(); ++k) lineChanges_ -= steps_[k].changes.size();
  steps_.resize(position_);
  if (written_ != kLost && written_ > position_) written_ = kLost;  // its state undone for good
  lineChanges_ += step.changes.size();
  steps_.push_back(std::move(step));
  ++made_;
  ++position_;
  std::size_t forgotten = 0;
  while (lineChanges_ > mostLineChanges_ && steps_.size() - forgotten > 1) {
    lineChanges_ -= steps_[forgotten++].changes.size();
  }
  if (forgotten == 0) return;
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(forgotten));
  position_ -= forgotten;
  written_ = written_ != kLost && written_ >= forgotten ? written_ - forgotten : kLost;
}

namespace {

const TLineChange* ChangeOf(const TUndoStep& step, std::uint32_t line) {
  auto found =
      std::lower_bound(step.changes.begin(), step.changes.end(), line,
                       [](const TLineChange& change, std::uint32_t l) { return change.line < l; });
  return found != step.changes.end() && found->line == line ? &*found : nullptr;
}

}  // namespace

const TLineState* TUndoHistory::WrittenStateOf(std::uint32_t line, bool& lost) const {
  lost = written_ == kLost;
  if (lost) return nullptr;
  if (written_ < position_) {
    // Written before the steps done since: the first of them to change the line had it before.
    for (std::size_t k = written_; k < position_; ++k) {
      if (const TLineChange* change = ChangeOf(steps_[k], line)) return &change->before;
    }
  } else {
    // Written after the steps undone since: the last of them to change the line left it.
    for (std::size_t k = written_; k > position_; --k) {
      if (const TLineChange* change = ChangeOf(steps_[k - 1], line)) return &change->after;
    }
  }
  return nullptr;
}
