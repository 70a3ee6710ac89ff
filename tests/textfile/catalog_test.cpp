/*
 * Checks how a table's texts become a catalog of source and translation entries, and how such a
 * catalog is laid back over a table. Both directions take a count and a callback that gives the
 * text at an index, so plain vectors of strings stand for tables here. Indices into those vectors,
 * and into the translations that come back, start at 0, while record numbers in entries, contexts
 * and messages start at 1. Many expectations turn on how an entry names its records: by number, by
 * occurrence ("#2" is the second record holding that text), by location, or not at all. What an
 * import could not use is read from its findings and its Report, and a refusal arrives as a
 * TTextError with its Problems.
 */
#include "textfile/catalog.h"

#include <gtest/gtest.h>

#include "support/printers.h"
#include "textfile/text_error.h"

namespace {

using Texts = std::vector<std::string>;
using Translations = std::vector<std::optional<std::string>>;

// The callback holds a reference to `texts` and hands out views into it, so the vector must
// outlive each use of the callback. A braced list given straight to Of, as some calls below do,
// lives until the end of the full expression, which is long enough for the one ApplyCatalog call
// it is part of.
TTextOf Of(const Texts& texts) {
  return [&texts](std::size_t i) -> std::string_view { return texts[i]; };
}

// "Sword" has the same translation in records 1 and 3, so one entry without a context lists both.
// A line equal to its source counts as no translation, which makes "Ring" differ between records 2
// and 5 and splits it into #1 and #2. Entries stand in the order their texts first appear, with
// those of one text together: Ring's #2, for record 5, comes before Shield's, for record 4.
TEST(BuildCatalog, GivesEachTextOneEntryAndEachOccurrenceItsOwnWhereTranslationsDiffer) {
  Texts sources{"Sword", "Ring", "Sword", "Shield", "Ring"};
  Texts lines{"Mech", "Ring", "Mech", "Shchit", "Koltso"};  // "Ring" untranslated in record 2
  TCatalog catalog = BuildCatalog(5, Of(sources), Of(lines), false);
  EXPECT_EQ(catalog, (TCatalog{
                         {std::nullopt, "Sword", "Mech", {1, 3}},
                         // one text, two translations (none, and Koltso): the first and
                         // second occurrence of "Ring", whatever their record numbers
                         {"#1", "Ring", "", {2}},
                         {"#2", "Ring", "Koltso", {5}},
                         {std::nullopt, "Shield", "Shchit", {4}},
                     }));
  // The last argument asks for an entry per record, so the two equal "Sword" pairs stay apart as
  // #1 and #2. "Ring" gets its #1 too, though it occurs once here: the count of 3 stops before its
  // second record, the fifth.
  TCatalog perRecord = BuildCatalog(3, Of(sources), Of(lines), true);
  EXPECT_EQ(perRecord, (TCatalog{{"#1", "Sword", "Mech", {1}},
                                 {"#1", "Ring", "", {2}},
                                 {"#2", "Sword", "Mech", {3}}}));
}

// An entry without a context is for all records of its text that no other entry names. "Ring"
// stands in records 2 and 4, so "#2" claims record 4 and the plain entry is left with record 2.
// The last number in an entry is its line in the file, which the messages quote.
TEST(ApplyCatalog, TakesTranslationsToTheRecordsTheyAreFor) {
  Texts sources{"Sword", "Ring", "Sword", "Ring", "Axe"};
  TCatalog catalog{
      {std::nullopt, "Sword", "Mech", {}},           // fills records 1 and 3
      {std::nullopt, "Ring", "Kolco", {}},           // record 2; record 4 has its own below
      {"#2", "Ring", "Perstenj", {}},                // the second Ring: record 4
      {std::nullopt, "Bow", "Luk", {}, false, 9},    // in no record: stale
      {std::nullopt, "Axe", "Topor", {}, true, 11},  // fuzzy
  };
  // The fourth argument is useFuzzy. While it is false, the fuzzy "Topor" is held back and record
  // 5 stays without a translation.
  TApplied applied = ApplyCatalog(catalog, 5, Of(sources), false, "t.po");
  EXPECT_EQ(applied.translations,
            (Translations{"Mech", "Kolco", "Mech", "Perstenj", std::nullopt}));
  // Record 5 is counted twice, as untranslated and as fuzzy not used. The translated and
  // untranslated counts alone add up to the table's 5 records.
  EXPECT_EQ(applied.Report(),
            "translated 4 of 5 records; 1 untranslated; 1 fuzzy not used; 1 stale entry");
  // The stale entry for "Bow" is told by its line, while the fuzzy one that was held back appears
  // in the report's count and gives no finding.
  ASSERT_EQ(applied.findings.size(), 1u);
  EXPECT_EQ(applied.findings[0].message,
            "t.po:9: stale entry: its source text is in no record, so it is not used");

  // Now the counts split the table three ways: 4 translated, 0 untranslated and 1 fuzzy make 5.
  TApplied fuzzy = ApplyCatalog(catalog, 5, Of(sources), true, "t.po");
  EXPECT_EQ(fuzzy.translations[4], "Topor");
  // Used, and counted as what it is: fuzzy, not translated.
  EXPECT_EQ(fuzzy.Report(),
            "translated 4 of 5 records; 0 untranslated; 1 fuzzy used; 1 stale entry");
}

// An empty translation comes back as nullopt, not as an empty string, so a record's text is not
// taken to be replaced by nothing. The entry is not stale either, since its source is in the
// table. The report also shows the singular "1 record" beside the plural "0 stale entries".
TEST(ApplyCatalog, LeavesAnEmptyTranslationAlone) {
  Texts sources{"Sword"};
  TApplied applied = ApplyCatalog({{std::nullopt, "Sword", "", {}}}, 1, Of(sources), false, "t.po");
  EXPECT_EQ(applied.translations[0], std::nullopt);
  EXPECT_EQ(applied.Report(),
            "translated 0 of 1 record; 1 untranslated; 0 fuzzy not used; 0 stale entries");
}

// A text translated two ways at records 1, 2 and 10 of the old version; the new
// one has two records more at the top, so they are now 3, 4 and 12.
TEST(ApplyCatalog, CarriesTranslationsWhoseRecordsMovedInTheirOrder) {
  // Indices 2, 3 and 11 are records 3, 4 and 12. The other nine texts are made distinct, so that
  // "Mech" is the one repeated text, and they are the 9 untranslated in the report.
  Texts sources(12, "other");
  sources[2] = sources[3] = sources[11] = "Mech";
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (sources[i] == "other") sources[i] = "text " + std::to_string(i);
  }
  // Three spellings of the same old places 1, 2 and 10, which must all lead to one result. In the
  // doubled "itemgen.cmp:itemgen.cmp:10" the number at the end is the record. The first two forms
  // carry contexts and no locations, the third locations and no contexts.
  struct Case {
    const char* form;
    std::vector<std::optional<std::string>> contexts;
    std::vector<std::vector<std::uint32_t>> locations;
  } cases[] = {
      {"record numbers, as kmcmp wrote them", {"1", "2", "10"}, {}},
      {"csv2po's contexts", {"itemgen.cmp:1", "itemgen.cmp:2", "itemgen.cmp:itemgen.cmp:10"}, {}},
      {"CSV locations", {std::nullopt, std::nullopt, std::nullopt}, {{1}, {2}, {10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    TCatalog catalog;
    const char* translations[] = {"Sword", "Blade", "Brand"};
    for (std::size_t k = 0; k < 3; ++k) {
      // Lines are numbered from 1 by k + 1, which is why the first finding below begins with
      // "t.po:1".
      catalog.push_back({c.contexts[k], "Mech", translations[k],
                         c.locations.empty() ? std::vector<std::uint32_t>{} : c.locations[k], false,
                         k + 1});
    }
    // None of records 1, 2 and 10 holds "Mech" any longer, so the numbers cannot be used as they
    // stand. Taken in rising order they are paired with the text's present records: 1 to 3, 2 to
    // 4, 10 to 12. Order has to be that of numbers, since as strings "10" would sort before "2".
    TApplied applied = ApplyCatalog(catalog, sources.size(), Of(sources), false, "t.po");
    EXPECT_EQ(applied.translations[2], "Sword");
    EXPECT_EQ(applied.translations[3], "Blade");
    EXPECT_EQ(applied.translations[11], "Brand");
    EXPECT_EQ(applied.Report(),
              "translated 3 of 12 records; 9 untranslated; 0 fuzzy not used; 0 stale entries; 3 "
              "moved");
    // A move is told entry by entry and does not make the entry stale: three findings, matching "3
    // moved" in the report.
    ASSERT_EQ(applied.findings.size(), 3u);
    EXPECT_EQ(applied.findings[0].message,
              "t.po:1: moved: record 1 is now record 3, and its translation goes with it");
    EXPECT_EQ(applied.findings[0].kind, TFindingKind::Moved);
  }
}

// "Mech" is in records 1, 3 and 4. The entries stand in reverse, so "A" can reach record 1 only by
// its number, not by its place in the catalog. Record 4 lies past the last one named, 3, and takes
// that one's "B". Nothing counts as moved, because both named records still hold the text.
TEST(ApplyCatalog, KeepsAContextWhoseRecordStillHoldsItsTextAndGivesARecordPastTheLastTheLastOnes) {
  Texts sources{"Mech", "x1", "Mech", "Mech"};
  TCatalog catalog{{"3", "Mech", "B", {}}, {"1", "Mech", "A", {}}};  // record 4 is new
  TApplied applied = ApplyCatalog(catalog, 4, Of(sources), false, "t.po");
  EXPECT_EQ(applied.translations, (Translations{"A", std::nullopt, "B", "B"}));
  EXPECT_EQ(applied.moved, 0u);

  // The occurrences of a text, as kmcmp writes them now: insertions elsewhere change nothing.
  Texts moved{"new", "Mech", "x1", "Mech", "Mech"};
  // Counted by occurrence, "Mech" in records 2, 4 and 5 is #1, #2 and #3. The numbers look past
  // "new" and "x1", so texts put in elsewhere cannot shift them.
  TCatalog byOccurrence{{"#1", "Mech", "A", {}}, {"#2", "Mech", "B", {}}, {"#3", "Mech", "C", {}}};
  EXPECT_EQ(ApplyCatalog(byOccurrence, 5, Of(moved), false, "t.po").translations,
            (Translations{std::nullopt, "A", std::nullopt, "B", "C"}));
}

TEST(ApplyCatalog, RefusesTwoEntriesOfOneSourceAndContextNamingBothLines) {
  Texts sources{"Sword", "Ring"};
  for (const TCatalog& catalog : {
           TCatalog{{std::nullopt, "Sword", "A", {}, false, 3},
                    {std::nullopt, "Sword", "B", {}, false, 7}},
           TCatalog{{"#1", "Ring", "A", {}, false, 3}, {"#1", "Ring", "B", {}, false, 7}},
       }) {
    try {
      ApplyCatalog(catalog, 2, Of(sources), false, "t.po");
      FAIL();
    } catch (const TTextError& error) {
      ASSERT_EQ(error.Problems().size(), 1u);
      // Finding the words at position 0 shows that the message begins with them.
      EXPECT_EQ(error.Problems()[0].rfind("t.po:7: this entry has the source", 0), 0u);
      EXPECT_NE(error.Problems()[0].find("of the one at line 3"), std::string::npos);
    }
  }
  // One source in two contexts is no duplicate.
  EXPECT_NO_THROW(ApplyCatalog({{"#1", "Ring", "A", {}}, {"#2", "Ring", "B", {}}}, 2, Of(sources),
                               false, "t.po"));
}

// Importing into a table that is already translated is refused once it holds most of the
// translations in place of their sources. The share is taken of the entries that have a
// translation, here 3 of the 6: 2 of 3 is refused and 1 of 3 is taken.
TEST(ApplyCatalog, RefusesATableThatHoldsMostOfTheTranslationsAlready) {
  const TCatalog catalog{
      {std::nullopt, "Sword", "Mech", {}, false, 2}, {std::nullopt, "Ring", "Koltso", {}, false, 5},
      {std::nullopt, "Axe", "Topor", {}, false, 8},  {std::nullopt, "Bow", "", {}, false, 11},
      {std::nullopt, "Shield", "", {}, false, 14},   {std::nullopt, "Helm", "", {}, false, 17}};
  struct Case {
    const char* what;
    Texts table;
    const char* refusal;  // nullptr: taken
  } cases[] = {
      // The catalog's untranslated entries, half of it, do not hide that it was imported.
      {"imported once already",
       {"Mech", "Koltso", "Topor", "Bow", "Shield", "Helm"},
       "3 of its 3 translations"},
      {"imported, then one translation fixed",
       {"Mech", "Koltso", "Topr", "Bow", "Shield", "Helm"},
       "2 of its 3 translations"},
      {"the original table", {"Sword", "Ring", "Axe", "Bow", "Shield", "Helm"}, nullptr},
      // A table translated in part elsewhere still takes the rest.
      {"one record translated elsewhere",
       {"Mech", "Ring", "Axe", "Bow", "Shield", "Helm"},
       nullptr},
      {"of another game", {"Mech2", "Koltso2", "Topor2", "Bow", "Shield", "Helm"}, nullptr},
  };
  // A null refusal means the import must go through. Among those cases, the table of another game
  // holds none of the translations: "Mech2" is not "Mech", since whole texts are compared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.refusal == nullptr) {
      EXPECT_NO_THROW(ApplyCatalog(catalog, c.table.size(), Of(c.table), false, "t.po"));
      continue;
    }
    try {
      ApplyCatalog(catalog, c.table.size(), Of(c.table), false, "t.po");
      ADD_FAILURE() << "taken";
    } catch (const TTextError& error) {
      ASSERT_EQ(error.Problems().size(), 1u);
      EXPECT_EQ(error.Problems()[0],
                "'t.po': the table already holds " + std::string(c.refusal) +
                    " in place of their sources: it is translated already, and a translation "
                    "changed since would not reach it; import into the original table, the one "
                    "'t.po' was made from");
    }
  }
  // Translations equal to their sources stand in either table: they tell nothing.
  TCatalog same = catalog;
  // With "Ring" and "Axe" translated as themselves, "Sword" to "Mech" is the one entry left that
  // can tell the tables apart. The first table holds it, 1 of 1, and is refused. The second holds
  // 0 of 1 and is taken, although "Ring" and "Axe" stand there as their own translations.
  same[1].translation = "Ring";
  same[2].translation = "Axe";
  EXPECT_THROW(
      ApplyCatalog(same, 6, Of({"Mech", "Ring", "Axe", "Bow", "Shield", "Helm"}), false, "t.po"),
      TTextError);
  EXPECT_NO_THROW(
      ApplyCatalog(same, 6, Of({"Sword", "Ring", "Axe", "Bow", "Shield", "Helm"}), false, "t.po"));
  // Fuzzy translations, which the import leaves, count only with useFuzzy.
  TCatalog withFuzzy = catalog;
  // Filling the three empty entries and marking them fuzzy changes what the share is taken of.
  // Without useFuzzy it stays 3 of 3 and is refused. With it the table holds 3 of 6, exactly half,
  // which is not yet most and so is taken.
  withFuzzy[3].translation = "Luk";
  withFuzzy[4].translation = "Shchit";
  withFuzzy[5].translation = "Shlem";
  for (std::size_t e : {3, 4, 5}) withFuzzy[e].fuzzy = true;
  const Texts imported{"Mech", "Koltso", "Topor", "Bow", "Shield", "Helm"};
  EXPECT_THROW(ApplyCatalog(withFuzzy, 6, Of(imported), false, "t.po"), TTextError);
  EXPECT_NO_THROW(ApplyCatalog(withFuzzy, 6, Of(imported), true, "t.po"));

  // Taken where the table holds its translation: counted as applied, not stale.
  const Texts partly{"Mech", "Ring", "Axe", "Bow", "Shield", "Helm"};
  // Record 1 holds "Mech" already and no record holds "Sword", yet the entry still gives record 1
  // its translation. One of three translations in place is below the limit for refusing the table.
  TApplied applied = ApplyCatalog(catalog, 6, Of(partly), false, "t.po");
  EXPECT_EQ(applied.stale, 0u);
  EXPECT_EQ(applied.translations,
            (Translations{"Mech", "Koltso", "Topor", std::nullopt, std::nullopt, std::nullopt}));
}

// In memory the sources hold one backslash where the catalog holds two, so an exact comparison
// would match neither entry. Both match once the pairs are read as one, and the translations are
// halved in the same way. Two entries are affected, but the finding is for the file and comes
// once.
TEST(ApplyCatalog, ReadsPo2csvsDoubledBackslashesAndTellsSoOnce) {
  Texts sources{"C:\\games", "a\\b"};
  TCatalog catalog{{std::nullopt, "C:\\\\games", "D:\\\\igry", {1}},
                   {std::nullopt, "a\\\\b", "x\\\\y", {2}}};
  TApplied applied = ApplyCatalog(catalog, 2, Of(sources), false, "t.csv");
  EXPECT_EQ(applied.translations, (Translations{"D:\\igry", "x\\y"}));
  ASSERT_EQ(applied.findings.size(), 1u);
  EXPECT_EQ(applied.findings[0].severity, TSeverity::Note);  // told, nothing lost
  EXPECT_EQ(applied.findings[0].message,
            "'t.csv' writes a backslash as two (as po2csv does): its sources and translations "
            "were read with one");
}

// What a spreadsheet changed is the CSV reader's to refuse (textfile/spreadsheet.h):
// here, as for a translated table's records, an entry for no record is stale.
TEST(ApplyCatalog, LeavesAnEntryForNoRecordStaleWhateverItLooksLike) {
  Texts sources{"10%", "007"};
  // Both locations name records that exist, but the sources are not the texts found there: "5%" is
  // not "10%", and "7" is not "007", as texts are not compared as numbers. A location alone does
  // not carry a translation to a record.
  TCatalog catalog{{std::nullopt, "5%", "5 %", {1}, false, 2},
                   {std::nullopt, "7", "\xF1\xE5\xEC\xFC", {2}, false, 3}};
  TApplied applied = ApplyCatalog(catalog, 2, Of(sources), false, "t.csv");
  EXPECT_EQ(applied.translations, (Translations{std::nullopt, std::nullopt}));
  EXPECT_EQ(applied.stale, 2u);
}

// Contexts kmcmp did not write ("shop", "menu", "#0", ""): for the text as a
// whole, as an entry without one, used where they agree, else told by line.
TEST(ApplyCatalog, UsesAnEntryUnderAFreeContextWhereItsTextsTranslationIsUnambiguous) {
  // "Open" is in records 1 and 3, and "Close" in record 2. In the case of "menu 3" the number
  // happens to be a record of "Open", yet the context is read as free words and both records get
  // "A".
  Texts sources{"Open", "Close", "Open"};
  struct Case {
    const char* what;
    TCatalog catalog;
    Translations translations;
    std::vector<std::string> told;
  } cases[] = {
      {"one context of its own",
       {{"shop", "Open", "A", {}, false, 2}},
       {"A", std::nullopt, "A"},
       {}},
      {"an empty context, and #0",
       {{"", "Open", "A", {}, false, 2}, {"#0", "Close", "C", {}, false, 5}},
       {"A", "C", "A"},
       {}},
      {"words besides a number",
       {{"menu 3", "Open", "A", {}, false, 2}},
       {"A", std::nullopt, "A"},
       {}},
      {"two that agree, and one left empty",
       {{"menu", "Open", "A", {}, false, 2},
        {"tooltip", "Open", "A", {}, false, 5},
        {"toolbar", "Open", "", {}, false, 8}},
       {"A", std::nullopt, "A"},
       {}},
      {"two that differ: neither",
       {{"menu", "Open", "A", {}, false, 2}, {"tooltip", "Open", "B", {}, false, 5}},
       {std::nullopt, std::nullopt, std::nullopt},
       {"t.po:2: its context 'menu' names no record, and its text has other translations under "
        "other contexts, and none tells which record each is for, so it is not used",
        "t.po:5: its context 'tooltip' names no record, and its text has other translations "
        "under other contexts, and none tells which record each is for, so it is not used"}},
      {"one without a context beside them: that one",
       {{"menu", "Open", "A", {}, false, 2},
        {std::nullopt, "Open", "B", {}, false, 5},
        {"", "Open", "C", {}, false, 8}},
       {"B", std::nullopt, "B"},
       {"t.po:2: its context 'menu' names no record, and the entry without a context at line 5 "
        "translates its text, so it is not used",
        "t.po:8: its context '' names no record, and the entry without a context at line 5 "
        "translates its text, so it is not used"}},
      {"every record named: the free one is left",
       {{"#1", "Open", "A", {}, false, 2},
        {"#2", "Open", "B", {}, false, 5},
        {"shop", "Open", "C", {}, false, 8}},
       {"A", std::nullopt, "B"},
       {"t.po:8: its context 'shop' names no record, and every record of its text has a "
        "translation under a context of its own, so it is not used"}},
      {"the records not named take it",
       {{"#2", "Open", "B", {}, false, 5}, {"shop", "Open", "C", {}, false, 8}},
       {"C", std::nullopt, "B"},
       {}},
  };
  // The told messages are compared whole and in order, so an empty list in a case also shows that
  // its entries raise no finding. An empty translation, as under "toolbar", does not count as
  // disagreeing. Where "#2" has claimed record 3, "shop" fills what is left, record 1; where "#1"
  // and "#2" claim both, nothing is left for it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TApplied applied = ApplyCatalog(c.catalog, 3, Of(sources), false, "t.po");
    EXPECT_EQ(applied.translations, c.translations);
    std::vector<std::string> told;
    for (const TFinding& finding : applied.findings) told.push_back(finding.message);
    EXPECT_EQ(told, c.told);
  }
}

