#include "translation/similarity.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <unordered_map>
#include <utility>

namespace {

constexpr std::size_t kWordBits = 64;

// Pairs of two lists small enough that every pair is compared; past it each
// new text is compared with the old ones the index picks.
constexpr std::size_t kEveryPairUpTo = 1 << 14;
constexpr std::size_t kPicksPerText = 8;
// Candidates of a lookup compared in full: the best by shared pieces.
constexpr std::size_t kCandidates = 48;
// Word operations of one comparison, at most: longer texts (a few thousand
// characters each) are not compared, so a table of huge records stays quick.
constexpr std::size_t kMostWordOperations = std::size_t{1} << 22;

bool WorthComparing(std::size_t a, std::size_t b) {
  return (std::min(a, b) / kWordBits + 1) * std::max(a, b) <= kMostWordOperations;
}

// The three-byte pieces of `text` with a 0 byte before and after, each once.
std::vector<std::uint32_t> DistinctPieces(std::string_view text) {
  std::vector<std::uint32_t> pieces;
  if (text.empty()) return pieces;
  pieces.reserve(text.size());
  auto at = [&](std::size_t i) -> std::uint32_t {  // the byte at i of the padded text
    return i == 0 || i > text.size() ? 0 : static_cast<unsigned char>(text[i - 1]);
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    pieces.push_back(at(i) << 16 | at(i + 1) << 8 | at(i + 2));
  }
  std::sort(pieces.begin(), pieces.end());
  pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
  return pieces;
}

// Sorts `entries` (piece << 32 | text) by their three-byte piece, keeping
// the order of the texts within a piece: three stable passes of a byte each,
// much quicker than a comparison sort of millions.
void SortByPiece(std::vector<std::uint64_t>& entries) {
  std::vector<std::uint64_t> sorted(entries.size());
  for (int shift = 32; shift < 56; shift += 8) {
    std::array<std::size_t, 257> start{};
    for (std::uint64_t entry : entries) ++start[((entry >> shift) & 0xFF) + 1];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    for (std::uint64_t entry : entries) sorted[start[(entry >> shift) & 0xFF]++] = entry;
    entries.swap(sorted);
  }
}

// How far two places are from the same place in lists of `oldCount` and
// `newCount` texts, in units that need no division.
std::uint64_t PlaceDistance(const TSimilarPair& pair, std::size_t oldCount, std::size_t newCount) {
  std::uint64_t a = (2 * std::uint64_t{pair.oldIndex} + 1) * newCount;
  std::uint64_t b = (2 * std::uint64_t{pair.newIndex} + 1) * oldCount;
  return a > b ? a - b : b - a;
}

// Of the sorted `places`, the `most` nearest to `place`.
std::vector<std::uint32_t> NearestPlaces(const std::vector<std::uint32_t>& places,
                                         std::size_t place, std::size_t most) {
  auto at = std::lower_bound(places.begin(), places.end(), place);
  auto first =
      at - std::min<std::ptrdiff_t>(at - places.begin(), static_cast<std::ptrdiff_t>(most));
  auto last = at + std::min<std::ptrdiff_t>(places.end() - at, static_cast<std::ptrdiff_t>(most));
  std::vector<std::uint32_t> near(first, last);
  std::sort(near.begin(), near.end(), [place](std::uint32_t x, std::uint32_t y) {
    auto distance = [place](std::uint32_t p) { return p > place ? p - place : place - p; };
    return distance(x) < distance(y);
  });
  if (near.size() > most) near.resize(most);
  return near;
}

// The pairs of large lists, by an index of the old texts, each distinct text
// once: a new text's near ones, and of the old places of each the nearest to its own.
std::vector<TSimilarPair> PairsByIndex(std::span<const std::string_view> olds,
                                       std::span<const std::string_view> news, double threshold) {
  std::unordered_map<std::string_view, std::uint32_t> distinct;
  std::vector<std::string_view> texts;
  std::vector<std::vector<std::uint32_t>> placesOf;
  for (std::size_t i = 0; i < olds.size(); ++i) {
    auto [at, added] = distinct.try_emplace(olds[i], static_cast<std::uint32_t>(texts.size()));
    if (added) texts.push_back(olds[i]), placesOf.emplace_back();
    placesOf[at->second].push_back(static_cast<std::uint32_t>(i));
  }
  TSimilarIndex index(texts);
  std::vector<TSimilarPair> pairs;
  for (std::size_t j = 0; j < news.size(); ++j) {
    std::size_t place = j * olds.size() / news.size();
    for (const TSimilarText& found : index.Nearest(news[j], threshold, kPicksPerText)) {
      for (std::uint32_t i : NearestPlaces(placesOf[found.index], place, kPicksPerText)) {
        pairs.push_back({i, j, found.score});
      }
    }
  }
  return pairs;
}

// Every pair of ratio `threshold` or more, from whichever search suits the lists' size.
std::vector<TSimilarPair> PairsAbove(std::span<const std::string_view> olds,
                                     std::span<const std::string_view> news, double threshold) {
  if (olds.size() * news.size() > kEveryPairUpTo) return PairsByIndex(olds, news, threshold);
  std::vector<TSimilarPair> pairs;
  for (std::size_t j = 0; j < news.size(); ++j) {
    TLcsQuery query(news[j]);
    for (std::size_t i = 0; i < olds.size(); ++i) {
      if (RatioBound(olds[i].size(), news[j].size()) < threshold ||
          !WorthComparing(olds[i].size(), news[j].size())) {
        continue;
      }
      double score = query.Ratio(olds[i]);
      if (score >= threshold) pairs.push_back({i, j, score});
    }
  }
  return pairs;
}

}  // namespace

