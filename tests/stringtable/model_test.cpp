#include "stringtable/model.h"

#include <gtest/gtest.h>

#include "stringtable/reader.h"
#include "support/cmp_builder.h"
#include "support/sample_tables.h"

namespace {

using namespace std::string_literals;

TEST(DetectKindFromName, LooksOnlyAtTheFileNameWithoutItsExtension) {
  struct Case {
    const char* path;
    const char* key;  // nullptr: no kind
  } cases[] = {
      {"C:\\games\\Kelmaris\\itemgen.cmp", "itemgen"},
      {"D:\\data\\MONO.CMP", "mono"},
      {"treasure_old.cmp", "treasure"},
      {"C:\\mono\\strings.cmp", nullptr},  // a key in a folder name only
      {"D:strings.cmp", nullptr},
      {"mono:strings.cmp", nullptr},        // ':' separates as '\' does
      {"/data/mono/strings.cmp", nullptr},  // '/' ends a folder too
      {"monolith/itemgen.cmp", "itemgen"},
      {"C:/games/treasure-hunt/strings.cmp", nullptr},
      {"\xD0\x9C\xD0\x9E\xD0\x9D\xD0\x9E-MONO.cmp", "mono"},  // UTF-8 Cyrillic beside it
      {"strings.itemgen", nullptr},                           // a key in the extension only
      {"itemgen.bak.cmp", "itemgen"},                         // only the last extension is cut
      {"mono_treasure.cmp", "treasure"},                      // the kind latest in the table wins
      {"itemgen_mono.cmp", "mono"},
      {"TreasureMonoItemgen", "treasure"},
      {"dialogs.cmp", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const tkmkind* kind = DetectKindFromName(c.path);
    EXPECT_EQ(kind != nullptr ? kind->key : "(none)", c.key != nullptr ? c.key : "(none)")
        << c.path;
  }
}

TEST(FindKind, FindsTheKnownKeysOnly) {
  ASSERT_NE(FindKind("treasure"), nullptr);
  EXPECT_EQ(FindKind("treasure")->count, 5063);
  EXPECT_EQ(FindKind("Treasure"), nullptr);
  EXPECT_EQ(FindKind("auto"), nullptr);
}

TEST(StringTable, ShowsEachRecordWithTheWordsBeforeItAsStored) {
  std::string bytes = CmpBuilder().Word(0x0A0B0C0D).Raw(6, "AB\0CD\0"s).Record("xyz").Word(7).Get();
  TNoProgress quiet;
  tkmfile table = ParseStringTable(bytes, 2, quiet, "t.cmp");
  ASSERT_EQ(table.Count(), 2u);
  EXPECT_EQ(table.Text(0), "AB");
  EXPECT_EQ(table.RecordBytes(0), "\x06\0\0\0AB\0CD\0"s);  // padding included
  EXPECT_EQ(WordsOf(table.WordsBefore(0)), (std::vector<std::uint32_t>{0x0A0B0C0D}));
  EXPECT_TRUE(table.WordsBefore(1).empty());
  EXPECT_EQ(WordsOf(table.Trailer()), (std::vector<std::uint32_t>{7}));
  EXPECT_EQ(table.Bytes(), bytes);
}

}  // namespace
