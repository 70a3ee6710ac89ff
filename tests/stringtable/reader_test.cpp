#include "stringtable/reader.h"

#include <gtest/gtest.h>

#include "platform/file_error.h"
#include "support/cmp_builder.h"
#include "support/sample_tables.h"
#include "support/temp_dir.h"

namespace {

// Records every progress call, to check how the reader drives the bar.
class RecordingProgress : public TProgress {
 public:
  void SetRange(std::uint32_t maximum) override { range = maximum; }
  std::uint32_t Position() override { return position; }
  void SetPosition(std::uint32_t p) override { position = p; }
  void Update() override { ++updates; }

  std::uint32_t range = 0, position = 7, updates = 0;
};

TStringTable Parse(const std::string& bytes, std::uint32_t count) {
  TNoProgress quiet;
  return ParseStringTable(bytes, count, quiet, "t.cmp");
}

TEST(ParseStringTable, KeepsTheWordsBeforeEachRecordAndTheTrailer) {
  std::string bytes = CmpBuilder()
                          .Record("First")  // at the very start: no words
                          .Word(0xDEADBEEF)
                          .Word(1)
                          .Record("Second")
                          .Record("Third")  // right after the last: no words
                          .Word(2)
                          .Word(0xFFFFFFFF)
                          .Get();
  TStringTable table = Parse(bytes, 3);
  ASSERT_EQ(table.records.size(), 3u);
  EXPECT_EQ(table.records[0], (tkmrec{{}, "First"}));
  EXPECT_EQ(table.records[1], (tkmrec{{0xDEADBEEF, 1}, "Second"}));
  EXPECT_EQ(table.records[2], (tkmrec{{}, "Third"}));
  EXPECT_EQ(table.trailer, (tkmendrec{2, 0xFFFFFFFF}));
}

TEST(ParseStringTable, ReadsEveryKindOfSampleBack) {
  for (const tkmkind& kind : KnownKinds) {
    SampleTable sample = MakeSampleTable(static_cast<std::uint32_t>(kind.count), kind.count);
    TStringTable table = Parse(sample.bytes, static_cast<std::uint32_t>(kind.count));
    EXPECT_EQ(table.records, sample.records) << kind.key;
    EXPECT_EQ(table.trailer, sample.trailer) << kind.key;
  }
}

TEST(ParseStringTable, WordsNeedNotBeAlignedInTheFile) {
  // "ab" makes a 7-byte record, so the words after it start at odd offsets.
  std::string bytes = CmpBuilder().Record("ab").Word(0x11223344).Record("cd").Word(5).Get();
  TStringTable table = Parse(bytes, 2);
  EXPECT_EQ(table.records[1], (tkmrec{{0x11223344}, "cd"}));
  EXPECT_EQ(table.trailer, (tkmendrec{5}));
}

TEST(ParseStringTable, CountZeroReadsEverythingAsTrailer) {
  std::string bytes = CmpBuilder().Word(9).Record("abc").Get();  // "abc" record: 8 bytes
  TStringTable table = Parse(bytes, 0);
  EXPECT_TRUE(table.records.empty());
  EXPECT_EQ(table.trailer, (tkmendrec{9, 4, 0x00636261}));
}

TEST(ParseStringTable, CountBelowTheRecordsReadsTheRestAsTrailer) {
  std::string bytes = CmpBuilder().Record("one").Word(7).Record("two").Get();
  TStringTable table = Parse(bytes, 1);
  ASSERT_EQ(table.records.size(), 1u);
  EXPECT_EQ(table.trailer, (tkmendrec{7, 4, 0x006F7774}));
}

TEST(ParseStringTable, KeepsTheWordsReadWhenTheFileEndsEarly) {
  std::string bytes = CmpBuilder().Record("one").Word(7).Word(8).Get();
  TStringTable table = Parse(bytes, 5);
  ASSERT_EQ(table.records.size(), 1u);
  EXPECT_EQ(table.trailer, (tkmendrec{7, 8}));
}

TEST(ParseStringTable, RefusesBytesThatDoNotMakeAWholeWord) {
  for (std::uint32_t count : {1u, 3u}) {  // in the trailer, and while records are sought
    for (std::string_view extra : {"\x01", "\x01\x02", "\x01\x02\x03"}) {
      std::string bytes = CmpBuilder().Record("one").Word(7).Bytes(extra).Get();
      TNoProgress quiet;
      try {
        ParseStringTable(bytes, count, quiet, "t.cmp");
        FAIL() << "accepted " << extra.size() << " extra bytes";
      } catch (const platform::FileError& error) {
        EXPECT_EQ(error.Path(), "t.cmp");
        EXPECT_EQ(std::string(error.what()),
                  "cannot read 't.cmp': it ends in " + std::to_string(extra.size()) +
                      (extra.size() == 1 ? " byte" : " bytes") +
                      " that do not make a whole 32-bit word; the file does not fit the chosen "
                      "kind");
      }
    }
  }
}

TEST(ParseStringTable, StepsTheProgressOncePerWordBetweenRecords) {
  std::string bytes = CmpBuilder().Word(1).Word(2).Record("ab").Word(3).Record("cd").Word(4).Get();
  RecordingProgress progress;
  ParseStringTable(bytes, 2, progress, "t.cmp");
  EXPECT_EQ(progress.range, 2u);
  EXPECT_EQ(progress.position, 3u);  // from 0, not from where the bar stood
  EXPECT_EQ(progress.updates, 3u);
}

TEST(ParseStringTable, StaysLinearOnAdversarialBytes) {
  // Every word claims a body of 2 MiB that lies inside the file: reading each
  // claimed body to its end would take hours on these 4 MiB.
  CmpBuilder file;
  for (int i = 0; i < (1 << 20); ++i) file.Word(0x00200000);
  TStringTable table = Parse(file.Get(), 1);
  EXPECT_TRUE(table.records.empty());
  EXPECT_EQ(table.trailer.size(), std::size_t{1} << 20);
}

TEST(LoadStringTable, ReplacesTheModelOnlyAfterACompleteRead) {
  TempDir dir;
  tkmfile records{{{1}, "old"}};
  tkmendrec trailer{2};
  TNoProgress quiet;
  std::string broken = dir.Write("broken.cmp", CmpBuilder().Record("new").Bytes("\x01").Get());
  EXPECT_THROW(LoadStringTable(broken, 1, records, trailer, quiet), platform::FileError);
  EXPECT_THROW(LoadStringTable(dir.File("missing.cmp"), 1, records, trailer, quiet),
               platform::FileError);
  EXPECT_EQ(records, (tkmfile{{{1}, "old"}}));
  EXPECT_EQ(trailer, (tkmendrec{2}));

  std::string good = dir.Write("good.cmp", CmpBuilder().Record("new").Get());
  LoadStringTable(good, 1, records, trailer, quiet);
  EXPECT_EQ(records, (tkmfile{{{}, "new"}}));
  EXPECT_TRUE(trailer.empty());
}

}  // namespace
