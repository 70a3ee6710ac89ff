/*
 * Checks how a catalog becomes a PO file and how a PO file becomes a catalog, by exact output and
 * exact lists of problems. Live entries hold text in the table's code page, obsolete ones keep
 * UTF-8, and the file is UTF-8 unless its header or the options say otherwise. Faulty input throws
 * a TTextError; what can be passed over goes into the findings and reading goes on. The charset
 * tests go through ReadPoFile, the earlier ones hand text straight to ReadPo. Some tests read back
 * what they wrote or ask msgfmt for its verdict.
 */
#include "textfile/po.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "support/printers.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include "textfile/text_error.h"

namespace {

TEST(WritePo, WritesTheHeaderAndEscapesOnlyQuotesAndBackslashesInATablesTexts) {
  // CF F0 E8 in Windows-1251 is written as D0 9F D1 80 D0 B8 in UTF-8. Entries keep the catalog's
  // order, so records 1 and 3, which share an entry and its reference line, come before record 2.
  TCatalog catalog{{std::nullopt, "Say \"hi\" \\ bye", "\xCF\xF0\xE8", {1, 3}},
                   {"#2", "Ring", "", {2}}};
  TPoHeader header{"mono.cmp", "ru", "kmcmp 9.9", 1766514780};  // 2025-12-23 18:33 UTC
  EXPECT_EQ(WritePo(header, catalog, TCodePage::Default(), false),
            "msgid \"\"\nmsgstr \"\"\n"
            "\"Project-Id-Version: mono.cmp\\n\"\n"
            "\"POT-Creation-Date: 2025-12-23 18:33+0000\\n\"\n"
            "\"PO-Revision-Date: 2025-12-23 18:33+0000\\n\"\n"
            "\"Last-Translator: \\n\"\n"
            "\"Language-Team: \\n\"\n"
            "\"Language: ru\\n\"\n"
            "\"MIME-Version: 1.0\\n\"\n"
            "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
            "\"Content-Transfer-Encoding: 8bit\\n\"\n"
            "\"X-Generator: kmcmp 9.9\\n\"\n"
            "\n#: mono.cmp:1 mono.cmp:3\n"
            "msgid \"Say \\\"hi\\\" \\\\ bye\"\n"
            "msgstr \"\xD0\x9F\xD1\x80\xD0\xB8\"\n"
            "\n#: mono.cmp:2\nmsgctxt \"#2\"\nmsgid \"Ring\"\nmsgstr \"\"\n");
  std::string templateOnly = WritePo(header, catalog, TCodePage::Default(), true);
  EXPECT_NE(templateOnly.find("msgid \"Say \\\"hi\\\" \\\\ bye\"\nmsgstr \"\"\n"),
            std::string::npos);
}

TEST(WritePo, EscapesWhatPoEscapesAndRefusesWhatNoPoFileCarries) {
  TPoHeader header{"bad\nname.cmp", "ru", "kmcmp", 0};
  // A translation with a newline inside is split after it, below an empty first string. Byte 0x01
  // becomes a three-digit octal escape, while the tab has a short one of its own.
  TCatalog catalog{{std::nullopt, "Lines", "one\ntwo\tthree\x01", {1}}};
  std::string po = WritePo(header, catalog, TCodePage::Default(), false);
  // A control byte in the table's name would end the header's field and the reference.
  EXPECT_NE(po.find("\"Project-Id-Version: bad?name.cmp\\n\"\n"), std::string::npos) << po;
  EXPECT_NE(po.find("#: bad?name.cmp:1\n"), std::string::npos);
  EXPECT_NE(po.find("msgstr \"\"\n\"one\\n\"\n\"two\\tthree\\001\"\n"), std::string::npos) << po;
  TFindings findings;
  TCatalog read = ReadPo(po, "t.po", TCodePage::Default(), findings);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].translation, catalog[0].translation);

  // Byte 4 separates a context in the files msgfmt makes of a PO file.
  catalog[0].translation = "a\x04";
  try {
    WritePo(header, catalog, TCodePage::Default(), false);
    FAIL();
  } catch (const TTextError& error) {
    EXPECT_EQ(error.Problems(), (std::vector<std::string>{
                                    "the text or translation of record 1 holds byte 0x04, which "
                                    "a PO file cannot carry"}));
  }
}

