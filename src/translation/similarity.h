// How alike two texts of a table are, and which texts of a set are most like
// a given one: the ratio 2·LCS/(|a|+|b|) of their longest common subsequence,
// found bit-parallel, pairs by that ratio best first, and an index of the
// texts' three-character pieces to find the near matches in a whole catalog.
//
// The ratio counts the bytes of the table's code page: every code page a table
// may be in holds one character in one byte (codepage.h), so a byte is a
// letter, the texts need no decoding, and a character's class of 256 fits
// one lookup table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A text prepared once to be compared with many others: the positions of each
// of its bytes as bit masks, so that the LCS with a text of n bytes costs n
// steps of ceil(|query|/64) word operations. One comparison at a time.
class TLcsQuery {
 public:
  explicit TLcsQuery(std::string_view query);

  std::size_t Length() const { return length_; }
  // The length of the longest common subsequence of the query and `other`.
  std::size_t Lcs(std::string_view other) const;
  // 2·LCS/(|query|+|other|): 1.0 for equal texts (two empty ones too), 0.0
  // for texts with no byte in common.
  double Ratio(std::string_view other) const;

 private:
  std::size_t length_, words_;
  std::array<std::uint32_t, 256> maskOf_{};  // the byte's row in masks_; row 0 is empty
  std::vector<std::uint64_t> masks_;
  mutable std::vector<std::uint64_t> row_;
};

// The ratio of `a` and `b`, as TLcsQuery gives it.
double SimilarityRatio(std::string_view a, std::string_view b);

// The highest ratio texts of these lengths can have: all of the shorter in common.
double RatioBound(std::size_t a, std::size_t b);

// Two texts of two lists paired, and their ratio.
struct TSimilarPair {
  std::size_t oldIndex, newIndex;
  double score;
};

// Pairs the texts of `olds` with those of `news` whose ratio is at least
// `threshold`, the best pair first, each text in one pair at most; of equal
// ratios, the pair nearest the same place in both lists first. Ordered by
// newIndex. Two texts too long to compare quickly (about 4 million word
// operations: two of 4 000 characters, one of 64 and one of 4 million) are
// not paired; nor found by TSimilarIndex.
std::vector<TSimilarPair> PairBySimilarity(std::span<const std::string_view> olds,
                                           std::span<const std::string_view> news,
                                           double threshold);

// A lookup in a whole catalog, as a translation memory: texts of this ratio
// or more, and at most this many of them.
inline constexpr double kMemorySimilarity = 0.75;
inline constexpr std::size_t kMemorySuggestions = 3;

// A text of an index and how like a query it is.
struct TSimilarText {
  std::size_t index;
  double score;
};

// The texts of a catalog by the three-byte pieces they hold (each text with a
// 0 byte before and after, so that its first and last letters count as often
// as its others): a query's candidates are the texts sharing most of its
// pieces for their length, and only those are compared with it. The texts are
// views of the caller's, which must outlive the index. One lookup at a time.
class TSimilarIndex {
 public:
  explicit TSimilarIndex(std::span<const std::string_view> texts);

  std::size_t Size() const { return texts_.size(); }
  // The texts of ratio `minRatio` or more to `query`, at most `most`, the
  // most alike first (of equal ratios, the one indexed first).
  std::vector<TSimilarText> Nearest(std::string_view query, double minRatio,
                                    std::size_t most) const;

 private:
  // The candidates of `query`: indexes of texts sharing pieces with it, the
  // most alike for their length first, at most kCandidates.
  std::vector<std::uint32_t> Candidates(std::string_view query, double minRatio) const;

  std::span<const std::string_view> texts_;
  std::vector<std::uint32_t> keys_;     // each piece once, ascending
  std::vector<std::uint32_t> offsets_;  // texts of keys_[k]: ids_[offsets_[k], offsets_[k+1])
  std::vector<std::uint32_t> ids_;
  std::vector<std::uint32_t> pieceCounts_;  // of each text, its distinct pieces
  mutable std::vector<std::uint32_t> shared_;
  mutable std::vector<std::uint32_t> touched_;
};
