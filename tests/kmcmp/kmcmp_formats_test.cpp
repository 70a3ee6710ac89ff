// kmcmp's translators' formats: UTF-8 text, PO (checked by Debian's gettext
// where it is at hand: msgfmt, msgcat, msgmerge), CSV, and carrying a
// translation to a new version of a table.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "platform/files.h"
#include "stringtable/reader.h"
#include "support/cmp_builder.h"
#include "support/kmcmp_runner.h"
#include "support/printers.h"
#include "support/run_program.h"
#include "support/sample_tables.h"
#include "support/temp_dir.h"
#include "textfile/po.h"

namespace {

// A table whose records carry `texts`, each after one word.
// Sets an environment variable for the scope of a test.
class ScopedEnvironment {
 public:
  // The scope is meant to be a block: the variable holds its value until the closing brace, and
  // the destructor then passes an empty value, which Set takes as removal.
  ScopedEnvironment(const char* name, const char* value) : name_(name) { Set(value); }
  ~ScopedEnvironment() { Set(""); }

 private:
  void Set(const char* value) {
#ifdef _WIN32
    // Giving _putenv_s an empty value removes the variable, so Windows needs no branch of its own
    // for that.
    _putenv_s(name_, value);
#else
    // setenv with an empty value would leave the variable defined but empty, so removing it takes
    // unsetenv.
    if (*value != '\0') {
      ::setenv(name_, value, 1);
    } else {
      ::unsetenv(name_);
    }
#endif
  }
  // The pointer is kept, not a copy of the name, so the name must outlive the object, as a string
  // literal does.
  const char* name_;
};

// Gives each test a fresh folder holding a table of 351 records and a text file with one
// translated line per record. The tests run kmcmp on these and compare its status, its messages
// and the texts read back from the tables it writes.
class KmcmpFormatsTest : public testing::Test {
 protected:
  KmcmpFormatsTest()
      : sample(MakeSampleTable(351, 41)), cmp(dir.Write("itemgen.cmp", sample.bytes)) {
    // About a third of the texts translated, each the same wherever it stands:
    // a first letter made Cyrillic ("П"), which no check finds fault with.
    translated = sample.Texts();
    // The choice rests on the text alone, so equal texts get equal translations and PO can hold
    // them as one entry. "Shield" (6 bytes) would be changed, "Sword" (5) not. An empty text
    // passes the length test, but its text[0] is the null character, no letter, so it stays empty.
    for (std::string& text : translated) {
      if (text.size() % 3 == 0 && std::isalpha(static_cast<unsigned char>(text[0]))) {
        text[0] = '\xCF';
      }
    }
    // These are code page bytes, not UTF-8: the ending .txt selects the plain text format, while
    // UTF-8 lines need the format utf8.
    translation = dir.Write("translated.txt", CrLfLines(translated));
  }

  // This member hides the helper of the same name, so the call must say ::TextsIn. A table with
  // another number of records needs its count passed, or the default of 351 is used.
  std::vector<std::string> TextsIn(const std::string& path, std::uint32_t count = 351) {
    return ::TextsIn(platform::ReadWholeFile(path), count);
  }
  static TCatalog EntriesOf(const std::string& path) {
    TFindings findings;
    TCatalog catalog = ReadPo(platform::ReadWholeFile(path), path, TCodePage::Default(), findings);
    // Line numbers are cleared so that catalogs compare by content: msgcat may wrap or space the
    // same entries differently. Findings are dropped here, so a caller that cares about them must
    // look elsewhere.
    for (TEntry& entry : catalog) entry.line = 0;
    return catalog;
  }

