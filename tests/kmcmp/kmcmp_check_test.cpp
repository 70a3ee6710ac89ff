// kmcmp check, and the checks import runs: a translation with planted faults
// is found at fault exactly there, in PO, CSV and text form; gettext's msgfmt
// and Translate Toolkit's pofilter, given the PO file kmcmp exports with its
// c-format flags, find fault with the same entries.
#include <gtest/gtest.h>

#include <regex>

#include <map>
#include <set>
#include <sstream>

#include "platform/files.h"
#include "support/cmp_builder.h"
#include "support/kmcmp_runner.h"
#include "support/planted_faults.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "textfile/po.h"

namespace {

// The planted table's record count. Several tests below spell it as a literal 12, in --count and
// in the expected summaries, so a record added to kPlanted means changing those with it.
constexpr std::size_t kRecords = kPlantedRecords;

// "record key severity" of each line a check printed.
std::multiset<std::string> FoundIn(const std::string& out) {
  // A multiset, so that a finding printed twice for one record shows up as a difference instead of
  // merging into one.
  std::multiset<std::string> found;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::size_t at = line.find(": record ");
    // The summary line speaks of "records" but has no ": record ", so it is passed over here.
    if (at == std::string::npos) continue;
    // 9 is the length of ": record ". From "t.po:5: record 1: error: [format] the source has" the
    // number is "1", the severity "error" and the key "format", which gives "1 format error".
    std::size_t number = at + 9, colon = line.find(": ", number);
    // The search for the bracket starts after the record number, so a bracket in the file's path
    // cannot be taken for the key.
    std::size_t key = line.find('[', colon), keyEnd = line.find(']', key);
    std::string severity = line.substr(colon + 2, line.find(':', colon + 2) - colon - 2);
    found.insert(line.substr(number, colon - number) + " " +
                 line.substr(key + 1, keyEnd - key - 1) + " " + severity);
  }
  return found;
}

class KmcmpCheckTest : public testing::Test {
 protected:
  KmcmpCheckTest() {
    table = dir.Write("fixture.cmp", PlantedTable());
    // The font's characters: ASCII and Cyrillic but 'Ё' and 'ё'.
    std::string characters;
    // Stops before 0x7F, the delete character, so only printable ASCII goes in.
    for (char32_t c = 0x20; c < 0x7F; ++c) characters += static_cast<char>(c);
    characters += "\n";
    // U+0410 to U+044F is one run of 64 letters. U+0401 and U+0451 lie outside it, and the
    // [charset] warning for record 10 rests on that gap.
    for (char32_t c = 0x410; c <= 0x44F; ++c) AppendUtf8(characters, c);
    charset = dir.Write("font.txt", characters);
  }

  static std::string Utf8(const char* cp1251) { return TCodePage::Default().ToUtf8(cp1251); }
  // An untranslated record gives its source, so that the text file keeps a line for it. The
  // summary must still count it as untranslated, as it does in the PO and CSV forms.
  static std::string Translated(std::size_t i) {
    return *kPlanted[i].translation != '\0' ? kPlanted[i].translation : kPlanted[i].source;
  }
  // The translation as a text file (a tab for the line break, which no line
  // holds), a PO file and a CSV table.
  std::string TextFile() {
    std::string text;
    for (std::size_t i = 0; i < kRecords; ++i) {
      std::string line = Translated(i);
      // A text file is matched to the table by line position, so a real line break would split
      // record 7 in two and shift the records after it. The tab must still raise the [control]
      // error, because the same faults are expected of all three forms.
      for (char& c : line) c = c == '\n' ? '\t' : c;
      text += line + "\r\n";
    }
    return dir.Write("t.txt", text);
  }
  std::string PoFile() { return dir.Write("t.po", PlantedPo()); }
  // Locations count records from 1. The quotes keep a comma or a line break inside its field, but
  // nothing here doubles a quote, so the planted texts must hold none. An untranslated record has
  // an empty target.
  std::string CsvFile() {
    std::string csv = "location,source,target\n";
    for (std::size_t i = 0; i < kRecords; ++i) {
      csv += "fixture.cmp:" + std::to_string(i + 1) + ",\"" + Utf8(kPlanted[i].source) + "\",\"" +
             Utf8(kPlanted[i].translation) + "\"\n";
    }
    return dir.Write("t.csv", csv);
  }

