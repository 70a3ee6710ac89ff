// The checks: a byte or character found many times in one translation, the
// glossary check's words, the consistency check of a whole table, and their
// own inputs: a charset file, read as the other text files are.
#include "translation/checks.h"

#include <gtest/gtest.h>

#include <memory>

#include "textfile/text_error.h"
#include "translation/glossary.h"

namespace {

// Writes the mark FF FE, then two bytes for each character, the low one first: U+0439 becomes 39
// 04. There are no surrogate pairs, so the text must stay within U+FFFF.
std::string Utf16Le(std::u32string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char32_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

// The same three letters in several encodings must give one set, without the mark or the line end.
// A decomposed letter, U+0438 with U+0306, comes out as the single U+0439, while x with the same
// breve stays two characters.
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
    // The column counts characters as they stand in the file: U+0438, U+0306 and x are 1 to 3, so
    // the bad byte is at 4. Counted in bytes it would be 6, and after composing the letter 3.
    ReadCharset("ab\n\xD0\xB8\xCC\x86x\xFF", "font.txt");
    // Reached only if nothing was thrown; an exception of another type is not caught here and
    // fails the test as well.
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
  // Neither the tab nor the line break is in this set, yet the cases expect them under "control"
  // alone, with no second finding for the charset.
  options.charset = std::set<char32_t>{U'a', U'b'};
  options.charsetName = "font.txt";
  const std::string tabs(100'000, '\t');
  struct Case {
    std::string translation;
    // Offsets are in bytes of the translation, and findings come in the order of their first
    // places. In the second case the tabs fill 1 to 100,000, so the first line break is at
    // 100,001. In the third, F1 stands at 2 and 4 and is told once, at 2, before E0 at 3.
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
    // Cut to 8 bytes, as one translation is over 100,000 bytes long and would flood the output of
    // a failure.
    SCOPED_TRACE(c.translation.substr(0, 8));
    std::vector<std::pair<std::string, std::size_t>> found;
    for (const TProblem& problem : CheckTranslation("ab", c.translation, options)) {
      // Other checks may have findings on these texts too; they are left out so that the exact
      // comparison below holds only the two kinds meant.
      if (problem.key == "control" || problem.key == "charset") {
        found.emplace_back(problem.message, problem.offset);
      }
    }
    EXPECT_EQ(found, c.found);
  }
}

// Gives the bytes in which tables hold their texts. What the code page lacks goes to bad, which is
// not looked at, so pass only characters it has.
std::string Cp1251(std::string_view utf8) {
  std::string out;
  std::vector<TCodePage::TBad> bad;
  TCodePage::Default().FromUtf8(utf8, out, bad);
  return out;
}

// The two rows for "sword" are alternatives: one of them in the translation is enough, and only
// when both are missing is the term told, once, with both. Case does not matter, and the star may
// stand for no letters, as "Меч" fits "меч*". So the first translation lacks only the word for
// "ore".
TEST(GlossaryCheck, SaysWhichTermWantsWhichTranslations) {
  TCheckOptions options;
  options.longestSource = 100;
  options.glossary = std::make_shared<const TGlossary>(
      TGlossary::Read("sword,меч*\nsword,клин*\nore,руда\n", "terms.csv", TCodePage::Default()));
  std::vector<TProblem> problems = CheckTranslation(Cp1251("Sword of ore"), Cp1251("Меч"), options);
  // Stops the test here if the count is wrong, since problems[0] would otherwise be read from an
  // empty list.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].key, "glossary");
  EXPECT_EQ(problems[0].severity, TSeverity::Warning);
  EXPECT_EQ(problems[0].message, "the source has \"ore\"; the translation has none of \"руда\"");
  problems = CheckTranslation(Cp1251("A sword"), Cp1251("Топор"), options);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].message,
            "the source has \"sword\"; the translation has none of \"меч*\", \"клин*\"");
  // Checks are skipped by the same key that their problems carry.
  options.skip.insert("glossary");
  EXPECT_TRUE(CheckTranslation(Cp1251("A sword"), Cp1251("Топор"), options).empty());
  // Without a glossary, and among no checks, nothing.
  options.glossary.reset();
  // The skip is taken back so that the empty result below comes from the missing glossary and not
  // from the skipped check.
  options.skip.clear();
  EXPECT_TRUE(CheckTranslation(Cp1251("A sword"), Cp1251("Топор"), options).empty());
  TCheckOptions none = TCheckOptions::None();
  none.glossary = options.glossary;
  EXPECT_TRUE(CheckTranslation(Cp1251("A sword"), Cp1251("Топор"), none).empty());
}

