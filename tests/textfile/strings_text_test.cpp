#include "textfile/strings_text.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

std::string Encode(const Lines& lines) {
  return EncodeStringsText(lines.size(),
                           [&](std::size_t i) -> std::string_view { return lines[i]; });
}

Lines Decode(std::string bytes) { return DecodeStringsText(std::move(bytes)).ToStrings(); }

TEST(EncodeStringsText, EndsEveryLineWithCrLf) {
  EXPECT_EQ(Encode({}), "");
  EXPECT_EQ(Encode({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(Encode({"\xCF\xF0\xE8"}), "\xCF\xF0\xE8\r\n");  // no BOM, no conversion
  std::string many = Encode(Lines(5063, "x"));
  EXPECT_EQ(many.size(), 5063u * 3);
  EXPECT_EQ(many.substr(many.size() - 3), "x\r\n");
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
      {"\xEF\xBB\xBFx\r\n", {"\xEF\xBB\xBFx"}},  // a BOM is just bytes
      {"\t\x80\xFF\n", {"\t\x80\xFF"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.lines) << c.bytes;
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
