// Text files as every format reads them: where a byte order mark is one, where
// a byte stands in the file as it is, and how many of a file's problems are
// kept.
#include "textfile/text_formats.h"

#include <gtest/gtest.h>

#include "textfile/csv.h"
#include "textfile/po.h"
#include "textfile/text_error.h"

namespace {

using Texts = std::vector<std::string>;

TImportedTexts Import(TTextFormat format, const std::string& bytes, const Texts& sources) {
  return ImportTexts(format, TBytes(bytes), "t.txt", sources.size(),
                     [&](std::size_t i) -> std::string_view { return sources[i]; });
}

Texts LinesIn(const TImportedTexts& imported) {
  Texts lines;
  for (std::size_t i = 0; i < imported.lines.size(); ++i) lines.emplace_back(imported.lines[i]);
  return lines;
}

TEST(ImportTexts, TakesTheCodePagesOwnBytesForTextNotForAMark) {
  // First texts that begin with the bytes of a mark, in Windows-1251: "яю", "юя".
  const Texts cases[] = {
      {"\xFF\xFE", "Sword"},
      {"\xFE\xFF\xEA\xEB\xFE\xF7", "Shield"},
      {"\xFF\xFE\xFF\xFE"},
      {"\xFF\xFE"
       "a",
       "\xFF\xFE"
       "b",
       ""},
  };
  for (const Texts& texts : cases) {
    TExportTexts exported;
    exported.tableName = "t.cmp";
    exported.count = texts.size();
    exported.sourceOf =
        exported.lineOf = [&](std::size_t i) -> std::string_view { return texts[i]; };
    std::string txt(ExportTexts(TTextFormat::Plain, exported).View());
    TImportedTexts imported = Import(TTextFormat::Plain, txt, texts);
    EXPECT_EQ(LinesIn(imported), texts) << texts[0];
    EXPECT_TRUE(imported.findings.empty()) << texts[0];
  }
  // Where the format's bytes are UTF-8, or the file holds a 0 byte (which no
  // text of a table holds, and UTF-16's line ends do), the mark is UTF-16's.
  const std::string wide("\xFF\xFE\x39\x04\x3E\x04\x34\x04\r\0\n\0", 12);  // "йод"
  for (TTextFormat format : {TTextFormat::Plain, TTextFormat::Utf8}) {
    EXPECT_EQ(LinesIn(Import(format, wide, {"iod"})), Texts{"\xE9\xEE\xE4"});
  }
  EXPECT_EQ(LinesIn(Import(TTextFormat::Utf8, "\xFF\xFE\x39\x04", {"i"})), Texts{"\xE9"});
}

TEST(PlaceOf, TellsTheColumnInTheFileAsItIs) {
  // "ййй" written decomposed (и and a combining breve each), then a tab: in
  // the file it stands at column 15 of the msgstr line, 22 of the CSV row.
  const std::string nfd = "\xD0\xB8\xCC\x86\xD0\xB8\xCC\x86\xD0\xB8\xCC\x86";
  struct Case {
    TTextFormat format;
    std::string file;
    TPlace tab;
    std::size_t tabWidth;  // "\t" in a PO string, the byte itself in a CSV cell
  } cases[] = {
      {TTextFormat::Po, "msgid \"Sword\"\nmsgstr \"" + nfd + "\\tx\"\n", {2, 15}, 2},
      {TTextFormat::Po, "msgid \"Sword\"\nmsgstr \"\"\n\"" + nfd + "\\tx\"\n", {3, 8}, 2},
      {TTextFormat::Csv, "location,source,target\nt.cmp:1,Sword,\"" + nfd + "\tx\"\n", {2, 22}, 1},
  };
  for (const Case& c : cases) {
    TImportedTexts imported = Import(c.format, c.file, {"Sword"});
    ASSERT_EQ(imported.translations.size(), 1u);
    ASSERT_EQ(imported.translations[0], "\xE9\xE9\xE9\tx");
    TPlace tab = imported.PlaceOf(0, 3), x = imported.PlaceOf(0, 4), first = imported.PlaceOf(0, 0);
    EXPECT_EQ(std::pair(tab.line, tab.column), std::pair(c.tab.line, c.tab.column)) << c.file;
    EXPECT_EQ(x.column, tab.column + c.tabWidth) << c.file;
    EXPECT_EQ(first.column, tab.column - 6) << c.file;  // asked again from the start
  }
}

TEST(ImportTexts, NamesEachCharacterTheCodePageCannotHoldWhereItStands) {
  const std::string snow = "\xE2\x98\x83";  // no code page of the game's holds it
  const std::string told = ": '" + snow + "' (U+2603) cannot be written in Windows-1251";
  struct Case {
    TTextFormat format;
    std::string file;
    std::vector<std::string> problems;
  } cases[] = {
      {TTextFormat::Po,
       "msgid \"Sword\"\nmsgstr \"\\t" + snow + "\"\n\"x" + snow + "\\\"" + snow + "\"\n",
       {"t.txt:2:11" + told, "t.txt:3:3" + told, "t.txt:3:6" + told}},
      {TTextFormat::Csv,
       "location,source,target\nt.cmp:1,Sword,\"a\"\"" + snow + "\n" + snow + "\"\n",
       {"t.txt:2:19" + told, "t.txt:3:1" + told}},
  };
  for (const Case& c : cases) {
    try {
      Import(c.format, c.file, {"Sword"});
      ADD_FAILURE() << c.file;
    } catch (const TTextError& error) {
      EXPECT_EQ(error.Problems(), c.problems);
    }
  }
}

TEST(PlaceOf, GoesOnFromTheLastPlaceAskedInOneTranslation) {
  // Tabs all along one msgstr: each is told at its own column, however many.
  std::string po = "msgid \"Sword\"\nmsgstr \"";
  for (int i = 0; i < 5000; ++i) po += "a\\t";
  po += "\"\n";
  TImportedTexts imported = Import(TTextFormat::Po, po, {"Sword"});
  for (std::size_t i = 0; i < 5000; i += 499) {
    EXPECT_EQ(imported.PlaceOf(0, 2 * i + 1).column, 9 + 3 * i + 1);
  }
}

TEST(TProblems, KeepsTheFirstInTheFilesOrderAndCountsTheRest) {
  TProblems problems;
  std::size_t made = 0;
  for (std::size_t line = 1; line <= 100000; ++line) {
    problems.Add("t.po", line, 0, [&] {
      ++made;
      return "x";
    });
  }
  EXPECT_EQ(made, TProblems::kShown + 1);  // the others are only counted
  std::vector<std::string> lines = TTextError(problems).Problems();
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], "t.po:1: x");
  EXPECT_EQ(lines[19], "t.po:20: x");
  EXPECT_EQ(lines[20], "and 99980 more");

  // Told out of order (an entry's characters after its later lines): in order.
  TProblems late;
  late.Add("t.po", 7, 0, [] { return "syntax"; });
  late.Add("t.po", 5, 3, [] { return "character"; });
  late.Add("t.po", 5, 0, [] { return "entry"; });
  EXPECT_EQ(TTextError(late).Problems(),
            (std::vector<std::string>{"t.po:5: entry", "t.po:5:3: character", "t.po:7: syntax"}));
  // Each a finding of its place, worded only when told.
  const TFindings kept = late.Kept();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[1].file, "t.po");
  EXPECT_EQ(kept[1].line, 5u);
  EXPECT_EQ(kept[1].column, 3u);
  EXPECT_EQ(kept[1].message, "character");
  EXPECT_EQ(kept[1].severity, TSeverity::Error);
}

