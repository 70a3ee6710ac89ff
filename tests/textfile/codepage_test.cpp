/*
 * Checks the conversion between single-byte code pages and UTF-8 in both directions, and the
 * lookup of a page by number or by charset name. Round trips over the upper 128 bytes show that no
 * two bytes share a character, and chosen bytes are held against known mappings. Input that cannot
 * be converted is expected back as a list of byte offsets and characters, not as an exception.
 */
#include "textfile/codepage.h"

#include <gtest/gtest.h>

#include <set>

#include "support/run_program.h"

namespace {

// A byte that maps to a character already seen makes the set's insert fail. `back` and `bad` are
// new for each byte, so a failure points to that byte alone.
TEST(CodePage, EveryHighByteIsOneCharacterAndBack) {
  for (int number : {1250, 1251, 1252}) {
    const TCodePage& page = *TCodePage::Find(number);
    std::set<std::string> seen;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      std::string bytes(1, static_cast<char>(byte));
      std::string utf8 = page.ToUtf8(bytes);
      EXPECT_TRUE(seen.insert(utf8).second) << number << ": two bytes give one character";
      std::string back;
      std::vector<TCodePage::TBad> bad;
      page.FromUtf8(utf8, back, bad);
      EXPECT_EQ(back, bytes) << number << " byte " << byte;
      EXPECT_TRUE(bad.empty());
    }
  }
  // A number without a page gives nullptr, so callers with a number from outside have to check it.
  EXPECT_EQ(TCodePage::Find(1253), nullptr);
  EXPECT_EQ(TCodePage::Default().Number(), 1251);
}

// The code pages PO headers name besides: read from only, as the system's iconv reads them.
TEST(CodePage, ReadsTheCyrillicCharsetsAPoHeaderNamesAsIconvDoes) {
  std::string high;
  for (int byte = 0x80; byte <= 0xFF; ++byte) high.push_back(static_cast<char>(byte));
  struct Case {
    const char* charset;
    const char* name;
    const char* sword;  // "Меч"
  } cases[] = {{"KOI8-R", "KOI8-R", "\xED\xC5\xDE"}, {"iso-8859-5", "ISO-8859-5", "\xBC\xD5\xE7"}};
  // Names are matched without regard to case: "iso-8859-5" finds the page that calls itself
  // "ISO-8859-5".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charset);
    const TCodePage* page = TCodePage::OfCharset(c.charset);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Name(), c.name);
    EXPECT_EQ(page->ToUtf8(c.sword), "\xD0\x9C\xD0\xB5\xD1\x87");
#ifndef _WIN32
    // All 128 upper bytes go through the system's iconv in one run and must come out the same.
    // Windows builds skip this step.
    ProgramResult iconv = RunProgram("/usr/bin/iconv", {"-f", c.name, "-t", "UTF-8"}, high);
    ASSERT_EQ(iconv.status, 0) << iconv.err;
    EXPECT_EQ(page->ToUtf8(high), iconv.out);
#endif
  }
  // Pointers are compared, so the four spellings must lead to the very page object that Find
  // gives, not to an equal copy.
  for (const char* charset : {"CP1251", "windows-1251", "MS-CP1251", "1251"}) {
    EXPECT_EQ(TCodePage::OfCharset(charset), TCodePage::Find(1251)) << charset;
  }
  // UTF-8 is not one of these pages and gets nullptr, just as an unlisted charset does.
  for (const char* charset : {"ISO-8859-2", "cp1253", "koi8-u", "", "utf-8"}) {
    EXPECT_EQ(TCodePage::OfCharset(charset), nullptr) << charset;
  }
}

TEST(CodePage, MapsTheBytesAsTheWhatwgIndexDoes) {
  struct Case {
    int page;
    unsigned char byte;
    const char* utf8;
  } cases[] = {
      {1251, 0x98, "\xC2\x98"},      // U+0098: Windows leaves the byte undefined
      {1251, 0x88, "\xE2\x82\xAC"},  // the euro sign
      {1251, 0xC0, "\xD0\x90"},      // А
      {1251, 0xFF, "\xD1\x8F"},      // я
      {1251, 0xB9, "\xE2\x84\x96"},  // №
      {1252, 0x80, "\xE2\x82\xAC"}, {1252, 0x81, "\xC2\x81"}, {1252, 0x9F, "\xC5\xB8"},  // Ÿ
      {1250, 0x8A, "\xC5\xA0"},                                                          // Š
      {1250, 0x98, "\xC2\x98"},
  };
  // Bytes a page leaves undefined become the control character of the same number, as 0x98 becomes
  // U+0098. This keeps each byte distinct, so it can be written back. The int{} makes a failure
  // print the byte as a number and not as a character.
  for (const Case& c : cases) {
    EXPECT_EQ(TCodePage::Find(c.page)->ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8)
        << c.page << " " << int{c.byte};
  }
}

TEST(CodePage, NamesWhatItCannotWriteAndWhatIsNoUtf8) {
  std::string out;
  std::vector<TCodePage::TBad> bad;
  // "a", "ä" (U+00E4, not in Windows-1251), "я", a snowman, an overlong "/",
  // a lone continuation byte, a surrogate, a cut sequence.
  TCodePage::Default().FromUtf8("a\xC3\xA4\xD1\x8F\xE2\x98\x83\xC0\xAF\x80\xED\xA0\x80\xE2\x98",
                                out, bad);
  // What cannot be written is left out with nothing in its place: "a" and the one byte for "я"
  // remain of 16 bytes.
  EXPECT_EQ(out, "a\xFF");
  std::vector<std::pair<std::size_t, char32_t>> got;
  for (const TCodePage::TBad& b : bad) got.emplace_back(b.offset, b.character);
  constexpr char32_t kNo = TCodePage::kNotUtf8;
  // Offsets count bytes of the input. A valid character that the page lacks is one item at its
  // first byte: 1 for the two bytes of "ä", 5 for the three of the snowman. Malformed input gives
  // an item per byte, so the surrogate fills 11 to 13 and the cut sequence 14 and 15.
  EXPECT_EQ(got, (std::vector<std::pair<std::size_t, char32_t>>{{1, 0xE4},
                                                                {5, 0x2603},
                                                                {8, kNo},
                                                                {9, kNo},
                                                                {10, kNo},
                                                                {11, kNo},
                                                                {12, kNo},
                                                                {13, kNo},
                                                                {14, kNo},
                                                                {15, kNo}}));
  // A tab has no visible form, so it is described by its number alone, without the quoted
  // character.
  EXPECT_EQ(DescribeCharacter(0xE4), "'\xC3\xA4' (U+00E4)");
  EXPECT_EQ(DescribeCharacter(0x09), "(U+0009)");
}

}  // namespace
