// The open translation's state of each record, as every view counts it: a
// catalog entry with a translation is translated (even one equal to its
// source), a fuzzy one not used is not, and what an entry carried goes to the
// catalogs written from it.
#include "translation/open_translation.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "stringtable/progress.h"
#include "support/cmp_builder.h"
#include "support/temp_dir.h"

namespace {

class OpenTranslationTest : public testing::Test {
 protected:
  OpenTranslationTest() {
    TNoProgress quiet;
    translation.Open(dir.Write("t.cmp", TableOf({"Sword", "007", "Shield", "Ring", "Bow"})), 5,
                     quiet);
  }
  TImport ImportPo(const std::string& entries, bool useFuzzy = false) {
    TTextOptions options;
    options.useFuzzy = useFuzzy;
    return translation.Import(
        dir.Write("t.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" +
                              entries),
        TTextFormat::Po, options);
  }

  TempDir dir;
  TOpenTranslation translation;
};

TEST_F(OpenTranslationTest, CountsOneWayWhereverATranslationIsCounted) {
  const std::string entries =
      "msgid \"Sword\"\nmsgstr \"\xD0\x9C\xD0\xB5\xD1\x87\"\n\n"  // "Меч"
      "msgid \"007\"\nmsgstr \"007\"\n\n"                         // its own source: translated
      "#, fuzzy\nmsgid \"Shield\"\nmsgstr \"\xD0\xA9\xD0\xB8\xD1\x82\"\n\n"  // "Щит", fuzzy
      "msgid \"Ring\"\nmsgstr \"\"\n";
  struct Case {
    bool useFuzzy;
    const char* report;
    std::size_t untranslated;
    std::vector<std::size_t> walk;  // Next untranslated from the last line on
    const char* written;
  } cases[] = {
      {false,
       "translated 2 of 5 records; 3 untranslated; 1 fuzzy not used; 0 stale entries",
       3,
       {2, 3, 4},
       "translated 2 of 5 records; 2 untranslated; 1 fuzzy; 0 obsolete entries"},
      {true,
       "translated 2 of 5 records; 2 untranslated; 1 fuzzy used; 0 stale entries",
       2,
       {3, 4},
       "translated 2 of 5 records; 2 untranslated; 1 fuzzy; 0 obsolete entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    TNoProgress quiet;
    translation.Open(dir.File("t.cmp"), 5, quiet);
    EXPECT_EQ(ImportPo(entries, c.useFuzzy).report, c.report);
    EXPECT_EQ(translation.UntranslatedCount(), c.untranslated);
    EXPECT_FALSE(translation.IsUntranslated(1));
    std::vector<std::size_t> walk;
    for (std::size_t at = 4; walk.size() < c.walk.size();) {
      std::optional<std::size_t> next = translation.NextUntranslated(at);
      ASSERT_TRUE(next);
      walk.push_back(at = *next);
    }
    EXPECT_EQ(walk, c.walk);
    EXPECT_EQ(translation.CatalogReport(), c.written);
    EXPECT_EQ(translation.StateOf(1).status, TTranslationStatus::Translated);
    EXPECT_EQ(translation.StateOf(2).status, TTranslationStatus::Fuzzy);
    EXPECT_EQ(translation.StateOf(2).translation, "\xD9\xE8\xF2");
  }
}

TEST_F(OpenTranslationTest, AnEditApprovesAFuzzyTranslationAndKeepsItsComments) {
  ImportPo(
      "# ask the designer\n#, fuzzy\n#| msgid \"Shild\"\nmsgid \"Shield\"\nmsgstr \"X\"\n\n"
      "#~ msgid \"Axe\"\n#~ msgstr \"Topor\"\n\nmsgid \"Old\"\nmsgstr \"Staryj\"\n");
  ASSERT_EQ(translation.StateOf(2).status, TTranslationStatus::Fuzzy);
  ASSERT_NE(translation.StateOf(2).notes, nullptr);
  EXPECT_EQ(translation.StateOf(2).notes->previousSource, "Shild");
  translation.Edit(2, "Y");
  TRecordState state = translation.StateOf(2);
  EXPECT_EQ(state.status, TTranslationStatus::Translated);
  EXPECT_EQ(state.translation, "Y");
  ASSERT_NE(state.notes, nullptr);
  EXPECT_EQ(*state.notes, (TEntryNotes{{"ask the designer"}, {}, std::nullopt, std::nullopt}));

  // Exported: the comment with its entry, the obsolete entry and the old text for no record.
  std::string po = dir.File("out.po");
  translation.Export(po, TTextFormat::Po, {});
  std::string written(platform::ReadWholeFile(po).View());
  EXPECT_NE(written.find("# ask the designer\n#: t.cmp:3\nmsgid \"Shield\"\nmsgstr \"Y\"\n"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("\n#~ msgid \"Axe\"\n#~ msgstr \"Topor\"\n"), std::string::npos);
  EXPECT_NE(written.find("\n#~ msgid \"Old\"\n#~ msgstr \"Staryj\"\n"), std::string::npos);
  EXPECT_EQ(translation.CatalogReport(),
            "translated 1 of 5 records; 4 untranslated; 0 fuzzy; 2 obsolete entries");
}

// Every entry that no record takes is kept, as an obsolete entry, in the
// catalogs written: a translator's work is never dropped from the file.
TEST_F(OpenTranslationTest, KeepsTheEntriesNoRecordTakesAsObsoleteOnes) {
  struct Case {
    const char* why;
    std::string entries, kept;
  } cases[] = {
      {"its source is in no record", "msgid \"Axe\"\nmsgstr \"Topor\"\n",
       "#~ msgid \"Axe\"\n#~ msgstr \"Topor\"\n"},
      {"its source is no text of the code page", "msgid \"Snow \xE2\x98\x83\"\nmsgstr \"S\"\n",
       "#~ msgid \"Snow \xE2\x98\x83\"\n#~ msgstr \"S\"\n"},
      {"fewer records hold its text",
       "msgctxt \"#1\"\nmsgid \"Ring\"\nmsgstr \"A\"\n\nmsgctxt \"#2\"\nmsgid \"Ring\"\nmsgstr "
       "\"B\"\n",
       "#~ msgctxt \"#2\"\n#~ msgid \"Ring\"\n#~ msgstr \"B\"\n"},
      {"contexts that name no record, and disagree",
       "msgctxt \"menu\"\nmsgid \"Bow\"\nmsgstr \"A\"\n\nmsgctxt \"tip\"\nmsgid \"Bow\"\nmsgstr "
       "\"B\"\n",
       "#~ msgctxt \"menu\"\n#~ msgid \"Bow\"\n#~ msgstr \"A\"\n\n#~ msgctxt \"tip\"\n#~ msgid "
       "\"Bow\"\n#~ msgstr \"B\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TNoProgress quiet;
    translation.Open(dir.File("t.cmp"), 5, quiet);
    ImportPo(c.entries);
    std::string po = dir.File("out.po");
    translation.Export(po, TTextFormat::Po, {});
    std::string written(platform::ReadWholeFile(po).View());
    EXPECT_TRUE(written.ends_with("\n\n" + c.kept)) << written;
  }
}

// An obsolete entry whose text is back in the table is its record's fuzzy
// translation again: kept, shown to the translator, never used as it is.
TEST_F(OpenTranslationTest, GivesAnObsoleteEntryBackToTheRecordThatHoldsItsTextAgain) {
  ImportPo("msgid \"Sword\"\nmsgstr \"Mech\"\n\n# was cut\n#~ msgid \"Bow\"\n#~ msgstr \"Luk\"\n");
  TRecordState state = translation.StateOf(4);
  EXPECT_EQ(state.status, TTranslationStatus::Fuzzy);
  EXPECT_EQ(state.translation, "Luk");
  EXPECT_TRUE(translation.IsUntranslated(4));
  EXPECT_EQ(translation.Line(4), "Bow");
  std::string po = dir.File("out.po");
  translation.Export(po, TTextFormat::Po, {});
  std::string written(platform::ReadWholeFile(po).View());
  EXPECT_TRUE(
      written.ends_with("\n\n# was cut\n#: t.cmp:5\n#, fuzzy\nmsgid \"Bow\"\nmsgstr \"Luk\"\n"))
      << written;
  EXPECT_EQ(translation.CatalogReport(),
            "translated 1 of 5 records; 3 untranslated; 1 fuzzy; 0 obsolete entries");
}

}  // namespace

// A file of lines long enough to be compared with its table in parts at once:
// exactly the lines that differ are set, wherever they stand (first, last, at
// the parts' edges, past the records), and the table saved holds them.
TEST(OpenTranslationOfALargeTable, SetsExactlyTheLinesThatDifferAndSavesThem) {
  constexpr std::size_t kRecords = 300007;
  std::vector<std::string> sources;
  for (std::size_t i = 0; i < kRecords; ++i) sources.push_back("t" + std::to_string(i));
  TempDir dir;
  const std::string table = dir.Write("large.cmp", TableOf(sources));
  const std::vector<std::vector<std::size_t>> cases = {
      {}, {0}, {kRecords - 1}, {kRecords / 8 * 3 - 1, kRecords / 8 * 3, kRecords / 2}, {kRecords}};
  for (const std::vector<std::size_t>& changed : cases) {
    std::vector<std::string> lines = sources;
    if (!changed.empty() && changed.back() == kRecords) lines.push_back("extra");
    for (std::size_t i : changed) {
      if (i < kRecords) lines[i] = "u" + std::to_string(i);
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    TNoProgress quiet;
    TOpenTranslation translation;
    translation.Open(table, kRecords, quiet);
    TImport imported = translation.Import(dir.Write("large.txt", text), TTextFormat::Plain, {});
    ASSERT_EQ(imported.lineOf.size(), kRecords);
    for (std::size_t i = 0; i < kRecords; ++i) {
      ASSERT_EQ(translation.Line(i), lines[i]) << i;
      ASSERT_EQ(translation.IsSet(i), lines[i] != sources[i]) << i;
      ASSERT_EQ(imported.lineOf[i], i + 1) << i;
    }
    translation.Save(dir.File("saved.cmp"), quiet);
    TOpenTranslation saved;
    saved.Open(dir.File("saved.cmp"), kRecords, quiet);
    ASSERT_EQ(saved.RecordCount(), kRecords);
    for (std::size_t i = 0; i < kRecords; ++i) ASSERT_EQ(saved.Source(i), lines[i]) << i;
  }
}