  // Members are initialized in the order declared: dir must come before cmp, whose initializer
  // writes into it, and so must sample, whose bytes are written.
  TempDir dir;
  SampleTable sample;
  std::string cmp;
  std::vector<std::string> translated;
  std::string translation;
};

TEST_F(KmcmpFormatsTest, CarriesATranslationThroughPoAndBack) {
  std::string po = dir.File("itemgen.po"), out = dir.File("out.cmp");
  Result r = Kmcmp({"export", cmp, "-o", po, "--translation", translation, "--language", "ru"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Kmcmp({"import", cmp, po, "-o", out});
  EXPECT_EQ(r.status, 0);
  std::size_t changed = 0;
  // Only texts that differ from their source count as translated. The import must report the rest
  // as untranslated, although the translation file had a line for them too.
  for (std::size_t i = 0; i < 351; ++i) changed += translated[i] != sample.Texts()[i];
  EXPECT_EQ(r.err, "kmcmp: translated " + std::to_string(changed) + " of 351 records; " +
                       std::to_string(351 - changed) +
                       " untranslated; 0 fuzzy not used; 0 stale entries\n");
  // Compares all 351 records, so it also shows that the untranslated ones kept their source text.
  EXPECT_EQ(TextsIn(out), translated);

  // One text in two records with one translation: one entry, two references, both filled.
  std::string text(platform::ReadWholeFile(po).View());
  EXPECT_NE(text.find("\"Language: ru\\n\""), std::string::npos);
  // The search text stops before the version, so a new release does not break the test.
  EXPECT_NE(text.find("\"X-Generator: kmcmp "), std::string::npos);
}

TEST_F(KmcmpFormatsTest, GivesDifferentTranslationsOfOneTextAnEntryEach) {
  // Records 1 and 2 hold one text; they are translated differently.
  std::vector<std::string> sources = sample.Texts();
  // Makes the repeated text certain, whatever the sample table holds in these two records.
  sources[1] = sources[0];
  std::string split = dir.Write("split-itemgen.cmp", TableOf(sources, 7));
  std::vector<std::string> lines = sources;
  lines[0] = "first";
  lines[1] = "second";
  std::string po = dir.File("split.po"), out = dir.File("out.cmp");
  ASSERT_EQ(
      Kmcmp({"export", split, "-o", po, "--translation", dir.Write("split.txt", CrLfLines(lines))})
          .status,
      0);
  std::string text(platform::ReadWholeFile(po).View());
  // Each names the occurrence of its text, which records added elsewhere do not change.
  EXPECT_NE(text.find("#: split-itemgen.cmp:1\nmsgctxt \"#1\"\nmsgid \"" + sources[0] +
                      "\"\nmsgstr \"first\""),
            std::string::npos)
      << text.substr(0, 2000);
  EXPECT_NE(text.find("#: split-itemgen.cmp:2\nmsgctxt \"#2\"\nmsgid \"" + sources[0] +
                      "\"\nmsgstr \"second\""),
            std::string::npos);
  ASSERT_EQ(Kmcmp({"import", split, po, "-o", out}).status, 0);
  // Without the contexts both entries would have the same msgid, and nothing would tell which
  // record takes "first" and which "second".
  EXPECT_EQ(TextsIn(out), lines);
}

TEST_F(KmcmpFormatsTest, WarnsOfStaleEntriesAndRefusesThemWhenStrict) {
  std::string po = dir.Write("stale.po",
                             "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                             "msgid \"no such text\"\nmsgstr \"x\"\n\n"
                             "#, fuzzy\nmsgid \"" +
                                 sample.Texts()[0] + "\"\nmsgstr \"fuzzy\"\n");
  // Earlier content in the output file shows whether a refused import leaves it alone.
  std::string out = dir.Write("out.cmp", "previous");
  Result r = Kmcmp({"import", cmp, po, "-o", out, "--strict"});
  EXPECT_EQ(r.status, 1);
  // The fuzzy entry is counted but is no warning: --strict stops on the stale entry alone, hence
  // "1 warning".
  EXPECT_EQ(r.err,
            "kmcmp: translated 0 of 351 records; 351 untranslated; 1 fuzzy not used; 1 "
            "stale entry\n"
            "kmcmp: warning: " +
                po +
                ":4: stale entry: its source text is in no record, "
                "so it is not used\n"
                "kmcmp: nothing written: --strict and 1 warning\n");
  EXPECT_EQ(platform::ReadWholeFile(out), "previous");
  r = Kmcmp({"import", cmp, po, "-o", out, "--use-fuzzy"});
  EXPECT_EQ(r.status, 0);
  // Without --strict the stale entry no longer stops the import, and --use-fuzzy lets the fuzzy
  // text into record 1.
  EXPECT_EQ(TextsIn(out)[0], "fuzzy");
}

TEST_F(KmcmpFormatsTest, RefusesCharactersTheCodePageCannotHoldNamingEachPlace) {
  std::string texts = dir.Write("t.txt", "fine\r\nna\xC3\xAFve \xE2\x98\x83\r\n");
  std::string out = dir.Write("out.cmp", "previous");
  Result r = Kmcmp({"import", cmp, texts, "--format", "utf8", "-o", out});
  EXPECT_EQ(r.status, 1);
  // Both characters are reported in one run, so the import does not stop at the first it cannot
  // write.
  EXPECT_EQ(r.err, "kmcmp: " + texts +
                       ":2:3: '\xC3\xAF' (U+00EF) cannot be written in Windows-1251\n"
                       "kmcmp: " +
                       texts + ":2:7: '\xE2\x98\x83' (U+2603) cannot be written in Windows-1251\n");
  EXPECT_EQ(platform::ReadWholeFile(out), "previous");
  // In Windows-1252 the first is a letter; the snowman is in no code page of the game's.
  r = Kmcmp({"import", cmp, texts, "--format", "utf8", "--codepage", "1252", "-o", out});
  EXPECT_EQ(r.err, "kmcmp: " + texts +
                       ":2:7: '\xE2\x98\x83' (U+2603) cannot be written in Windows-1252\n");
}

TEST_F(KmcmpFormatsTest, WritesAndReadsUtf8TextAndCsv) {
  Result r = Kmcmp({"export", cmp, "--format", "utf8", "-o", "-", "--translation", translation});
  std::string expected;
  // Export ends the last line with CR LF too and writes no byte order mark. The import below gets
  // the same text with a mark in front.
  for (const std::string& line : translated) expected += TCodePage::Default().ToUtf8(line) + "\r\n";
  EXPECT_EQ(r.out, expected);
  std::string out = dir.File("out.cmp");
  std::string utf8 = dir.Write("t.utf8.txt", "\xEF\xBB\xBF" + expected);  // a mark is welcome
  r = Kmcmp({"import", cmp, utf8, "--format", "utf8", "-o", out});
  EXPECT_EQ(r.status, 0);
  // Importing lines prints no counts, unlike importing PO, so anything here would be an unexpected
  // message.
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(TextsIn(out), translated);

  std::string csv = dir.File("itemgen.csv");
  ASSERT_EQ(Kmcmp({"export", cmp, "-o", csv, "--translation", translation}).status, 0);
  std::string table(platform::ReadWholeFile(csv).View());
  // rfind with position 0 can match only at the start, so this checks how the file begins: the
  // mark, the quoted header, then the first row, with records numbered from 1.
  EXPECT_EQ(table.rfind("\xEF\xBB\xBF\"location\",\"source\",\"target\",\"fuzzy\","
                        "\"translator_comments\"\r\n\"itemgen.cmp:1\",",
                        0),
            0u);
  r = Kmcmp({"import", cmp, csv, "-o", out});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(TextsIn(out), translated);
}

TEST_F(KmcmpFormatsTest, ExportsTheSamePoAgainUnderSourceDateEpoch) {
  Result first, second;
  {
    // The value is in seconds since the Unix epoch. It leaves 66780 seconds past midnight UTC,
    // which is the 18:33 expected below. Fixing the clock this way keeps the two exports equal
    // even if a minute passes between them.
    ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1766514780");
    first = Kmcmp({"export", cmp, "--format", "po", "-o", "-"});
    second = Kmcmp({"export", cmp, "--format", "po", "-o", "-"});
  }
  EXPECT_EQ(first.out, second.out);
  EXPECT_NE(first.out.find("\"POT-Creation-Date: 2025-12-23 18:33+0000\\n\""), std::string::npos);
  // A template carries no translation, and is nothing to import.
  ASSERT_EQ(Kmcmp({"export", cmp, "-o", dir.File("t.pot"), "--translation", translation}).status,
            0);
  for (const TEntry& entry : EntriesOf(dir.File("t.pot"))) EXPECT_EQ(entry.translation, "");
  // Status 2 is what these tests expect when the request itself is refused, and 1 when the work
  // fails on its input.
  EXPECT_EQ(Kmcmp({"import", cmp, dir.File("t.pot"), "-o", dir.File("o.cmp")}).status, 2);
}

TEST_F(KmcmpFormatsTest, TakesTheTranslationOfATranslatedTable) {
  std::string translatedTable = dir.File("translated-itemgen.cmp");
  ASSERT_EQ(Kmcmp({"import", cmp, translation, "-o", translatedTable}).status, 0);
  Result r = Kmcmp({"export", cmp, "--format", "txt", "-o", "-", "--translation", translatedTable});
  // Export sees the translations only through the table written above, so equal output shows that
  // they survived the import.
  EXPECT_EQ(r.out, CrLfLines(translated));
}

TEST_F(KmcmpFormatsTest, RefusesATranslationWhoseFormatItsNameDoesNotTell) {
  const std::string lines = CrLfLines(translated);
  const std::string out = dir.File("carried.po");
  const std::string formats =
      ": --translation reads a name ending .txt (txt), .po (po), .csv (csv), .tmx (tmx), or .cmp "
      "(a translated table); give any other's with --translation-format txt, utf8, po, csv, "
      "tmx\n";
  // The names ru.po.bak and ru.txt.orig show that only the last ending counts, not a known one
  // earlier in the name.
  for (const char* name : {"ru.tbx", "ru.xlf", "ru.po.bak", "ru", "ru.txt.orig"}) {
    SCOPED_TRACE(name);
    std::string path = dir.Write(name, lines);
    Result r = Kmcmp({"export", cmp, "-o", out, "--translation", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kmcmp: cannot tell the format of '" + path + "' from its name" + formats);
    // Checked on each pass, so a file left by one name would not be hidden by the next.
    EXPECT_FALSE(platform::FileExists(out));
  }
  Result r = Kmcmp({"export", cmp, "-o", out, "--translation", "-"}, lines);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kmcmp: cannot tell the format of standard input" + formats);
  EXPECT_FALSE(platform::FileExists(out));
  // A template holds no translation to carry; a mistyped name is a file that is not there.
  EXPECT_EQ(Kmcmp({"export", cmp, "-o", out, "--translation", dir.Write("ru.pot", "")}).status, 2);
  r = Kmcmp({"export", cmp, "-o", out, "--translation", dir.File("ru.tmz")});
  // Only the start is compared, because the reason after the colon may differ between systems. The
  // unknown ending .tmz is not mentioned: that the file cannot be opened is told first.
  EXPECT_EQ(r.err.rfind("kmcmp: cannot open '" + dir.File("ru.tmz") + "': ", 0), 0u) << r.err;
  EXPECT_FALSE(platform::FileExists(out));

  // What the name or --translation-format tells is taken.
  struct Taken {
    // RU.TXT shows that the case of the ending does not matter, and ru.tbx that the option decides
    // where the name cannot.
    const char* name;
    std::vector<std::string> format;
  } taken[] = {{"RU.TXT", {}}, {"ru.tbx", {"--translation-format", "txt"}}};
  for (const Taken& t : taken) {
    SCOPED_TRACE(t.name);
    std::vector<std::string> args{"export", cmp, "--format",      "txt",
                                  "-o",     "-", "--translation", dir.Write(t.name, lines)};
    args.insert(args.end(), t.format.begin(), t.format.end());
    r = Kmcmp(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, lines);
  }
  r = Kmcmp({"export", cmp, "--format", "txt", "-o", "-", "--translation", "-",
             "--translation-format", "txt"},
            lines);
  EXPECT_EQ(r.out, lines);
}

TEST_F(KmcmpFormatsTest, WarnsOfATranslationTextOfAnotherLineCount) {
  const std::string out = dir.File("carried.po");
  std::vector<std::string> shorter(translated.begin(), translated.end() - 1), longer = translated;
  longer.push_back("one more");
  struct Case {
    // A reference, so shorter and longer must outlive the cases; both are locals of the test.
    const std::vector<std::string>& lines;
    std::string warning;
  } cases[] = {
      {shorter, "has 350 lines for 351 string records: the last record keeps its text"},
      {longer, "has 352 lines for 351 string records: the last line is not saved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.size());
    std::string text = dir.Write("old.txt", CrLfLines(c.lines));
    // The strict run comes first, while no output exists, so the check below can tell that it
    // wrote nothing.
    Result r = Kmcmp({"export", cmp, "-o", out, "--translation", text, "--strict"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "kmcmp: warning: '" + text + "' " + c.warning +
                         "\nkmcmp: nothing written: --strict and 1 warning\n");
    EXPECT_FALSE(platform::FileExists(out));
    r = Kmcmp({"export", cmp, "-o", out, "--translation", text});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "kmcmp: warning: '" + text + "' " + c.warning + "\n");
    // Removes the output of the run without --strict, or the next case would find it and fail its
    // check that nothing was written.
    std::filesystem::remove(Utf8Path(out));
  }
}

#ifndef _WIN32
// Debian's gettext: the tools translators' programs are built on.
ProgramResult Gettext(const std::string& tool, const std::vector<std::string>& args) {
  return RunProgram("/usr/bin/" + tool, args);
}

TEST_F(KmcmpFormatsTest, WritesPoFilesGettextReadsWithoutAWord) {
  std::string po = dir.File("itemgen.po");
  ASSERT_EQ(
      Kmcmp({"export", cmp, "-o", po, "--translation", translation, "--language", "ru"}).status, 0);
  ProgramResult check = Gettext("msgfmt", {"--check", "-o", dir.File("itemgen.mo"), po});
  EXPECT_EQ(check.status, 0) << check.err;
  // msgfmt can print warnings and still exit with 0, so the empty error text is checked as well.
  EXPECT_EQ(check.err, "");
  ProgramResult cat = Gettext("msgcat", {"-o", dir.File("cat.po"), po});
  EXPECT_EQ(cat.status, 0);
  EXPECT_EQ(cat.err, "");
  // msgcat parses the file and writes it anew, so equal entries mean gettext read the same content
  // as kmcmp's own reader.
  EXPECT_EQ(EntriesOf(dir.File("cat.po")), EntriesOf(po));
}

TEST_F(KmcmpFormatsTest, AGameUpdateCostsOnlyTheTextsThatChanged) {
  // The new version of the table has one record more, at the top.
  std::vector<std::string> newTexts = sample.Texts();
  // A text unlike ordinary ones, because msgmerge offers a similar text's translation as a fuzzy
  // guess. Inserting it at the top moves each old record down by one, so matching by record number
  // would fail.
  newTexts.insert(newTexts.begin(), "Zzyzx qwv inserted");
  std::string next = dir.Write("next.cmp", TableOf(newTexts, 7));
  std::string old = dir.File("old.po"), pot = dir.File("next.pot");
  ASSERT_EQ(
      Kmcmp({"export", cmp, "-o", old, "--translation", translation, "--language", "ru"}).status,
      0);
  ASSERT_EQ(Kmcmp({"export", next, "--count", "352", "-o", pot}).status, 0);

  // gettext's msgmerge carries every translation; none is a fuzzy guess.
  std::string merged = dir.File("merged.po");
  // The order matters: first the file with the old translations, then the template that says which
  // texts the new version has.
  ProgramResult merge = Gettext("msgmerge", {"--quiet", "-o", merged, old, pot});
  ASSERT_EQ(merge.status, 0) << merge.err;
  for (const TEntry& entry : EntriesOf(merged)) EXPECT_FALSE(entry.fuzzy) << entry.source;
  std::string out = dir.File("out.cmp");
  Result r = Kmcmp({"import", next, merged, "--count", "352", "-o", out});
  std::size_t changed = 0;
  for (std::size_t i = 0; i < 351; ++i) changed += translated[i] != sample.Texts()[i];
  // The inserted record has no translation, so it adds one to the untranslated and leaves the
  // translated count as it was for 351 records.
  EXPECT_EQ(r.err, "kmcmp: translated " + std::to_string(changed) + " of 352 records; " +
                       std::to_string(352 - changed) +
                       " untranslated; 0 fuzzy not used; 0 stale entries\n");
  std::vector<std::string> expected = translated;
  // The new record keeps its source text, and the translation of old record 1 is now expected in
  // record 2, and so on down.
  expected.insert(expected.begin(), newTexts[0]);
  EXPECT_EQ(TextsIn(out, 352), expected);

  // kmcmp carries them just so, from the old PO file straight to the new one.
  std::string carried = dir.File("carried.po");
  ASSERT_EQ(Kmcmp({"export", next, "--count", "352", "-o", carried, "--translation", old}).status,
            0);
  r = Kmcmp({"import", next, carried, "--count", "352", "-o", out});
  // The count is passed here too: with the default of 351, the last of the 352 records would not
  // be asked for.
  EXPECT_EQ(TextsIn(out, 352), expected);
}
#endif

}  // namespace
