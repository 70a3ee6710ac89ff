// A translation is never lost on its way in: carried from one version of a
// table to the next by text, whichever route translators take (kmcmp's own
// PO and CSV files, gettext's msgmerge, Translate Toolkit's po2csv, csv2po,
// po2xliff and xliff2po, a translated table), and read from the files other
// systems write (decomposed letters, UTF-16, other code pages).
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "platform/files.h"
#include "support/cmp_builder.h"
#include "support/kmcmp_runner.h"
#include "support/run_program.h"
#include "support/sample_tables.h"
#include "support/temp_dir.h"

namespace {

using Texts = std::vector<std::string>;

// Version 1: 25 records; "Sword" at records 1, 2 and 10 is translated two
// ways. Version 2: two records more at the top, record 20 gone, record 15's
// text changed.
class KmcmpCarryTest : public testing::Test {
 protected:
  KmcmpCarryTest() {
    for (int i = 1; i <= 25; ++i) {
      v1.push_back("Item " + std::to_string(i));
      ru.push_back("\xCF\xF0\xE5\xE4\xEC\xE5\xF2 " + std::to_string(i));  // "Предмет N"
    }
    v1[0] = v1[1] = v1[9] = "Sword";
    ru[0] = ru[9] = "\xCC\xE5\xF7";      // "Меч"
    ru[1] = "\xCA\xEB\xE8\xED\xEE\xEA";  // "Клинок"
    v2 = {"New A", "New B"};
    for (int i = 0; i < 25; ++i) {
      if (i == 19) continue;
      v2.push_back(i == 14 ? "Item 15 changed" : v1[static_cast<std::size_t>(i)]);
    }
    // What version 2 must carry: every unchanged text its translation, in order.
    expected = v2;
    for (std::size_t j = 2; j < v2.size(); ++j) {
      std::size_t i = j - 2 + (j - 2 >= 19 ? 1 : 0);  // its record in version 1
      if (i != 14) expected[j] = ru[i];
    }
    table1 = dir.Write("itemgen1.cmp", TableOf(v1));
    table2 = dir.Write("itemgen.cmp", TableOf(v2));
    translation1 = dir.Write("ru1.txt", CrLfLines(ru));
  }

  // Version 2 with the translations `carried` gives it, imported and read back.
  Texts ImportInto2(const std::string& carried, std::vector<std::string> more = {}) {
    std::string out = dir.File("out.cmp");
    std::vector<std::string> args{"import", table2, carried, "--count", "26", "-o", out};
    args.insert(args.end(), more.begin(), more.end());
    last = Kmcmp(args);
    EXPECT_EQ(last.status, 0) << last.err;
    return last.status == 0 ? TextsIn(platform::ReadWholeFile(out), 26) : Texts{};
  }
  std::string Po1(bool perRecord) {
    std::string po = dir.File(perRecord ? "per-record.po" : "grouped.po");
    std::vector<std::string> args{"export", table1,          "--count",    "25",         "-o",
                                  po,       "--translation", translation1, "--language", "ru"};
    if (perRecord) args.push_back("--per-record");
    EXPECT_EQ(Kmcmp(args).status, 0);
    return po;
  }

  TempDir dir;
  Texts v1, ru, v2, expected;
  std::string table1, table2, translation1;
  Result last;
};

TEST_F(KmcmpCarryTest, ByKmcmpsOwnPoAndCsvFiles) {
  EXPECT_EQ(ImportInto2(Po1(true)), expected);
  EXPECT_EQ(ImportInto2(Po1(false)), expected);
  std::string csv = dir.File("v1.csv");
  ASSERT_EQ(
      Kmcmp({"export", table1, "--count", "25", "-o", csv, "--translation", translation1}).status,
      0);
  EXPECT_EQ(ImportInto2(csv, {"--verbose"}), expected);
  EXPECT_NE(last.err.find("moved: record 1 is now record 3"), std::string::npos) << last.err;

  // Carried straight into a new PO file, and imported from it.
  std::string carried = dir.File("carried.po");
  ASSERT_EQ(
      Kmcmp({"export", table2, "--count", "26", "-o", carried, "--translation", Po1(true)}).status,
      0);
  EXPECT_EQ(ImportInto2(carried), expected);
}

TEST_F(KmcmpCarryTest, ByPoFilesWhoseContextsAreRecordNumbers) {
  // As kmcmp wrote them before: msgctxt the record's number, from its reference.
  std::string po(platform::ReadWholeFile(Po1(true)).View());
  po = std::regex_replace(po, std::regex("#: itemgen1\\.cmp:(\\d+)\nmsgctxt \"#\\d+\""),
                          "#: itemgen1.cmp:$1\nmsgctxt \"$1\"");
  ASSERT_NE(po.find("msgctxt \"10\"\nmsgid \"Sword\""), std::string::npos);
  std::string numbers = dir.Write("numbers.po", po);
  EXPECT_EQ(ImportInto2(numbers), expected);
  // Every record after the two new ones moved: one line says how many, and
  // the stale entries (the texts of records 15 and 20 are gone) stand out.
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = last.err.find('\n', at)) != std::string::npos;
       at = end + 1) {
    lines.push_back(last.err.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 5u) << last.err;
  EXPECT_EQ(lines[0],
            "kmcmp: translated 23 of 26 records; 3 untranslated; 0 fuzzy not used; 2 stale "
            "entries; 23 moved");
  EXPECT_EQ(lines[1],
            "kmcmp: note: 23 records moved with their translations (--verbose lists "
            "them)");
  EXPECT_NE(lines[2].find(": stale entry: its source text is in no record"), std::string::npos);
  EXPECT_NE(lines[3].find(": stale entry: its source text is in no record"), std::string::npos);
  // The file gives "Sword" two translations, one for record 4 alone.
  EXPECT_EQ(lines[4], "kmcmp: " + numbers +
                          ":17: record 3: warning: [consistency] \"Sword\" is translated 2 ways: "
                          "\"\xD0\x9C\xD0\xB5\xD1\x87\" (records 3, 12), "
                          "\"\xD0\x9A\xD0\xBB\xD0\xB8\xD0\xBD\xD0\xBE\xD0\xBA\" (record 4)");
  // --verbose lists them, a line each.
  EXPECT_EQ(ImportInto2(numbers, {"--verbose"}), expected);
  EXPECT_EQ(std::count(last.err.begin(), last.err.end(), '\n'), 1 + 23 + 2 + 1) << last.err;
  EXPECT_NE(last.err.find(": moved: record 2 is now record 4, and its translation goes with it"),
            std::string::npos);
  Result check = Kmcmp({"check", table2, numbers, "--count", "26"});
  EXPECT_NE(check.err.find("kmcmp: note: 23 records moved with their translations"),
            std::string::npos)
      << check.err;
  EXPECT_EQ(check.err.find(": moved:"), std::string::npos);
}

