#include "textfile/catalog.h"

#include <gtest/gtest.h>

#include "support/printers.h"

namespace {

using Texts = std::vector<std::string>;

TTextOf Of(const Texts& texts) {
  return [&texts](std::size_t i) -> std::string_view { return texts[i]; };
}

TEST(BuildCatalog, GivesEachTextOneEntryListingItsRecords) {
  Texts sources{"Sword", "Ring", "Sword", "Shield", "Ring"};
  Texts lines{"Mech", "Ring", "Mech", "Shchit", "Koltso"};  // "Ring" untranslated in record 2
  TCatalog catalog = BuildCatalog(5, Of(sources), Of(lines), false);
  EXPECT_EQ(catalog, (TCatalog{
                         {std::nullopt, "Sword", "Mech", {1, 3}},
                         // one text, two translations (none, and Koltso): an entry each
                         {"2", "Ring", "", {2}},
                         {"5", "Ring", "Koltso", {5}},
                         {std::nullopt, "Shield", "Shchit", {4}},
                     }));
  TCatalog perRecord = BuildCatalog(3, Of(sources), Of(lines), true);
  EXPECT_EQ(
      perRecord,
      (TCatalog{{"1", "Sword", "Mech", {1}}, {"2", "Ring", "", {2}}, {"3", "Sword", "Mech", {3}}}));
}

TEST(ApplyCatalog, TakesTranslationsToTheRecordsTheyAreFor) {
  Texts sources{"Sword", "Ring", "Sword", "Ring", "Axe"};
  TCatalog catalog{
      {std::nullopt, "Sword", "Mech", {}},           // fills records 1 and 3
      {std::nullopt, "Ring", "Kolco", {}},           // record 2; record 4 has its own below
      {"4", "Ring", "Perstenj", {}},                 // the context wins for its record
      {"5", "Sword", "Mech", {}, false, 7},          // record 5 is no Sword: stale
      {std::nullopt, "Bow", "Luk", {}, false, 9},    // in no record: stale
      {std::nullopt, "Axe", "Topor", {}, true, 11},  // fuzzy
  };
  TApplied applied = ApplyCatalog(catalog, 5, Of(sources), false, "t.po");
  EXPECT_EQ(applied.translations, (std::vector<std::optional<std::string>>{
                                      "Mech", "Kolco", "Mech", "Perstenj", std::nullopt}));
  EXPECT_EQ(applied.Report(),
            "translated 4 of 5 records; 1 untranslated; 1 fuzzy not used; 2 stale entries");
  ASSERT_EQ(applied.findings.size(), 2u);
  EXPECT_EQ(applied.findings[0].message,
            "t.po:7: stale entry: its source text is in no record numbered 5, so it is not used");
  EXPECT_EQ(applied.findings[1].message,
            "t.po:9: stale entry: its source text is in no record, so it is not used");

  TApplied fuzzy = ApplyCatalog(catalog, 5, Of(sources), true, "t.po");
  EXPECT_EQ(fuzzy.translations[4], "Topor");
  EXPECT_EQ(fuzzy.Report(),
            "translated 5 of 5 records; 0 untranslated; 0 fuzzy not used; 2 stale entries");
}

TEST(ApplyCatalog, LeavesAnEmptyTranslationAlone) {
  Texts sources{"Sword"};
  TApplied applied = ApplyCatalog({{std::nullopt, "Sword", "", {}}}, 1, Of(sources), false, "t.po");
  EXPECT_EQ(applied.translations[0], std::nullopt);
  EXPECT_EQ(applied.Report(),
            "translated 0 of 1 record; 1 untranslated; 0 fuzzy not used; 0 stale entries");
}

}  // namespace