// Entries of one source for the same records: one entry when identical,
// else an error naming both lines, however the location orders or spells them.
TEST(ApplyCatalog, TakesIdenticalRepeatsAsOneAndRefusesDifferingOnesHoweverTheirRecordsAreNamed) {
  // "Sword" is in records 1, 3 and 4. Entries clash by the set of records they name: {1, 3}, {3,
  // 1} and {3, 1, 3} are one set, and the contexts "3" and "itemgen.cmp:3" are one record. Equal
  // translations still clash if one is fuzzy and the other is not, while entries for records 1 and
  // 3 stand side by side.
  Texts sources{"Sword", "Ring", "Sword", "Sword"};
  struct Case {
    const char* what;
    TEntry first, second;
    bool refused;
  } cases[] = {
      {"identical rows",
       {std::nullopt, "Sword", "A", {1}, false, 2},
       {std::nullopt, "Sword", "A", {1}, false, 3},
       false},
      {"identical entries for the text",
       {std::nullopt, "Sword", "A", {}, false, 2},
       {std::nullopt, "Sword", "A", {}, false, 3},
       false},
      {"records in another order",
       {std::nullopt, "Sword", "A", {1, 3}, false, 2},
       {std::nullopt, "Sword", "B", {3, 1}, false, 3},
       true},
      {"a record named twice",
       {std::nullopt, "Sword", "A", {1, 3}, false, 2},
       {std::nullopt, "Sword", "B", {3, 1, 3}, false, 3},
       true},
      {"a context of another spelling",
       {"3", "Sword", "A", {}, false, 2},
       {"itemgen.cmp:3", "Sword", "B", {}, false, 3},
       true},
      {"one fuzzy, one not",
       {std::nullopt, "Sword", "A", {1}, false, 2},
       {std::nullopt, "Sword", "A", {1}, true, 3},
       true},
      {"other records",
       {std::nullopt, "Sword", "A", {1}, false, 2},
       {std::nullopt, "Sword", "B", {3}, false, 3},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      // Entries that are taken must give record 1 the first entry's "A". Both counts are unsigned,
      // so a sum of 0 means that neither entry was stale or moved.
      TApplied applied = ApplyCatalog({c.first, c.second}, 4, Of(sources), false, "t.csv");
      EXPECT_FALSE(c.refused);
      EXPECT_EQ(applied.translations[0], "A");
      EXPECT_EQ(applied.stale + applied.moved, 0u);
    } catch (const TTextError& error) {
      EXPECT_TRUE(c.refused);
      ASSERT_EQ(error.Problems().size(), 1u);
      EXPECT_EQ(error.Problems()[0].rfind("t.csv:3: this entry has the source and the context of "
                                          "the one at line 2; one of them would be lost",
                                          0),
                0u)
          << error.Problems()[0];
    }
  }
}