#ifndef _WIN32
TEST_F(KmcmpCarryTest, ThroughGettextsMsgmerge) {
  // The template made as the catalog was: an entry per record, each its text's occurrence.
  std::string pot = dir.File("itemgen.pot"), merged = dir.File("merged.po");
  ASSERT_EQ(
      Kmcmp({"export", table2, "--count", "26", "-o", pot, "--language", "ru", "--per-record"})
          .status,
      0);
  ProgramResult merge = RunProgram("/usr/bin/msgmerge", {"--quiet", "-o", merged, Po1(true), pot});
  ASSERT_EQ(merge.status, 0) << merge.err;
  // msgmerge keeps every unchanged text exact, "Sword" in its three occurrences too;
  // the changed one is at most a fuzzy guess, not used.
  EXPECT_EQ(ImportInto2(merged), expected);
  EXPECT_NE(last.err.find("translated 23 of 26 records; 3 untranslated"), std::string::npos)
      << last.err;

  // One entry per text, and a template so: the texts translated one way stay exact.
  ASSERT_EQ(Kmcmp({"export", table2, "--count", "26", "-o", pot, "--language", "ru"}).status, 0);
  ASSERT_EQ(RunProgram("/usr/bin/msgmerge", {"--quiet", "-o", merged, Po1(false), pot}).status, 0);
  Texts imported = ImportInto2(merged);
  for (std::size_t j : {4u, 5u, 20u, 25u}) EXPECT_EQ(imported[j], expected[j]) << j;
}

TEST_F(KmcmpCarryTest, ThroughTranslateToolkitsConverters) {
  std::string po = Po1(false), csv = dir.File("po2csv.csv"), back = dir.File("csv2po.po");
  std::string xliff = dir.File("t.xlf"), fromXliff = dir.File("xliff2po.po");
  // po2csv lists several places in one cell, and doubles backslashes.
  ASSERT_EQ(RunProgram("/usr/bin/po2csv", {po, csv}).status, 0);
  EXPECT_EQ(ImportInto2(csv), expected);
  // csv2po and xliff2po make contexts of the places: "itemgen1.cmp:2".
  ASSERT_EQ(RunProgram("/usr/bin/csv2po", {csv, back}).status, 0);
  EXPECT_NE(platform::ReadWholeFile(back).View().find("msgctxt \"itemgen1.cmp:"),
            std::string::npos);
  EXPECT_EQ(ImportInto2(back), expected);
  ASSERT_EQ(RunProgram("/usr/bin/po2xliff", {Po1(true), xliff}).status, 0);
  ASSERT_EQ(RunProgram("/usr/bin/xliff2po", {xliff, fromXliff}).status, 0);
  EXPECT_EQ(ImportInto2(fromXliff), expected);
}

