// How well the alignment carries a game's table onto its next version: the
// synthetic versions know which old record each new one came from.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "support/game_strings.h"
#include "translation/alignment.h"

namespace {

std::vector<std::string_view> Views(const std::vector<std::string>& texts) {
  return {texts.begin(), texts.end()};
}

TEST(CarryQuality, KeepsUnchangedTextsOnTheirRecordsAndPairsEditedOnesWithTheirOwn) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    TGameVersions v = MakeGameVersions(seed == 4 ? 100000 : 20000, seed);
    std::vector<std::string_view> olds = Views(v.olds), news = Views(v.news);
    TCarryQuality q = MeasureCarry(v, AlignRecords(olds, news));
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The versions are what the rules speak of: mostly unchanged, some edited and new.
    ASSERT_GT(q.unchanged, v.olds.size() * 80 / 100);
    ASSERT_GT(q.edited, v.olds.size() * 5 / 100);
    ASSERT_GT(q.fresh, v.olds.size() * 2 / 100);
    EXPECT_EQ(q.unchangedRight, q.unchanged);
    EXPECT_GE(q.editedOwn * 100, q.edited * 96) << q.editedOwn << " of " << q.edited;
    EXPECT_LE(q.editedOther * 1000, q.edited * 2) << q.editedOther << " of " << q.edited;
    EXPECT_LE(q.freshPaired * 100, q.fresh * 2) << q.freshPaired << " of " << q.fresh;
  }
}

}  // namespace
