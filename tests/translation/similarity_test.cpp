/*
 * Compares text similarity and the pairing and lookup built on it with slow reference versions or
 * hand-computed values. The ratio is twice the longest common subsequence over the summed lengths;
 * TLcsQuery holds one text and is asked about many others. PairBySimilarity matches two lists
 * under a lowest ratio, and TSimilarIndex finds the nearest texts of a catalog. Texts go in as
 * views, so the strings behind them must stay in place while the results are checked.
 */
#include "translation/similarity.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/game_strings.h"
#include "support/plain_lcs.h"

namespace {

struct RatioCase {
  std::string_view a, b;
  double ratio;
};

TEST(Similarity, IsTwiceTheCommonSubsequenceOverBothLengths) {
  // "kitten" and "sitting" share "ittn", so the ratio is 2 * 4 / (6 + 7) = 8/13. Two empty texts
  // would give 0/0 and are defined as 1.
  const RatioCase cases[] = {
      {"", "", 1.0},
      {"abc", "", 0.0},
      {"abc", "abc", 1.0},
      {"abc", "xyz", 0.0},
      {"kitten", "sitting", 8.0 / 13},
      {"Errors", "Mirrors", 10.0 / 13},
      {"Iron sword", "Iron swords", 20.0 / 21},
      {"\xCC\xE5\xF7", "\xCC\xE5\xF7\xE8", 6.0 / 7},  // Windows-1251: each letter one byte
  };
  for (const RatioCase& c : cases) {
    EXPECT_DOUBLE_EQ(SimilarityRatio(c.a, c.b), c.ratio) << c.a << " / " << c.b;
    EXPECT_DOUBLE_EQ(SimilarityRatio(c.b, c.a), c.ratio) << c.b << " / " << c.a;
  }
}

TEST(Similarity, AgreesWithThePlainTableOnTextsOfManyWords) {
  // Lengths across the 64-bit words of the rows, and bytes of every value.
  std::uint32_t state = 7;
  // Unsigned arithmetic wraps at 32 bits, so the fixed seed gives the same texts on each run.
  auto next = [&] { return state = state * 1103515245u + 12345u; };
  for (int round = 0; round < 300; ++round) {
    std::string a, b;
    std::size_t alphabet = 2 + next() % 40;
    // Lengths run from 0 to 299 and bytes from 200 to at most 240; a small alphabet makes long
    // common subsequences likely.
    for (std::size_t n = next() % 300; n > 0; --n) a += static_cast<char>(next() % alphabet + 200);
    for (std::size_t n = next() % 300; n > 0; --n) b += static_cast<char>(next() % alphabet + 200);
    TLcsQuery query(a);
    ASSERT_EQ(query.Lcs(b), PlainLcs(a, b)) << a.size() << " and " << b.size();
  }
}

TEST(Similarity, PairsTheBestFirstEachTextOnce) {
  std::vector<std::string_view> olds{"Iron sword", "Iron shield", "Gold ring"};
  std::vector<std::string_view> news{"Iron swords", "Iron shields", "Silver key"};
  // "Iron sword" also reaches 14/22 = 0.64 with "Iron shields", so the limit alone would not
  // settle the pairs. The shields' 22/23 beats the swords' 20/21 and yet comes second in the
  // result: the list is not sorted by score.
  std::vector<TSimilarPair> pairs = PairBySimilarity(olds, news, 0.6);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].oldIndex, 0u);
  EXPECT_EQ(pairs[0].newIndex, 0u);
  EXPECT_EQ(pairs[1].oldIndex, 1u);
  EXPECT_EQ(pairs[1].newIndex, 1u);
  // Of equal ratios, the one at the same place in both lists.
  std::vector<std::string_view> same{"OK.", "OK."}, edited{"OK!", "OK!"};
  pairs = PairBySimilarity(same, edited, 0.6);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[0].oldIndex, 0u);
  EXPECT_EQ(pairs[1].oldIndex, 1u);
}

TEST(Similarity, PairsLargeBlocksAsEveryPairWould) {
  TGameVersions v = MakeGameVersions(600, 5);
  std::vector<std::string_view> olds(v.olds.begin(), v.olds.end());
  std::map<std::string_view, std::size_t> counts;
  for (std::string_view text : olds) ++counts[text];
  std::vector<std::string_view> news;  // every third text that stands once, then edited ones
  for (std::size_t i = 0; i < olds.size(); i += 3) {
    if (counts[olds[i]] == 1) news.push_back(olds[i]);
  }
  const std::size_t unchanged = news.size();
  std::vector<std::string> edited;
  for (std::size_t i = 1; i < v.olds.size(); i += 7) edited.push_back(EditedGameText(v.olds[i], 9));
  // Views are taken only once `edited` is full, since its growth could move the strings they point
  // to.
  news.insert(news.end(), edited.begin(), edited.end());
  ASSERT_GT(olds.size() * news.size(), 1u << 14);  // past comparing every pair
  std::vector<TSimilarPair> pairs = PairBySimilarity(olds, news, 0.8);
  std::size_t own = 0;
  for (const TSimilarPair& pair : pairs) {
    EXPECT_GE(pair.score, 0.8);
    EXPECT_DOUBLE_EQ(pair.score, PlainRatio(olds[pair.oldIndex], news[pair.newIndex]));
    own += pair.newIndex < unchanged && olds[pair.oldIndex] == news[pair.newIndex];
  }
  EXPECT_EQ(own, unchanged);  // every unchanged text with itself
}

TEST(SimilarIndex, FindsWhatComparingWithEveryTextFinds) {
  TGameVersions v = MakeGameVersions(5000, 11);
  std::vector<std::string_view> catalog(v.olds.begin(), v.olds.end());
  TSimilarIndex index(catalog);
  std::size_t queries = 0, same = 0;
  for (std::size_t q = 0; q < catalog.size(); q += 25) {
    std::string query = EditedGameText(v.olds[q], static_cast<std::uint32_t>(q));
    std::vector<TSimilarText> found = index.Nearest(query, kMemorySimilarity, kMemorySuggestions);
    double best = 0;
    TLcsQuery every(query);  // as fast as the index, for the comparison with each text
    for (std::string_view text : catalog) best = std::max(best, every.Ratio(text));
    ASSERT_LE(found.size(), kMemorySuggestions);
    for (std::size_t k = 0; k < found.size(); ++k) {
      EXPECT_GE(found[k].score, kMemorySimilarity);
      EXPECT_DOUBLE_EQ(found[k].score, PlainRatio(query, catalog[found[k].index]));
      if (k > 0) {
        EXPECT_LE(found[k].score, found[k - 1].score);
      }
    }
    // With no catalog text at the limit, the index must return nothing, and the query stays out of
    // the share counted below.
    if (best < kMemorySimilarity) {
      EXPECT_TRUE(found.empty());
      continue;
    }
    ++queries;
    same += !found.empty() && found[0].score == best;
  }
  ASSERT_GT(queries, 100u);
  // The index may miss the best score in one query of a hundred: of 200 queries, 198 must find it.
  EXPECT_GE(same * 100, queries * 99) << same << " of " << queries;
}

}  // namespace