TEST(WritePo, FlagsPrintfFormatsAndTheLengthTheGameHolds) {
  TPoHeader header{"t.cmp", "ru", "kmcmp", 0};
  // The c-format flag follows from the source text: '%d' and '%s' are conversions, while '100%'
  // ends before one could start. The third entry is also fuzzy by its fifth member, so its flag
  // line carries both flags.
  TCatalog catalog{{std::nullopt, "Has %d gold", "", {1}},
                   {std::nullopt, "100%", "", {2}},
                   {std::nullopt, "50% off %s", "", {3}, true}};
  std::string po = WritePo(header, catalog, TCodePage::Default(), false, 24);
  EXPECT_NE(po.find("#. at most 24 bytes\n#: t.cmp:1\n#, c-format\nmsgid \"Has %d gold\""),
            std::string::npos)
      << po;
  EXPECT_NE(po.find("#: t.cmp:2\nmsgid \"100%\""), std::string::npos);  // no conversion
  EXPECT_NE(po.find("#: t.cmp:3\n#, fuzzy, c-format\nmsgid"), std::string::npos);
}

TEST(ReadPo, ReadsWhatTranslatorsToolsWrite) {
  const char* po =
      "# translator's comment\n"
      "msgid \"\"\n"
      "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "#: t.cmp:1\n"
      "#, c-format, fuzzy\n"
      "msgid \"Sword\"\n"
      "msgstr \"\"\n"
      "\"\xD0\x9C\xD0\xB5\xD1\x87 \"\n"  // continued on the next line
      "\"\\\"\\\\\\t\\n\"\n"
      "\r\n"
      "#. extracted\n"
      "msgctxt \"2\"\n"
      "msgid \"Ring\"\n"
      "msgstr \"R\"\n"
      "#~ msgid \"Old\"\n"
      "#~ msgstr \"Obsolete\"\n"
      "msgid \"One\"\n"
      "msgid_plural \"Many\"\n"
      "msgstr[0] \"x\"\n"
      "msgstr[1] \"y\"\n";
  TFindings findings;
  TCatalog catalog = ReadPo(po, "t.po", TCodePage::Default(), findings);
  EXPECT_EQ(catalog, (TCatalog{
                         {std::nullopt, "Sword", "\xCC\xE5\xF7 \"\\\t\n", {}, true, 7},
                         {"2", "Ring", "R", {}, false, 13},
                     }));
  // A plural entry is passed over with a finding at the line of its msgid, so it does not cost the
  // rest of the file.
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].message,
            "t.po:18: a plural entry (msgid_plural) is skipped: a table's texts have no plural "
            "forms");
}

