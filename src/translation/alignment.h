// Two versions of one table's records lined up: which old record each new one
// is, as data. The texts both versions hold in the same order are aligned
// first (texts that stand once in both fix the offset, and a longest common
// subsequence of the texts between them does the rest), so a text standing in
// several records keeps each occurrence on its own record when occurrences
// are added or removed elsewhere. What is left forms blocks of changed
// records; a text found out of order is matched as moved, and within each
// block a changed text is paired with the old text most like it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "textfile/matching.h"

// New record `newRecord` is old record `oldRecord` (both from 0), found as
// `how` tells (Aligned, Moved, Ambiguous or Near); `score` is the texts'
// similarity ratio (1.0 for the same text).
struct TRecordMatch {
  std::uint32_t oldRecord, newRecord;
  TMatchHow how;
  double score;
  bool operator==(const TRecordMatch&) const = default;
};

// Records between two aligned ones (or an end) that alignment did not match:
// old [oldBegin, oldEnd) and new [newBegin, newEnd), one side possibly empty.
struct TChangedBlock {
  std::uint32_t oldBegin, oldEnd, newBegin, newEnd;
  bool operator==(const TChangedBlock&) const = default;
};

struct TAlignment {
  std::vector<TRecordMatch> matches;  // by newRecord; each old and new record in one at most
  std::vector<TChangedBlock> blocks;  // in the order of both versions
};

// The similarity ratio a changed text must reach with an old one to be paired.
inline constexpr double kDefaultSimilarity = 0.6;

// Lines up the texts of the old and the new version of a table (the texts'
// bytes, record i at index i). Changed texts are paired when their ratio
// (similarity.h) is `similarity` or more.
TAlignment AlignRecords(std::span<const std::string_view> olds,
                        std::span<const std::string_view> news,
                        double similarity = kDefaultSimilarity);

// The alignment as a matcher of a carry onto the new version, whose entries
// are the old version's records: each new record that alignment matched.
TMatcher MatchAligned(std::span<const std::string_view> olds,
                      std::span<const std::string_view> news,
                      double similarity = kDefaultSimilarity);