// Two entries are held back, but the count is of records: 3 for "Sword" and 1 for "Ring" make 4.
TEST(ApplyCatalog, CountsFuzzyEntriesByTheRecordsTheyWouldHaveTranslated) {
  Texts sources{"Sword", "Sword", "Sword", "Ring"};
  TCatalog catalog{{std::nullopt, "Sword", "Mech", {}, true},
                   {std::nullopt, "Ring", "R", {}, true}};
  EXPECT_EQ(ApplyCatalog(catalog, 4, Of(sources), false, "t.po").fuzzy, 4u);
}

// A bare number such as 5 is a place with an empty table name. Of places joined by "+" the last is
// kept, so "t.cmp:2+t.cmp:7" gives 7. A word without a number and the number 0 give no place, as
// records count from 1.
TEST(LocationsIn, KeepsTheTableEachPlaceNames) {
  EXPECT_EQ(
      LocationsIn("itemgen.cmp:12 5 game/mono.cmp:3 t.cmp:2+t.cmp:7 menu 0"),
      (std::vector<TLocation>{{"itemgen.cmp", 12}, {"", 5}, {"game/mono.cmp", 3}, {"t.cmp", 7}}));
  // The record numbers are those they always were.
  EXPECT_EQ(RecordNumbersIn("itemgen.cmp:12 5 t.cmp:2+t.cmp:7 menu 0"),
            (std::vector<std::uint32_t>{12, 5, 7}));
}