// A PO file as Poedit, polib and msgmerge leave it: what each of its lines
// becomes when it is read, and how it is written again.
TEST(ReadPo, KeepsWhatTranslatorsToolsAddAndWritesItBack) {
  const char* po =
      "# Russian translation of itemgen.\n"
      "#\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Project-Id-Version: old.cmp\\n\"\n"
      "\"Last-Translator: Ivan <ivan@example.org>\\n\"\n"
      "\"Language: ru\\n\"\n"
      "\"Plural-Forms: nplurals=3; plural=(n%10==1 ? 0 : 1);\\n\"\n"
      "\"X-Generator: Poedit 3.4\\n\"\n"
      "\n"
      "# ask the designer\n"
      "#. at most 16 bytes\n"
      "#: old.cmp:1\n"
      "#, fuzzy, c-format, no-wrap\n"
      "#| msgctxt \"#1\"\n"
      "#| msgid \"\"\n"
      "#| \"Gold %d\\n\"\n"
      "#| \"coins\"\n"
      "msgid \"Gold: %d\"\n"
      "msgstr \"\xD0\x97\xD0\xBE\xD0\xBB\xD0\xBE\xD1\x82\xD0\xBE: %d\"\n"
      "\n"
      "# kept aside\n"
      "#, fuzzy\n"
      "#~| msgid \"Olde\"\n"
      "#~ msgctxt \"#2\"\n"
      "#~ msgid \"Old\"\n"
      "#~ msgstr \"\"\n"
      "#~ \"\xE2\x98\x83\\n\"\n"  // a snowman: no code page's, kept as it is
      "#~ \"two\"\n";
  TFindings findings;
  TCatalog catalog = ReadPo(po, "t.po", TCodePage::Default(), findings);
  ASSERT_EQ(catalog.size(), 1u);
  const TEntry& entry = catalog[0];
  EXPECT_TRUE(entry.fuzzy);
  EXPECT_EQ(entry.line, 19u);
  EXPECT_EQ(entry.translation, "\xC7\xEE\xEB\xEE\xF2\xEE: %d");
  // Of the three flags only no-wrap is kept as a note: fuzzy has a member of its own, and c-format
  // is worked out from the source when writing. The '#|' strings are joined, so the previous
  // source is 'Gold %d', a newline and 'coins'.
  EXPECT_EQ(entry.notes, (TEntryNotes{{"ask the designer"}, {"no-wrap"}, "#1", "Gold %d\ncoins"}));
  // A bare '#' counts as an empty comment line, so that it can be written back in its place.
  EXPECT_EQ(catalog.kept.headerComments,
            (std::vector<std::string>{"Russian translation of itemgen.", ""}));
  EXPECT_EQ(catalog.kept.headerFields,
            (std::vector<std::pair<std::string, std::string>>{
                {"Project-Id-Version", "old.cmp"},
                {"Last-Translator", "Ivan <ivan@example.org>"},
                {"Language", "ru"},
                {"Plural-Forms", "nplurals=3; plural=(n%10==1 ? 0 : 1);"},
                {"X-Generator", "Poedit 3.4"}}));
  ASSERT_EQ(catalog.kept.obsolete.size(), 1u);
  const TEntry& old = catalog.kept.obsolete[0];
  EXPECT_EQ(old.context, "#2");
  EXPECT_EQ(old.source, "Old");
  // In a live translation the snowman would be a problem; in an obsolete entry it stays as UTF-8
  // and raises none.
  EXPECT_EQ(old.translation, "\xE2\x98\x83\ntwo");
  EXPECT_TRUE(old.fuzzy);
  EXPECT_EQ(old.notes, (TEntryNotes{{"kept aside"}, {}, std::nullopt, "Olde"}));

  // Written again: kmcmp's own header fields and #. and #: lines anew, the rest as read.
  catalog[0].records = {3};
  // The empty language leaves the file's own 'Language: ru' in place, while the table name and
  // generator given here replace the old ones.
  TPoHeader header{"new.cmp", "", "kmcmp 9.9", 0};
  std::string written = WritePo(header, catalog, TCodePage::Default(), false);
  // Parts span several lines where order matters: a field such as Plural-Forms goes after the
  // standard ones and before X-Generator, and an entry runs from the translator's comment to
  // reference, flags, previous text and msgid.
  for (const char* part : {
           "# Russian translation of itemgen.\n#\nmsgid \"\"\n",
           "\"Project-Id-Version: new.cmp\\n\"\n",
           "\"Last-Translator: Ivan <ivan@example.org>\\n\"\n\"Language-Team: \\n\"\n"
           "\"Language: ru\\n\"\n",
           "\"Content-Transfer-Encoding: 8bit\\n\"\n"
           "\"Plural-Forms: nplurals=3; plural=(n%10==1 ? 0 : 1);\\n\"\n"
           "\"X-Generator: kmcmp 9.9\\n\"\n\n",
           "\n# ask the designer\n#: new.cmp:3\n#, fuzzy, c-format, no-wrap\n#| msgctxt \"#1\"\n"
           "#| msgid \"\"\n#| \"Gold %d\\n\"\n#| \"coins\"\nmsgid \"Gold: %d\"\n",
           "\n# kept aside\n#, fuzzy\n#~| msgid \"Olde\"\n#~ msgctxt \"#2\"\n#~ msgid \"Old\"\n"
           "#~ msgstr \"\"\n#~ \"\xE2\x98\x83\\n\"\n#~ \"two\"\n",
       }) {
    EXPECT_NE(written.find(part), std::string::npos) << part << "\nin\n" << written;
  }
  EXPECT_EQ(written.find("Poedit"), std::string::npos);
  EXPECT_EQ(written.find("at most"), std::string::npos);
  // And read again, the same.
  TCatalog again = ReadPo(written, "t.po", TCodePage::Default(), findings);
  ASSERT_EQ(again.size(), 1u);
  ASSERT_EQ(again.kept.obsolete.size(), 1u);
  // Line numbers change with the layout, and records are not read from references, so these are
  // copied over before the catalogs are compared as wholes.
  again[0].line = catalog[0].line;
  again[0].records = catalog[0].records;
  again.kept.obsolete[0].line = old.line;
  EXPECT_EQ(again, catalog);
  EXPECT_EQ(again.kept.obsolete, catalog.kept.obsolete);
  EXPECT_EQ(again.kept.headerComments, catalog.kept.headerComments);
  // A template holds the texts alone.
  std::string pot = WritePo(header, catalog, TCodePage::Default(), true);
  for (const char* gone : {"Ivan", "ask the designer", "fuzzy", "#|", "#~", "no-wrap"}) {
    EXPECT_EQ(pot.find(gone), std::string::npos) << gone;
  }
}

