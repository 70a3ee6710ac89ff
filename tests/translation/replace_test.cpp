// Find and replace in an open translation: the matches found in reading
// order with each option, going round the end; a replace of one match and of
// every one, through the checks, as one step of undo; originals never changed.
#include "translation/replace.h"

#include <gtest/gtest.h>

#include "stringtable/progress.h"
#include "support/cmp_builder.h"
#include "support/temp_dir.h"

namespace {

// Windows-1251: "Меч", "МЕЧ", "меч", "Ёжик", "ёж", "еж".
const std::string kSword = "\xCC\xE5\xF7", kSWORD = "\xCC\xC5\xD7", kLowerSword = "\xEC\xE5\xF7";
const std::string kHedgehog = "\xA8\xE6\xE8\xEA", kYozh = "\xB8\xE6", kYezh = "\xE5\xE6";

class ReplaceTest : public testing::Test {
 protected:
  ReplaceTest() {
    translation.KeepUndo(true);
    TNoProgress quiet;
    translation.Open(
        dir.Write("t.cmp", TableOf({"Sword of %d", "Hedgehog", "Old sword", "Ring", "Swordfish"})),
        5, quiet);
    translation.Edit(0, kSword + " %d");
    translation.Edit(1, kHedgehog);
    translation.Edit(2, "Old " + kSWORD);
    translation.Edit(4, kLowerSword + "-fish");  // line 3 stays untranslated
  }
  // Every match from the start, in order, until the search goes round.
  std::vector<TTextPlace> Walk(const TFindOptions& options) {
    std::vector<TTextPlace> places;
    TTextPlace from;
    while (places.size() < 20) {
      std::optional<TMatch> match = FindNext(translation, options, from);
      if (!match || match->wrapped) break;
      places.push_back(match->place);
      from = match->place;
      from.offset += match->length;
    }
    return places;
  }

  TempDir dir;
  TOpenTranslation translation;
};

using enum TTextField;

}  // namespace

void PrintTo(const TTextPlace& place, std::ostream* out) {
  *out << "{" << place.line << ", " << (place.field == Original ? "original" : "translation")
       << ", " << place.offset << "}";
}

