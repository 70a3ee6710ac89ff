/*
 * Checks how one length-prefixed record is recognized at a stream position, and what a refused
 * read leaves behind. Hand-made cases pin each limit of the layout from both sides; further tests
 * move the stream about and compare the reader with UnreadableTextReason and AppendStringRecord.
 * The last test runs the reader at each position of random bytes against IsRecordAt, a slow second
 * statement of the same rules, so a change of the layout has to be made in both.
 */
#include "stringtable/record.h"

#include <gtest/gtest.h>

#include <random>

#include "support/cmp_builder.h"

namespace {

using namespace std::string_literals;

struct RecognizerCase {
  const char* name;
  std::string bytes;  // the record at position 0 and anything after it
  bool accepted;
  std::string text;  // when accepted
};

void PrintTo(const RecognizerCase& c, std::ostream* os) { *os << c.name; }

class RecognizerTest : public testing::TestWithParam<RecognizerCase> {};

TEST_P(RecognizerTest, AcceptsExactlyTheRecordsOfTheLayout) {
  const RecognizerCase& c = GetParam();
  TCmpStream file(c.bytes);
  // No case can produce this value, since an accepted record here starts at 0 and has a length of
  // at least 3; a refused read that wrote to the record would therefore show.
  const tkmrec before{1, 2};
  tkmrec record = before;
  bool atEnd = false;
  bool accepted = ReadStringRecord(file, record, atEnd);
  EXPECT_EQ(accepted, c.accepted);
  EXPECT_FALSE(atEnd);
  if (c.accepted) {
    // The lowest byte of the length field is the whole length here, because the accepted cases are
    // all shorter than 256 bytes.
    std::uint32_t length = static_cast<std::uint8_t>(c.bytes[0]);
    EXPECT_EQ(record, (tkmrec{0, length}));
    EXPECT_EQ(TextOf(c.bytes, record), c.text);
    EXPECT_EQ(file.Position(), 4 + length);
  } else {
    EXPECT_EQ(record, before);
    EXPECT_EQ(file.Position(), 0u);
  }
}

// Takes the length apart from the body so that the two can disagree, as in PastTheEnd, which
// claims 7 bytes and has 6.
CmpBuilder Rec(std::uint32_t length, std::string_view body) {
  CmpBuilder b;
  b.Raw(length, body);
  return b;
}

// The s suffix keeps the 0 bytes inside the literals. Zeros are counted before the last byte:
// "A\0\0\0" has two and passes, "A\0\0\0\0" has three and is refused. The case names become test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecognizerTest,
    testing::Values(
        RecognizerCase{"Hello", Rec(6, "Hello\0"s).Get(), true, "Hello"},
        RecognizerCase{"FollowedByMore", Rec(6, "Hello\0"s).Bytes("\x01\x02").Get(), true, "Hello"},
        RecognizerCase{"LengthTwo", Rec(2, "A\0"s).Get(), false, ""},
        RecognizerCase{"LengthThreeTwoZeros", Rec(3, "A\0\0"s).Get(), true, "A"},
        RecognizerCase{"BytesAfterTextZero", Rec(6, "AB\0CD\0"s).Get(), true, "AB"},
        RecognizerCase{"TwoZerosBeforeLast", Rec(4, "A\0\0\0"s).Get(), true, "A"},
        RecognizerCase{"ThreeZerosBeforeLast", Rec(5, "A\0\0\0\0"s).Get(), false, ""},
        RecognizerCase{"Tab", Rec(4, "A\tB\0"s).Get(), false, ""},
        RecognizerCase{"LineFeed", Rec(4, "A\nB\0"s).Get(), false, ""},
        RecognizerCase{"ControlAfterTextZero", Rec(5, "AB\0\x1F\0"s).Get(), false, ""},
        RecognizerCase{"LastByteNotZero", Rec(3, "ABC"s).Get(), false, ""},
        RecognizerCase{"HighBytes", Rec(4, "\xC0\xFF\x80\0"s).Get(), true, "\xC0\xFF\x80"},
        RecognizerCase{"ExcludedV", Rec(3, "V\0\0"s).Get(), false, ""},
        RecognizerCase{"VW", Rec(3, "VW\0"s).Get(), true, "VW"},
        RecognizerCase{"LowerV", Rec(3, "v\0\0"s).Get(), true, "v"},
        RecognizerCase{"ExcludedFFFF", Rec(5, "\xFF\xFF\xFF\xFF\0"s).Get(), false, ""},
        RecognizerCase{"ThreeFF", Rec(4, "\xFF\xFF\xFF\0"s).Get(), true, "\xFF\xFF\xFF"},
        RecognizerCase{"ExcludedCyrillicA", Rec(3, "\xE0\0\0"s).Get(), false, ""},
        RecognizerCase{"EmptyText", Rec(3, "\0A\0"s).Get(), false, ""},
        RecognizerCase{"PastTheEnd", Rec(7, "Hello\0"s).Get(), false, ""},
        RecognizerCase{"LengthAllOnes", Rec(0xFFFFFFFF, "Hello\0"s).Get(), false, ""},
        RecognizerCase{"LengthCutShort", "\x06\x00"s, false, ""}),
    [](const testing::TestParamInfo<RecognizerCase>& param) { return param.param.name; });