TEST(ReadPo, KeepsAnEntryOfASourceNoTableHoldsAsObsoleteWrittenOnce) {
  // A snowman is in no code page of a table: the entry is for no record.
  const char* po =
      "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
      "msgid \"Snow \xE2\x98\x83\"\nmsgstr \"Sneg\"\n\n"
      "msgid \"Fire\"\nmsgstr \"Ogon\"\n";
  TFindings findings;
  // A source outside the code page is no error, as it would be in a translation: it can match no
  // text of a table, so the entry moves to the obsolete ones and reading goes on.
  TCatalog catalog = ReadPo(po, "t.po", TCodePage::Default(), findings);
  ASSERT_EQ(catalog.kept.obsolete.size(), 1u);
  EXPECT_EQ(catalog.kept.obsolete[0].source, "Snow \xE2\x98\x83");
  // Written again, it is an obsolete entry, not a second header.
  TempDir dir;
  const std::string written =
      WritePo({"t.cmp", "ru", "kmcmp 9.9", 0}, catalog, TCodePage::Default(), false);
  ProgramResult check = MsgfmtCheck(dir.Write("t.po", written));
  EXPECT_EQ(check.status, 0) << check.err << written;
  EXPECT_NE(written.find("#~ msgid \"Snow \xE2\x98\x83\"\n#~ msgstr \"Sneg\"\n"), std::string::npos)
      << written;
  TCatalog again = ReadPo(written, "t.po", TCodePage::Default(), findings);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].source, "Fire");
  EXPECT_EQ(again.kept.obsolete.size(), 1u);
}

TEST(ReadPo, NamesEveryPlaceItCannotRead) {
  // One faulty line does not stop the reader: the nine problems below come from a single call, in
  // the order of the lines.
  const char* po =
      "msgid \"a\"\n"
      "msgstr \"\xC3\xA4 and \xE2\x98\x83\"\n"  // ä and a snowman: not in Windows-1251
      "\n"
      "msgid \"b\" junk\n"
      "msgstr \"\\q\"\n"
      "msgstr \"twice\"\n"
      "\n"
      "msgstr \"alone\"\n"
      "msgid \"c\"\n"
      "msgstr \"\xFF\"\n"
      "frobnicate \"x\"\n"
      "\n"
      "\"stray\"\n";
  TFindings findings;
  try {
    ReadPo(po, "t.po", TCodePage::Default(), findings);
    FAIL();
  } catch (const TTextError& error) {
    EXPECT_EQ(error.Problems(),
              (std::vector<std::string>{
                  "t.po:2:9: '\xC3\xA4' (U+00E4) cannot be written in Windows-1251",
                  "t.po:2:15: '\xE2\x98\x83' (U+2603) cannot be written in Windows-1251",
                  "t.po:4:7: a string is not closed by '\"' at the end of its line",
                  "t.po:5:9: '\\q' is no escape of a PO string",
                  "t.po:6:1: a second 'msgstr' in one entry: an entry has one",
                  "t.po:8:1: 'msgstr' without a 'msgid' before it",
                  "t.po:10:9: this is no UTF-8, as a PO file must be",
                  "t.po:11:1: 'frobnicate' is no keyword of a PO file",
                  "t.po:13:1: a string belongs to no keyword",
              }));
  }
}

