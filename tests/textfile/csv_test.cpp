/*
 * Checks the CSV form of a catalog from both sides: the exact bytes WriteCsv makes, and what
 * ReadCsv takes from tables that other programs save. Live entries hold text in the table's code
 * page while the CSV file is UTF-8, so Cyrillic text has different bytes on the two sides. Entries
 * of no record travel in the same table as rows with an empty location. Input that cannot be read
 * ends in a TTextError.
 */
#include "textfile/csv.h"

#include <gtest/gtest.h>

#include "support/printers.h"

#include "textfile/text_error.h"

namespace {

using namespace std::string_literals;

TEST(WriteCsv, QuotesEveryFieldAfterAByteOrderMark) {
  // Byte C0 is a Cyrillic letter in Windows-1251 and comes out as the UTF-8 bytes D0 90. Record 1
  // becomes the location t.cmp:1.
  TCatalog catalog{{std::nullopt, "a, \"b\"", "\xC0", {1}}, {std::nullopt, "c", "", {2}}};
  catalog[0].fuzzy = true;
  catalog[0].notes.comments = {"ask", "twice"};
  EXPECT_EQ(WriteCsv("t.cmp", catalog, TCodePage::Default()),
            "\xEF\xBB\xBF\"location\",\"source\",\"target\",\"fuzzy\",\"translator_comments\"\r\n"
            "\"t.cmp:1\",\"a, \"\"b\"\"\",\"\xD0\x90\",\"True\",\"ask\ntwice\"\r\n"
            "\"t.cmp:2\",\"c\",\"\",\"False\",\"\"\r\n");

  // What a catalog kept for no record: rows of no location, at most a guess,
  // their contexts in a column of their own; read again, the same entries.
  TCatalog kept{{std::nullopt, "d", "D", {3}}};
  // Obsolete entries hold UTF-8 already, unlike the live entry above them. The last one cannot be
  // put in Windows-1251, and the expected output has no row for it.
  kept.kept.obsolete = {{"#2", "Old", "\xD0\xA1\xD1\x82", {}},
                        {std::nullopt, "Gone", "G", {}},
                        {std::nullopt, "Snow", "\xE2\x98\x83", {}}};  // no Windows-1251 text
  const std::string written = WriteCsv("t.cmp", kept, TCodePage::Default());
  EXPECT_EQ(written,
            "\xEF\xBB\xBF\"location\",\"source\",\"target\",\"fuzzy\",\"translator_comments\","
            "\"context\"\r\n"
            "\"t.cmp:3\",\"d\",\"D\",\"False\",\"\",\"\"\r\n"
            "\"\",\"Old\",\"\xD0\xA1\xD1\x82\",\"True\",\"\",\"#2\"\r\n"
            "\"\",\"Gone\",\"G\",\"True\",\"\",\"\"\r\n");
  TCatalog read = ReadCsv(written, "t.csv", TCodePage::Default());
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[1].context, "#2");
  // The kept bytes D0 A1 D1 82 come back as D1 F2: a row that is read is an ordinary entry, so its
  // text is in the code page.
  EXPECT_EQ(read[1].translation, "\xD1\xF2");
  EXPECT_TRUE(read[1].fuzzy);
  // An empty context cell means no context, not a context of empty text.
  EXPECT_EQ(read[2].context, std::nullopt);
}

// The fuzzy column as Translate Toolkit writes it (True, False), as a
// spreadsheet saves it with the column not as text (TRUE, ИСТИНА), or empty.
TEST(ReadCsv, TakesTheFuzzyColumnAndTheTranslatorsComments) {
  struct Case {
    const char* cell;
    bool fuzzy;
  } cases[] = {
      {"True", true},
      {"TRUE", true},
      {"1", true},
      {"yes", true},
      {"\xD0\x98\xD0\xA1\xD0\xA2\xD0\x98\xD0\x9D\xD0\x90", true},  // ИСТИНА
      {"False", false},
      {"FALSE", false},
      {"0", false},
      {"", false},
      {"\xD0\x9B\xD0\x9E\xD0\x96\xD0\xAC", false},  // ЛОЖЬ
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    TCatalog catalog =
        ReadCsv("location,source,target,fuzzy,translator_comments\nt.cmp:1,Sword,Mech," +
                    std::string(c.cell) + ",\"one\r\ntwo\"\n",
                "t.csv", TCodePage::Default());
    ASSERT_EQ(catalog.size(), 1u);
    EXPECT_EQ(catalog[0].fuzzy, c.fuzzy);
    // The CRLF inside the quoted cell parts two comments and leaves no carriage return on the
    // first.
    EXPECT_EQ(catalog[0].notes.comments, (std::vector<std::string>{"one", "two"}));
  }
  // Any other value could be either: refused, naming the row.
  try {
    ReadCsv("source,target,fuzzy\nSword,Mech,maybe\n", "t.csv", TCodePage::Default());
    FAIL();
  } catch (const TTextError& error) {
    EXPECT_EQ(error.Problems(),
              (std::vector<std::string>{"t.csv:2: the fuzzy column holds 'maybe': write True (a "
                                        "guess, not used unless asked for) or False"}));
  }
}

