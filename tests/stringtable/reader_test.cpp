#include "stringtable/reader.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "platform/file_error.h"
#include "support/cmp_builder.h"
#include "support/recording_progress.h"
#include "support/sample_tables.h"
#include "support/temp_dir.h"

namespace {

TableContents Parse(const std::string& bytes, std::uint32_t count) {
  TNoProgress quiet;
  return ContentsOf(ParseStringTable(bytes, count, quiet, "t.cmp"));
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
  EXPECT_EQ(
      Parse(bytes, 3),
      (TableContents{{{}, {0xDEADBEEF, 1}, {}}, {"First", "Second", "Third"}, {2, 0xFFFFFFFF}}));
}

TEST(ParseStringTable, ReadsEveryKindOfSampleBack) {
  for (const tkmkind& kind : KnownKinds) {
    SampleTable sample = MakeSampleTable(static_cast<std::uint32_t>(kind.count), kind.count);
    EXPECT_EQ(Parse(sample.bytes, static_cast<std::uint32_t>(kind.count)), sample.contents)
        << kind.key;
  }
}

TEST(ParseStringTable, FindsWhatTheCountAndTheBytesAllow) {
  // "ab" makes a 7-byte record, so the words after it start at odd offsets.
  struct Case {
    const char* name;
    std::string bytes;
    std::uint32_t count;
    TableContents contents;
  } cases[] = {
      {"unaligned words",
       CmpBuilder().Record("ab").Word(0x11223344).Record("cd").Word(5).Get(),
       2,
       {{{}, {0x11223344}}, {"ab", "cd"}, {5}}},
      {"count 0: all trailer",
       CmpBuilder().Word(9).Record("abc").Get(),
       0,
       {{}, {}, {9, 4, 0x00636261}}},
      {"count below the records: the rest is trailer",
       CmpBuilder().Record("one").Word(7).Record("two").Get(),
       1,
       {{{}}, {"one"}, {7, 4, 0x006F7774}}},
      {"the file ends early: the words read are trailer",
       CmpBuilder().Record("one").Word(7).Word(8).Get(),
       5,
       {{{}}, {"one"}, {7, 8}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.bytes, c.count), c.contents) << c.name;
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
                  "cannot read 't.cmp': it ends in " +
                      std::string(extra.size() == 1   ? "1 byte that does not"
                                  : extra.size() == 2 ? "2 bytes that do not"
                                                      : "3 bytes that do not") +
                      " make a whole 32-bit word; the file does not fit the chosen kind");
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
  TNoProgress quiet;
  tkmfile table = ParseStringTable(file.Get(), 1, quiet, "t.cmp");
  EXPECT_EQ(table.Count(), 0u);
  EXPECT_EQ(table.Trailer().size(), std::size_t{1} << 20);
}

// Records of every shape among words: clean texts, bodies with one to three 0
// bytes, a control byte or no final 0, lengths that reach past the end, long
// bodies, and words of small numbers; then, in some, 1 to 3 bytes that make no word.
std::string MixedTable(std::mt19937& random) {
  CmpBuilder file;
  auto below = [&](std::uint32_t n) {
    return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random);
  };
  for (std::uint32_t piece = 0, pieces = below(600); piece < pieces; ++piece) {
    if (below(10) < 4) {
      file.Word(below(100) < 3 ? 0x00200000 : below(200));
      continue;
    }
    std::uint32_t size = below(4) == 0 ? below(200) : below(24);
    // Mostly whole words, so that a scan past a body refused meets the next length field.
    std::string body(below(4) == 0 ? size : size / 4 * 4, 'a');
    for (char& c : body) c = static_cast<char>(0x20 + below(0xE0));
    for (std::uint32_t zeros = below(4); zeros > 0 && !body.empty(); --zeros)
      body[below(static_cast<std::uint32_t>(body.size()))] = '\0';
    if (!body.empty() && below(8) == 0)
      body[below(static_cast<std::uint32_t>(body.size()))] = '\x07';
    if (!body.empty() && below(10) != 0) body.back() = '\0';
    file.Raw(static_cast<std::uint32_t>(body.size()), body);
  }
  return file.Bytes(std::string(below(3) == 0 ? below(4) : 0, '\x01')).Get();
}

// The records of one scan from the start, or the message it throws.
std::pair<std::vector<tkmrec>, std::string> ScanWhole(
    std::string_view bytes, std::uint32_t count,
    std::vector<tkmrec> (*scan)(std::string_view, std::uint32_t, unsigned), unsigned parts) {
  try {
    return {scan(bytes, count, parts), {}};
  } catch (const platform::FileError& error) {
    return {{}, error.what()};
  }
}

TEST(ScanInParts, FindsWhatOneScanFromTheStartFinds) {
  auto inParts = [](std::string_view bytes, std::uint32_t count, unsigned parts) {
    return ScanInParts(bytes, count, parts, "t.cmp");
  };
  auto whole = [](std::string_view bytes, std::uint32_t count, unsigned) {
    std::vector<tkmrec> records;
    TNoProgress quiet;
    ScanStringTable(bytes, count, quiet, "t.cmp", [&](const tkmrec& r) { records.push_back(r); });
    return records;
  };
  std::mt19937 random(20261224);
  std::size_t records = 0, refusals = 0;
  for (int table = 0; table < 120; ++table) {
    const std::string bytes = MixedTable(random);
    for (std::uint32_t count : {kEveryRecord, 0u, 1u, 150u}) {
      auto expected = ScanWhole(bytes, count, +whole, 1);
      records += expected.first.size();
      refusals += !expected.second.empty();
      for (unsigned parts : {1u, 2u, 3u, 16u}) {
        EXPECT_EQ(ScanWhole(bytes, count, +inParts, parts), expected)
            << "table " << table << ", count " << count << ", " << parts << " parts";
      }
    }
  }
  EXPECT_GT(records, 2000u);  // the tables hold records, and files cut short are among them
  EXPECT_GT(refusals, 50u);
}

TEST(LoadStringTable, ReplacesTheModelOnlyAfterACompleteRead) {
  TempDir dir;
  TNoProgress quiet;
  tkmfile records;
  tkmendrec trailer;
  LoadStringTable(dir.Write("old.cmp", CmpBuilder().Word(1).Record("old").Word(2).Get()), 1,
                  records, trailer, quiet);
  const TableContents old{{{1}}, {"old"}, {2}};
  ASSERT_EQ(ContentsOf(records), old);

  std::string broken = dir.Write("broken.cmp", CmpBuilder().Record("new").Bytes("\x01").Get());
  EXPECT_THROW(LoadStringTable(broken, 1, records, trailer, quiet), platform::FileError);
  EXPECT_THROW(LoadStringTable(dir.File("missing.cmp"), 1, records, trailer, quiet),
               platform::FileError);
  EXPECT_EQ(ContentsOf(records), old);
  EXPECT_EQ(WordsOf(trailer), Words{2});

  LoadStringTable(dir.Write("good.cmp", CmpBuilder().Record("new").Get()), 1, records, trailer,
                  quiet);
  EXPECT_EQ(ContentsOf(records), (TableContents{{{}}, {"new"}, {}}));
  EXPECT_TRUE(trailer.empty());
}

}  // namespace