// msgfmt calls each a syntax error; joined, the strings would be one translation.
TEST(ReadPo, RefusesAKeywordTwiceInOneEntryNamingTheLine) {
  // The column is that of the keyword, so the indented msgstr gives 4:3. The index is part of the
  // keyword's name: 'msgstr[0]' repeats only itself.
  struct Case {
    const char* po;
    const char* problem;
  } cases[] = {
      {"msgid \"Sword\"\nmsgstr \"\xD0\x9C\xD0\xB5\xD1\x87\"\nmsgstr "
       "\"\xD0\xA9\xD0\xB8\xD1\x82\"\n",
       "t.po:3:1: a second 'msgstr' in one entry: an entry has one"},
      {"msgid \"a\"\nmsgstr \"x\"\n\"y\"\n  msgstr \"z\"\n",
       "t.po:4:3: a second 'msgstr' in one entry: an entry has one"},
      {"msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"x\"\nmsgstr[0] \"y\"\n",
       "t.po:4:1: a second 'msgstr[0]' in one entry: an entry has one"},
      {"msgid \"a\"\nmsgid_plural \"b\"\nmsgid_plural \"c\"\nmsgstr[0] \"x\"\n",
       "t.po:3:1: a second 'msgid_plural' in one entry: an entry has one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.po);
    TFindings findings;
    try {
      ReadPo(c.po, "t.po", TCodePage::Default(), findings);
      // ADD_FAILURE records the failure and goes on, where FAIL would return from the test and
      // leave the later cases unrun.
      ADD_FAILURE();
    } catch (const TTextError& error) {
      EXPECT_EQ(error.Problems(), std::vector<std::string>{c.problem});
    }
#ifndef _WIN32
    TempDir dir;
    EXPECT_NE(RunProgram("/usr/bin/msgfmt", {"-o", "/dev/null", dir.Write("t.po", c.po)}).status,
              0);
#endif
  }
  // Plural forms of their own, and an entry after another, are no repeats.
  TFindings findings;
  // The plural entry is skipped, so the two entries counted are 'c' and 'd'.
  EXPECT_EQ(ReadPo("msgid \"a\"\nmsgid_plural \"b\"\nmsgstr[0] \"x\"\nmsgstr[1] \"y\"\n\n"
                   "msgid \"c\"\nmsgstr \"z\"\nmsgid \"d\"\nmsgstr \"w\"\n",
                   "t.po", TCodePage::Default(), findings)
                .size(),
            2u);
}

TEST(ReadPo, RefusesAPluralTranslationOfNoPluralEntry) {
  TFindings findings;
  try {
    ReadPo("msgid \"a\"\nmsgstr[0] \"b\"\n", "t.po", TCodePage::Default(), findings);
    FAIL();
  } catch (const TTextError& error) {
    EXPECT_EQ(error.Problems(),
              (std::vector<std::string>{
                  "t.po:2:1: 'msgstr[0]' without a 'msgid_plural' before it: write 'msgstr'"}));
  }
}

// Through the format's row, as an import reads a file.
TCatalog ReadPoFileOf(std::string bytes, TTextOptions options = {}) {
  // The findings end with this call, so a test that checks warnings has to call ReadPoFile itself.
  TBytes file(bytes);
  TFindings findings;
  return ReadPoFile(file, "t.po", options, findings);
}

// The references tell the tables an entry is of, one place each; its
// records are its context's, as before.
TEST(ReadPo, KeepsTheTablesItsReferencesName) {
  TCatalog catalog = ReadPoFileOf(
      "#: a.cmp:1 a.cmp:4\n#: game/b.cmp:2 a.cmp:9\nmsgid \"Ok\"\nmsgstr \"Da\"\n\n"
      "msgctxt \"#2\"\nmsgid \"Ok\"\nmsgstr \"Ladno\"\n");
  ASSERT_EQ(catalog.size(), 2u);
  // The first place in each table is the one kept: a.cmp:4 and a.cmp:9 are dropped after a.cmp:1.
  EXPECT_EQ(catalog[0].locations, (std::vector<TLocation>{{"a.cmp", 1}, {"game/b.cmp", 2}}));
  EXPECT_TRUE(catalog[0].records.empty());
  EXPECT_TRUE(catalog[1].locations.empty());
}

std::string WithHeader(const std::string& charset, const std::string& entries) {
  return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=" + charset + "\\n\"\n\n" +
         entries;
}

TEST(ReadPo, ReadsTheCharsetItsHeaderNames) {
  struct Case {
    const char* charset;
    const char* sword;  // "Меч" in it
  } cases[] = {
      {"CP1251", "\xCC\xE5\xF7"},
      {"windows-1251", "\xCC\xE5\xF7"},
      {"cp1251", "\xCC\xE5\xF7"},
      {"KOI8-R", "\xED\xC5\xDE"},
      {"koi8r", "\xED\xC5\xDE"},
      {"ISO-8859-5", "\xBC\xD5\xE7"},
      {"ISO_8859-5", "\xBC\xD5\xE7"},
      {"UTF-8", "\xD0\x9C\xD0\xB5\xD1\x87"},
      {"ASCII", "\xD0\x9C\xD0\xB5\xD1\x87"},    // a part of UTF-8
      {"CHARSET", "\xD0\x9C\xD0\xB5\xD1\x87"},  // a template's, nothing chosen yet
  };
  // Whatever the charset or its spelling, the result is the same three Windows-1251 bytes: KOI8-R
  // ED C5 DE has to become CC E5 F7. ASCII and CHARSET are read as UTF-8 even though the text has
  // bytes above 0x7F.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charset);
    TCatalog catalog = ReadPoFileOf(
        WithHeader(c.charset, "msgid \"Sword\"\nmsgstr \"" + std::string(c.sword) + "\"\n"));
    ASSERT_EQ(catalog.size(), 1u);
    EXPECT_EQ(catalog[0].translation, "\xCC\xE5\xF7");
  }
}