  // The limit of 20 bytes and the character list are what bring out the [length] and [charset]
  // findings. Tests that call Kmcmp directly without these options must not expect them.
  Result Check(const std::string& translation) {
    return Kmcmp({"check", table, translation, "--count", std::to_string(kRecords), "--max-length",
                  "20", "--charset", charset});
  }

  // What FoundIn should return. An empty `found` marks a record without a fault; otherwise it has
  // to read "key severity", as in "format error", to give "1 format error" for index 0.
  static std::multiset<std::string> PlantedFaults() {
    std::multiset<std::string> planted;
    for (std::size_t i = 0; i < kRecords; ++i) {
      if (*kPlanted[i].found != '\0')
        planted.insert(std::to_string(i + 1) + " " + kPlanted[i].found);
    }
    return planted;
  }

  TempDir dir;
  std::string table, charset;
};

TEST_F(KmcmpCheckTest, FindsThePlantedFaultsAndNoOthersInEachForm) {
  // The three files have different names and are all written before the first check runs; the
  // trace tells which form failed.
  for (const std::string& translation : {TextFile(), PoFile(), CsvFile()}) {
    SCOPED_TRACE(translation);
    Result r = Check(translation);
    EXPECT_EQ(r.status, 1);  // errors
    EXPECT_EQ(FoundIn(r.out), PlantedFaults()) << r.out;
    // The errors are records 1 to 4 (format), 7 (control) and 9 (length), the warnings 8 (spaces)
    // and 10 (charset). One finding per record makes 8 records. The leading line break holds the
    // summary to the start of a line, so that "16 errors" would not match.
    EXPECT_NE(r.out.find("\n6 errors and 2 warnings in 8 of 12 records; 1 untranslated\n"),
              std::string::npos)
        << r.out;
  }
}

TEST_F(KmcmpCheckTest, NamesEachFindingWhereItsTranslationStands) {
  std::string po = PoFile();
  Result r = Check(po);
  // The msgstr lines: the header takes two, each entry three.
  EXPECT_NE(r.out.find(po + ":5: record 1: error: [format] the source has %s; the translation has "
                            "none\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(po + ":8: record 2: error: [format] the source has %d then %s; the "
                            "translation has %s then %d\n"),
            std::string::npos);
  // This finding gives a column after the line, 23:12, because the fault is at one character and
  // not in the text as a whole.
  EXPECT_NE(r.out.find(po + ":23:12: record 7: error: [control] a line break (\\n) cannot be "
                            "stored"),
            std::string::npos);
  EXPECT_NE(r.out.find(po + ":26: record 8: warning: [spaces] the source begins with 1 space; the "
                            "translation with none\n"),
            std::string::npos);
  // The 20 is the --max-length that Check passes, and the length is counted in bytes.
  EXPECT_NE(r.out.find(po + ":29: record 9: error: [length] the translation is 22 bytes, more "
                            "than the 20 the game holds\n"),
            std::string::npos);
  // The two escaped bytes are U+0401 in UTF-8, so the message shows the character in UTF-8
  // although the table holds Windows-1251.
  EXPECT_NE(r.out.find(po +
                       ":32: record 10: warning: [charset] '\xD0\x81' (U+0401) is not among "
                       "the characters of '" +
                       charset + "'\n"),
            std::string::npos);
  // Clean: nothing but the summary, and exit 0.
  Result clean = Kmcmp({"check", table, dir.Write("clean.txt", ""), "--count", "12"});
  // An empty text file translates nothing. Untranslated records are counted but are no fault, so
  // the exit status stays 0.
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "0 errors and 0 warnings in 0 of 12 records; 12 untranslated\n");
}