TLcsQuery::TLcsQuery(std::string_view query)
    : length_(query.size()), words_((query.size() + kWordBits - 1) / kWordBits) {
  masks_.assign(words_, 0);  // row 0: a byte the query does not hold
  std::uint32_t rows = 1;
  for (std::size_t i = 0; i < query.size(); ++i) {
    std::uint32_t& row = maskOf_[static_cast<unsigned char>(query[i])];
    if (row == 0) {
      row = rows++;
      masks_.resize(masks_.size() + words_, 0);
    }
    masks_[row * words_ + i / kWordBits] |= std::uint64_t{1} << (i % kWordBits);
  }
  row_.resize(words_);
}

// The bit-vector LCS of Allison and Dix as Hyyrö writes it: bit i of the row
// is 0 where the LCS grows at query byte i; each byte of `other` turns the row
// into (V + (V & M)) | (V & ~M), the sum carried across words.
std::size_t TLcsQuery::Lcs(std::string_view other) const {
  if (length_ == 0 || other.empty()) return 0;
  std::fill(row_.begin(), row_.end(), ~std::uint64_t{0});
  for (unsigned char c : other) {
    std::uint32_t mask = maskOf_[c];
    if (mask == 0) continue;  // U is empty: the row stays as it is
    const std::uint64_t* m = &masks_[mask * words_];
    std::uint64_t carry = 0;
    for (std::size_t w = 0; w < words_; ++w) {
      std::uint64_t v = row_[w], u = v & m[w];
      std::uint64_t sum = v + u;
      std::uint64_t next = sum + carry;
      carry = (sum < v) | (next < sum);
      row_[w] = next | (v & ~m[w]);
    }
  }
  std::size_t lcs = 0;  // bits past the query's length stay 1
  for (std::uint64_t v : row_) lcs += static_cast<std::size_t>(std::popcount(~v));
  return lcs;
}

double TLcsQuery::Ratio(std::string_view other) const {
  std::size_t total = length_ + other.size();
  if (total == 0) return 1.0;
  return 2.0 * static_cast<double>(Lcs(other)) / static_cast<double>(total);
}

double SimilarityRatio(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);  // the fewer words in the row
  return TLcsQuery(a).Ratio(b);
}

double RatioBound(std::size_t a, std::size_t b) {
  if (a + b == 0) return 1.0;
  return 2.0 * static_cast<double>(std::min(a, b)) / static_cast<double>(a + b);
}

