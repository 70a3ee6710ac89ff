/*
 * Compares MarkedWordDiff's output with expected strings, where [-...-] holds what only the older
 * text has and {+...+} what only the newer has.
 */
#include "translation/word_diff.h"

#include <gtest/gtest.h>

namespace {

struct WordCase {
  std::string_view older, newer, marked;
};

TEST(WordDiff, MarksTheWordsThatDiffer) {
  // A word differs as a whole, so "sword" is replaced by "swords", while punctuation stands apart:
  // "%d" against "%s" keeps its "%". A dropped word takes one space with it.
  const WordCase cases[] = {
      {"Iron sword", "Iron sword", "Iron sword"},
      {"Iron sword", "Iron swords", "Iron [-sword-]{+swords+}"},
      {"Iron sword", "Iron sword of fire", "Iron sword{+ of fire+}"},
      {"Iron sword of fire", "Iron sword", "Iron sword[- of fire-]"},
      {"Iron", "Big Iron", "{+Big +}Iron"},
      {"Deals 10 damage", "Deals 12 damage", "Deals [-10-]{+12+} damage"},
      {"Sword.", "Sword!", "Sword[-.-]{+!+}"},
      {"a b c", "a x y c", "a [-b-]{+x y+} c"},
      {"a b c", "a c", "a [-b -]c"},
      {"", "New", "{+New+}"},
      {"Old", "", "[-Old-]"},
      {"Железный меч", "Железный щит", "Железный [-меч-]{+щит+}"},
      {"Gold: %d", "Gold: %s", "Gold: %[-d-]{+s+}"},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(MarkedWordDiff(c.older, c.newer), c.marked) << c.older << " / " << c.newer;
  }
}

}  // namespace