TEST_F(KmcmpCarryTest, ReadsBackslashesPo2csvDoubledAndSaysSoOnce) {
  Texts paths{"C:\\games\\kelmaris", "Shield"};
  std::string table = dir.Write("paths-itemgen.cmp", TableOf(paths));
  std::string csv =
      dir.Write("paths.csv",
                "\"location\",\"source\",\"target\"\n"
                "\"paths-itemgen.cmp:1\",\"C:\\\\games\\\\kelmaris\",\"D:\\\\igry\"\n");
  Result r = Kmcmp({"import", table, csv, "--count", "2", "-o", dir.File("out.cmp")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(TextsIn(platform::ReadWholeFile(dir.File("out.cmp")), 2),
            (Texts{"D:\\igry", "Shield"}));
  EXPECT_NE(r.err.find("writes a backslash as two (as po2csv does)"), std::string::npos) << r.err;
}

TEST_F(KmcmpCarryTest, WritesPoFilesPolibReadsAsTheyAre) {
  std::string po = Po1(true);
  ProgramResult r = RunProgram(
      "/usr/bin/python3", {"-c",
                           "import polib, sys\n"
                           "p = polib.pofile(sys.argv[1])\n"
                           "print(len(p), sum(1 for e in p if e.msgctxt), p.metadata['Language'])\n"
                           "p.save(sys.argv[2])\n",
                           po, dir.File("saved.po")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "25 25 ru\n");
  EXPECT_EQ(ImportInto2(dir.File("saved.po")), expected);
}

#endif

TEST_F(KmcmpCarryTest, ByATranslatedTableAndTheOneItWasTranslatedFrom) {
  std::string translated = dir.File("RU1.CMP");  // any case: a table, never a text file
  ASSERT_EQ(Kmcmp({"import", table1, translation1, "--count", "25", "-o", translated}).status, 0);
  Result r = Kmcmp({"export", table2, "--count", "26", "-o", "-", "--translation", translated,
                    "--translation-source", table1});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, CrLfLines(expected));

  // Without the original, only a table of the same record count is taken.
  r = Kmcmp({"export", table2, "--count", "26", "-o", "-", "--translation", translated});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: cannot read '" + translated + "': it has 25 records and '" + table2 +
                       "' has 26, so it is the translation of another version: give the table it "
                       "was translated from with --translation-source, so that texts can be "
                       "matched\n");
}

TEST_F(KmcmpCarryTest, RefusesToImportIntoATableThatHoldsTheTranslationAlready) {
  // The README's own "import itemgen.cmp itemgen.po -o itemgen.cmp", done twice.
  std::string full = Po1(false);
  std::string fixed = dir.File("fixed.po");
  {
    std::string text(platform::ReadWholeFile(full).View());
    std::size_t at = text.find("\xD1\x82 5\"");  // "Предмет 5"
    ASSERT_NE(at, std::string::npos);
    platform::ReplaceFileContents(fixed, text.insert(at + 3, "!"));
  }
  // Three records of twenty-five translated: most entries have no translation.
  Texts some = v1;
  for (std::size_t i : {3, 4, 5}) some[i] = ru[i];
  std::string partial = dir.File("partial.po");
  ASSERT_EQ(Kmcmp({"export", table1, "--count", "25", "-o", partial, "--translation",
                   dir.Write("some.txt", CrLfLines(some)), "--language", "ru"})
                .status,
            0);
  struct Case {
    const char* what;
    std::string first, again;
  } cases[] = {
      {"the same catalog again", full, full},
      {"after fixing one translation", full, fixed},
      {"a catalog translated in part, again", partial, partial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string table = dir.File("itemgen-ru.cmp");
    ASSERT_EQ(Kmcmp({"import", table1, c.first, "--count", "25", "-o", table}).status, 0);
    const TBytes before = platform::ReadWholeFile(table);
    const std::size_t entries = dir.EntryCount();
    Result again = Kmcmp({"import", table, c.again, "--count", "25", "-o", table});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find("kmcmp: '" + c.again + "': the table already holds "),
              std::string::npos)
        << again.err;
    EXPECT_NE(
        again.err.find("it is translated already, and a translation changed since would "
                       "not reach it; import into the original table 'itemgen1.cmp', the one '" +
                       c.again + "' was made from\n"),
        std::string::npos)
        << again.err;
    EXPECT_EQ(platform::ReadWholeFile(table), before);
    EXPECT_EQ(dir.EntryCount(), entries);
  }

  // A first import into a table translated in part elsewhere takes the rest.
  std::string part = dir.File("part.cmp"), whole = dir.File("whole.cmp");
  ASSERT_EQ(Kmcmp({"import", table1, partial, "--count", "25", "-o", part}).status, 0);
  Result first = Kmcmp({"import", part, full, "--count", "25", "-o", whole});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(TextsIn(platform::ReadWholeFile(whole), 25), ru);
}

TEST_F(KmcmpCarryTest, RefusesATranslatedTableOfAnotherCountThanItsOriginal) {
  std::string out = dir.File("carried.txt");
  Texts longer = ru;
  longer.push_back("\xCB\xF3\xEA");  // "Лук"
  for (const Texts& translated : {Texts(ru.begin(), ru.end() - 1), longer}) {
    SCOPED_TRACE(translated.size());
    std::string table = dir.Write("ru.cmp", TableOf(translated));
    Result r = Kmcmp({"export", table2, "--count", "26", "-o", out, "--translation", table,
                      "--translation-source", table1});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kmcmp: cannot read '" + table + "': it has " +
                         std::to_string(translated.size()) + " records and '" + table1 +
                         "', the table it was translated from, has 25: a translation of a table "
                         "has the table's records, so these two are not a table and its "
                         "translation\n");
    EXPECT_FALSE(platform::FileExists(out));
  }
}