// A charset no code page here has is told at once, naming it, before any byte is read in it.
TEST(ReadPo, TellsAHeadersCharsetItCannotReadAtOnce) {
  for (const char* charset : {"ISO-8859-2", "EUC-JP", "x-unknown"}) {
    SCOPED_TRACE(charset);
    try {
      // B1 E6 is no UTF-8 either, so falling back to it would give a problem at the translation.
      // The single problem at the header's line shows that this did not happen.
      ReadPoFileOf(WithHeader(charset, "msgid \"a\"\nmsgstr \"\xB1\xE6\"\n"));
      FAIL();
    } catch (const TTextError& error) {
      std::string lowered = charset;
      // The cast is needed because tolower with a negative char is undefined behaviour.
      for (char& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_EQ(error.Problems(),
                std::vector<std::string>{
                    "t.po:3: its header says the file is in " + lowered +
                    ", which is not read here: PO files are read in UTF-8, Windows-1250, "
                    "Windows-1251, Windows-1252, KOI8-R and ISO-8859-5; convert it to UTF-8 "
                    "(msgconv --to-code=UTF-8), or give the code page it is in (kmcmp: "
                    "--input-codepage 1251)"});
    }
  }
}

// Only the header counts: the first entry, of msgid "" and no context, not a comment.
TEST(ReadPo, TakesTheCharsetFromTheHeaderEntryAlone) {
  const std::string cp1251 = "msgstr \"Content-Type: text/plain; charset=CP1251\\n\"\n";
  // These two bytes tell the charsets apart: read as UTF-8, D0 9C is one letter and becomes CC;
  // read as CP1251 they would be two letters and stay D0 9C.
  const std::string entry = "msgid \"a\"\nmsgstr \"\xD0\x9C\"\n";  // "М" in UTF-8
  struct Case {
    const char* where;
    std::string po;
  } cases[] = {
      {"in a comment", "# msgid \"\"\n# " + cp1251 + "\n" + entry},
      {"in an obsolete entry", "#~ msgid \"\"\n#~ " + cp1251 + "\n" + entry},
      {"in an entry with a context", "msgctxt \"x\"\nmsgid \"\"\n" + cp1251 + "\n" + entry},
      {"in an entry after the first", entry + "\nmsgid \"\"\n" + cp1251},
      {"in an entry of a text", "msgid \"\"\n\"b\"\n" + cp1251 + "\n" + entry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    TCatalog catalog = ReadPoFileOf(c.po);
    // The entry is looked up by its source because its place differs: in some cases the entry that
    // names the charset is a live one standing before it.
    auto a = std::find_if(catalog.begin(), catalog.end(),
                          [](const TEntry& e) { return e.source == "a"; });
    ASSERT_NE(a, catalog.end());
    EXPECT_EQ(a->translation, "\xCC");  // read as UTF-8
  }
  // The counterpart: comments and a blank line do not stop the entry after them from being the
  // header, so CC is read in CP1251. The header is no entry of the catalog, so index 0 is 'a'.
  EXPECT_EQ(
      ReadPoFileOf("# a comment\n\nmsgid \"\"\n" + cp1251 + "\nmsgid \"a\"\nmsgstr \"\xCC\"\n")[0]
          .translation,
      "\xCC");
}

// The code page the reader is told wins over the header, which is told to be wrong.
TEST(ReadPo, ReadsInTheCodePageItIsToldWhateverTheHeaderSays) {
  const std::string po = WithHeader("UTF-8", "msgid \"Sword\"\nmsgstr \"\xCC\xE5\xF7\"\n");
  // CC E5 F7 is no UTF-8, so with no code page told the header is believed and the file refused.
  EXPECT_THROW(ReadPoFileOf(po), TTextError);
  TTextOptions inCp1251;
  inCp1251.inputCodePage = TCodePage::Find(1251);
  // ISO-8859-2, which is refused when only the header names it, costs no more than a warning once
  // the code page is told.
  for (const char* charset : {"UTF-8", "KOI8-R", "ISO-8859-2", "CP1251"}) {
    SCOPED_TRACE(charset);
    TBytes file(WithHeader(charset, "msgid \"Sword\"\nmsgstr \"\xCC\xE5\xF7\"\n"));
    TFindings findings;
    TCatalog catalog = ReadPoFile(file, "t.po", inCp1251, findings);
    ASSERT_EQ(catalog.size(), 1u);
    EXPECT_EQ(catalog[0].translation, "\xCC\xE5\xF7");
    if (std::string(charset) == "CP1251") {
      EXPECT_TRUE(findings.empty());
      continue;
    }
    std::string lowered = charset;
    for (char& ch : lowered) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].severity, TSeverity::Warning);
    EXPECT_EQ(findings[0].message, "t.po:3: its header says charset=" + lowered +
                                       "; it is read in Windows-1251, as told (--input-codepage): "
                                       "correct the header");
  }
}

TEST(ReadPo, TellsAFileThatIsNoUtf8OnceWithTheWayOut) {
  std::string po = "msgid \"a\"\nmsgstr \"\xCC\xE5\xF7\"\nmsgid \"b\"\nmsgstr \"\xD9\xE8\xF2\"\n";
  try {
    ReadPoFileOf(po);
    FAIL();
  } catch (const TTextError& error) {
    ASSERT_EQ(error.Problems().size(), 1u);
    EXPECT_EQ(error.Problems()[0].rfind("t.po:2:9: this is no UTF-8, as a PO file must be: save it "
                                        "as UTF-8",
                                        0),
              0u)
        << error.Problems()[0];
  }
  TTextOptions inCp1251;
  inCp1251.inputCodePage = TCodePage::Find(1251);
  // With the code page told, the same bytes are read through to the second entry, and as the table
  // is in Windows-1251 too, they come out unchanged.
  EXPECT_EQ(ReadPoFileOf(po, inCp1251)[1].translation, "\xD9\xE8\xF2");
}

}  // namespace
