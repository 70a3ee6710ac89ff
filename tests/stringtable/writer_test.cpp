#include "stringtable/writer.h"

#include <gtest/gtest.h>

#include "platform/file_error.h"
#include "platform/files.h"
#include "stringtable/reader.h"
#include "support/cmp_builder.h"
#include "support/sample_tables.h"
#include "support/temp_dir.h"

namespace {

using namespace std::string_literals;

std::string Encode(const tkmfile& records, const tkmendrec& trailer,
                   const std::vector<std::string>& lines) {
  TNoProgress quiet;
  return EncodeStringTable(records, trailer, lines, quiet);
}

TEST(EncodeStringTable, WritesAnUnchangedTableBackByteForByte) {
  for (const tkmkind& kind : KnownKinds) {
    SampleTable sample = MakeSampleTable(static_cast<std::uint32_t>(kind.count), 7);
    TNoProgress quiet;
    TStringTable table =
        ParseStringTable(sample.bytes, static_cast<std::uint32_t>(kind.count), quiet, "s.cmp");
    EXPECT_EQ(Encode(table.records, table.trailer, sample.Texts()), sample.bytes) << kind.key;
  }
}

TEST(EncodeStringTable, TakesEachTextFromItsLine) {
  tkmfile records{{{0x01020304}, "old"}, {{}, "kept"}};
  tkmendrec trailer{0xAABBCCDD};
  EXPECT_EQ(Encode(records, trailer, {"longer one", "", "not written"}),
            CmpBuilder()
                .Word(0x01020304)
                .Record("longer one")
                .Raw(1, "\0"s)  // an empty line: length 1, one 0 byte
                .Word(0xAABBCCDD)
                .Get());
}

TEST(EncodeStringTable, ShortensABodyThatHeldMoreThanItsText) {
  std::string bytes = CmpBuilder().Raw(6, "AB\0CD\0"s).Get();
  TNoProgress quiet;
  TStringTable table = ParseStringTable(bytes, 1, quiet, "s.cmp");
  EXPECT_EQ(Encode(table.records, table.trailer, {"AB"}), CmpBuilder().Record("AB").Get());
}

TEST(EncodeStringTable, OfNothingIsEmpty) { EXPECT_EQ(Encode({}, {}, {}), ""); }

TEST(EncodeStringTable, RefusesFewerLinesThanRecords) {
  EXPECT_THROW(Encode({{{}, "a"}, {{}, "b"}}, {}, {"a"}), std::invalid_argument);
}

TEST(EncodeStringTable, RunsTheProgressUpAndBackToZero) {
  struct Progress : TProgress {
    void SetRange(std::uint32_t m) override { range = m; }
    std::uint32_t Position() override { return position; }
    void SetPosition(std::uint32_t p) override {
      position = p;
      highest = std::max(highest, p);
    }
    void Update() override { ++updates; }
    std::uint32_t range = 0, position = 0, highest = 0, updates = 0;
  } progress;
  EncodeStringTable({{{}, "a"}, {{}, "b"}, {{}, "c"}}, {}, {"a", "b", "c"}, progress);
  EXPECT_EQ(progress.range, 3u);
  EXPECT_EQ(progress.highest, 3u);
  EXPECT_EQ(progress.updates, 3u);
  EXPECT_EQ(progress.position, 0u);
}

TEST(SaveStringTable, ReplacesTheFileItWasReadFrom) {
  TempDir dir;
  SampleTable sample = MakeSampleTable(351);
  std::string path = dir.Write("itemgen.cmp", sample.bytes);
  tkmfile records;
  tkmendrec trailer;
  TNoProgress quiet;
  LoadStringTable(path, 351, records, trailer, quiet);
  std::vector<std::string> lines = sample.Texts();
  lines[5] = "\xCF\xF0\xE8\xE2\xE5\xF2";  // Windows-1251 Cyrillic, saved verbatim
  SaveStringTable(path, records, trailer, lines, quiet);

  tkmfile again;
  tkmendrec againTrailer;
  LoadStringTable(path, 351, again, againTrailer, quiet);
  EXPECT_EQ(again[5].text, lines[5]);
  EXPECT_EQ(again[5].values, records[5].values);
  EXPECT_EQ(againTrailer, trailer);
  EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(SaveStringTable, LeavesTheOldFileWhenItCannotWrite) {
  TempDir dir;
  TNoProgress quiet;
  EXPECT_THROW(SaveStringTable(dir.File("no such folder/x.cmp"), {{{}, "a"}}, {}, {"a"}, quiet),
               platform::FileError);
  EXPECT_EQ(dir.EntryCount(), 0u);
}

}  // namespace