TEST_F(KmcmpCarryTest, ReadsTheTextOfOtherSystems) {
  Texts lines = v1;
  lines[3] = "\xE9\xEE\xE4";  // "йод" in Windows-1251
  // macOS editors write "й" as и and a combining breve: composed, it converts and matches.
  std::string decomposed = "\xD0\xB8\xCC\x86\xD0\xBE\xD0\xB4";
  Texts imported =
      ImportInto2(dir.Write("nfd.po", "msgid \"Item 4\"\nmsgstr \"" + decomposed + "\"\n"));
  EXPECT_EQ(imported[5], lines[3]);

  // Notepad's "Unicode": UTF-16 with its mark.
  std::string wide;
  for (char32_t c : std::u32string{U'\xFEFF', U'N', U'e', U'w', U' ', U'A', U'\r', U'\n', U'\x439',
                                   U'\x43E', U'\x434', U'\r', U'\n'}) {
    wide += static_cast<char>(c & 0xFF);
    wide += static_cast<char>(c >> 8);
  }
  imported = ImportInto2(dir.Write("unicode.txt", wide));
  EXPECT_EQ(imported[1], "\xE9\xEE\xE4");

  // A CSV saved in Windows-1251: one error with the way out, then read as told.
  std::string csv = dir.Write("cp1251.csv",
                              "location,source,target\nitemgen.cmp:1,New A,\xCC\xE5\xF7\n"
                              "itemgen.cmp:2,New B,\xD9\xE8\xF2\n");
  Result r = Kmcmp({"import", table2, csv, "--count", "26", "-o", dir.File("out.cmp")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: " + csv +
                       ":2:21: this is no UTF-8, as a CSV table must be: save it as UTF-8 (\"CSV "
                       "UTF-8\" in Excel, \"Unicode (UTF-8)\" in LibreOffice, \"UTF-8\" in "
                       "Notepad), or read it in its code page (kmcmp: --input-codepage 1251)\n");
  imported = ImportInto2(csv, {"--input-codepage", "1251"});
  EXPECT_EQ(imported[0], "\xCC\xE5\xF7");
}

// A PO file in a Cyrillic code page: read in the one its header names, or
// in the one --input-codepage gives, which wins over a header that is wrong.
TEST_F(KmcmpCarryTest, ReadsAPoFileInItsHeadersCharsetOrTheCodePageItIsGiven) {
  auto po = [](const std::string& charset) {
    return "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=" + charset +
           "\\n\"\n\nmsgid \"Item 3\"\nmsgstr \"\xD0\x9C\xD0\xB5\xD1\x87\"\n";
  };
  std::string out = dir.File("charset-out.cmp");
#ifndef _WIN32
  // Made by iconv, the system's own converter.
  for (const char* charset : {"KOI8-R", "ISO-8859-5", "CP1251"}) {
    SCOPED_TRACE(charset);
    ProgramResult converted =
        RunProgram("/usr/bin/iconv", {"-f", "UTF-8", "-t", charset}, po(charset));
    ASSERT_EQ(converted.status, 0) << converted.err;
    Texts imported = ImportInto2(dir.Write("converted.po", converted.out));
    ASSERT_EQ(imported.size(), 26u);
    EXPECT_EQ(imported[4], "\xCC\xE5\xF7");
  }
#endif
  // One it cannot read is named at once.
  std::string latin2 = dir.Write("latin2.po", po("ISO-8859-2"));
  Result r = Kmcmp({"import", table2, latin2, "--count", "26", "-o", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("kmcmp: " + latin2 +
                            ":2: its header says the file is in iso-8859-2, which is "
                            "not read here",
                        0),
            0u)
      << r.err;

  // Windows-1251 under a header that says UTF-8: the advice given works.
  std::string wrong = po("UTF-8");
  wrong.replace(wrong.find("\xD0\x9C\xD0\xB5\xD1\x87"), 6, "\xCC\xE5\xF7");
  std::string mislabelled = dir.Write("mislabelled.po", wrong);
  r = Kmcmp({"import", table2, mislabelled, "--count", "26", "-o", out});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("--input-codepage 1251"), std::string::npos) << r.err;
  Texts imported = ImportInto2(mislabelled, {"--input-codepage", "1251"});
  ASSERT_EQ(imported.size(), 26u);
  EXPECT_EQ(imported[4], "\xCC\xE5\xF7");
  EXPECT_NE(last.err.find("kmcmp: warning: " + mislabelled +
                          ":2: its header says charset=utf-8; it is read in Windows-1251, as told "
                          "(--input-codepage): correct the header\n"),
            std::string::npos)
      << last.err;
}

TEST_F(KmcmpCarryTest, TellsTwentyPlacesOfAFileAndHowManyMore) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "\xE2\x98\x83\r\n";  // a snowman no code page holds
  Result r = Kmcmp({"import", table2, dir.Write("snow.txt", text), "--format", "utf8", "--count",
                    "26", "-o", dir.File("out.cmp")});
  EXPECT_EQ(r.status, 1);
  std::size_t lines = std::count(r.err.begin(), r.err.end(), '\n');
  EXPECT_EQ(lines, 21u) << r.err;
  EXPECT_NE(r.err.find("kmcmp: and 10 more\n"), std::string::npos);
}

