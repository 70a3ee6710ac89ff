// Carrying translations onto a table's records, as data. What is carried (a
// catalog's entries, a translated table's records, an older version's
// records) is matched to the records by an ordered list of matchers: each is
// given the matches made so far and adds its own for the records still
// unmatched, so an earlier matcher always wins over a later one (an entry
// standing in the record its context names over one for its text as a whole,
// the same text over a near one). A match says which entry a record takes,
// how it was found and how alike the two texts are; what a carry tells is
// worded from its matches, and what each record takes follows them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

enum class TMatchHow : std::uint8_t {
  // Two versions of a table lined up (translation/alignment.h):
  Aligned,    // the same text, in the order both versions share
  Moved,      // the same text out of that order: the only record of it left on either side
  Ambiguous,  // the same text out of that order, where another of its records could be the one
  Near,       // a changed text and the old text most like it in its block
  // A catalog's entries, by their source text (textfile/catalog.h):
  Occurrence,   // in the record its context or location names, which still holds the text
  InOrder,      // its record no longer holds the text: those of a text so, in their old order,
                // onto its records left
  ForText,      // an entry for its text as a whole (no context, or one naming no record)
  PastTheLast,  // a record of the text past those its entries were for: the last one's
  Translated,   // its source is in no record, and the record holds its translation already
  // By number or by text alone:
  Number,    // the entry of the record's own number (a translated table)
  SameText,  // a new occurrence of an old text, which alignment left: an old record of it
  Revived,   // an obsolete entry whose text the record holds again
};

// Record `record` (of the table carried onto, from 0) takes entry `entry`
// (of what is carried, from 0); `score` is how alike their texts are, 1 for
// the same text.
struct TEntryMatch {
  std::uint32_t record;
  std::uint32_t entry;
  TMatchHow how;
  double score = 1.0;
  bool operator==(const TEntryMatch&) const = default;
};

// The matches of one carry: each record in one at most, an entry in any number.
class TMatches {
 public:
  TMatches() = default;
  TMatches(std::size_t records, std::size_t entries);

  std::size_t RecordCount() const { return entryOf_.size(); }
  bool IsMatched(std::size_t record) const { return entryOf_[record] >= 0; }
  // True when some record took `entry`.
  bool IsTaken(std::size_t entry) const { return taken_[entry]; }
  // Precondition: the record is not matched yet, both are in range.
  void Add(const TEntryMatch& match);
  std::optional<TEntryMatch> Of(std::size_t record) const;
  // Per record, the entry it took (-1: none).
  const std::vector<std::int32_t>& EntryOf() const { return entryOf_; }
  std::vector<std::int32_t> ReleaseEntryOf() && { return std::move(entryOf_); }
  // How many records were matched so.
  std::size_t Count(TMatchHow how) const;

 private:
  std::vector<std::int32_t> entryOf_;
  std::vector<TMatchHow> howOf_;
  std::vector<double> scoreOf_;
  std::vector<bool> taken_;
};

// One step of a carry: adds its matches for records not matched yet.
using TMatcher = std::function<void(TMatches&)>;

// The matches of `records` records and `entries` entries that `matchers` make, in their order.
TMatches RunMatchers(std::size_t records, std::size_t entries, std::span<const TMatcher> matchers);

// The matcher that gives each unmatched record i the entry of its number,
// where `carries(i)`: record i of a table and of its translation.
TMatcher MatchByNumber(std::function<bool(std::size_t)> carries);
