// Load and save of .cmp files, side by side with merely reading the same bytes.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/files.h"
#include "stringtable/reader.h"
#include "stringtable/writer.h"
#include "support/sample_tables.h"

namespace {

// One benchmark table held both ways: its bytes and texts in memory, and a copy on disk at `path`.
// `count` travels with it because loading, scanning and parsing all take the record count from the
// caller.
struct BenchFile {
  SampleTable sample;
  std::uint32_t count;
  std::string path;
};

// arg 0: a treasure-sized table (5063 records, ~190 KB); arg 1: the same
// record count among ~50 MB of words ("sparse"); arg 2: 1.6 million
// treasure-like records, ~51 MB ("dense").
const BenchFile& File(std::int64_t which) {
  // The first call builds all three tables, whichever one is asked for. Callers therefore fetch
  // their file before the timed loop, and later calls reuse the same objects.
  static BenchFile files[3] = {
      {MakeSampleTable(5063, 1, 6), 5063, "kmtools-bench-treasure.cmp"},
      {MakeSampleTable(5063, 1, 5000), 5063, "kmtools-bench-sparse.cmp"},
      {MakeSampleTable(kDenseRecordCount, 1, 6), kDenseRecordCount, "kmtools-bench-dense.cmp"},
  };
  BenchFile& file = files[which];
  // `path` starts as a bare name; when nothing exists there, it becomes a path in the temporary
  // directory and the bytes are written to it. Later calls test that full path, and joining it to
  // the directory again leaves it unchanged because it is absolute.
  if (!std::filesystem::exists(file.path)) {
    file.path = (std::filesystem::temp_directory_path() / file.path).string();
    platform::ReplaceFileContents(file.path, file.sample.bytes);
  }
  return file;
}

void SetBytes(benchmark::State& state, const BenchFile& file) {
  // Call this after the timed loop, since the iteration count is still 0 before it.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.sample.bytes.size()));
}

void BM_ReadWholeFile(benchmark::State& state) {
  const BenchFile& file = File(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(platform::ReadWholeFile(file.path));
  SetBytes(state, file);
}

void BM_LoadStringTable(benchmark::State& state) {
  const BenchFile& file = File(state.range(0));
  TNoProgress quiet;
  tkmfile records;
  tkmendrec trailer;
  for (auto _ : state) {
    LoadStringTable(file.path, file.count, records, trailer, quiet);
    benchmark::DoNotOptimize(records.Records().data());
  }
  SetBytes(state, file);
}

// The scan alone, on bytes already in memory.
void BM_ScanStringTable(benchmark::State& state) {
  const BenchFile& file = File(state.range(0));
  TNoProgress quiet;
  for (auto _ : state) {
    std::size_t found = 0;
    ScanStringTable(file.sample.bytes, file.count, quiet, file.path,
                    [&found](const tkmrec&) { ++found; });
    benchmark::DoNotOptimize(found);
  }
  SetBytes(state, file);
}

void BM_EncodeStringTable(benchmark::State& state) {
  const BenchFile& file = File(state.range(0));
  TNoProgress quiet;
  tkmfile table = ParseStringTable(file.sample.bytes, file.count, quiet, file.path);
  const std::vector<std::string>& lines = file.sample.Texts();
  for (auto _ : state) {
    // The explicit return type matters: a deduced one would be `std::string`, copying each text
    // inside the timed loop.
    benchmark::DoNotOptimize(EncodeStringTable(
        table, table.Trailer(), [&](std::size_t i) -> std::string_view { return lines[i]; },
        quiet));
  }
  SetBytes(state, file);
}

// Encoding, writing beside the target, flushing to disk and replacing it.
void BM_SaveStringTable(benchmark::State& state) {
  const BenchFile& file = File(state.range(0));
  TNoProgress quiet;
  tkmfile table = ParseStringTable(file.sample.bytes, file.count, quiet, file.path);
  const std::vector<std::string>& lines = file.sample.Texts();
  // A separate target keeps the file that the reading benchmarks use untouched.
  std::string target = file.path + ".saved";
  for (auto _ : state) {
    SaveStringTable(
        target, table, table.Trailer(), [&](std::size_t i) -> std::string_view { return lines[i]; },
        quiet);
  }
  SetBytes(state, file);
  std::filesystem::remove(target);
}

// Arguments 0 to 2 index the array in `File`. Wall-clock time drives the iteration count and the
// byte rate, so waiting for the disk counts too.
#define KM_BENCH(name)                \
  BENCHMARK(name)                     \
      ->Arg(0)                        \
      ->Arg(1)                        \
      ->Arg(2)                        \
      ->Unit(benchmark::kMicrosecond) \
      ->MeasureProcessCPUTime()       \
      ->UseRealTime()
KM_BENCH(BM_ReadWholeFile);
KM_BENCH(BM_LoadStringTable);
KM_BENCH(BM_ScanStringTable);
KM_BENCH(BM_EncodeStringTable);
KM_BENCH(BM_SaveStringTable);

}  // namespace
