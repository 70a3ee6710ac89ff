#include "translation/alignment.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <unordered_map>
#include <utility>

#include "translation/similarity.h"

namespace {

using TIds = std::vector<std::uint32_t>;
using TPairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // old, new

// Each distinct text as a number, so that comparing two records is comparing two numbers.
struct TInterned {
  TIds olds, news;
  std::size_t count = 0;
};

TInterned Intern(std::span<const std::string_view> olds, std::span<const std::string_view> news) {
  std::unordered_map<std::string_view, std::uint32_t> ids;
  ids.reserve(olds.size() + news.size());
  auto idOf = [&](std::string_view text) {
    return ids.try_emplace(text, static_cast<std::uint32_t>(ids.size())).first->second;
  };
  TInterned interned;
  interned.olds.reserve(olds.size());
  interned.news.reserve(news.size());
  for (std::string_view text : olds) interned.olds.push_back(idOf(text));
  for (std::string_view text : news) interned.news.push_back(idOf(text));
  interned.count = ids.size();
  return interned;
}

// A stretch of both sequences still to align: old [o0, o1), new [n0, n1).
struct TRange {
  std::size_t o0, o1, n0, n1;
};

// Of pairs ascending by new place, the longest run ascending by old place too.
TPairs LongestIncreasing(const TPairs& pairs) {
  std::vector<std::size_t> tails, before(pairs.size());  // indexes into pairs
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    auto at =
        std::lower_bound(tails.begin(), tails.end(), pairs[k].first,
                         [&](std::size_t t, std::uint32_t old) { return pairs[t].first < old; });
    before[k] = at == tails.begin() ? k : *(at - 1);
    if (at == tails.end()) {
      tails.push_back(k);
    } else {
      *at = k;
    }
  }
  TPairs run(tails.size());
  for (std::size_t k = tails.empty() ? 0 : tails.back(), i = run.size(); i-- > 0; k = before[k]) {
    run[i] = pairs[k];
  }
  return run;
}

// What a range holds once: the texts standing once on both sides (by new
// place), and those standing once on one side and not at all on the other.
struct TOnce {
  TPairs both;
  std::vector<std::uint32_t> oldOnly, newOnly;
};

// The longest common subsequence of two sequences of text numbers, found
// range by range: the texts standing once in both as anchors, and the ranges
// between them; in a range with no such text, changed texts standing once on
// each side and alike as anchors that split it (paired later, not here), so
// that the buttons after an edited question stay with it; then the common
// ends, and the plain quadratic table when it is small enough to afford.
class TSequenceAligner {
 public:
  TSequenceAligner(const TInterned& interned, std::span<const std::string_view> olds,
                   std::span<const std::string_view> news, double similarity)
      : a_(interned.olds),
        b_(interned.news),
        oldTexts_(olds),
        newTexts_(news),
        similarity_(similarity),
        countA_(interned.count),
        countB_(interned.count),
        placeA_(interned.count),
        placeB_(interned.count) {}

  TPairs Run() {
    std::vector<TRange> work{{0, a_.size(), 0, b_.size()}};
    while (!work.empty()) {
      TRange range = work.back();
      work.pop_back();
      Align(range, work);
    }
    std::sort(pairs_.begin(), pairs_.end());
    return std::move(pairs_);
  }

 private:
  // A range with more cells than this and no anchor is left unaligned.
  static constexpr std::size_t kTableCells = std::size_t{1} << 22;
  // Changed texts compared for anchors, at most, on each side of a range.
  static constexpr std::size_t kNearAnchorTexts = 4096;
  // A range whose changed texts are compared for anchors beside its unchanged ones.
  static constexpr std::size_t kSmallRange = 512;

  void Align(TRange r, std::vector<TRange>& work) {
    if (r.o0 == r.o1 || r.n0 == r.n1) return;
    if (TPairs anchors = LongestIncreasing(Anchors(Once(r), r)); !anchors.empty()) {
      for (const auto& [o, n] : anchors) {
        if (a_[o] == b_[n]) Pair(o, n);  // the same text; a changed one only splits
      }
      Split(r, anchors, work);
      return;
    }
    while (r.o0 < r.o1 && r.n0 < r.n1 && a_[r.o0] == b_[r.n0]) Pair(r.o0++, r.n0++);
    while (r.o0 < r.o1 && r.n0 < r.n1 && a_[r.o1 - 1] == b_[r.n1 - 1]) Pair(--r.o1, --r.n1);
    if (r.o0 < r.o1 && r.n0 < r.n1) AlignByTable(r);
  }

