#include "stringtable/model.h"

#include <gtest/gtest.h>

namespace {

TEST(DetectKindFromName, LooksOnlyAtTheFileNameWithoutItsExtension) {
  struct Case {
    const char* path;
    std::int32_t count;
  } cases[] = {
      {"C:\\games\\Kelmaris\\itemgen.cmp", 351},
      {"D:\\data\\MONO.CMP", 842},
      {"treasure_old.cmp", 5063},
      {"C:\\mono\\strings.cmp", -1},  // a key in a folder name only
      {"D:strings.cmp", -1},
      {"mono:strings.cmp", -1},         // ':' separates as '\' does
      {"/data/mono/strings.cmp", 842},  // '/' does not separate
      {"strings.itemgen", -1},          // a key in the extension only
      {"itemgen.bak.cmp", 351},         // only the last extension is cut
      {"mono_treasure.cmp", 5063},      // the kind latest in the table wins
      {"itemgen_mono.cmp", 842},
      {"TreasureMonoItemgen", 5063},
      {"dialogs.cmp", -1},
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectKindFromName(c.path), c.count) << c.path;
}

TEST(DetectKind, ReadsTheOpenedFileName) {
  OpenedFileName = "C:\\x\\Mono.cmp";
  EXPECT_EQ(DetectKind(), 842);
  OpenedFileName.clear();
  EXPECT_EQ(DetectKind(), -1);
}

TEST(FindKind, FindsTheKnownKeysOnly) {
  ASSERT_NE(FindKind("treasure"), nullptr);
  EXPECT_EQ(FindKind("treasure")->count, 5063);
  EXPECT_EQ(FindKind("Treasure"), nullptr);
  EXPECT_EQ(FindKind("auto"), nullptr);
}

}  // namespace
