/*
 * Pairs the records of an old list of texts with those of a new one and checks the result. Each
 * test hands two lists to AlignRecords and compares the matches, and in places the blocks of
 * changed records between them, with pairs written out by hand or with the length a plain LCS
 * gives. Texts go in as views, so the strings behind them have to outlive the call. The tests
 * share no state.
 */
#include "translation/alignment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/plain_lcs.h"

namespace {

// A match as "old>new how", records from 0.
std::string Shown(const TRecordMatch& m) {
  // Indexed by the value of TMatchHow, so the words must stand in the order of its enumerators; an
  // enumerator without a word here would read past the array.
  static const char* kHow[] = {"aligned", "moved", "ambiguous", "near"};
  return std::to_string(m.oldRecord) + ">" + std::to_string(m.newRecord) + " " +
         kHow[static_cast<int>(m.how)];
}

struct AlignCase {
  const char* name;
  std::vector<std::string_view> olds, news;
  // In the order of the new records, whatever the old ones are: a text moved from 1 to 3 comes
  // last, as "1>3 moved". A new record without a match is simply absent.
  std::vector<std::string> matches;
};

TEST(Alignment, MatchesEachNewRecordWithTheOldOneItIs) {
  const AlignCase cases[] = {
      {"the same texts",
       {"A", "OK", "B"},
       {"A", "OK", "B"},
       {"0>0 aligned", "1>1 aligned", "2>2 aligned"}},
      {"a dialog removed before another with the same buttons",
       {"A", "Delete it?", "OK", "Cancel", "Sell it?", "OK", "Cancel", "B"},
       {"A", "Sell it?", "OK", "Cancel", "B"},
       {"0>0 aligned", "4>1 aligned", "5>2 aligned", "6>3 aligned", "7>4 aligned"}},
      {"a dialog removed after another",
       {"A", "Sell it?", "OK", "Cancel", "Delete it?", "OK", "Cancel", "B"},
       {"A", "Sell it?", "OK", "Cancel", "B"},
       {"0>0 aligned", "1>1 aligned", "2>2 aligned", "3>3 aligned", "7>4 aligned"}},
      {"a dialog added before another",
       {"A", "Delete it?", "OK", "Cancel", "B"},
       {"A", "Sell it?", "OK", "Cancel", "Delete it?", "OK", "Cancel", "B"},
       {"0>0 aligned", "1>4 aligned", "2>5 aligned", "3>6 aligned", "4>7 aligned"}},
      {"a text moved elsewhere",
       {"A", "B", "C", "D"},
       {"A", "C", "D", "B"},
       {"0>0 aligned", "2>1 aligned", "3>2 aligned", "1>3 moved"}},
      {"one of several occurrences moved",
       {"P", "Q", "OK", "R", "OK"},
       {"OK", "P", "Q", "R"},
       {"2>0 ambiguous", "0>1 aligned", "1>2 aligned", "3>3 aligned"}},
      {"an edited text and a removed one in one block",
       {"A", "Open the gate", "Close the door", "B"},
       {"A", "Open the gates", "B"},
       {"0>0 aligned", "1>1 near", "3>2 aligned"}},
      {"a new text like no old one",
       {"A", "Errors", "B"},
       {"A", "Mirrors of the deep", "B"},
       {"0>0 aligned", "2>2 aligned"}},
      {"two edits in one block, each with its own",
       {"A", "Iron sword", "Heavy shield of Dor", "B"},
       {"A", "Heavy shield of Doran", "Iron swords", "B"},
       {"0>0 aligned", "2>1 near", "1>2 near", "3>3 aligned"}},
      {"of two buttons standing once, the one beside its edited question",
       {"A", "Seek the map?", "OK", "Cancel", "Sell the rusty sword?", "Yes", "No", "B"},
       {"A", "Sell the rusty sword? before nightfall", "Yes", "No", "Buy a new helm?", "Cancel",
        "Yes", "B"},
       {"0>0 aligned", "4>1 near", "5>2 aligned", "6>3 aligned", "3>5 moved", "7>7 aligned"}},
      {"repeated texts only",
       {"OK", "OK", "Cancel"},
       {"OK", "Cancel", "OK", "Cancel"},
       {"0>0 aligned", "1>2 aligned", "2>3 aligned"}},
      {"everything new", {}, {"A", "B"}, {}},
      {"everything removed", {"A", "B"}, {}, {}},
  };
  for (const AlignCase& c : cases) {
    std::vector<std::string> shown;
    // The loop binds directly to a member of the returned temporary, which keeps the whole result
    // alive until the loop ends.
    for (const TRecordMatch& m : AlignRecords(c.olds, c.news).matches) shown.push_back(Shown(m));
    EXPECT_EQ(shown, c.matches) << c.name;
  }
}

// Blocks are half-open ranges, old begin and end, then new begin and end. {0, 0, 0, 1} is "New",
// added before any old record; {1, 2, 2, 3} is the edited sword; {4, 5, 5, 5} is "Gone", with an
// empty new range.
TEST(Alignment, GivesTheBlocksOfChangedRecordsAndTheScoreOfANearMatch) {
  std::vector<std::string_view> olds{"A", "Iron sword", "B", "C", "Gone"};
  std::vector<std::string_view> news{"New", "A", "Iron swords", "B", "C"};
  TAlignment a = AlignRecords(olds, news);
  EXPECT_EQ(a.blocks, (std::vector<TChangedBlock>{{0, 0, 0, 1}, {1, 2, 2, 3}, {4, 5, 5, 5}}));
  ASSERT_EQ(a.matches.size(), 4u);
  // The score is twice the common letters over the letters of both texts: "Iron sword" has 10, all
  // of them in the 11 of "Iron swords", hence 20/21.
  EXPECT_EQ(a.matches[1], (TRecordMatch{1, 2, TMatchHow::Near, 2.0 * 10 / 21}));
}

// "A" and "B" match exactly and stay at either limit; only the edited text depends on the third
// argument.
TEST(Alignment, PairsNoChangedTextBelowTheSimilarityAsked) {
  std::vector<std::string_view> olds{"A", "Iron sword", "B"}, news{"A", "Iron swords", "B"};
  EXPECT_EQ(AlignRecords(olds, news, 0.96).matches.size(), 2u);  // 20/21 = 0.952
  EXPECT_EQ(AlignRecords(olds, news, 0.95).matches.size(), 3u);
}

// The long texts differ in one letter of 300,000, so only their length keeps them from being a
// near match. They still make a changed block.
TEST(Alignment, PairsNoChangedTextsTooLongToCompareQuickly) {
  std::string long1(300000, 'a'), long2 = long1;
  long2[150000] = 'b';
  std::vector<std::string_view> olds{"A", long1, "B"}, news{"A", long2, "B"};
  TAlignment a = AlignRecords(olds, news);
  EXPECT_EQ(a.matches.size(), 2u);
  EXPECT_EQ(a.blocks, (std::vector<TChangedBlock>{{1, 2, 1, 2}}));
  std::string short1(3000, 'a'), short2 = short1;  // long, but quick enough
  short2[1500] = 'b';
  olds[1] = short1;
  news[1] = short2;
  EXPECT_EQ(AlignRecords(olds, news).matches.size(), 3u);
}

TEST(Alignment, AlignsALongStretchWithNoTextStandingOnceAsTheCommonSubsequenceDoes) {
  // Every text stands in many records: no anchor, only the table of the LCS.
  const char* buttons[] = {"OK", "Cancel", "Yes", "No"};
  std::vector<std::string_view> olds;
  for (int i = 0; i < 1200; ++i) olds.push_back(buttons[(i * 7 + i / 3) % 4]);
  std::vector<std::string_view> news = olds;
  // The later record goes first, so that 100 still counts from the original list.
  news.erase(news.begin() + 600);
  news.erase(news.begin() + 100);
  news.insert(news.begin() + 900, "Yes");
  std::string oldLetters, newLetters;  // each text as a letter, for the plain LCS
  // The four buttons begin with different letters, so equal letters mean equal texts.
  for (std::string_view text : olds) oldLetters += text[0];
  for (std::string_view text : news) newLetters += text[0];
  TAlignment a = AlignRecords(olds, news);
  std::size_t aligned = 0;
  for (const TRecordMatch& m : a.matches) {
    aligned += m.how == TMatchHow::Aligned;
    EXPECT_EQ(olds[m.oldRecord], news[m.newRecord]);
  }
  // Only the lengths are compared, since several common subsequences can be equally long.
  EXPECT_EQ(aligned, PlainLcs(oldLetters, newLetters));
}

}  // namespace
