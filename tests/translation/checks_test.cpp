// The checks: a byte or character found many times in one translation, and
// their own inputs: a charset file, read as the other text files are.
#include "translation/checks.h"

#include <gtest/gtest.h>

#include "textfile/text_error.h"

namespace {

std::string Utf16Le(std::u32string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char32_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

TEST(ReadCharset, ReadsTheFileAsTheOtherTextFilesAre) {
  const std::set<char32_t> iod{U'\x439', U'\x43E', U'\x434'};  // "йод"
  struct Case {
    std::string file;
    std::set<char32_t> characters;
  } cases[] = {
      {"\xD0\xB9\xD0\xBE\xD0\xB4\r\n", iod},
      {"\xEF\xBB\xBF\xD0\xB9\xD0\xBE\xD0\xB4", iod},  // a UTF-8 mark
      {"\xD0\xB8\xCC\x86\xD0\xBE\xD0\xB4\n", iod},    // "й" decomposed
      {Utf16Le(U"\x439\x43E\x434\r\n"), iod},         // Notepad's "Unicode"
      {Utf16Le(U"\x438\x306\x43E\x434"), iod},        // both
      {"x\xCC\x86", {U'x', U'\x306'}},                // no letter of the code pages
  };
  for (const Case& c : cases) EXPECT_EQ(ReadCharset(c.file, "font.txt"), c.characters) << c.file;
  try {
    ReadCharset("ab\n\xD0\xB8\xCC\x86x\xFF", "font.txt");
    FAIL() << "read";
  } catch (const TTextError& error) {
    EXPECT_EQ(error.Problems(), std::vector<std::string>{
                                    "font.txt:2:4: this is no UTF-8, as a charset file must be"});
  }
}

// A translation full of one bad byte is one finding at its first place, not
// one per byte, however long it is.
TEST(CheckTranslation, TellsEachBadByteOnceAtItsFirstPlaceWithHowOften) {
  TCheckOptions options;
  options.longestSource = 1'000'000;
  options.charset = std::set<char32_t>{U'a', U'b'};
  options.charsetName = "font.txt";
  const std::string tabs(100'000, '\t');
  struct Case {
    std::string translation;
    std::vector<std::pair<std::string, std::size_t>> found;  // message, offset
  } cases[] = {
      {"a\tb",
       {{"a tab (\\t) cannot be stored: a string record holds no byte below 0x20, and its record "
         "would not be found again",
         1}}},
      {"a" + tabs + "\nb\n",
       {{"a tab (\\t), 100000 times, cannot be stored: a string record holds no byte below 0x20, "
         "and its record would not be found again",
         1},
        {"a line break (\\n), 2 times, cannot be stored: a string record holds no byte below 0x20, "
         "and its record would not be found again",
         100'001}}},
      {"ab\xF1\xE0\xF1",
       {{"'\xD1\x81' (U+0441), 2 times, is not among the characters of 'font.txt'", 2},
        {"'\xD0\xB0' (U+0430) is not among the characters of 'font.txt'", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.translation.substr(0, 8));
    std::vector<std::pair<std::string, std::size_t>> found;
    for (const TProblem& problem : CheckTranslation("ab", c.translation, options)) {
      if (problem.key == "control" || problem.key == "charset") {
        found.emplace_back(problem.message, problem.offset);
      }
    }
    EXPECT_EQ(found, c.found);
  }
}

}  // namespace
