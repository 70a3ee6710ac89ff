#include "translation/lines_changed.h"

#include <algorithm>

bool TLinesChanged::Holds(std::size_t line) const {
  return all || std::binary_search(lines.begin(), lines.end(), static_cast<std::uint32_t>(line));
}

void TLinesChangedSignal::Emit(const TLinesChanged& changed) const {
  if (changed.Empty()) return;
  // A listener may connect or disconnect others while it is told: tell those
  // connected now, each while it still is.
  std::vector<std::size_t> ids;
  for (const auto& slot : *slots_) ids.push_back(slot.first);
  for (std::size_t id : ids) {
    auto slot = slots_->find(id);
    if (slot == slots_->end()) continue;
    TLinesChangedListener listener = slot->second;  // it may disconnect itself
    listener(changed);
  }
}
