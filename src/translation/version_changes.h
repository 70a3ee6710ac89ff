// What changed in a table from one version to the next, record by record, read
// from the alignment of their records (alignment.h): records added, removed,
// changed (each with the old record it came from) and moved (the same text at
// another place, out of the order both versions share). kmcmp diff prints
// them; TChangesSince keeps them for a view of the newer version, which
// lists the records changed or added since the older one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "translation/alignment.h"

// In the order kmcmp diff counts them; Unchanged is a record of neither kind
// (the same text, in the order both versions share), for a view's records.
enum class TChangeKind : std::uint8_t { Changed, Added, Removed, Moved, Unchanged };

inline constexpr std::uint32_t kNoRecord = 0xFFFFFFFF;

// One record that changed: its old and its new record, from 0 (kNoRecord for
// none), and the texts' similarity ratio.
struct TRecordChange {
  TChangeKind kind;
  std::uint32_t oldRecord = kNoRecord, newRecord = kNoRecord;
  double score = 1.0;
  bool operator==(const TRecordChange&) const = default;
};

// The changes, block by block as `alignment` has them: a block's removed old
// records, then its new ones added, changed or moved.
std::vector<TRecordChange> RecordChanges(const TAlignment& alignment, std::size_t oldCount,
                                         std::size_t newCount);

// A version of a table against an older one, named as it is shown, whose
// texts it keeps: what each newer record is (changed, added, moved,
// unchanged) and the older record it came from.
class TChangesSince {
 public:
  TChangesSince(std::string name, std::vector<std::string> older,
                std::span<const std::string_view> newer, double similarity = kDefaultSimilarity);

  const std::string& Name() const { return name_; }
  // Aligns the older texts with `newer` again, unless they are the texts
  // aligned last (the same table read again, or translated): true when it did.
  bool Follow(std::span<const std::string_view> newer);

  // The newer version's record count, and what record i of it is: Unchanged
  // for a record past them.
  std::size_t Count() const { return records_.size(); }
  TChangeKind KindOf(std::size_t record) const;
  // Changed or added since the older version: what its filter lists.
  bool IsNew(std::size_t record) const {
    TChangeKind kind = KindOf(record);
    return kind == TChangeKind::Changed || kind == TChangeKind::Added;
  }
  // The older record record i came from (changed, moved or unchanged), or kNoRecord.
  std::uint32_t OldRecordOf(std::size_t record) const;
  std::string_view OldText(std::uint32_t oldRecord) const { return older_[oldRecord]; }

  // How many of each kind, by TChangeKind (removed: old records no newer one came from).
  std::size_t CountOf(TChangeKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }

 private:
  struct TRecord {
    std::uint32_t oldRecord = kNoRecord;
    TChangeKind kind = TChangeKind::Added;
  };
  void Align(std::span<const std::string_view> newer);

  std::string name_;
  std::vector<std::string> older_;
  double similarity_;
  std::vector<TRecord> records_;
  // The newer texts aligned last, one after another, and where each ends.
  std::string newerBytes_;
  std::vector<std::size_t> newerEnds_;
  std::size_t counts_[5] = {};
};
