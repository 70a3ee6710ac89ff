/*
 * Checks that a table read from bytes is written back with its kept words, trailer and unedited
 * records intact, and with new texts where they differ. Most tests build bytes, parse them, encode
 * the table with a list of texts and compare the result with bytes built by hand. The save tests
 * do the same through real files in a temporary folder, where the state of the folder after
 * success or failure counts as well.
 */
#include "stringtable/writer.h"

#include <gtest/gtest.h>

#include "platform/file_error.h"
#include "platform/files.h"
#include "stringtable/reader.h"
#include "support/cmp_builder.h"
#include "support/recording_progress.h"
#include "support/sample_tables.h"
#include "support/temp_dir.h"

namespace {

using namespace std::string_literals;

tkmfile Parse(const std::string& bytes, std::uint32_t count) {
  TNoProgress quiet;
  return ParseStringTable(bytes, count, quiet, "s.cmp");
}

// The table written with `texts` as its texts.
std::string Encode(const tkmfile& table, const std::vector<std::string>& texts) {
  TNoProgress quiet;
  // `texts` needs an entry for each record, as the index is not checked. The lambda names its
  // return type because it would otherwise return a copy of the string, and a view of that copy
  // would dangle.
  return EncodeStringTable(
      table, table.Trailer(), [&](std::size_t i) -> std::string_view { return texts[i]; }, quiet);
}

TEST(EncodeStringTable, WritesAnUnchangedTableBackByteForByte) {
  for (const tkmkind& kind : KnownKinds) {
    SampleTable sample = MakeSampleTable(static_cast<std::uint32_t>(kind.count), 7);
    tkmfile table = Parse(sample.bytes, static_cast<std::uint32_t>(kind.count));
    EXPECT_EQ(Encode(table, sample.Texts()), sample.bytes) << kind.key;
  }
}

TEST(EncodeStringTable, TakesEachTextFromItsLine) {
  tkmfile table =
      Parse(CmpBuilder().Word(0x01020304).Record("old").Record("kept").Word(0xAABBCCDD).Get(), 2);
  // The table has two records, so the third text has no place to go and must not appear.
  EXPECT_EQ(Encode(table, {"longer one", "", "not written"}),
            CmpBuilder()
                .Word(0x01020304)
                .Record("longer one")
                .Raw(1, "\0"s)  // an empty line: length 1, one 0 byte
                .Word(0xAABBCCDD)
                .Get());
}

TEST(EncodeStringTable, KeepsEveryRecordNobodyEditedAsItWas) {
  // Each shape of body the reader accepts beyond "text, 0".
  std::string bytes = CmpBuilder()
                          .Raw(4, "AB\0\0"s)  // one more 0
                          .Word(9)
                          .Raw(4, "A\0\0\0"s)     // two more
                          .Raw(6, "AB\0CD\0"s)    // bytes after the text's 0
                          .Raw(7, "AB\0C\0D\0"s)  // and another 0 among them
                          .Record("plain")
                          .Word(3)
                          .Get();
  tkmfile table = Parse(bytes, 5);
  ASSERT_EQ(table.Count(), 5u);
  // Each text equals what the reader shows for its record, so the stored bodies must come back
  // whole, with the bytes after the text's 0. In the next check "XY" differs from "AB": that
  // 6-byte body becomes 3 bytes and its "CD" is gone.
  EXPECT_EQ(Encode(table, {"AB", "A", "AB", "AB", "plain"}), bytes);
  // An edited record is written anew, and only it: length, text, one 0.
  EXPECT_EQ(Encode(table, {"AB", "A", "XY", "AB", "plain"}), CmpBuilder()
                                                                 .Raw(4, "AB\0\0"s)
                                                                 .Word(9)
                                                                 .Raw(4, "A\0\0\0"s)
                                                                 .Record("XY")
                                                                 .Raw(7, "AB\0C\0D\0"s)
                                                                 .Record("plain")
                                                                 .Word(3)
                                                                 .Get());
}

TEST(EncodeStringTable, OfNothingIsEmpty) { EXPECT_EQ(Encode(tkmfile(), {}), ""); }

TEST(EncodeStringTable, RunsTheProgressUpAndBackToZero) {
  tkmfile table = Parse(CmpBuilder().Record("a1").Record("b1").Record("c1").Get(), 3);
  RecordingProgress progress;
  EncodeStringTable(
      table, table.Trailer(), [&](std::size_t i) { return table.Text(i); }, progress);
  EXPECT_EQ(progress.range, 3u);
  // The final position is 0 again, so the highest one is what proves that the bar reached its end.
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
  // These bytes are not valid UTF-8, so a conversion on the way to the file would be noticed.
  lines[5] = "\xCF\xF0\xE8\xE2\xE5\xF2";  // Windows-1251 Cyrillic, saved verbatim
  SaveStringTable(
      path, records, trailer, [&](std::size_t i) -> std::string_view { return lines[i]; }, quiet);

  // Fresh objects, so that nothing left from the first load can pass for what the file now holds.
  tkmfile again;
  tkmendrec againTrailer;
  LoadStringTable(path, 351, again, againTrailer, quiet);
  TableContents expected = sample.contents;
  expected.texts = lines;
  EXPECT_EQ(ContentsOf(again), expected);
  // A single entry means that the save left no helper file beside the table.
  EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(SaveStringTable, LeavesTheOldFileWhenItCannotWrite) {
  TempDir dir;
  TNoProgress quiet;
  tkmfile table = Parse(CmpBuilder().Record("ab").Get(), 1);
  EXPECT_THROW(SaveStringTable(
                   dir.File("no such folder/x.cmp"), table, table.Trailer(),
                   [&](std::size_t i) { return table.Text(i); }, quiet),
               platform::FileError);
  // The folder in the path does not exist; the failed save must neither create it nor leave a file
  // behind.
  EXPECT_EQ(dir.EntryCount(), 0u);
}

}  // namespace