TEST(ReadStringRecord, SetsTheEndFlagOnlyWhenNoByteIsLeft) {
  std::string bytes = CmpBuilder().Record("Hi").Bytes("\x01\x02").Get();
  TCmpStream file(bytes);
  tkmrec record{};
  bool atEnd = false;
  ASSERT_TRUE(ReadStringRecord(file, record, atEnd));
  EXPECT_FALSE(ReadStringRecord(file, record, atEnd));  // two bytes left
  EXPECT_FALSE(atEnd);
  // The record took 4 + 3 bytes; the refused read at 7 did not move the stream, though two bytes
  // were there.
  EXPECT_EQ(file.Position(), 7u);
  file.Seek(9);
  EXPECT_FALSE(ReadStringRecord(file, record, atEnd));
  EXPECT_TRUE(atEnd);
  EXPECT_EQ(file.Position(), 9u);
  EXPECT_EQ(record, (tkmrec{0, 3}));
}

TEST(ReadStringRecord, GivesTheSameAnswerWhenAskedOutOfOrder) {
  // The stream remembers what it scanned; going back must not change answers.
  std::string bytes = CmpBuilder().Record("First").Record("Second").Get();
  TCmpStream file(bytes);
  tkmrec record{};
  bool atEnd = false;
  // "First" takes 4 + 6 bytes, so "Second" starts at 10.
  file.Seek(10);
  ASSERT_TRUE(ReadStringRecord(file, record, atEnd));
  EXPECT_EQ(record, (tkmrec{10, 7}));  // "Second"
  file.Seek(0);
  ASSERT_TRUE(ReadStringRecord(file, record, atEnd));
  EXPECT_EQ(record, (tkmrec{0, 6}));  // "First"
}

TEST(UnreadableTextReason, NamesWhatTheRecognizerRefuses) {
  EXPECT_EQ(UnreadableTextReason(""), "is empty");
  EXPECT_EQ(UnreadableTextReason("x"), "is a single byte");
  EXPECT_EQ(UnreadableTextReason("a\tb"), "holds a control byte (0x00 to 0x1F)");
  EXPECT_EQ(UnreadableTextReason("\xFF\xFF\xFF\xFF"), "is a text that is never taken as a string");
  EXPECT_EQ(UnreadableTextReason("ok"), "");
}

TEST(UnreadableTextReason, AgreesWithTheRecognizer) {
  for (std::string text : {"", "x", "ab", "a\tb", "\xFF\xFF\xFF\xFF", "\xFF\xFF\xFF", "V", "VW",
                           "a\x1A", "Hello, world"}) {
    std::string record;
    // The written length is the text plus its 0, so "" gives 1 and "x" gives 2, both under the
    // minimum of 3.
    AppendStringRecord(record, text);
    TCmpStream file(record);
    tkmrec read{};
    bool atEnd = false;
    EXPECT_EQ(ReadStringRecord(file, read, atEnd), UnreadableTextReason(text).empty()) << text;
  }
}

TEST(AppendStringRecord, WritesLengthTextAndOneZero) {
  std::string out;
  AppendWord(out, 0x04030201);
  AppendStringRecord(out, "ab");
  // The literal is split before "ab" because a and b are hex digits and would be read as part of
  // the \x00 escape.
  EXPECT_EQ(out,
            "\x01\x02\x03\x04\x03\x00\x00\x00"
            "ab\0"s);
}

// The layout's rules, read as plainly as they are written, for comparing.
bool IsRecordAt(std::string_view bytes, std::size_t p, std::string& text) {
  // p must not be past the end, or the unsigned difference wraps to a huge number.
  if (bytes.size() - p < 4) return false;
  std::uint32_t length = LoadWord(bytes.data() + p);
  if (length < 3 || bytes.size() - p - 4 < length) return false;
  std::string_view body = bytes.substr(p + 4, length);
  int zeros = 0;
  std::size_t textEnd = length - 1;
  // Leaves out the last byte, which is checked after the loop. For "AB\0CD\0" it counts one zero
  // and sets textEnd to 2, giving "AB"; with no zero found, the text runs up to the last byte.
  for (std::size_t i = 0; i + 1 < length; ++i) {
    auto c = static_cast<unsigned char>(body[i]);
    if (c >= 0x01 && c <= 0x1F) return false;
    if (c == 0 && zeros++ == 0) textEnd = i;
  }
  if (zeros >= 3 || body[length - 1] != 0 || textEnd == 0) return false;
  text = body.substr(0, textEnd);
  // By now text is already set, so it means something to the caller only when the result is true.
  return !IsExcludedText(text);
}

TEST(ReadStringRecord, AgreesWithTheLayoutsRulesAtEveryPositionOfRandomBytes) {
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    // Short lengths, and bytes that are often 0, control bytes or text.
    std::string bytes(300, ' ');
    for (char& c : bytes) {
      std::uint32_t r = random() % 16;
      // Of 16 draws, 5 give a 0, one a control byte from 0x01 to 0x1F, and ten a byte from 0x20 to
      // 0xFF.
      c = static_cast<char>(r < 5 ? 0 : r < 6 ? 1 + random() % 31 : 0x20 + random() % 0xE0);
    }
    // Steps of 1 to 9 let a length field overwrite part of the one before; lengths of 0 to 119
    // include some too short and some reaching past the end.
    for (std::size_t p = 0; p + 4 <= bytes.size(); p += 1 + random() % 9) {
      std::uint32_t length = random() % 120;
      for (int i = 0; i < 4; ++i) bytes[p + i] = static_cast<char>(length >> (8 * i));
    }
    // One stream serves the whole round, so whatever it remembers from earlier positions is tested
    // too.
    TCmpStream file(bytes);
    for (std::size_t p = 0; p < bytes.size(); ++p) {
      file.Seek(p);
      tkmrec record{};
      bool atEnd = false;
      std::string text;
      bool expected = IsRecordAt(bytes, p, text);
      ASSERT_EQ(ReadStringRecord(file, record, atEnd), expected)
          << "round " << round << " at " << p;
      if (expected) {
        ASSERT_EQ(TextOf(bytes, record), text);
      }
    }
  }
}

}  // namespace
