/*
 * Keeps a carry's matches in arrays indexed by record, filled by matchers run in order, each
 * seeing what the earlier ones matched.
 */
#include "textfile/matching.h"

#include <algorithm>
#include <utility>

// An entry of -1 marks a record unmatched; its how and score mean nothing until Add.
TMatches::TMatches(std::size_t records, std::size_t entries)
    : entryOf_(records, -1), howOf_(records), scoreOf_(records), taken_(entries, false) {}

// A second match for a record would replace the first but leave the earlier entry taken.
void TMatches::Add(const TEntryMatch& match) {
  entryOf_[match.record] = static_cast<std::int32_t>(match.entry);
  howOf_[match.record] = match.how;
  scoreOf_[match.record] = match.score;
  taken_[match.entry] = true;
}

std::optional<TEntryMatch> TMatches::Of(std::size_t record) const {
  if (!IsMatched(record)) return std::nullopt;
  return TEntryMatch{static_cast<std::uint32_t>(record),
                     static_cast<std::uint32_t>(entryOf_[record]), howOf_[record],
                     scoreOf_[record]};
}

std::size_t TMatches::Count(TMatchHow how) const {
  std::size_t count = 0;
  for (std::size_t i = 0; i < entryOf_.size(); ++i) count += IsMatched(i) && howOf_[i] == how;
  return count;
}

TMatches RunMatchers(std::size_t records, std::size_t entries, std::span<const TMatcher> matchers) {
  TMatches matches(records, entries);
  for (const TMatcher& matcher : matchers) matcher(matches);
  return matches;
}

TMatcher MatchByNumber(std::function<bool(std::size_t)> carries) {
  return [carries = std::move(carries)](TMatches& matches) {
    for (std::size_t i = 0; i < matches.RecordCount(); ++i) {
      // Add indexes by entry too, so with 5 records and 3 entries carries must be false for 3 and
      // 4.
      if (!matches.IsMatched(i) && carries(i)) {
        matches.Add(
            {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i), TMatchHow::Number});
      }
    }
  };
}
