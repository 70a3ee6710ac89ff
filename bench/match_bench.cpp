// Matching two versions of a game's table: aligning 100 000 records, pairing
// the changed texts of a block by similarity, and a near-text lookup in a
// catalog of 100 000 texts; each beside the plain way, the textbook O(n·m)
// table of the longest common subsequence, in the same run. The texts are the
// synthetic game strings of the tests (support/game_strings.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "support/game_strings.h"
#include "support/plain_lcs.h"
#include "translation/alignment.h"
#include "translation/similarity.h"

namespace {

struct TViews {
  TGameVersions versions;
  std::vector<std::string_view> olds, news;
};

const TViews& Versions(std::size_t records) {
  static std::unordered_map<std::size_t, TViews> made;
  TViews& v = made[records];
  if (v.olds.empty()) {
    v.versions = MakeGameVersions(records, 1);
    v.olds.assign(v.versions.olds.begin(), v.versions.olds.end());
    v.news.assign(v.versions.news.begin(), v.versions.news.end());
  }
  return v;
}

void BM_AlignRecords(benchmark::State& state) {
  const TViews& v = Versions(static_cast<std::size_t>(state.range(0)));
  TAlignment alignment;
  for (auto _ : state) {
    alignment = AlignRecords(v.olds, v.news);
    benchmark::DoNotOptimize(alignment);
  }
  // How well: unchanged texts on their own record, edited ones paired with
  // their own old text or another's, new ones paired with any (in %).
  TCarryQuality q = MeasureCarry(v.versions, alignment);
  auto percent = [](std::size_t part, std::size_t whole) { return 100.0 * part / whole; };
  state.counters["unchanged%"] = percent(q.unchangedRight, q.unchanged);
  state.counters["editedOwn%"] = percent(q.editedOwn, q.edited);
  state.counters["editedOther%"] = percent(q.editedOther, q.edited);
  state.counters["newPaired%"] = percent(q.freshPaired, q.fresh);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AlignRecords)->Arg(2000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The plain way: the LCS of the two record sequences (texts as numbers) by
// the full table, its length alone (a row at a time), before any traceback.
void BM_AlignRecordsPlainLcs(benchmark::State& state) {
  const TViews& v = Versions(static_cast<std::size_t>(state.range(0)));
  std::unordered_map<std::string_view, std::uint32_t> ids;
  std::vector<std::uint32_t> a, b;
  for (std::string_view t : v.olds) a.push_back(ids.try_emplace(t, ids.size()).first->second);
  for (std::string_view t : v.news) b.push_back(ids.try_emplace(t, ids.size()).first->second);
  for (auto _ : state) {
    std::vector<std::uint32_t> row(b.size() + 1, 0);
    for (std::uint32_t x : a) {
      std::uint32_t diagonal = 0;
      for (std::size_t j = 1; j <= b.size(); ++j) {
        std::uint32_t above = row[j];
        row[j] = x == b[j - 1] ? diagonal + 1 : std::max(above, row[j - 1]);
        diagonal = above;
      }
    }
    benchmark::DoNotOptimize(row.back());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AlignRecordsPlainLcs)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond);

// A changed block: `count` old texts and as many new, half of them edits of
// the old ones and half new texts.
struct TBlock {
  std::vector<std::string> texts;
  std::vector<std::string_view> olds, news;
};

TBlock Block(std::size_t count) {
  const TViews& v = Versions(100000);
  TBlock block;
  block.texts.reserve(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    block.olds.push_back(v.olds[i * 7]);
    block.texts.push_back(i % 2 == 0 ? EditedGameText(v.versions.olds[i * 7], 3 + i)
                                     : v.versions.olds[i * 7 + 3]);
  }
  for (const std::string& text : block.texts) block.news.push_back(text);
  return block;
}

void BM_PairBySimilarity(benchmark::State& state) {
  TBlock block = Block(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(PairBySimilarity(block.olds, block.news, kDefaultSimilarity));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PairBySimilarity)->Arg(8)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The plain way: every pair's ratio by the full table, best pairs first.
void BM_PairBySimilarityPlain(benchmark::State& state) {
  TBlock block = Block(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<TSimilarPair> pairs;
    for (std::size_t j = 0; j < block.news.size(); ++j) {
      for (std::size_t i = 0; i < block.olds.size(); ++i) {
        double score = PlainRatio(block.olds[i], block.news[j]);
        if (score >= kDefaultSimilarity) pairs.push_back({i, j, score});
      }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const TSimilarPair& x, const TSimilarPair& y) { return x.score > y.score; });
    std::vector<bool> oldTaken(block.olds.size()), newTaken(block.news.size());
    std::size_t taken = 0;
    for (const TSimilarPair& pair : pairs) {
      if (oldTaken[pair.oldIndex] || newTaken[pair.newIndex]) continue;
      oldTaken[pair.oldIndex] = newTaken[pair.newIndex] = true;
      ++taken;
    }
    benchmark::DoNotOptimize(taken);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PairBySimilarityPlain)->Arg(8)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Edited texts to look up: an edit of every 97th old text.
std::vector<std::string> Queries(const TViews& v) {
  std::vector<std::string> queries;
  for (std::size_t i = 0; i < v.olds.size(); i += 97) {
    queries.push_back(EditedGameText(v.versions.olds[i], static_cast<std::uint32_t>(i)));
  }
  return queries;
}

void BM_SimilarIndexBuild(benchmark::State& state) {
  const TViews& v = Versions(100000);
  for (auto _ : state) benchmark::DoNotOptimize(TSimilarIndex(v.olds).Size());
}
BENCHMARK(BM_SimilarIndexBuild)->Unit(benchmark::kMillisecond);

// One lookup: at most three texts of ratio 0.75 or more among 100 000.
void BM_SimilarIndexLookup(benchmark::State& state) {
  const TViews& v = Versions(100000);
  std::vector<std::string> queries = Queries(v);
  TSimilarIndex index(v.olds);
  std::size_t k = 0, found = 0;
  for (auto _ : state) {
    found += !index.Nearest(queries[k++ % queries.size()], kMemorySimilarity, kMemorySuggestions)
                  .empty();
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(k);
}
BENCHMARK(BM_SimilarIndexLookup)->Unit(benchmark::kMicrosecond);

// The same lookup comparing the query with every text: bit-parallel, and by
// the full table.
void BM_LookupEveryTextBitParallel(benchmark::State& state) {
  const TViews& v = Versions(100000);
  std::vector<std::string> queries = Queries(v);
  std::size_t k = 0;
  for (auto _ : state) {
    TLcsQuery query(queries[k++ % queries.size()]);
    std::size_t above = 0;
    for (std::string_view text : v.olds) above += query.Ratio(text) >= kMemorySimilarity;
    benchmark::DoNotOptimize(above);
  }
}
BENCHMARK(BM_LookupEveryTextBitParallel)->Unit(benchmark::kMillisecond);

void BM_LookupEveryTextPlain(benchmark::State& state) {
  const TViews& v = Versions(100000);
  std::vector<std::string> queries = Queries(v);
  std::size_t k = 0;
  for (auto _ : state) {
    const std::string& query = queries[k++ % queries.size()];
    std::size_t above = 0;
    for (std::string_view text : v.olds) above += PlainRatio(query, text) >= kMemorySimilarity;
    benchmark::DoNotOptimize(above);
  }
}
BENCHMARK(BM_LookupEveryTextPlain)->Unit(benchmark::kMillisecond);

}  // namespace