std::vector<TSimilarPair> PairBySimilarity(std::span<const std::string_view> olds,
                                           std::span<const std::string_view> news,
                                           double threshold) {
  std::vector<TSimilarPair> pairs = PairsAbove(olds, news, threshold);
  std::sort(pairs.begin(), pairs.end(), [&](const TSimilarPair& a, const TSimilarPair& b) {
    if (a.score != b.score) return a.score > b.score;
    std::uint64_t da = PlaceDistance(a, olds.size(), news.size());
    std::uint64_t db = PlaceDistance(b, olds.size(), news.size());
    if (da != db) return da < db;
    return std::pair(a.newIndex, a.oldIndex) < std::pair(b.newIndex, b.oldIndex);
  });
  std::vector<bool> oldTaken(olds.size()), newTaken(news.size());
  std::vector<TSimilarPair> taken;
  for (const TSimilarPair& pair : pairs) {
    if (oldTaken[pair.oldIndex] || newTaken[pair.newIndex]) continue;
    oldTaken[pair.oldIndex] = newTaken[pair.newIndex] = true;
    taken.push_back(pair);
  }
  std::sort(taken.begin(), taken.end(),
            [](const TSimilarPair& a, const TSimilarPair& b) { return a.newIndex < b.newIndex; });
  return taken;
}

TSimilarIndex::TSimilarIndex(std::span<const std::string_view> texts)
    : texts_(texts), pieceCounts_(texts.size()), shared_(texts.size()) {
  std::vector<std::uint64_t> pieceOfText;  // piece << 32 | text
  for (std::size_t id = 0; id < texts.size(); ++id) {
    std::vector<std::uint32_t> pieces = DistinctPieces(texts[id]);
    pieceCounts_[id] = static_cast<std::uint32_t>(pieces.size());
    for (std::uint32_t piece : pieces) pieceOfText.push_back(std::uint64_t{piece} << 32 | id);
  }
  SortByPiece(pieceOfText);
  ids_.reserve(pieceOfText.size());
  for (std::uint64_t entry : pieceOfText) {
    auto piece = static_cast<std::uint32_t>(entry >> 32);
    if (keys_.empty() || keys_.back() != piece) {
      keys_.push_back(piece);
      offsets_.push_back(static_cast<std::uint32_t>(ids_.size()));
    }
    ids_.push_back(static_cast<std::uint32_t>(entry));
  }
  offsets_.push_back(static_cast<std::uint32_t>(ids_.size()));
}

std::vector<std::uint32_t> TSimilarIndex::Candidates(std::string_view query,
                                                     double minRatio) const {
  std::vector<std::uint32_t> pieces = DistinctPieces(query);
  for (std::uint32_t piece : pieces) {
    auto key = std::lower_bound(keys_.begin(), keys_.end(), piece);
    if (key == keys_.end() || *key != piece) continue;
    std::size_t k = static_cast<std::size_t>(key - keys_.begin());
    for (std::uint32_t i = offsets_[k]; i < offsets_[k + 1]; ++i) {
      if (shared_[ids_[i]]++ == 0) touched_.push_back(ids_[i]);
    }
  }
  // Each candidate by the share of its pieces and the query's that both hold.
  std::vector<std::pair<double, std::uint32_t>> ranked;
  for (std::uint32_t id : touched_) {
    if (RatioBound(query.size(), texts_[id].size()) >= minRatio) {
      double dice = 2.0 * shared_[id] / static_cast<double>(pieces.size() + pieceCounts_[id]);
      ranked.emplace_back(-dice, id);
    }
    shared_[id] = 0;
  }
  touched_.clear();
  std::size_t keep = std::min(ranked.size(), kCandidates);
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(keep),
                    ranked.end());
  std::vector<std::uint32_t> candidates;
  for (std::size_t i = 0; i < keep; ++i) candidates.push_back(ranked[i].second);
  return candidates;
}

std::vector<TSimilarText> TSimilarIndex::Nearest(std::string_view query, double minRatio,
                                                 std::size_t most) const {
  TLcsQuery prepared(query);
  std::vector<TSimilarText> found;
  for (std::uint32_t id : Candidates(query, minRatio)) {
    if (!WorthComparing(query.size(), texts_[id].size())) continue;
    double score = prepared.Ratio(texts_[id]);
    if (score >= minRatio) found.push_back({id, score});
  }
  std::sort(found.begin(), found.end(), [](const TSimilarText& a, const TSimilarText& b) {
    return a.score != b.score ? a.score > b.score : a.index < b.index;
  });
  if (found.size() > most) found.resize(most);
  return found;
}