TEST(ReadCsv, TakesEitherSeparatorLineEndAndQuoting) {
  const TCatalog expected{{std::nullopt, "a, \"b\"", "\xC0", {1}, false, 2},
                          {std::nullopt, "c;d", "x\r\ny", {2}, false, 3}};
  for (
      std::string text : {
          "\xEF\xBB\xBF\"location\",\"source\",\"target\"\r\n\"t.cmp:1\",\"a, "
          "\"\"b\"\"\",\"\xD0\x90\"\r\n"
          "\"t.cmp:2\",\"c;d\",\"x\r\ny\"\r\n"s,
          "location;source;target\nt.cmp:1;\"a, \"\"b\"\"\";\xD0\x90\nt.cmp:2;\"c;d\";\"x\r\ny\"\n"s,
      }) {
    EXPECT_EQ(ReadCsv(text, "t.csv", TCodePage::Default()), expected)
        << testing::PrintToString(text);
  }
}

TEST(ReadCsv, NamesEveryPlaceItCannotRead) {
  try {
    // Columns count characters, not bytes: after the six characters of 't:1,a,' the umlaut is at
    // 7, x at 8 and the snowman at 9, though its first byte is the tenth.
    ReadCsv("location,source,target\nt:1,a,\xC3\xA4x\xE2\x98\x83\nt:2,b\n", "t.csv",
            TCodePage::Default());
    FAIL();
  } catch (const TTextError& error) {
    EXPECT_EQ(error.Problems(),
              (std::vector<std::string>{
                  "t.csv:2:7: '\xC3\xA4' (U+00E4) cannot be written in Windows-1251",
                  "t.csv:2:9: '\xE2\x98\x83' (U+2603) cannot be written in Windows-1251",
                  "t.csv:3: this row has 2 fields: it has no source or no target"}));
  }
}

TEST(ReadCsv, ReadsTheTablesSpreadsheetsAndTranslateToolkitSave) {
  struct Case {
    const char* saved;
    std::string text;
  } cases[] = {
      {"columns in another order and case, and one more",
       "Target,NOTES,Source,Location\nMech,a note,Sword,t.cmp:1\n,,,\n"},
      {"Excel's separator line", "sep=;\r\nlocation;source;target\r\nt.cmp:1;Sword;Mech\r\n"},
      {"tabs", "location\tsource\ttarget\nt.cmp:1\tSword\tMech\n"},
      {"po2csv's places, several in one cell",
       "\"location\",\"source\",\"target\"\n\"t.cmp:1 t.cmp:4\",\"Sword\",\"Mech\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    TCatalog catalog = ReadCsv(c.text, "t.csv", TCodePage::Default());
    // The row of commas alone in the first case adds no entry, and neither does the sep= line.
    ASSERT_EQ(catalog.size(), 1u);
    EXPECT_EQ(catalog[0].source, "Sword");
    EXPECT_EQ(catalog[0].translation, "Mech");
    EXPECT_EQ(catalog[0].records.front(), 1u);
  }
  EXPECT_EQ(ReadCsv(cases[3].text, "t.csv", TCodePage::Default())[0].records,
            (std::vector<std::uint32_t>{1, 4}));
  // Without locations, rows are for their sources.
  EXPECT_EQ(ReadCsv("source,target\nSword,Mech\n", "t.csv", TCodePage::Default()),
            (TCatalog{{std::nullopt, "Sword", "Mech", {}, false, 2}}));
  // With no source and target columns named in the header, nothing says which cell is which, so
  // the table is refused.
  EXPECT_THROW(ReadCsv("a,b,c\n1,2,3\n", "t.csv", TCodePage::Default()), TTextError);
}

}  // namespace
