/*
 * Turns an alignment of two versions into a list of changes, and keeps for each new record its
 * kind of change and its old record. TChangesSince owns the older texts and a copy of the newer
 * ones it last aligned. Follow compares that copy with the texts it is given and has Align rebuild
 * everything when they differ.
 */
#include "translation/version_changes.h"

#include <algorithm>
#include <utility>

// Lists each block's removals before its new records, in record order. Records outside the blocks
// yield nothing, and the matches' indices must lie below the two counts.
std::vector<TRecordChange> RecordChanges(const TAlignment& alignment, std::size_t oldCount,
                                         std::size_t newCount) {
  std::vector<const TRecordMatch*> ofNew(newCount, nullptr);
  std::vector<bool> oldMatched(oldCount);
  for (const TRecordMatch& match : alignment.matches) {
    ofNew[match.newRecord] = &match;
    oldMatched[match.oldRecord] = true;
  }
  std::vector<TRecordChange> changes;
  for (const TChangedBlock& block : alignment.blocks) {
    for (std::uint32_t o = block.oldBegin; o < block.oldEnd; ++o) {
      // An old record matched elsewhere is not removed; its new record reports it.
      if (!oldMatched[o]) changes.push_back({TChangeKind::Removed, o, kNoRecord, 0.0});
    }
    for (std::uint32_t n = block.newBegin; n < block.newEnd; ++n) {
      const TRecordMatch* match = ofNew[n];
      if (match == nullptr) {
        changes.push_back({TChangeKind::Added, kNoRecord, n, 0.0});
      } else {
        // The same text out of order (moved, or one of several alike) is no change of text.
        TChangeKind kind =
            match->how == TMatchHow::Near ? TChangeKind::Changed : TChangeKind::Moved;
        changes.push_back({kind, match->oldRecord, n, match->score});
      }
    }
  }
  return changes;
}

TChangesSince::TChangesSince(std::string name, std::vector<std::string> older,
                             std::span<const std::string_view> newer, double similarity)
    : name_(std::move(name)), older_(std::move(older)), similarity_(similarity) {
  Align(newer);
}

bool TChangesSince::Follow(std::span<const std::string_view> newer) {
  bool same = newer.size() == newerEnds_.size();
  // Text i runs from the end of the one before to its own end. "ab", "c" is kept as "abc" with
  // ends 2 and 3, so "a", "bc" differs although its bytes are the same.
  for (std::size_t i = 0, begin = 0; same && i < newer.size(); begin = newerEnds_[i++]) {
    same = std::string_view(newerBytes_).substr(begin, newerEnds_[i] - begin) == newer[i];
  }
  if (same) return false;
  Align(newer);
  return true;
}

void TChangesSince::Align(std::span<const std::string_view> newer) {
  std::vector<std::string_view> olds(older_.begin(), older_.end());
  const TAlignment alignment = AlignRecords(olds, newer, similarity_);
  records_.assign(newer.size(), TRecord{});
  for (const TRecordMatch& match : alignment.matches) {
    // Each match starts as unchanged; the loop over the changes below then corrects the kind and
    // leaves the old record.
    records_[match.newRecord] = {match.oldRecord, TChangeKind::Unchanged};
  }
  std::fill(std::begin(counts_), std::end(counts_), 0);
  for (const TRecordChange& change : RecordChanges(alignment, olds.size(), newer.size())) {
    // A removal has no new record to mark and is just counted.
    if (change.newRecord != kNoRecord) records_[change.newRecord].kind = change.kind;
    ++counts_[static_cast<std::size_t>(change.kind)];
  }
  // Removals are not subtracted, being no new records: 10 records with 2 changed, 1 added, 1 moved
  // and 3 removed leave 6 unchanged.
  counts_[static_cast<std::size_t>(TChangeKind::Unchanged)] =
      records_.size() - CountOf(TChangeKind::Changed) - CountOf(TChangeKind::Added) -
      CountOf(TChangeKind::Moved);
  newerBytes_.clear();
  newerEnds_.clear();
  for (std::string_view text : newer) {
    newerBytes_ += text;
    newerEnds_.push_back(newerBytes_.size());
  }
}

TChangeKind TChangesSince::KindOf(std::size_t record) const {
  // A record past the last alignment counts as unchanged.
  return record < records_.size() ? records_[record].kind : TChangeKind::Unchanged;
}

std::uint32_t TChangesSince::OldRecordOf(std::size_t record) const {
  return record < records_.size() ? records_[record].oldRecord : kNoRecord;
}
