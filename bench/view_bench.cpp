// What the translation view asks of the core on the dense table's scale (a
// million and a half records, two in three translated): its lines' status
// and problems worked out once, each filter, a text filter, an edit followed
// by the view, Find next of a rare text, Replace all with its undo, and the
// table compared with another version of it (the lines changed since). The
// texts are the synthetic game strings of the tests (support/game_strings.h).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "stringtable/progress.h"
#include "stringtable/reader.h"
#include "support/cmp_builder.h"
#include "support/game_strings.h"
#include "support/temp_dir.h"
#include "translation/replace.h"
#include "translation/view_lines.h"

namespace {

constexpr std::size_t kRecords = 1500000;

struct TDenseTable {
  TempDir dir;
  TOpenTranslation translation;
  std::unique_ptr<TViewLines> view;
  std::vector<std::string> otherVersion;  // the table's texts a version later
};

TDenseTable& Dense() {
  static TDenseTable* made = [] {
    auto* table = new TDenseTable;
    TGameVersions versions = MakeGameVersions(kRecords, 1);
    std::vector<std::string> texts = std::move(versions.olds);
    texts.resize(kRecords, "OK");
    table->otherVersion = std::move(versions.news);
    std::string lines;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      lines += (i % 3 == 2 ? texts[i] : "RU " + texts[i]) + "\n";
    }
    TNoProgress quiet;
    table->translation.KeepUndo(true);
    table->translation.Open(table->dir.Write("dense.cmp", TableOf(texts)), kEveryRecord, quiet);
    table->translation.Import(table->dir.Write("dense.txt", lines), TTextFormat::Plain,
                              TTextOptions{});
    table->view = std::make_unique<TViewLines>(table->translation);
    return table;
  }();
  return *made;
}

void BM_ViewLinesOfTheWholeTable(benchmark::State& state) {
  TDenseTable& table = Dense();
  for (auto _ : state) {
    TViewLines view(table.translation);
    benchmark::DoNotOptimize(view.Counts());
  }
}
BENCHMARK(BM_ViewLinesOfTheWholeTable)->Unit(benchmark::kMillisecond);

void BM_Filter(benchmark::State& state) {
  TDenseTable& table = Dense();
  const auto filter = static_cast<TLineFilter>(state.range(0));
  const std::string text = state.range(1) != 0 ? "sword" : "";
  std::size_t shown = 0;
  for (auto _ : state) shown = table.view->Filtered(filter, text).size();
  state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_Filter)->Args({0, 0})->Args({1, 0})->Args({3, 0})->Args({0, 1})->Args({1, 1})->Unit(
    benchmark::kMillisecond);

void BM_EditFollowedByTheView(benchmark::State& state) {
  TDenseTable& table = Dense();
  std::size_t k = 0;
  for (auto _ : state) {
    table.translation.Edit(k++ % kRecords, "Edited text");
    benchmark::DoNotOptimize(table.view->CountsText());
  }
  for (std::size_t undone = 0; undone < k; ++undone) {  // after the timed loop: the table as it was
    table.translation.Undo();
  }
}
BENCHMARK(BM_EditFollowedByTheView)->Unit(benchmark::kMicrosecond);

void BM_FindNextRareText(benchmark::State& state) {
  TDenseTable& table = Dense();
  TFindOptions options{"no such text anywhere", TFindScope::Both};
  for (auto _ : state) benchmark::DoNotOptimize(FindNext(table.translation, options));
}
BENCHMARK(BM_FindNextRareText)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllAndUndo(benchmark::State& state) {
  TDenseTable& table = Dense();
  TFindOptions options{"sword", TFindScope::Translations};
  std::size_t lines = 0;
  for (auto _ : state) {
    lines = ReplaceAll(table.translation, options, "blade", {}).lines;
    table.translation.Undo();
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ReplaceAllAndUndo)->Unit(benchmark::kMillisecond);

// File > "Compare with version...": the two versions aligned, then the
// filter "Changed since" run.
void BM_CompareWithAnotherVersion(benchmark::State& state) {
  TDenseTable& table = Dense();
  for (auto _ : state) {
    table.view->CompareWith("other", table.otherVersion);
    benchmark::DoNotOptimize(table.view->Filtered(TLineFilter::ChangedSince));
  }
  table.view->StopComparing();
}
BENCHMARK(BM_CompareWithAnotherVersion)->Unit(benchmark::kMillisecond);

}  // namespace
