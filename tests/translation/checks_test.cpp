// The checks' own inputs: a charset file, read as the other text files are.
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

}  // namespace