// An entry as a file places it: its context, and its CSV location or PO
// references ("a.cmp:1 b.cmp:2"); a CSV location gives its records too.
TEntry Placed(std::optional<std::string> context, std::string source, std::string translation,
              std::string_view locations = {}, bool csv = false) {
  // Without `csv`, `records` stays empty and the numbers are kept in `locations` alone, as for PO
  // references.
  TEntry entry{std::move(context), std::move(source), std::move(translation), {}};
  entry.locations = LocationsIn(locations);
  if (csv) entry.records = RecordNumbersIn(locations);
  return entry;
}

// A catalog of several tables gives a table the entries that name it or
// none, and keeps the others; one of a single table, or of tables other
// than this one, is taken whole as it always was.
TEST(ApplyCatalog, GivesATableOfACatalogOfSeveralItsOwnEntriesAndKeepsTheOthers) {
  // `table` is the name of the table imported into, and `ofOtherTables` counts entries, not
  // records: two occurrences of "Ok" in a.cmp make 2 when b.cmp is the target. PO references
  // choose the table and not the record, so "Klinok", placed at b.cmp:3 and b.cmp:4, goes to
  // record 1 of a one-record table without being stale or moved.
  struct Case {
    const char* what;
    TCatalog catalog;
    std::string_view table;
    Texts sources;
    Translations expected;
    std::size_t ofOtherTables;
  } cases[] = {
      {"contexts of two tables, one text in both",
       {Placed("a.cmp:1", "Cancel", "Otmena"), Placed("b.cmp:1", "Cancel", "Nazad")},
       "a.cmp",
       {"Cancel"},
       {"Otmena"},
       1},
      {"the other table, named in another case and with a folder",
       {Placed("a.cmp:1", "Cancel", "Otmena"), Placed("b.cmp:1", "Cancel", "Nazad")},
       "game/B.CMP",
       {"Cancel"},
       {"Nazad"},
       1},
      {"references only, as msgcat joins two tables' catalogs",
       {Placed(std::nullopt, "Sword", "Mech", "a.cmp:2"),
        Placed(std::nullopt, "Sword", "Klinok", "b.cmp:3 b.cmp:4")},
       "b.cmp",
       {"Sword"},
       {"Klinok"},
       1},
      {"occurrences of one table beside the text of another",
       {Placed("#1", "Ok", "Da", "a.cmp:1"), Placed("#2", "Ok", "Ladno", "a.cmp:3"),
        Placed(std::nullopt, "Ok", "Horosho", "b.cmp:5")},
       "b.cmp",
       {"Ok", "Ok"},
       {"Horosho", "Horosho"},
       2},
      {"an entry of no table, and a context that names none",
       {Placed(std::nullopt, "Axe", "Topor"), Placed("menu:2", "Bow", "Luk"),
        Placed("a.cmp:3", "Shield", "Shchit"), Placed("b.cmp:3", "Shield", "Zashchita")},
       "a.cmp",
       {"Axe", "Bow", "Shield"},
       {"Topor", "Luk", "Shchit"},
       1},
      {"a CSV location naming both tables: only this one's places count",
       {Placed(std::nullopt, "Ring", "Kolco", "a.cmp:2 b.cmp:1", true),
        Placed(std::nullopt, "Ring", "Perstenj", "a.cmp:1", true)},
       "b.cmp",
       {"Ring", "Ring"},
       {"Kolco", "Kolco"},
       1},
      {"a single table of another name: taken whole, as a renamed table takes it",
       {Placed("old.cmp:2", "Ring", "Kolco"), Placed(std::nullopt, "Axe", "Topor", "old.cmp:1")},
       "new.cmp",
       {"Axe", "Ring"},
       {"Topor", "Kolco"},
       0},
      {"tables other than this one: taken whole",
       {Placed("a.cmp:1", "Cancel", "Otmena"), Placed("b.cmp:2", "Ok", "Da")},
       "c.cmp",
       {"Cancel", "Ok"},
       {"Otmena", "Da"},
       0},
      {"no table named for the one imported into: taken whole",
       {Placed("a.cmp:1", "Cancel", "Otmena"), Placed("b.cmp:2", "Ok", "Da")},
       "",
       {"Cancel", "Ok"},
       {"Otmena", "Da"},
       0},
      {"a context csv2po ran together names no table",
       {Placed("t.cmp:1t.cmp:1", "Sword", "Mech"), Placed("u.cmp:2", "Ok", "Da"),
        Placed("t.cmp:2", "Ok", "Ladno")},
       "t.cmp",
       {"Sword", "Ok"},
       {"Mech", "Ladno"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The last argument, which the tests above leave out, names the table. It is compared without
    // regard to case or folder, so "game/B.CMP" takes the entries of b.cmp. If the catalog names
    // one table only, or none that matches, no entry is set aside.
    TApplied applied =
        ApplyCatalog(c.catalog, c.sources.size(), Of(c.sources), false, "all.po", c.table);
    EXPECT_EQ(applied.translations, c.expected);
    EXPECT_EQ(applied.ofOtherTables, c.ofOtherTables);
    EXPECT_EQ(applied.stale, 0u);
    // The entries of other tables are kept, as stale ones are, for the catalogs written.
    EXPECT_EQ(applied.unused.size(), c.ofOtherTables);
    // The ending must be there when entries were set aside and missing when none were, so both
    // sides are compared as booleans.
    EXPECT_EQ(
        applied.Report().ends_with("; " + std::to_string(c.ofOtherTables) + " of other tables"),
        c.ofOtherTables != 0)
        << applied.Report();
  }
}

}  // namespace