TEST_F(KmcmpCheckTest, ImportStopsAtTheErrorsUnlessToldToSkipThem) {
  // The old contents serve as a marker: if they are still there after an import, the output file
  // was not touched.
  std::string out = dir.Write("out.cmp", "previous");
  std::string po = PoFile();
  // Without --strict it is the errors alone that stop this import; the [spaces] warning would not.
  Result r = Kmcmp({"import", table, po, "--count", "12", "-o", out, "--max-length", "20"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(platform::ReadWholeFile(out), "previous");
  EXPECT_NE(r.err.find("nothing written: "), std::string::npos) << r.err;

  // Without the line break, and with the format and length checks skipped, it goes on.
  std::string text = TextFile();
  // The text form holds a tab where the PO file has a line break, and "control" is skipped for
  // that tab. With format, length and control off, no planted error is left, only warnings.
  r = Kmcmp({"import", table, text, "--count", "12", "-o", out, "--skip-check",
             "format,length,control", "--force"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("[format]"), std::string::npos);
  EXPECT_NE(r.err.find("[spaces]"), std::string::npos);  // warnings are told still
}

// One count everywhere: a catalog entry with a translation is translated, one
// equal to its source too; the report and the summary say the same.
TEST(KmcmpCounts, CountATranslationEqualToItsSourceAsTranslated) {
  // A table of its own, with one record for each way of counting: a real translation, a text equal
  // to its source without a format, one with a format, and an empty translation.
  TempDir dir;
  CmpBuilder file;
  for (const char* text : {"Sword", "007", "Gold %d", "Ring"}) file.Word(0x80000001u).Record(text);
  std::string cmp = dir.Write("t.cmp", file.Get());
  struct Case {
    std::string name, contents;
  } cases[] = {
      {"t.po",
       "msgid \"Sword\"\nmsgstr \"\xD0\x9C\xD0\xB5\xD1\x87\"\n\nmsgid \"007\"\nmsgstr \"007\"\n\n"
       "msgid \"Gold %d\"\nmsgstr \"Gold %d\"\n\nmsgid \"Ring\"\nmsgstr \"\"\n"},
      {"t.csv",
       "location,source,target\nt.cmp:1,Sword,\xD0\x9C\xD0\xB5\xD1\x87\nt.cmp:2,007,007\n"
       "t.cmp:3,Gold %d,Gold %d\nt.cmp:4,Ring,\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = Kmcmp({"check", cmp, dir.Write(c.name, c.contents), "--count", "4"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Sword, 007 and Gold %d make the 3; only Ring, with its empty target, is untranslated.
    // Comparing the whole of stderr also shows that the count of translated records goes there,
    // while the check's own summary goes to stdout.
    EXPECT_EQ(r.err,
              "kmcmp: translated 3 of 4 records; 1 untranslated; 0 fuzzy not used; 0 stale "
              "entries\n");
    EXPECT_EQ(r.out, "0 errors and 0 warnings in 0 of 4 records; 1 untranslated\n");
  }
}

// A glossary's terms and the consistency of the whole table, as kmcmp check
// tells them and import --strict refuses them: six records, of which the
// second loses the term "sword", "Blade" takes the translation of "Sword",
// and "Cancel" is translated two ways.
class KmcmpTermsTest : public testing::Test {
 protected:
  KmcmpTermsTest() {
    CmpBuilder file;
    for (const char* text :
         {"Sword", "Steel sword", "Blade", "Cancel", "Cancel", "Sword of kings"}) {
      file.Word(0x80000001u).Record(text);
    }
    table = dir.Write("t.cmp", file.Get());
    csv = dir.Write("t.csv",
                    "location,source,target\n"
                    "t.cmp:1,Sword,Меч\n"
                    "t.cmp:2,Steel sword,Стальной клинок\n"
                    "t.cmp:3,Blade,Меч\n"
                    "t.cmp:4,Cancel,Отмена\n"
                    "t.cmp:5,Cancel,Не удалять\n"
                    "t.cmp:6,Sword of kings,Меч королей\n");
    // The term has to match regardless of case and with any ending: records 1 and 6 begin with a
    // capital "Меч" and must draw no warning, while "Стальной клинок" in record 2 must.
    glossary = dir.Write("terms.csv", "sword,меч*\n");
  }

  // The limit of 40 bytes is wide enough for these translations, so no [length] error mixes with
  // the warnings under test. `more` is appended last.
  Result Check(const std::string& translation, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"check",        table, translation,  "--count", "6",
                                  "--max-length", "40",  "--glossary", glossary};
    args.insert(args.end(), more.begin(), more.end());
    return Kmcmp(args);
  }
  // The lines `translation` (its three places) gets from check.
  std::string Found(const std::string& translation, std::size_t glossaryLine, std::size_t firstLine,
                    std::size_t cancelLine) {
    // The glossary finding on record 2 comes before the consistency finding on record 1, so the
    // output is not simply in record order. A consistency warning stands at the first record of
    // its group, 1 or 4; records 3 and 5 are named in the message but not counted, hence 3
    // warnings in 3 records.
    return translation + ":" + std::to_string(glossaryLine) +
           ": record 2: warning: [glossary] the source has \"sword\"; the translation has none "
           "of \"меч*\"\n" +
           translation + ":" + std::to_string(firstLine) +
           ": record 1: warning: [consistency] \"Меч\" is the translation of 2 texts: "
           "\"Sword\" (record 1), \"Blade\" (record 3)\n" +
           translation + ":" + std::to_string(cancelLine) +
           ": record 4: warning: [consistency] \"Cancel\" is translated 2 ways: \"Отмена\" "
           "(record 4), \"Не удалять\" (record 5)\n"
           "0 errors and 3 warnings in 3 of 6 records; 0 untranslated\n";
  }

  TempDir dir;
  std::string table, csv, glossary;
};

TEST_F(KmcmpTermsTest, CheckTellsTheGlossaryAndConsistencyWarningsWhereTheyStand) {
  Result r = Check(csv);
  EXPECT_EQ(r.status, 0) << r.err;  // warnings only
  EXPECT_EQ(r.out, Found(csv, 3, 2, 5));
  // The same from the PO file export writes of it: "Cancel" in two entries.
  std::string po = dir.File("t.po");
  // An assertion, since the check that follows needs the file this export writes.
  ASSERT_EQ(Kmcmp({"export", table, "--count", "6", "--translation", csv, "-o", po}).status, 0);
  r = Check(po);
  // These numbers depend on how export lays out its header, comments and entries, which is why a
  // failure prints the whole PO file. A change to that layout has to be followed here.
  EXPECT_EQ(r.out, Found(po, 20, 16, 29)) << platform::ReadWholeFile(po);
  // Each is a check as any other: skipped, it says nothing.
  r = Check(csv, {"--skip-check", "glossary"});
  EXPECT_EQ(r.out.find("[glossary]"), std::string::npos) << r.out;
  // The two consistency warnings remain, at records 1 and 4.
  EXPECT_NE(r.out.find("0 errors and 2 warnings in 2 of 6 records"), std::string::npos) << r.out;
  // --skip-check takes several keys separated by commas.
  r = Check(csv, {"--skip-check", "glossary,consistency"});
  EXPECT_EQ(r.out, "0 errors and 0 warnings in 0 of 6 records; 0 untranslated\n");
  // Without --glossary, consistency alone.
  r = Kmcmp({"check", table, csv, "--count", "6", "--max-length", "40"});
  EXPECT_NE(r.out.find("0 errors and 2 warnings in 2 of 6 records"), std::string::npos) << r.out;
}

TEST_F(KmcmpTermsTest, ImportStrictRefusesTheirWarningsUnlessTheyAreSkipped) {
  std::string out = dir.Write("out.cmp", "previous");
  // The same warnings that leave check with status 0 make import fail under --strict.
  Result r = Kmcmp({"import", table, csv, "--count", "6", "--max-length", "40", "--glossary",
                    glossary, "--strict", "-o", out});
  EXPECT_EQ(r.status, 1);
  // Import tells its findings on stderr, with "kmcmp: " before the place; check prints them on
  // stdout without that prefix.
  EXPECT_NE(r.err.find("kmcmp: " + csv + ":3: record 2: warning: [glossary] "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("kmcmp: nothing written: --strict and 3 warnings\n"), std::string::npos)
      << r.err;
  EXPECT_EQ(platform::ReadWholeFile(out), "previous");
  // With both checks skipped there is no warning left for --strict to refuse, so the import goes
  // through.
  r = Kmcmp({"import", table, csv, "--count", "6", "--max-length", "40", "--glossary", glossary,
             "--strict", "--skip-check", "glossary,consistency", "-o", out});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(platform::ReadWholeFile(out), "previous");
}

TEST_F(KmcmpTermsTest, RefusesAGlossaryItCannotReadNamingItsPlace) {
  std::string out = dir.Write("out.cmp", "previous");
  // Only the path is made here; no file is written to it, so opening it must fail.
  std::string missing = dir.File("none.csv");
  std::string oneColumn = dir.Write("one.csv", "source,target\nsword,меч*\nshield\n");
  struct Case {
    std::string glossary, said;
  } cases[] = {
      {missing, "kmcmp: cannot open '" + missing + "': "},
      {oneColumn,
       "kmcmp: " + oneColumn + ":3: this row has 1 field: it has no source or no target\n"},
  };
  for (const Case& c : cases) {
    for (const char* command : {"check", "import"}) {
      SCOPED_TRACE(std::string(command) + " " + c.glossary);
      std::vector<std::string> args{command, table, csv, "--count", "6", "--glossary", c.glossary};
      // Only import is given an output file. For check, the comparison of `out` below merely shows
      // that the file was left alone.
      if (std::string(command) == "import") args.insert(args.end(), {"-o", out});
      Result r = Kmcmp(args);
      EXPECT_EQ(r.status, 1);
      // Only the beginning is compared, because the reason a file cannot be opened comes after it
      // and is worded by the system.
      EXPECT_TRUE(r.err.starts_with(c.said)) << r.err;
      // The glossary has to be refused before any finding or summary is printed.
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(platform::ReadWholeFile(out), "previous");
    }
  }
}

#ifndef _WIN32
// The PO file kmcmp exports with the translation, c-format flags and all,
// with every entry approved as it is: kmcmp writes the translations its
// checks find wrong fuzzy, which msgfmt and pofilter would not look at.
std::string ExportPo(const TempDir& dir, const std::string& table, const std::string& text) {
  // Export writes this file, and the approved text then replaces it under the same name, so the
  // path returned holds no fuzzy entries.
  std::string po = dir.File("oracle.po");
  Result r = Kmcmp(
      {"export", table, "--count", "12", "-o", po, "--translation", text, "--language", "ru"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string written(platform::ReadWholeFile(po).View());
  EXPECT_NE(written.find("#. [format] "), std::string::npos);
  // While the faulty entries are fuzzy, msgfmt accepts the file. This shows that the failure the
  // next test expects comes from the entries approved below and not from the file's form.
  EXPECT_EQ(RunProgram("/usr/bin/msgfmt", {"-c", "-o", "/dev/null", po}).status, 0);
  // A flag line that says only fuzzy goes entirely, line break included. The next replacement
  // turns "#, fuzzy, c-format" into "#, c-format", keeping the flag that msgfmt needs to compare
  // formats.
  written = std::regex_replace(written, std::regex("#, fuzzy\n"), "");
  return dir.Write("oracle.po", std::regex_replace(written, std::regex("#, fuzzy, "), "#, "));
}

// The records of the entries at `lines` (their msgstr lines) of `po`.
std::set<std::uint32_t> RecordsAt(const std::string& po, const std::set<std::size_t>& lines) {
  // ReadPo requires a place for its findings; they are not looked at here.
  TFindings findings;
  std::set<std::uint32_t> records;
  for (const TEntry& entry :
       ReadPo(platform::ReadWholeFile(po), po, TCodePage::Default(), findings)) {
    if (!lines.contains(entry.translationLine)) continue;
    for (std::size_t i = 0; i < kRecords; ++i) {
      // Entries are matched by source text, not by their order in the file. Planted records with
      // the same source would all be added.
      if (entry.source == kPlanted[i].source) records.insert(static_cast<std::uint32_t>(i + 1));
    }
  }
  return records;
}

std::set<std::uint32_t> FormatFaults(const std::string& out) {
  std::set<std::uint32_t> records;
  for (const std::string& found : FoundIn(out)) {
    // The spaces on both sides match the key as a whole word. std::stoul reads the digits at the
    // front and stops at the space, so "1 format error" gives 1.
    if (found.find(" format ") != std::string::npos) records.insert(std::stoul(found));
  }
  return records;
}

TEST_F(KmcmpCheckTest, MsgfmtFindsFaultWithTheSameFormatsAsTheFormatCheck) {
  std::string po = ExportPo(dir, table, TextFile());
  EXPECT_NE(platform::ReadWholeFile(po).View().find("#, c-format\nmsgid \"You have %s\""),
            std::string::npos);
  ProgramResult msgfmt = RunProgram("/usr/bin/msgfmt", {"-c", "-o", "/dev/null", po});
  EXPECT_NE(msgfmt.status, 0);
  std::set<std::size_t> lines;
  std::istringstream said(msgfmt.err);
  for (std::string line; std::getline(said, line);) {
    // msgfmt puts "path:line:" before what it says of an entry, and the + 1 steps over the colon.
    // Its closing count of errors does not begin with the path and is passed over. Several
    // messages for one line merge in the set.
    if (line.starts_with(po + ":")) lines.insert(std::stoul(line.substr(po.size() + 1)));
  }
  EXPECT_EQ(RecordsAt(po, lines), FormatFaults(Check(po).out)) << msgfmt.err;
  // Pins the records themselves, as two empty sets would also satisfy the comparison above.
  EXPECT_EQ(FormatFaults(Check(po).out), (std::set<std::uint32_t>{1, 2, 3, 4}));
}

TEST_F(KmcmpCheckTest, PofilterFlagsTheSameEntriesAsTheFormatCheck) {
  std::string po = ExportPo(dir, table, TextFile());
  std::string flagged = dir.File("flagged.po");
  // pofilter writes the entries that fail its printf test to the second file, so what is read back
  // from there is the list of faults.
  ProgramResult pofilter = RunProgram("/usr/bin/pofilter", {"-t", "printf", po, flagged});
  ASSERT_EQ(pofilter.status, 0) << pofilter.err;
  TFindings findings;
  std::set<std::uint32_t> records;
  for (const TEntry& entry :
       ReadPo(platform::ReadWholeFile(flagged), flagged, TCodePage::Default(), findings)) {
    // The PO header is an entry with an empty msgid and stands for no record.
    if (entry.source.empty()) continue;
    for (std::size_t i = 0; i < kRecords; ++i) {
      if (entry.source == kPlanted[i].source) records.insert(static_cast<std::uint32_t>(i + 1));
    }
  }
  EXPECT_EQ(records, FormatFaults(Check(po).out));
}
#endif

}  // namespace