namespace {

TEST_F(ReplaceTest, FindsInReadingOrderWithEachOption) {
  struct Case {
    std::string what;
    TFindScope scope;
    TSearchOptions search;
    std::vector<TTextPlace> places;
  } cases[] = {
      {kSword,
       TFindScope::Translations,
       {},
       {{0, Translation, 0}, {2, Translation, 4}, {4, Translation, 0}}},
      {kSword, TFindScope::Translations, {.matchCase = true}, {{0, Translation, 0}}},
      {"sword", TFindScope::Originals, {}, {{0, Original, 0}, {2, Original, 4}, {4, Original, 0}}},
      {"sword", TFindScope::Originals, {.wholeWord = true}, {{0, Original, 0}, {2, Original, 4}}},
      {kLowerSword,
       TFindScope::Translations,
       {.wholeWord = true},
       {{0, Translation, 0}, {2, Translation, 4}, {4, Translation, 0}}},  // "-" ends a word
      {"o",
       TFindScope::Both,
       {.matchCase = true},
       {{0, Original, 2}, {0, Original, 6}, {1, Original, 6}, {2, Original, 6}, {4, Original, 2}}},
      {"ring", TFindScope::Both, {}, {{3, Original, 0}}},  // untranslated: its original only
      {kYezh, TFindScope::Translations, {}, {}},
      {kYezh, TFindScope::Translations, {.yoIsYe = true}, {{1, Translation, 0}}},
      {kYozh, TFindScope::Translations, {.matchCase = true, .yoIsYe = true}, {}},  // Ё is no ё
      {"", TFindScope::Both, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(static_cast<int>(c.scope));
    TFindOptions options{c.what, c.scope, c.search};
    EXPECT_EQ(Walk(options), c.places);
  }
}

TEST_F(ReplaceTest, TellsWhenTheSearchWentRoundTheEnd) {
  TFindOptions options{kSword};
  std::optional<TMatch> match = FindNext(translation, options, {2, Translation, 5});
  ASSERT_TRUE(match);
  EXPECT_EQ(match->place, (TTextPlace{4, Translation, 0}));
  EXPECT_FALSE(match->wrapped);
  match = FindNext(translation, options, {4, Translation, 1});
  ASSERT_TRUE(match);
  EXPECT_EQ(match->place, (TTextPlace{0, Translation, 0}));
  EXPECT_TRUE(match->wrapped);
  // The only match, before the place searched from in its own text, is found last.
  options.what = "fish";
  match = FindNext(translation, options, {4, Translation, 5});
  ASSERT_TRUE(match);
  EXPECT_EQ(match->place, (TTextPlace{4, Translation, 4}));
  EXPECT_TRUE(match->wrapped);
  options.what = "nowhere";
  EXPECT_EQ(FindNext(translation, options), std::nullopt);
}

TEST_F(ReplaceTest, ReplacesOneMatchInATranslationNeverInAnOriginal) {
  TFindOptions options{"sword", TFindScope::Both};
  std::optional<TMatch> inOriginal = FindNext(translation, options);
  ASSERT_TRUE(inOriginal);
  TReplaced refused = ReplaceMatch(translation, options, "blade", *inOriginal, {});
  EXPECT_EQ(refused.lines, 0u);
  ASSERT_EQ(refused.refused.size(), 1u);
  EXPECT_NE(Worded(refused.refused[0]).find("originals are never changed"), std::string::npos);
  EXPECT_EQ(translation.Source(0), "Sword of %d");
  EXPECT_EQ(translation.UndoName(), "edit of line 5");  // no step

  options = {kSword};
  TMatch match = *FindNext(translation, options, {1, Original, 0});  // line 3's "МЕЧ"
  TReplaced replaced = ReplaceMatch(translation, options, "Blade", match, {});
  EXPECT_EQ(replaced.lines, 1u);
  EXPECT_EQ(translation.Line(2), "Old Blade");
  EXPECT_EQ(translation.UndoName(), "replace in line 3");
  // Its text changed since: the match is no longer there to replace.
  EXPECT_EQ(ReplaceMatch(translation, options, "Blade", match, {}).refused.size(), 1u);
  translation.Undo();
  EXPECT_EQ(translation.Line(2), "Old " + kSWORD);
}

TEST_F(ReplaceTest, ReplacesInEveryTranslationThatTheChecksLetThroughAsOneStep) {
  TImport fuzzy = translation.Import(
      dir.Write(
          "f.po",
          "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
          "#, fuzzy\nmsgid \"Ring\"\nmsgstr \"\xD0\x9C\xD0\xB5\xD1\x87 ring\"\n"),  // "Меч ring"
      TTextFormat::Po, [] {
        TTextOptions options;
        options.useFuzzy = true;
        return options;
      }());
  ASSERT_EQ(translation.StateOf(3).status, TTranslationStatus::Fuzzy);
  const std::vector<std::string> before = {std::string(translation.Line(0)),
                                           std::string(translation.Line(2)),
                                           std::string(translation.Line(4))};

  // "%d" in line 1's translation, lost by the replacement: refused, and kept.
  TFindOptions options{kSword + " %d"};
  TReplaced refused = ReplaceAll(translation, options, kSword, {});
  EXPECT_EQ(refused.lines, 0u);
  ASSERT_EQ(refused.refused.size(), 1u);
  EXPECT_EQ(Worded(refused.refused[0]).rfind("record 1: error: [format] ", 0), 0u)
      << Worded(refused.refused[0]);
  EXPECT_EQ(translation.Line(0), before[0]);

  options = {kSword, TFindScope::Both};
  TReplaced replaced = ReplaceAll(translation, options, "Blade ", {});
  EXPECT_EQ(replaced.lines, 4u);
  EXPECT_EQ(replaced.replacements, 4u);
  EXPECT_EQ(translation.Line(0), "Blade  %d");
  EXPECT_EQ(translation.Line(2), "Old Blade ");
  EXPECT_EQ(translation.Line(3), "Blade  ring");
  EXPECT_EQ(translation.Line(4), "Blade -fish");
  EXPECT_EQ(translation.Source(2), "Old sword");                        // originals as read
  EXPECT_EQ(translation.StateOf(3).status, TTranslationStatus::Fuzzy);  // still a guess
  ASSERT_EQ(replaced.warnings.size(), 1u);                              // line 3's trailing space
  EXPECT_EQ(Worded(replaced.warnings[0]).rfind("record 3: warning: [spaces] ", 0), 0u);
  EXPECT_EQ(translation.UndoName(), "replace all of '\xD0\x9C\xD0\xB5\xD1\x87'");

  ASSERT_TRUE(translation.Undo());
  EXPECT_EQ(translation.Line(0), before[0]);
  EXPECT_EQ(translation.Line(2), before[1]);
  EXPECT_EQ(translation.Line(4), before[2]);
  EXPECT_EQ(translation.Line(3), "\xCC\xE5\xF7 ring");
  EXPECT_EQ(translation.UndoName(), "import of '" + dir.File("f.po") + "'");
}

TEST_F(ReplaceTest, RefusesANewTextWhoseRecordWouldBeLost) {
  TFindOptions options{kHedgehog};
  TReplaced replaced = ReplaceAll(translation, options, "", {});
  EXPECT_EQ(replaced.lines, 0u);
  ASSERT_EQ(replaced.refused.size(), 1u);
  EXPECT_NE(replaced.refused[0].message.find("will not be found"), std::string::npos)
      << replaced.refused[0].message;
  EXPECT_EQ(translation.Line(1), kHedgehog);

  // Emptied and its %d lost: one line, told once, by the first of its errors.
  options = {kSword + " %d"};
  replaced = ReplaceAll(translation, options, "", {});
  ASSERT_EQ(replaced.refused.size(), 1u);
  EXPECT_EQ(Worded(replaced.refused[0]).rfind("record 1: error: [format] ", 0), 0u);
}

}  // namespace

namespace {

// A game of three tables: the fixture's (matches on lines 0, 2 and 4), one
// with none, and one with a match on its second line.
TEST_F(ReplaceTest, FindsAcrossTheTablesOfAGameGoingRoundPastTheLast) {
  TNoProgress quiet;
  TOpenTranslation none, last;
  none.Open(dir.Write("b.cmp", TableOf({"Shield"})), 1, quiet);
  last.Open(dir.Write("c.cmp", TableOf({"Gold", "Blade"})), 2, quiet);
  last.Edit(1, kSword);
  const std::vector<const TOpenTranslation*> game{&translation, &none, &last};
  const TFindOptions options{kSword};
  struct Case {
    std::size_t table;
    TTextPlace from;
    std::optional<TTableMatch> found;
  };
  for (const Case& c : std::vector<Case>{
           // The rest of the table, then the tables after it.
           {0, {2, Translation, 1}, TTableMatch{0, {{2, Translation, 4}, 3, false}}},
           {0, {4, Translation, 1}, TTableMatch{2, {{1, Translation, 0}, 3, false}}},
           {1, {}, TTableMatch{2, {{1, Translation, 0}, 3, false}}},
           // Round past the last table to the first.
           {2, {1, Translation, 1}, TTableMatch{0, {{0, Translation, 0}, 3, true}}},
       }) {
    SCOPED_TRACE(std::to_string(c.table) + ":" + std::to_string(c.from.line));
    EXPECT_EQ(FindNextAcross(game, options, c.table, c.from), c.found);
  }
  // Round to the very table it started in, before where it started.
  const std::vector<const TOpenTranslation*> two{&none, &last};
  EXPECT_EQ(FindNextAcross(two, options, 1, {1, Translation, 1}),
            (TTableMatch{1, {{1, Translation, 0}, 3, true}}));
  // One table is FindNext.
  const std::vector<const TOpenTranslation*> one{&translation};
  EXPECT_EQ(FindNextAcross(one, options, 0, {4, Translation, 1})->match,
            *FindNext(translation, options, {4, Translation, 1}));
  EXPECT_EQ(FindNextAcross(game, TFindOptions{"nowhere"}, 1), std::nullopt);
  EXPECT_EQ(FindNextAcross({}, options, 0), std::nullopt);
}

}  // namespace