  // The anchors to choose from, by new place: the texts standing once in
  // both, and in a small range (or one with none of those) the changed texts
  // alike, so that of two buttons standing once the one beside an edited
  // question is kept.
  TPairs Anchors(TOnce once, const TRange& r) const {
    bool small = r.o1 - r.o0 <= kSmallRange && r.n1 - r.n0 <= kSmallRange;
    if (!small && !once.both.empty()) return std::move(once.both);
    TPairs near = NearAnchors(once);
    if (near.empty()) return std::move(once.both);
    near.insert(near.end(), once.both.begin(), once.both.end());
    std::sort(near.begin(), near.end(),
              [](const auto& x, const auto& y) { return x.second < y.second; });
    return near;
  }

  // The ranges between the anchors (in both orders), which they leave out.
  static void Split(const TRange& r, const TPairs& anchors, std::vector<TRange>& work) {
    std::size_t o = r.o0, n = r.n0;
    for (const auto& [ao, an] : anchors) {
      work.push_back({o, ao, n, an});
      o = ao + 1;
      n = an + 1;
    }
    work.push_back({o, r.o1, n, r.n1});
  }

  TOnce Once(const TRange& r) {
    for (std::size_t i = r.o0; i < r.o1; ++i) {
      ++countA_[a_[i]];
      placeA_[a_[i]] = static_cast<std::uint32_t>(i);
    }
    for (std::size_t j = r.n0; j < r.n1; ++j) {
      ++countB_[b_[j]];
      placeB_[b_[j]] = static_cast<std::uint32_t>(j);
    }
    TOnce once;
    for (std::size_t j = r.n0; j < r.n1; ++j) {
      std::uint32_t id = b_[j];
      if (countA_[id] == 1 && countB_[id] == 1) once.both.emplace_back(placeA_[id], placeB_[id]);
      if (countA_[id] == 0 && countB_[id] == 1) once.newOnly.push_back(placeB_[id]);
    }
    for (std::size_t i = r.o0; i < r.o1; ++i) {
      if (countA_[a_[i]] == 1 && countB_[a_[i]] == 0) once.oldOnly.push_back(placeA_[a_[i]]);
    }
    for (std::size_t i = r.o0; i < r.o1; ++i) countA_[a_[i]] = 0;
    for (std::size_t j = r.n0; j < r.n1; ++j) countB_[b_[j]] = 0;
    return once;
  }

  // The changed texts of a range alike enough to be paired, by new place.
  TPairs NearAnchors(const TOnce& once) const {
    TPairs near;
    if (once.oldOnly.empty() || once.newOnly.empty() || once.oldOnly.size() > kNearAnchorTexts ||
        once.newOnly.size() > kNearAnchorTexts) {
      return near;
    }
    std::vector<std::string_view> olds, news;
    for (std::uint32_t o : once.oldOnly) olds.push_back(oldTexts_[o]);
    for (std::uint32_t n : once.newOnly) news.push_back(newTexts_[n]);
    for (const TSimilarPair& pair : PairBySimilarity(olds, news, similarity_)) {
      near.emplace_back(once.oldOnly[pair.oldIndex], once.newOnly[pair.newIndex]);
    }
    return near;
  }

  // The table of LCS lengths of the ranges' tails, walked from the front
  // taking a match as soon as one keeps the length: the earliest of equal ones.
  void AlignByTable(const TRange& r) {
    std::size_t rows = r.o1 - r.o0, columns = r.n1 - r.n0;
    if (rows * columns > kTableCells) return;
    std::size_t width = columns + 1;
    std::vector<std::uint16_t> tail((rows + 1) * width, 0);  // the shorter side is at most 2048
    auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return tail[i * width + j]; };
    auto same = [&](std::size_t i, std::size_t j) { return a_[r.o0 + i] == b_[r.n0 + j]; };
    for (std::size_t i = rows; i-- > 0;) {
      for (std::size_t j = columns; j-- > 0;) {
        at(i, j) = same(i, j) ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                              : std::max(at(i + 1, j), at(i, j + 1));
      }
    }
    for (std::size_t i = 0, j = 0; i < rows && j < columns;) {
      if (same(i, j) && at(i, j) == at(i + 1, j + 1) + 1) {
        Pair(r.o0 + i++, r.n0 + j++);
      } else if (at(i + 1, j) >= at(i, j + 1)) {
        ++i;
      } else {
        ++j;
      }
    }
  }

  void Pair(std::size_t o, std::size_t n) {
    pairs_.emplace_back(static_cast<std::uint32_t>(o), static_cast<std::uint32_t>(n));
  }

  const TIds& a_;
  const TIds& b_;
  std::span<const std::string_view> oldTexts_, newTexts_;
  double similarity_;
  std::vector<std::uint32_t> countA_, countB_;  // by text, zero between ranges
  std::vector<std::uint32_t> placeA_, placeB_;  // by text, where it stands last in the range
  TPairs pairs_;
};

