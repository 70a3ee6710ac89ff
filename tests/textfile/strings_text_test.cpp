#include "textfile/strings_text.h"

#include <gtest/gtest.h>

#include "support/printers.h"
#include "support/sample_tables.h"

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

std::string Encode(const Lines& lines) {
  return std::string(EncodeStringsText(lines.size(), [&](std::size_t i) -> std::string_view {
                       return lines[i];
                     }).View());
}

Lines Decode(std::string bytes) {
  TFindings findings;
  return LinesOf(DecodeStringsText(std::move(bytes), "t.txt", findings));
}

TEST(EncodeStringsText, EndsEveryLineWithCrLf) {
  EXPECT_EQ(Encode({}), "");
  EXPECT_EQ(Encode({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(Encode({"\xCF\xF0\xE8"}), "\xCF\xF0\xE8\r\n");  // no BOM, no conversion
  std::string many = Encode(Lines(5063, "x"));
  EXPECT_EQ(many.size(), 5063u * 3);
  EXPECT_EQ(many.substr(many.size() - 3), "x\r\n");
}

// Enough lines to be encoded in parts at once: the same bytes as one pass,
// lines of every length (empty ones too) and parts of unequal sizes.
TEST(EncodeStringsText, ManyLinesAreTheSameBytesAsOnePass) {
  Lines lines;
  std::string expected;
  for (std::size_t i = 0; i < 300007; ++i) {
    lines.push_back(std::string(i * 7 % 23, static_cast<char>('a' + i % 26)));
    expected += lines.back() + "\r\n";
  }
  EXPECT_TRUE(Encode(lines) == expected);
  EXPECT_TRUE(EncodeStringsText(
                  lines.size(), [&](std::size_t i) -> std::string_view { return lines[i]; },
                  expected.size() + 100) == expected);
}

TEST(DecodeStringsText, FollowsTheLineRules) {
  struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a\r\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r\n", {"ab"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\r\n\x1A"
       "b\r\n",
       {"a"}},
      {"a\r\n\x1A", {"a"}},
      {"\x1A"
       "a\r\n",
       {}},
      {"a\x1A"
       "b\r\n",
       {"a\x1A"
        "b"}},  // inside a line it is text
      {"ab\0cd\r\ne\r\n"s, {"ab", "e"}},
      {"a\r\n\r", {"a", ""}},                    // trailing bytes that are only CRs: one empty line
      {"\xEF\xBB\xBFx\r\n", {"x"}},              // a UTF-8 byte order mark is dropped
      {"x\xEF\xBB\xBF\r\n", {"x\xEF\xBB\xBF"}},  // anywhere else it is text
      {"\t\x80\xFF\n", {"\t\x80\xFF"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.lines) << c.bytes;
}

// Lines of every length from 0 to 40, ending in LF or CR LF in turn, the
// last with or without an end, after a UTF-8 byte order mark or not: each
// line's text as it stood, packed; in a file of 6 MB too, whose lines are
// packed in parts at once.
TEST(DecodeStringsText, ManyShortLinesAreEachTheirText) {
  struct Case {
    std::size_t count;
    bool lastEnded;
    std::string mark;
  } cases[] = {
      {20011, true, ""},
      {20011, false, ""},
      {300007, true, ""},
      {300007, false, "\xEF\xBB\xBF"},
  };
  for (const Case& c : cases) {
    Lines lines;
    std::string bytes = c.mark;
    for (std::size_t i = 0; i < c.count; ++i) {
      lines.push_back(std::string(i * 13 % 41, static_cast<char>('a' + i % 26)));
      bytes += lines.back() + (i % 3 == 0 ? "\n" : "\r\n");
    }
    if (!c.lastEnded) {
      lines.push_back("end");
      bytes += "end";
    }
    EXPECT_TRUE(Decode(bytes) == lines) << c.count << " " << c.lastEnded;
  }
}

// A file of 6 MB, read in parts at once, with something to drop in a late
// part: each is found, and the file read again byte by byte, as a small one is.
TEST(DecodeStringsText, ALargeFileWithSomethingToDropIsReadAsASmallOne) {
  Lines lines;
  std::vector<std::size_t> starts;
  std::string bytes;
  for (std::size_t i = 0; i < 300007; ++i) {
    lines.push_back(std::string(i * 13 % 41 + 1, static_cast<char>('a' + i % 26)));
    starts.push_back(bytes.size());
    bytes += lines.back() + "\r\n";
  }
  const std::size_t late = 250001;
  struct Case {
    std::string inserted;  // before line `late`'s second byte
    std::size_t lineCount;
    std::string lateLine;
    std::size_t findings;
  } cases[] = {
      {"\r", lines.size(), lines[late], 0},                               // a lone CR: dropped
      {std::string(1, '\0'), lines.size(), lines[late].substr(0, 1), 1},  // a 0 byte: cut there
      {"\r\n\x1A", late + 1, lines[late].substr(0, 1), 1},                // byte 26: the end
  };
  for (const Case& c : cases) {
    std::string changed = bytes;
    changed.insert(starts[late] + 1, c.inserted);
    TFindings findings;
    Lines read = LinesOf(DecodeStringsText(changed, "t.txt", findings));
    ASSERT_EQ(read.size(), c.lineCount) << c.lateLine;
    EXPECT_EQ(read[late], c.lateLine);
    EXPECT_TRUE(std::equal(read.begin(), read.begin() + late, lines.begin()));
    EXPECT_EQ(findings.size(), c.findings) << c.lateLine;
  }
}

// A CR at every place of the blocks of sixteen bytes a file is looked at in,
// the last place of one too, where its LF is the next block's first byte: a
// CR before an LF ends the line; one before any other byte, or the file's
// last, is dropped, and the line goes on.
TEST(DecodeStringsText, TellsACrBeforeAnLfAtEveryPlaceOfABlock) {
  const std::string tail(40, 'b');
  for (std::size_t k = 0; k < 48; ++k) {
    const std::string head(k, 'a');
    struct Case {
      std::string bytes;
      Lines lines;
    } cases[] = {
        {head + "\r\n" + tail + "\r\n", {head, tail}},
        {head + "\rc" + tail + "\n", {head + "c" + tail}},
        {tail + head + "\r", {tail + head}},
        {tail + head + "\r\r\n", {tail + head}},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.lines) << k << ": " << c.bytes;
  }
}

TEST(DecodeStringsText, ReportsWhatItDropsOrLeavesUnread) {
  struct Case {
    std::string bytes;
    TFindings findings;
  } cases[] = {
      {"a\r\nb\r\n", {}},
      {"ab\0cd\r\nef\0\r\n"s,
       {{TFindingKind::Told, 1,
         "line 1 holds a 0 byte, which no text can hold: the line is cut there, and 2 bytes "
         "after it are not imported"},
        {TFindingKind::Told, 2, "line 2 ends in a 0 byte, which no text can hold: it is dropped"}}},
      {"\xEF\xBB\xBFx\r\n",
       {{TFindingKind::ByteOrderMark, 1,
         "'t.txt' begins with a UTF-8 byte order mark, so it is a UTF-8 file: the mark was "
         "dropped and the texts were taken as they stand; import it as UTF-8 text to have them "
         "converted"}}},
      {"a\r\nb\r\n\x1A"
       "cd\r\n",
       {{TFindingKind::Told, 3,
         "the text ends at byte 26 at the start of line 3: 4 bytes after it are not read"}}},
      {"a\r\n\x1A"
       "b",
       {{TFindingKind::Told, 2,
         "the text ends at byte 26 at the start of line 2: 1 byte after it is not read"}}},
      {"a\r\n\x1A",
       {{TFindingKind::Told, 2,
         "the text ends at byte 26 at the start of line 2: 0 bytes after it are "
         "not read"}}},
      {"a\rb\rc\r",
       {{TFindingKind::Told, 0,
         "'t.txt' ends its lines with CR alone (old Mac line ends) and has no LF, "
         "so all of it was read as one line"}}},
      {"a\rb\nc", {}},  // a stray CR among LF line ends is dropped as ever
  };
  for (const Case& c : cases) {
    TFindings findings;
    DecodeStringsText(c.bytes, "t.txt", findings);
    EXPECT_EQ(findings, c.findings) << testing::PrintToString(c.bytes);
  }
}

TEST(DecodeStringsText, DropsALoneCrWhereverItStandsInALongFile) {
  // Past the first sixteen bytes and past blocks of thousands, where CRs are
  // counted many at a time; and in the last line.
  Lines lines;
  std::string bytes;
  for (int i = 0; i < 2000; ++i) {
    lines.push_back("line " + std::to_string(i));
    bytes += lines.back() + "\r\n";
  }
  for (std::size_t at :
       {std::size_t{3}, std::size_t{17}, std::size_t{4081}, std::size_t{8200}, bytes.size() - 3}) {
    std::string withCr = bytes;
    withCr.insert(at, "\r");
    EXPECT_EQ(Decode(withCr), lines) << "a CR at " << at;
  }
  EXPECT_EQ(Decode(bytes), lines);
}

TEST(DecodeStringsText, HasNoLineLengthLimit) {
  std::string line(100000, 'q');
  EXPECT_EQ(Decode(line + "\r\n"), Lines{line});
}

TEST(StringsText, RoundTripsEveryTextARecordCanHold) {
  Lines lines{"Sword of the North", "\xD2\xE5\xEA\xF1\xF2", "  spaced  ", "!"};
  EXPECT_EQ(Decode(Encode(lines)), lines);
}

}  // namespace