// Saved by a spreadsheet that opened the columns as numbers and dates: the
// rows it changed are not used, and no --skip-check lets them through.
TEST_F(KmcmpCarryTest, RefusesRowsASpreadsheetChangedInEitherColumn) {
  std::string table =
      dir.Write("numbers-itemgen.cmp", TableOf({"1/2", "100%", "007", "Half", "Sword"}));
  std::string csv = dir.Write("saved.csv",
                              "location,source,target\r\n"
                              "numbers-itemgen.cmp:1,01/02/26,01/02/26\r\n"
                              "numbers-itemgen.cmp:2,100.00%,100.00%\r\n"
                              "numbers-itemgen.cmp:3,007,7\r\n"
                              "numbers-itemgen.cmp:4,Half,01/02/26\r\n"
                              "numbers-itemgen.cmp:5,Sword,\xD0\x9C\xD0\xB5\xD1\x87\r\n");
  std::string out = dir.File("numbers-out.cmp");
  for (std::vector<std::string> args : {
           std::vector<std::string>{"import", table, csv, "--count", "5", "-o", out},
           std::vector<std::string>{"import", table, csv, "--count", "5", "-o", out, "--skip-check",
                                    "format,control,spaces,length,charset"},
           std::vector<std::string>{"check", table, csv, "--count", "5"},
           std::vector<std::string>{"export", table, "--count", "5", "-o", out + ".po",
                                    "--translation", csv},
       }) {
    SCOPED_TRACE(args[0]);
    Result r = Kmcmp(args);
    EXPECT_EQ(r.status, 1);
    for (const char* row : {":2: a spreadsheet changed this row's source: record 1 holds '1/2', "
                            "and the row '01/02/26', so the row is not used: open the file with "
                            "every column as text",
                            ":3: a spreadsheet changed this row's source",
                            ":4: a spreadsheet "
                            "changed this row's target: '7' is what it writes for '007'",
                            ":5: a spreadsheet changed this row's target: '01/02/26'"}) {
      EXPECT_NE(r.err.find("kmcmp: " + csv + row), std::string::npos) << r.err;
    }
    EXPECT_EQ(r.err.find(":6:"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(platform::FileExists(out));
  EXPECT_FALSE(platform::FileExists(out + ".po"));
}

TEST_F(KmcmpCarryTest, TakesIdenticalRowsAsOneAndRefusesRowsForTheSameRecordsNamingBoth) {
  const std::string header = "location,source,target\n";
  std::string same =
      dir.Write("same.csv", header +
                                "itemgen.cmp:5,Item 3,ein\nitemgen.cmp:5,Item 3,ein\n"
                                "4 3 12,Sword,zwei\nitemgen.cmp:3 itemgen.cmp:4 "
                                "itemgen.cmp:12,Sword,zwei\n");
  Texts imported = ImportInto2(same);
  ASSERT_EQ(imported.size(), 26u);
  EXPECT_EQ(imported[4], "ein");
  EXPECT_EQ(imported[2], "zwei");
  EXPECT_EQ(last.err,
            "kmcmp: translated 4 of 26 records; 22 untranslated; 0 fuzzy not used; 0 stale "
            "entries\n");

  std::string reordered = dir.Write(
      "reordered.csv",
      header + "itemgen.cmp:3 itemgen.cmp:4,Sword,zwei\nx,y,z\n4 itemgen.cmp:3,Sword,drei\n");
  Result r = Kmcmp({"import", table2, reordered, "--count", "26", "-o", dir.File("out.cmp")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: " + reordered +
                       ":4: this entry has the source and the context of the one at line 2; one "
                       "of them would be lost: keep one\n");
}

// Contexts of other tools: used where the text's translation is then
// unambiguous; else each is told by its line and the records keep their texts.
TEST_F(KmcmpCarryTest, UsesFreeContextsWhereUnambiguousAndTellsTheOthersByLine) {
  std::string po = dir.Write("contexts.po",
                             "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                             "msgctxt \"shop\"\nmsgid \"Item 6\"\nmsgstr \"six\"\n\n"
                             "msgctxt \"menu\"\nmsgid \"Item 7\"\nmsgstr \"seven\"\n\n"
                             "msgctxt \"tooltip\"\nmsgid \"Item 7\"\nmsgstr \"SEVEN\"\n\n"
                             "msgctxt \"#0\"\nmsgid \"Item 8\"\nmsgstr \"eight\"\n\n"
                             "msgctxt \"\"\nmsgid \"Item 9\"\nmsgstr \"nine\"\n");
#ifndef _WIN32
  EXPECT_EQ(MsgfmtCheck(po).status, 0);
#endif
  Texts imported = ImportInto2(po);
  ASSERT_EQ(imported.size(), 26u);
  EXPECT_EQ(imported[7], "six");
  EXPECT_EQ(imported[8], "Item 7");
  EXPECT_EQ(imported[9], "eight");
  EXPECT_EQ(imported[10], "nine");
  EXPECT_NE(last.err.find("kmcmp: warning: " + po + ":8: its context 'menu' names no record"),
            std::string::npos)
      << last.err;
  EXPECT_NE(last.err.find("kmcmp: warning: " + po + ":12: its context 'tooltip' names no record"),
            std::string::npos);
  EXPECT_NE(last.err.find("translated 3 of 26 records"), std::string::npos);
}

TEST_F(KmcmpCarryTest, RefusesTwoEntriesForOneRecordNamingBothLines) {
  std::string po =
      dir.Write("twice.po", "msgid \"Item 3\"\nmsgstr \"a\"\n\nmsgid \"Item 3\"\nmsgstr \"b\"\n");
  Result r = Kmcmp({"import", table2, po, "--count", "26", "-o", dir.File("out.cmp")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: " + po +
                       ":4: this entry has the source of the one at line 1; one of them would be "
                       "lost: keep one\n");
}

}  // namespace

#ifndef _WIN32
// A translator's PO file as polib (or Poedit) leaves it, carried to a new
// version of the table by the README's own command: nothing of it is lost,
// and gettext's msgmerge keeps the same.
class KmcmpKeepTest : public testing::Test {
 protected:
  // Version 1 and 2: "Old text" changed, "Gold %s" kept, a new text at the top.
  const Texts v1{"Sword", "007", "Gold %s", "Old text", "Shield", "Ring"};
  const Texts v2{"New text", "Sword", "007", "Gold %s", "Shield", "Ring"};

  KmcmpKeepTest() {
    table1 = dir.Write("old-itemgen.cmp", TableOf(v1));
    table2 = dir.Write("itemgen.cmp", TableOf(v2));
    po = dir.File("itemgen.po");
  }

  // Exports version 1 and edits it in polib as a translator would.
  void Translate() {
    ASSERT_EQ(Kmcmp({"export", table1, "--count", "6", "-o", po, "--language", "ru"}).status, 0);
    ProgramResult r = Python(
        "p = polib.pofile(sys.argv[1])\n"
        "def e(s): return p.find(s)\n"
        "e('Sword').msgstr = 'Меч'; e('Sword').tcomment = 'ask the designer'\n"
        "e('007').msgstr = '007'\n"
        "e('Gold %s').msgstr = 'Золото %d'\n"
        "e('Old text').msgstr = 'Старый текст'; e('Old text').tcomment = 'the old one'\n"
        "e('Shield').msgstr = 'Щит'; e('Shield').flags.append('fuzzy')\n"
        "e('Shield').previous_msgid = 'Shild'\n"
        "gone = polib.POEntry(msgid='Bow', msgstr='Лук', obsolete=True)\n"
        "p.append(gone)\n"
        "p.metadata['Last-Translator'] = 'Ivan <ivan@example.org>'\n"
        "p.metadata['Language-Team'] = 'Russian'\n"
        "p.metadata['Plural-Forms'] = 'nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : "
        "n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);'\n"
        "p.header = 'Russian translation of itemgen'\n"
        "p.save()\n",
        {po});
    ASSERT_EQ(r.status, 0) << r.err;
  }

  ProgramResult Python(const std::string& script, std::vector<std::string> args) {
    args.insert(args.begin(), {"-c", "import polib, sys\n" + script});
    return RunProgram("/usr/bin/python3", args);
  }

  // "msgid|msgstr|fuzzy|obsolete|previous" for each entry polib reads in `file`, and its header.
  std::string AsPolibReadsIt(const std::string& file) {
    ProgramResult r = Python(
        "p = polib.pofile(sys.argv[1])\n"
        "for e in p:\n"
        "  print(e.msgid, e.msgstr, e.fuzzy, bool(e.obsolete), e.previous_msgid or '', e.tcomment, "
        "sep='|')\n"
        "print(p.header)\n"
        "for k in ('Last-Translator', 'Language-Team', 'Language', 'Plural-Forms'):\n"
        "  print(k, p.metadata.get(k))\n",
        {file});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }

  TempDir dir;
  std::string table1, table2, po;
};

TEST_F(KmcmpKeepTest, CarriesAPoFileLosingNothing) {
  Translate();
  // msgmerge on the same files, for comparison.
  std::string pot = dir.File("itemgen.pot"), merged = dir.File("merged.po");
  ASSERT_EQ(Kmcmp({"export", table2, "--count", "6", "-o", pot, "--language", "ru"}).status, 0);
  ProgramResult merge =
      RunProgram("/usr/bin/msgmerge", {"--quiet", "--previous", "-o", merged, po, pot});
  ASSERT_EQ(merge.status, 0) << merge.err;

  std::string old = po;
  po = dir.File("new-itemgen.po");
  Result r =
      Kmcmp({"export", table2, "--count", "6", "-o", po, "--translation", old, "--language", "ru"});
  ASSERT_EQ(r.status, 0) << r.err;
  // What the file holds: Sword and 007 translated; Shield fuzzy as it was, Gold fuzzy
  // for its format; New text and Ring untranslated; Old text and Bow obsolete.
  EXPECT_NE(r.err.find("kmcmp: translated 2 of 6 records; 2 untranslated; 2 fuzzy; 2 obsolete "
                       "entries\n"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("warning: the translation of record 4 is written fuzzy: [format] "),
            std::string::npos)
      << r.err;
  ProgramResult check = MsgfmtCheck(po);
  EXPECT_EQ(check.status, 0) << check.err;
  EXPECT_EQ(AsPolibReadsIt(po),
            "New text||False|False||\n"
            "Sword|Меч|False|False||ask the designer\n"
            "007|007|False|False||\n"
            "Gold %s|Золото %d|True|False||\n"
            "Shield|Щит|True|False|Shild|\n"
            "Ring||False|False||\n"
            "Bow|Лук|False|True||\n"
            "Old text|Старый текст|False|True||the old one\n"
            "Russian translation of itemgen\n"
            "Last-Translator Ivan <ivan@example.org>\n"
            "Language-Team Russian\n"
            "Language ru\n"
            "Plural-Forms nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
            "(n%100<10 || n%100>=20) ? 1 : 2);\n");
  std::string written(platform::ReadWholeFile(po).View());
  EXPECT_NE(written.find("#. [format] "), std::string::npos) << written;

  // Every translation msgmerge keeps, kmcmp keeps too (msgmerge makes a fuzzy guess of
  // "Old text"'s for "New text", which kmcmp keeps as the obsolete entry it was; kmcmp's
  // checks make "Gold %s"'s fuzzy).
  ProgramResult kept = Python(
      "ours = {(e.msgid, e.msgstr) for e in polib.pofile(sys.argv[2])}\n"
      "print([(e.msgid, e.msgstr) for e in polib.pofile(sys.argv[1]) if e.msgstr and\n"
      "       (e.msgid, e.msgstr) not in ours and e.msgid != 'New text'])\n",
      {merged, po});
  EXPECT_EQ(kept.out, "[]\n") << kept.err;

  // Carried again, the same; fuzzy entries are imported only with --use-fuzzy.
  std::string again = dir.File("again.po");
  ASSERT_EQ(Kmcmp({"export", table2, "--count", "6", "-o", again, "--translation", po, "--language",
                   "ru"})
                .status,
            0);
  EXPECT_EQ(AsPolibReadsIt(again), AsPolibReadsIt(po));
  // In place, as msgmerge -U updates a file: the same as carried to a new one.
  std::string inPlace = dir.Write("in-place.po", std::string(platform::ReadWholeFile(old).View()));
  r = Kmcmp({"export", table2, "--count", "6", "-o", inPlace, "--translation", inPlace,
             "--language", "ru"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(AsPolibReadsIt(inPlace), AsPolibReadsIt(po));
  r = Kmcmp({"import", table2, po, "--count", "6", "-o", dir.File("out.cmp")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("translated 2 of 6 records; 4 untranslated; 2 fuzzy not used; 0 stale "
                       "entries"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(TextsIn(platform::ReadWholeFile(dir.File("out.cmp")), 6),
            (Texts{"New text", "\xCC\xE5\xF7", "007", "Gold %s", "Shield", "Ring"}));
}

// The CSV's fuzzy column, as Translate Toolkit (and Weblate, through it) reads
// and writes it: a fuzzy row is a fuzzy entry, carried as one and used only
// with --use-fuzzy.
TEST_F(KmcmpKeepTest, TakesAndWritesTheCsvFuzzyColumnAsTranslateToolkitDoes) {
  Translate();
  std::string csv = dir.File("itemgen.csv");
  Result r = Kmcmp({"export", table2, "--count", "6", "-o", csv, "--translation", po});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("kmcmp: translated 2 of 6 records; 2 untranslated; 2 fuzzy; 2 obsolete "
                       "entries\n"),
            std::string::npos)
      << r.err;
  ProgramResult read = Python(
      "from translate.storage import csvl10n\n"
      "for u in csvl10n.csvfile(open(sys.argv[1], 'rb')).units:\n"
      "  print(u.source, u.target, u.isfuzzy(), u.getnotes('translator'), sep='|')\n",
      {csv});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(read.out,
            "New text||False|\n"
            "Sword|Меч|False|ask the designer\n"
            "007|007|False|\n"
            "Gold %s|Золото %d|True|\n"
            "Shield|Щит|True|\n"
            "Ring||False|\n"
            "Bow|Лук|True|\n"  // for no record: kept, at most a guess
            "Old text|Старый текст|True|the old one\n");
  // Carried again in place: the same rows.
  r = Kmcmp({"export", table2, "--count", "6", "-o", csv, "--translation", csv});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Python("from translate.storage import csvl10n\n"
                   "for u in csvl10n.csvfile(open(sys.argv[1], 'rb')).units:\n"
                   "  print(u.source, u.target, u.isfuzzy(), u.getnotes('translator'), sep='|')\n",
                   {csv})
                .out,
            read.out);

  // Written by Translate Toolkit: the fuzzy row is not used, unless asked for.
  ProgramResult written = Python(
      "from translate.storage import csvl10n\n"
      "f = csvl10n.csvfile()\n"
      "u = f.addsourceunit('Sword'); u.target = 'Меч'; u.addlocation('itemgen.cmp:2')\n"
      "u = f.addsourceunit('Ring'); u.target = 'Кольцо'; u.addlocation('itemgen.cmp:6')\n"
      "u.markfuzzy()\n"
      "open(sys.argv[1], 'wb').write(bytes(f))\n",
      {csv});
  ASSERT_EQ(written.status, 0) << written.err;
  struct Case {
    std::vector<std::string> more;
    std::string report;
    Texts texts;
  } cases[] = {
      {{},
       "translated 1 of 6 records; 5 untranslated; 1 fuzzy not used; 0 stale entries",
       {"New text", "\xCC\xE5\xF7", "007", "Gold %s", "Shield", "Ring"}},
      {{"--use-fuzzy"},
       "translated 1 of 6 records; 4 untranslated; 1 fuzzy used; 0 stale entries",
       {"New text", "\xCC\xE5\xF7", "007", "Gold %s", "Shield", "\xCA\xEE\xEB\xFC\xF6\xEE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    std::vector<std::string> args{"import", table2, csv, "--count", "6", "-o", dir.File("o.cmp")};
    args.insert(args.end(), c.more.begin(), c.more.end());
    r = Kmcmp(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(c.report), std::string::npos) << r.err;
    EXPECT_EQ(TextsIn(platform::ReadWholeFile(dir.File("o.cmp")), 6), c.texts);
  }
}
#endif

namespace {

// One PO file for two tables, as msgcat joins their catalogs, "Cancel"
// translated one way in each: each table takes its own entries and those of
// no table, and a catalog written of one keeps the other's.
class KmcmpSeveralTablesTest : public testing::Test {
 protected:
  KmcmpSeveralTablesTest() {
    dialogs = dir.Write("dialogs.cmp", TableOf({"Hello", "Cancel", "OK"}));
    menu = dir.Write("Menu.cmp", TableOf({"Start", "Cancel", "Exit"}));
    both = dir.Write("game.po",
                     "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                     "#: dialogs.cmp:1\nmsgid \"Hello\"\nmsgstr \"Привет\"\n\n"
                     "#: dialogs.cmp:2\nmsgctxt \"dialogs.cmp:2\"\nmsgid \"Cancel\"\n"
                     "msgstr \"Отмена\"\n\n"
                     "#: menu.cmp:2\nmsgctxt \"menu.cmp:2\"\nmsgid \"Cancel\"\nmsgstr \"Назад\"\n\n"
                     "#: menu.cmp:1\nmsgid \"Start\"\nmsgstr \"Начать\"\n\n"
                     "msgid \"OK\"\nmsgstr \"Хорошо\"\n\n"
                     "#: dialogs.cmp:3 menu.cmp:3\nmsgid \"Exit\"\nmsgstr \"Выход\"\n");
  }

  Texts ImportInto(const std::string& table) {
    const std::string out = dir.File("out.cmp");
    last = Kmcmp({"import", table, both, "--kind", "any", "-o", out});
    EXPECT_EQ(last.status, 0) << last.err;
    return TextsIn(platform::ReadWholeFile(out), 3);
  }

  TempDir dir;
  std::string dialogs, menu, both;
  Result last;
};

TEST_F(KmcmpSeveralTablesTest, GivesEachTableItsOwnEntries) {
  // "Привет", "Отмена", "Хорошо" in Windows-1251.
  EXPECT_EQ(ImportInto(dialogs), (Texts{"\xCF\xF0\xE8\xE2\xE5\xF2", "\xCE\xF2\xEC\xE5\xED\xE0",
                                        "\xD5\xEE\xF0\xEE\xF8\xEE"}));
  EXPECT_NE(last.err.find("translated 3 of 3 records; 0 untranslated; 0 fuzzy not used; 1 stale "
                          "entry; 2 of other tables"),
            std::string::npos)
      << last.err;
  EXPECT_NE(last.err.find("holds the entries of the tables dialogs.cmp, menu.cmp: those of "
                          "dialogs.cmp and of no table are used, 2 entries of the others kept"),
            std::string::npos)
      << last.err;
  // "Начать", "Назад", "Выход": the table's name in another case.
  EXPECT_EQ(ImportInto(menu),
            (Texts{"\xCD\xE0\xF7\xE0\xF2\xFC", "\xCD\xE0\xE7\xE0\xE4", "\xC2\xFB\xF5\xEE\xE4"}));
}

// The game's folder with the one file: every table takes its own.
TEST_F(KmcmpSeveralTablesTest, GivesEachTableOfAGamesFolderItsOwnEntriesOfOneFile) {
  const std::string out = dir.File("out");
  Result r = Kmcmp({"import", dir.File(""), both, "-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      TextsIn(platform::ReadWholeFile(out + "/dialogs.cmp"), 3),
      (Texts{"\xCF\xF0\xE8\xE2\xE5\xF2", "\xCE\xF2\xEC\xE5\xED\xE0", "\xD5\xEE\xF0\xEE\xF8\xEE"}));
  EXPECT_EQ(TextsIn(platform::ReadWholeFile(out + "/Menu.cmp"), 3),
            (Texts{"\xCD\xE0\xF7\xE0\xF2\xFC", "\xCD\xE0\xE7\xE0\xE4", "\xC2\xFB\xF5\xEE\xE4"}));
  EXPECT_NE(r.out.find("total        6 records  6 translated"), std::string::npos) << r.out;
  Result check = Kmcmp({"check", dir.File(""), both});
  EXPECT_EQ(check.status, 0) << check.err;
  // Exported with it, each table's catalog has its own translations.
  Result exported = Kmcmp({"export", dir.File(""), "-o", dir.File("ru"), "--translation", both});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string menuPo(platform::ReadWholeFile(dir.File("ru/Menu.po")).View());
  EXPECT_NE(menuPo.find("msgid \"Cancel\"\nmsgstr \"Назад\""), std::string::npos) << menuPo;
  // A file of lines is one table's, never a game's.
  EXPECT_EQ(Kmcmp({"check", dir.File(""), dir.Write("game.txt", "Hello\n")}).status, 2);
}

#ifndef _WIN32
TEST_F(KmcmpSeveralTablesTest, KeepsTheOtherTablesEntriesInTheCatalogWritten) {
  const std::string out = dir.File("dialogs.po");
  Result r = Kmcmp(
      {"export", dialogs, "--kind", "any", "--translation", both, "-o", out, "--language", "ru"});
  ASSERT_EQ(r.status, 0) << r.err;
  ProgramResult check = MsgfmtCheck(out);
  EXPECT_EQ(check.status, 0) << check.err;
  // Every entry of the file, by polib: this table's translated, the other's kept.
  ProgramResult read = RunProgram(
      "/usr/bin/python3",
      {"-c",
       "import polib, sys\n"
       "for e in polib.pofile(sys.argv[1]):\n"
       "    print(('~' if e.obsolete else '') + (e.msgctxt or '') + '|' + e.msgid + '|' +\n"
       "          e.msgstr)\n",
       out});
  ASSERT_EQ(read.status, 0) << read.err;
  std::string entries = read.out;
  for (const char* entry : {"|Hello|Привет\n", "|OK|Хорошо\n", "~menu.cmp:2|Cancel|Назад\n",
                            "~|Start|Начать\n", "~|Exit|Выход\n"}) {
    EXPECT_NE(entries.find(entry), std::string::npos) << entry << " in\n" << entries;
  }
  EXPECT_NE(entries.find("|Cancel|Отмена\n"), std::string::npos) << entries;
  EXPECT_EQ(entries.find("Назад"), entries.rfind("Назад")) << entries;  // kept once, aside
}
#endif

}  // namespace