// The stretches between aligned pairs where either side has records.
std::vector<TChangedBlock> BlocksBetween(const TPairs& aligned, std::size_t oldCount,
                                         std::size_t newCount) {
  std::vector<TChangedBlock> blocks;
  std::uint32_t o = 0, n = 0;
  auto close = [&](std::uint32_t oldEnd, std::uint32_t newEnd) {
    if (oldEnd > o || newEnd > n) blocks.push_back({o, oldEnd, n, newEnd});
  };
  for (const auto& [ao, an] : aligned) {
    close(ao, an);
    o = ao + 1;
    n = an + 1;
  }
  close(static_cast<std::uint32_t>(oldCount), static_cast<std::uint32_t>(newCount));
  return blocks;
}

// An unmatched new record whose text an unmatched old record holds: that
// record, or of several the nearest by number (ambiguous then).
void MatchMovedTexts(const TInterned& interned, TMatches& m) {
  struct TLeft {
    std::set<std::uint32_t> olds;  // unmatched, by number
    std::size_t oldCount = 0, newCount = 0;
  };
  std::vector<bool> wanted(interned.count);  // a text some unmatched new record holds
  for (std::uint32_t n = 0; n < interned.news.size(); ++n) {
    if (!m.IsMatched(n)) wanted[interned.news[n]] = true;
  }
  std::unordered_map<std::uint32_t, TLeft> left;  // by text
  for (std::uint32_t o = 0; o < interned.olds.size(); ++o) {
    if (!m.IsTaken(o) && wanted[interned.olds[o]]) left[interned.olds[o]].olds.insert(o);
  }
  for (auto& [id, text] : left) text.oldCount = text.olds.size();
  for (std::uint32_t n = 0; n < interned.news.size(); ++n) {
    auto found = left.find(interned.news[n]);
    if (!m.IsMatched(n) && found != left.end()) ++found->second.newCount;
  }
  for (std::uint32_t n = 0; n < interned.news.size(); ++n) {
    auto found = left.find(interned.news[n]);
    if (m.IsMatched(n) || found == left.end() || found->second.olds.empty()) continue;
    TLeft& text = found->second;
    auto after = text.olds.lower_bound(n);  // the nearest is this one or the one before
    if (after == text.olds.end() ||
        (after != text.olds.begin() && n - *std::prev(after) <= *after - n)) {
      --after;
    }
    bool single = text.oldCount == 1 && text.newCount == 1;
    m.Add({n, *after, single ? TMatchHow::Moved : TMatchHow::Ambiguous});
    text.olds.erase(after);
  }
}

// Within each block, the changed texts paired with the old ones most like them.
void MatchNearTexts(std::span<const std::string_view> olds, std::span<const std::string_view> news,
                    const std::vector<TChangedBlock>& blocks, double similarity, TMatches& m) {
  for (const TChangedBlock& block : blocks) {
    std::vector<std::uint32_t> oldRecords, newRecords;
    std::vector<std::string_view> oldTexts, newTexts;
    for (std::uint32_t o = block.oldBegin; o < block.oldEnd; ++o) {
      if (!m.IsTaken(o)) oldRecords.push_back(o), oldTexts.push_back(olds[o]);
    }
    for (std::uint32_t n = block.newBegin; n < block.newEnd; ++n) {
      if (!m.IsMatched(n)) newRecords.push_back(n), newTexts.push_back(news[n]);
    }
    for (const TSimilarPair& pair : PairBySimilarity(oldTexts, newTexts, similarity)) {
      m.Add({newRecords[pair.newIndex], oldRecords[pair.oldIndex], TMatchHow::Near, pair.score});
    }
  }
}

}  // namespace

TAlignment AlignRecords(std::span<const std::string_view> olds,
                        std::span<const std::string_view> news, double similarity) {
  TInterned interned = Intern(olds, news);
  TPairs aligned = TSequenceAligner(interned, olds, news, similarity).Run();
  TMatches m(news.size(), olds.size());
  for (const auto& [o, n] : aligned) m.Add({n, o, TMatchHow::Aligned});
  TAlignment result;
  result.blocks = BlocksBetween(aligned, olds.size(), news.size());
  MatchMovedTexts(interned, m);
  MatchNearTexts(olds, news, result.blocks, similarity, m);
  for (std::uint32_t n = 0; n < news.size(); ++n) {
    if (std::optional<TEntryMatch> match = m.Of(n)) {
      result.matches.push_back({match->entry, n, match->how, match->score});
    }
  }
  return result;
}

TMatcher MatchAligned(std::span<const std::string_view> olds,
                      std::span<const std::string_view> news, double similarity) {
  return [olds, news, similarity](TMatches& matches) {
    for (const TRecordMatch& match : AlignRecords(olds, news, similarity).matches) {
      if (matches.IsMatched(match.newRecord)) continue;
      matches.Add({match.newRecord, match.oldRecord, match.how, match.score});
    }
  };
}
