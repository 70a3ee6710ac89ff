// What changed between two versions of a table, record by record: the
// changes kmcmp diff prints, and what each record of the newer version is
// against the older for the view's filter of lines changed since.
#include "translation/version_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A change as "kind old>new", records from 1, "-" for none.
std::string Shown(const TRecordChange& c) {
  static const char* kKinds[] = {"changed", "added", "removed", "moved", "unchanged"};
  auto number = [](std::uint32_t r) { return r == kNoRecord ? "-" : std::to_string(r + 1); };
  return std::string(kKinds[static_cast<int>(c.kind)]) + " " + number(c.oldRecord) + ">" +
         number(c.newRecord);
}

struct ChangeCase {
  const char* name;
  std::vector<std::string_view> olds, news;
  std::vector<std::string> changes;
};

TEST(RecordChanges, NamesEachRecordAddedRemovedChangedOrMovedBlockByBlock) {
  const ChangeCase cases[] = {
      {"the same texts", {"A", "OK", "B"}, {"A", "OK", "B"}, {}},
      {"one of each: changed, added, removed, moved",
       {"Leave", "Iron sword", "Sell it?", "OK", "Gold ring", "Map of Dor"},
       {"Iron swords", "Sell it?", "OK", "Gold ring", "Silver key", "Leave"},
       {"changed 2>1", "removed 6>-", "added ->5", "moved 1>6"}},
      {"a dialog removed before another with the same buttons: nothing moves",
       {"A", "Delete it?", "OK", "Cancel", "Sell it?", "OK", "Cancel", "B"},
       {"A", "Sell it?", "OK", "Cancel", "B"},
       {"removed 2>-", "removed 3>-", "removed 4>-"}},
      {"everything new", {}, {"A", "B"}, {"added ->1", "added ->2"}},
      {"everything gone", {"A", "B"}, {}, {"removed 1>-", "removed 2>-"}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> shown;
    for (const TRecordChange& change :
         RecordChanges(AlignRecords(c.olds, c.news), c.olds.size(), c.news.size())) {
      shown.push_back(Shown(change));
    }
    EXPECT_EQ(shown, c.changes);
  }
}

TEST(ChangesSince, TellsWhatEachNewerRecordIsAndFromWhichOldRecord) {
  const std::vector<std::string> older = {"Leave", "Iron sword", "Sell it?",
                                          "OK",    "Gold ring",  "Map of Dor"};
  const std::vector<std::string_view> newer = {"Iron swords", "Sell it?",   "OK",
                                               "Gold ring",   "Silver key", "Leave"};
  TChangesSince since("v1/itemgen.cmp", older, newer);
  EXPECT_EQ(since.Name(), "v1/itemgen.cmp");
  ASSERT_EQ(since.Count(), 6u);
  using enum TChangeKind;
  const TChangeKind kinds[] = {Changed, Unchanged, Unchanged, Unchanged, Added, Moved};
  const std::uint32_t olds[] = {1, 2, 3, 4, kNoRecord, 0};
  const bool isNew[] = {true, false, false, false, true, false};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(since.KindOf(i), kinds[i]);
    EXPECT_EQ(since.OldRecordOf(i), olds[i]);
    EXPECT_EQ(since.IsNew(i), isNew[i]);
  }
  EXPECT_EQ(since.OldText(since.OldRecordOf(0)), "Iron sword");
  // A line past the records is none of them.
  EXPECT_EQ(since.KindOf(6), Unchanged);
  EXPECT_FALSE(since.IsNew(6));
  EXPECT_EQ(since.OldRecordOf(6), kNoRecord);
  EXPECT_EQ(since.CountOf(Changed), 1u);
  EXPECT_EQ(since.CountOf(Added), 1u);
  EXPECT_EQ(since.CountOf(Removed), 1u);
  EXPECT_EQ(since.CountOf(Moved), 1u);
  EXPECT_EQ(since.CountOf(Unchanged), 3u);

  // The same texts again align nothing anew; other texts are aligned again.
  EXPECT_FALSE(since.Follow(newer));
  const std::vector<std::string_view> other = {"Leave", "Iron sword", "Sell it?",
                                               "OK",    "Gold ring",  "Map of Doran"};
  EXPECT_TRUE(since.Follow(other));
  EXPECT_EQ(since.Count(), 6u);
  EXPECT_EQ(since.KindOf(5), Changed);
  EXPECT_EQ(since.OldRecordOf(5), 5u);
  EXPECT_EQ(since.CountOf(Changed), 1u);
  EXPECT_EQ(since.CountOf(Added) + since.CountOf(Removed) + since.CountOf(Moved), 0u);
  // Texts split differently into records are other texts, though their bytes run the same.
  const std::vector<std::string_view> joined = {"LeaveIron sword", "Sell it?", "OK", "Gold ring",
                                                "Map of Doran"};
  EXPECT_TRUE(since.Follow(joined));
  EXPECT_EQ(since.Count(), 5u);
}

}  // namespace
