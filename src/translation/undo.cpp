#include "translation/undo.h"

#include <algorithm>

void TUndoHistory::Clear() {
  steps_.clear();
  position_ = 0;
  written_ = 0;
  wroteSinceClear_ = false;
}

void TUndoHistory::Push(TUndoStep step) {
  steps_.resize(position_);
  if (written_ != kLost && written_ > position_) written_ = kLost;  // its state undone for good
  steps_.push_back(std::move(step));
  ++position_;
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
