// Reading translators' files with one very long line: a PO string of up to a
// million characters, and a UTF-8 line of up to a million characters the code
// page cannot hold; and one line full of problems, each with its place: a PO
// line of escapes that are none, a translation of tabs in a PO string and in
// a CSV cell, checked. Each must cost time in proportion to its length: the
// fitted complexity says whether it does.
#include <benchmark/benchmark.h>

#include "textfile/po.h"
#include "textfile/text_error.h"
#include "textfile/text_formats.h"
#include "textfile/utf8_text.h"
#include "translation/checks.h"

namespace {

std::string LongPo(std::size_t characters) {
  std::string po = "msgid \"Sword\"\nmsgstr \"";
  for (std::size_t i = 0; i < characters; ++i) po += "\xD0\x9C";  // М, a character of two bytes
  return po + "\"\n";
}

void BM_ReadPoLongLine(benchmark::State& state) {
  const std::string po = LongPo(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    TFindings findings;
    benchmark::DoNotOptimize(ReadPo(po, "long.po", TCodePage::Default(), findings));
  }
  state.SetComplexityN(state.range(0));
}

// A line of snowmen, each a character no code page of the game's holds:
// every one is a place to name (the first twenty are told).
void BM_ReadUtf8LineOfUnconvertibleCharacters(benchmark::State& state) {
  std::string line;
  for (std::int64_t i = 0; i < state.range(0); ++i) line += "\xE2\x98\x83";
  for (auto _ : state) {
    TFindings findings;
    TTextOptions options;
    try {
      benchmark::DoNotOptimize(ReadUtf8Text(TBytes(line), "snow.txt", options, findings));
    } catch (const TTextError& error) {
      benchmark::DoNotOptimize(error.Problems().size());
    }
  }
  state.SetComplexityN(state.range(0));
}

// A PO line of "\\q", every one a syntax error to place (the first twenty are told).
void BM_ReadPoLineOfProblems(benchmark::State& state) {
  std::string po = "msgid \"Sword\"\nmsgstr \"";
  for (std::int64_t i = 0; i < state.range(0); ++i) po += "\\q";
  po += "\"\n";
  for (auto _ : state) {
    TFindings findings;
    try {
      benchmark::DoNotOptimize(ReadPo(po, "q.po", TCodePage::Default(), findings));
    } catch (const TTextError& error) {
      benchmark::DoNotOptimize(error.Problems().size());
    }
  }
  state.SetComplexityN(state.range(0));
}

// A translation of tabs, read and checked as an import checks it: every tab a
// control error whose place in the file is told.
void CheckTabs(benchmark::State& state, TTextFormat format, const std::string& file) {
  const std::string source = "Sword";
  TCheckOptions checks;
  checks.skip = {"format", "spaces", "length", "charset"};
  for (auto _ : state) {
    TImportedTexts imported = ImportTexts(format, TBytes(file), "tabs", 1,
                                          [&](std::size_t) -> std::string_view { return source; });
    std::size_t columns = 0;
    for (const TProblem& problem : CheckTranslation(source, *imported.translations[0], checks)) {
      columns += imported.PlaceOf(0, problem.offset).column;
    }
    benchmark::DoNotOptimize(columns);
  }
  state.SetComplexityN(state.range(0));
}

void BM_CheckPoStringOfTabs(benchmark::State& state) {
  std::string po = "msgid \"Sword\"\nmsgstr \"";
  for (std::int64_t i = 0; i < state.range(0); ++i) po += "\\t";
  CheckTabs(state, TTextFormat::Po, po + "\"\n");
}

void BM_CheckCsvCellOfTabs(benchmark::State& state) {
  std::string csv = "location,source,target\nt.cmp:1,Sword,\"";
  csv.append(static_cast<std::size_t>(state.range(0)), '\t');
  CheckTabs(state, TTextFormat::Csv, csv + "\"\n");
}

BENCHMARK(BM_ReadPoLineOfProblems)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_CheckPoStringOfTabs)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_CheckCsvCellOfTabs)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadPoLongLine)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadUtf8LineOfUnconvertibleCharacters)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