// A text error's problems told as kmcmp prints them: the place a problem
// names, the first twenty and a count of the rest (twenty-one told whole).
TEST(TTextError, WordsItsProblemsWhereTheyAreTold) {
  struct Case {
    TFindings problems;
    std::vector<std::string> told;
  };
  auto many = [](std::size_t count) {
    TFindings problems;
    for (std::size_t line = 1; line <= count; ++line) {
      problems.push_back(TextProblem("a.csv", line, 0, "bad"));
    }
    return problems;
  };
  const Case cases[] = {
      {{TextProblem("d/t.po", 3, 9, "no UTF-8")}, {"d/t.po:3:9: no UTF-8"}},
      {{TextProblem("t.po", 4, 0, "an entry")}, {"t.po:4: an entry"}},
      {{TextProblem("t.tmx", 0, 0, "it is UTF-16")}, {"t.tmx: it is UTF-16"}},
      {{TextProblem("", 0, 0, "the record holds a byte 4")}, {"the record holds a byte 4"}},
  };
  for (const Case& c : cases) {
    const TTextError error(c.problems);
    EXPECT_EQ(error.Problems(), c.told);
    EXPECT_EQ(std::string(error.what()), c.told.front());
  }
  EXPECT_EQ(TTextError(many(21)).Problems().size(), 21u);
  EXPECT_EQ(TTextError(many(21)).Problems().back(), "a.csv:21: bad");
  const TTextError full(many(50));
  EXPECT_EQ(full.Count(), 50u);
  EXPECT_EQ(full.Told(), 20u);
  EXPECT_EQ(full.Problems().back(), "and 30 more");
}

TEST(ReadPo, TellsTheFirstTwentyOfALineFullOfProblems) {
  std::string line = "msgstr \"";
  for (int i = 0; i < 80000; ++i) line += "\\q";
  TFindings findings;
  try {
    ReadPo("msgid \"a\"\n" + line + "\"\n", "d.po", TCodePage::Default(), findings);
    FAIL() << "read";
  } catch (const TTextError& error) {
    ASSERT_EQ(error.Problems().size(), 21u);
    EXPECT_EQ(error.Problems()[0], "d.po:2:9: '\\q' is no escape of a PO string");
    EXPECT_EQ(error.Problems()[19], "d.po:2:47: '\\q' is no escape of a PO string");
    EXPECT_EQ(error.Problems()[20], "and 79980 more");
  }
}

}  // namespace
