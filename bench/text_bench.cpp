// Reading translators' files with one very long line: a PO string of up to a
// million characters, and a UTF-8 line of up to a million characters the code
// page cannot hold. Each must cost time in proportion to its length: the
// fitted complexity says whether it does.
#include <benchmark/benchmark.h>

#include "textfile/po.h"
#include "textfile/text_error.h"
#include "textfile/utf8_text.h"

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
