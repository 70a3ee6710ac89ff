// Carrying translations as data: the matchers in their order, and each match
// saying how it was made.
#include "textfile/matching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/printers.h"
#include "textfile/catalog.h"

namespace {

using Texts = std::vector<std::string>;

TEST(RunMatchers, GivesEachLaterMatcherOnlyTheRecordsTheEarlierOnesLeft) {
  // The first matcher takes records 1 and 3 near; the second gives every
  // record left the entry of its number, where it carries one.
  const TMatcher matchers[] = {
      [](TMatches& m) {
        m.Add({1, 3, TMatchHow::Near, 0.75});
        m.Add({3, 0, TMatchHow::Near, 0.6});
      },
      MatchByNumber([](std::size_t i) { return i != 2; }),
  };
  TMatches matches = RunMatchers(4, 4, matchers);
  EXPECT_EQ(ShownMatches(matches), (std::vector<std::string>{"number 0", "near 3", "-", "near 0"}));
  EXPECT_EQ(matches.Of(1), (TEntryMatch{1, 3, TMatchHow::Near, 0.75}));
  EXPECT_EQ(matches.Count(TMatchHow::Near), 2u);
  EXPECT_TRUE(matches.IsTaken(3));
  EXPECT_FALSE(matches.IsTaken(2));  // record 2 carries nothing, and no other record took entry 2
}

struct HowCase {
  const char* name;
  Texts sources;
  TCatalog catalog;
  std::vector<std::string> matches;  // of each record
};

TEST(ApplyCatalog, SaysHowEachRecordFoundItsEntryTheEarlierMatcherWinning) {
  const HowCase cases[] = {
      {"the record a context names over the entry for its text as a whole",
       {"Ring", "Ring"},
       {{std::nullopt, "Ring", "A", {}}, {"#2", "Ring", "B", {}}},
       {"for text 0", "occurrence 1"}},
      {"a record number that still holds the text; a record before it none",
       {"Axe", "Axe"},
       {{std::nullopt, "Axe", "T", {2}}},
       {"-", "occurrence 0"}},
      {"entries whose records are gone, in their old order, then past the last the last one's",
       {"Sword", "Axe", "Sword", "Sword"},
       {{"#5", "Sword", "Y", {}}, {"#4", "Sword", "X", {}}},
       {"in order 1", "-", "in order 0", "past the last 0"}},
      {"an entry whose record moved takes what a context left, before the text's own entry",
       {"OK", "OK", "OK"},
       {{"#1", "OK", "A", {}}, {"#9", "OK", "B", {}}, {std::nullopt, "OK", "C", {}}},
       {"occurrence 0", "in order 1", "for text 2"}},
      {"a record that holds the translation of an entry whose source is in no record",
       {"Mech", "Shield"},
       {{std::nullopt, "Sword", "Mech", {}}, {std::nullopt, "Shield", "Shchit", {}}},
       {"translated 0", "for text 1"}},
  };
  for (const HowCase& c : cases) {
    SCOPED_TRACE(c.name);
    TApplied applied = ApplyCatalog(
        c.catalog, c.sources.size(),
        [&](std::size_t i) -> std::string_view { return c.sources[i]; }, false, "t.po");
    EXPECT_EQ(ShownMatches(applied.matches), c.matches);
    // What each record took follows its match, and the moves counted are the matches in order.
    for (std::size_t i = 0; i < c.sources.size(); ++i) {
      std::optional<TEntryMatch> match = applied.matches.Of(i);
      EXPECT_EQ(applied.translations[i].has_value(), match.has_value());
      if (match) {
        EXPECT_EQ(*applied.translations[i], c.catalog[match->entry].translation);
      }
    }
    EXPECT_EQ(applied.moved, applied.matches.Count(TMatchHow::InOrder));
  }
}

}  // namespace
