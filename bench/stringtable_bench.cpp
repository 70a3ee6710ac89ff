// Load and save of .cmp files, side by side with merely reading the same bytes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/files.h"
#include "stringtable/reader.h"
#include "stringtable/writer.h"
#include "support/sample_tables.h"

namespace {

struct BenchFile {
  SampleTable sample;
  std::string path;
};

// arg 0: a treasure-sized table (5063 records, ~175 KB); arg 1: the same record
// count among ~50 MB of words.
const BenchFile& File(std::int64_t which) {
  static BenchFile files[2] = {
      {MakeSampleTable(5063, 1, 6), "kmtools-bench-treasure.cmp"},
      {MakeSampleTable(5063, 1, 5000), "kmtools-bench-50mb.cmp"},
  };
  BenchFile& file = files[which];
  if (!std::filesystem::exists(file.path)) {
    file.path = (std::filesystem::temp_directory_path() / file.path).string();
    platform::ReplaceFileContents(file.path, file.sample.bytes);
  }
  return file;
}

void BM_ReadWholeFile(benchmark::State& state) {
  const BenchFile& file = File(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(platform::ReadWholeFile(file.path));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.sample.bytes.size()));
}

void BM_LoadStringTable(benchmark::State& state) {
  const BenchFile& file = File(state.range(0));
  TNoProgress quiet;
  tkmfile records;
  tkmendrec trailer;
  for (auto _ : state) {
    LoadStringTable(file.path, 5063, records, trailer, quiet);
    benchmark::DoNotOptimize(records.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.sample.bytes.size()));
}

// The scan alone, on bytes already in memory.
void BM_ParseStringTable(benchmark::State& state) {
  const BenchFile& file = File(state.range(0));
  TNoProgress quiet;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseStringTable(file.sample.bytes, 5063, quiet, file.path));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.sample.bytes.size()));
}

void BM_EncodeStringTable(benchmark::State& state) {
  const BenchFile& file = File(state.range(0));
  std::vector<std::string> lines = file.sample.Texts();
  TNoProgress quiet;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        EncodeStringTable(file.sample.records, file.sample.trailer, lines, quiet));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.sample.bytes.size()));
}

// Encoding, writing beside the target, flushing to disk and replacing it.
void BM_SaveStringTable(benchmark::State& state) {
  const BenchFile& file = File(state.range(0));
  std::vector<std::string> lines = file.sample.Texts();
  std::string target = file.path + ".saved";
  TNoProgress quiet;
  for (auto _ : state) {
    SaveStringTable(target, file.sample.records, file.sample.trailer, lines, quiet);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.sample.bytes.size()));
  std::filesystem::remove(target);
}

BENCHMARK(BM_ReadWholeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadStringTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseStringTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EncodeStringTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveStringTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