// Each inconsistency as "first record: message".
std::vector<std::string> Inconsistencies(const std::vector<TTranslationOf>& translations) {
  std::vector<std::string> found;
  for (const TInconsistency& one : CheckConsistency(translations, TCodePage::Default())) {
    // first is an index into the list passed in, not a record number, so the record is looked up
    // there.
    found.push_back(std::to_string(translations[one.first].record) + ": " + one.message);
  }
  return found;
}

// Texts are compared exactly: "Ok", "OK" and "Ok " count as three translations. Variants and their
// records are listed in the order of the input, so with several tables record 3 of the first comes
// before record 2 of the second. One text can be in two findings: "Sword" at record 6 shares its
// translation with "Blade" and also differs from record 5.
TEST(ConsistencyCheck, FindsATextTranslatedTwoWaysAndTwoTextsGivenOneTranslation) {
  // The translations go in as code page bytes, while the expected messages hold the same words in
  // UTF-8.
  const std::string sword = Cp1251("Меч"), blade = Cp1251("Клинок"), cancel = Cp1251("Отмена"),
                    keep = Cp1251("Не удалять");
  struct Case {
    const char* what;
    std::vector<TTranslationOf> translations;
    std::vector<std::string> found;
  } cases[] = {
      {"consistent", {{"Sword", sword, 1}, {"Sword", sword, 4}, {"Blade", blade, 7}}, {}},
      {"one text two ways",
       {{"Cancel", cancel, 3}, {"Cancel", keep, 12}, {"Cancel", cancel, 9}},
       {"3: \"Cancel\" is translated 2 ways: \"Отмена\" (records 3, 9), \"Не удалять\" "
        "(record 12)"}},
      {"two texts one translation",
       {{"Sword", sword, 1}, {"Blade", sword, 7}, {"Sword", sword, 4}},
       {"1: \"Меч\" is the translation of 2 texts: \"Sword\" (records 1, 4), \"Blade\" "
        "(record 7)"}},
      {"both, once per text, in the order of their first records",
       {{"Blade", blade, 2},
        {"Sword", sword, 5},
        {"Sword", blade, 6},
        {"Sword", sword, 8},
        {"Knife", blade, 9},
        {"Sword", blade, 10}},
       {"2: \"Клинок\" is the translation of 3 texts: \"Blade\" (record 2), \"Sword\" "
        "(records 6, 10), \"Knife\" (record 9)",
        "5: \"Sword\" is translated 2 ways: \"Меч\" (records 5, 8), \"Клинок\" (records 6, "
        "10)"}},
      {"three ways",
       {{"Ok", "Ok", 1}, {"Ok", "OK", 2}, {"Ok", "Ok", 3}, {"Ok", "Ok ", 4}},
       {"1: \"Ok\" is translated 3 ways: \"Ok\" (records 1, 3), \"OK\" (record 2), \"Ok \" "
        "(record 4)"}},
      {"the tables of a game",
       {{"Sword", sword, 3, "itemgen.cmp"},
        {"Sword", sword, 7, "itemgen.cmp"},
        {"Sword", blade, 2, "mono.cmp"}},
       {"3: \"Sword\" is translated 2 ways: \"Меч\" (itemgen.cmp: records 3, 7), \"Клинок\" "
        "(mono.cmp: record 2)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Inconsistencies(c.translations), c.found) << c.what;
  // A long text is cut: its records tell the rest.
  const std::string longText(100, 'a');
  // Of the 100 letters the message keeps 60 and adds three dots; the text is cut only for display,
  // and both records are still named.
  std::vector<std::string> found = Inconsistencies({{longText, "x", 1}, {longText, "y", 2}});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], "1: \"" + std::string(60, 'a') +
                          "...\" is translated 2 ways: \"x\" (record 1), \"y\" (record 2)");
}

}  // namespace
