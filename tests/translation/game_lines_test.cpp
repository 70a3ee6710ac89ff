// The lines of several tables at once, as the translation view shows a
// game's folder: numbered across the game, each of its table; counted for
// the game or a table; filtered by table, status and text; the walk to the
// next line to translate across tables; undo and redo in the order of the
// steps whichever table they were in.
#include "translation/game_lines.h"

#include <gtest/gtest.h>

#include "stringtable/progress.h"
#include "support/cmp_builder.h"
#include "support/temp_dir.h"

namespace {

using Texts = std::vector<std::string>;
using Lines = std::vector<std::uint32_t>;
using enum TLineStatus;

// "Меч" in Windows-1251.
const std::string kSword = "\xCC\xE5\xF7";

// Three tables as a game's folder opens them: a (3 records), b (none), c (2).
class GameLinesTest : public testing::Test {
 protected:
  GameLinesTest() {
    Open(a, "a.cmp", {"Sword", "Shield", "Ring"});
    Open(b, "b.cmp", {});
    Open(c, "c.cmp", {"Gold", "Sword of fire"});
    for (TOpenTranslation* table : {&a, &b, &c}) table->KeepUndo(true);
    lines.Follow({{"a.cmp", &a}, {"b.cmp", &b}, {"c.cmp", &c}});
  }
  void Open(TOpenTranslation& table, const std::string& name, const Texts& texts) {
    TNoProgress quiet;
    table.Open(dir.Write(name, TableOf(texts)), static_cast<std::uint32_t>(texts.size()), quiet);
  }
  std::vector<TLineStatus> Statuses() const {
    std::vector<TLineStatus> statuses;
    for (std::size_t i = 0; i < lines.Count(); ++i) statuses.push_back(lines.StatusOf(i));
    return statuses;
  }

  TempDir dir;
  TOpenTranslation a, b, c;
  TGameLines lines;
};

TEST_F(GameLinesTest, NumbersEveryTableSLinesOneAfterAnotherEachOfItsTable) {
  ASSERT_EQ(lines.Count(), 5u);
  ASSERT_EQ(lines.TableCount(), 3u);
  struct Case {
    std::size_t line;
    TTableLine at;
    std::string table, source;
  };
  // b has no lines: its first is c's, and no line is b's.
  for (const Case& each : std::vector<Case>{{0, {0, 0}, "a.cmp", "Sword"},
                                            {2, {0, 2}, "a.cmp", "Ring"},
                                            {3, {2, 0}, "c.cmp", "Gold"},
                                            {4, {2, 1}, "c.cmp", "Sword of fire"}}) {
    SCOPED_TRACE(each.line);
    EXPECT_EQ(lines.Locate(each.line), each.at);
    EXPECT_EQ(lines.LineOf(each.at), each.line);
    EXPECT_EQ(lines.TableName(each.at.table), each.table);
    EXPECT_EQ(lines.SourceOf(each.line), each.source);
    EXPECT_TRUE(lines.IsRecord(each.line));
  }
  EXPECT_EQ(lines.FirstLineOf(1), 3u);
  EXPECT_EQ(lines.FirstLineOf(3), 5u);
  // Findings are numbered by the record of the line's own table.
  c.Edit(1, "%d");
  const TFindings found = lines.FindingsOf(4, "%d");
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front().record, 2u);
}

TEST_F(GameLinesTest, CountsTheGameOrOneTableAndTellsEachChangeNumberedAcrossTheGame) {
  std::vector<TLinesChanged> told;
  TConnection connection =
      lines.OnChanged([&](const TLinesChanged& changed) { told.push_back(changed); });
  c.Edit(1, kSword);
  a.Edit(0, kSword);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].lines, (Lines{4}));
  EXPECT_EQ(told[1].lines, (Lines{0}));
  EXPECT_EQ(Statuses(), (std::vector{Edited, Untranslated, Untranslated, Untranslated, Edited}));
  EXPECT_EQ(lines.TranslationOf(4), kSword);

  EXPECT_EQ(lines.CountsText(), "2 of 5 translated, 0 fuzzy, 0 with problems");
  EXPECT_EQ(lines.CountsText(0), "1 of 3 translated, 0 fuzzy, 0 with problems");
  EXPECT_EQ(lines.CountsText(1), "0 of 0 translated, 0 fuzzy, 0 with problems");
  EXPECT_EQ(lines.Counts().edited, 2u);
  EXPECT_EQ(lines.Counts(2).untranslated, 1u);

  // A table with more lines (a longer file imported): the lines after it move, told as every line.
  a.Import(dir.Write("a.txt", "1\n2\n3\n4\n"), TTextFormat::Plain, TTextOptions{});
  EXPECT_TRUE(told.back().all);
  EXPECT_EQ(lines.Count(), 6u);
  EXPECT_EQ(lines.Locate(5), (TTableLine{2, 1}));
  EXPECT_EQ(lines.StatusOf(3), PastRecords);
  EXPECT_FALSE(lines.IsRecord(3));
  EXPECT_EQ(lines.SourceOf(3), "");
  EXPECT_EQ(lines.StatusOf(5), Edited);
}

TEST_F(GameLinesTest, FiltersByTableStatusAndText) {
  c.Edit(0, kSword);
  struct Case {
    TLineFilter filter;
    std::string text;
    std::optional<std::size_t> table;
    Lines shown;
  };
  for (const Case& each : std::vector<Case>{
           {TLineFilter::All, "", std::nullopt, {0, 1, 2, 3, 4}},
           {TLineFilter::All, "", 0, {0, 1, 2}},
           {TLineFilter::All, "", 1, {}},
           {TLineFilter::All, "", 2, {3, 4}},
           {TLineFilter::Untranslated, "", std::nullopt, {0, 1, 2, 4}},
           {TLineFilter::Untranslated, "", 2, {4}},
           {TLineFilter::Edited, "", std::nullopt, {3}},
           {TLineFilter::All, "sword", std::nullopt, {0, 4}},
           {TLineFilter::All, "SWORD", 2, {4}},
           {TLineFilter::All, kSword, std::nullopt, {3}},
       }) {
    SCOPED_TRACE(each.text + " " + std::to_string(each.table.value_or(9)));
    EXPECT_EQ(lines.Filtered(each.filter, each.text, each.table), each.shown);
  }
}

TEST_F(GameLinesTest, ComparesOneTableWithAnotherVersionAndKeepsItWithTheTableOfItsName) {
  EXPECT_EQ(lines.Comparison(), nullptr);
  EXPECT_EQ(lines.Filtered(TLineFilter::ChangedSince), Lines{});
  // c's last version: "Gold" as it is, "Sword of fire" new.
  lines.CompareWith(2, "1.0/c.cmp", {"Gold"});
  EXPECT_EQ(lines.ComparedTable(), 2u);
  ASSERT_NE(lines.Comparison(), nullptr);
  EXPECT_EQ(lines.Comparison()->Name(), "1.0/c.cmp");
  EXPECT_EQ(lines.Filtered(TLineFilter::ChangedSince), Lines{4});
  EXPECT_EQ(lines.Filtered(TLineFilter::ChangedSince, "", 0), Lines{});
  EXPECT_EQ(lines.Filtered(TLineFilter::ChangedSince, "fire", 2), Lines{4});

  // One comparison at a time: a's ends c's.
  lines.CompareWith(0, "1.0/a.cmp", {"Sword", "Shields", "Ring", "Bow"});
  EXPECT_EQ(lines.ComparedTable(), 0u);
  EXPECT_EQ(lines.Filtered(TLineFilter::ChangedSince), Lines{1});

  // Followed anew: it goes on with the table of its name, in any case,
  // aligned with that table's texts; with none of its name it ends.
  TOpenTranslation later;
  Open(later, "A.CMP", {"Sword", "Shields", "Ring", "Bow", "Arrow"});
  lines.Follow({{"c.cmp", &c}, {"A.CMP", &later}});
  EXPECT_EQ(lines.ComparedTable(), 1u);
  EXPECT_EQ(lines.Comparison()->Name(), "1.0/a.cmp");
  EXPECT_EQ(lines.Filtered(TLineFilter::ChangedSince), Lines{6});
  lines.Follow({{"c.cmp", &c}});
  EXPECT_EQ(lines.Comparison(), nullptr);
  EXPECT_EQ(lines.Filtered(TLineFilter::ChangedSince), Lines{});

  lines.Follow({{"a.cmp", &a}});
  lines.CompareWith(0, "1.0/a.cmp", {"Sword"});
  lines.StopComparing();
  EXPECT_EQ(lines.ComparedTable(), std::nullopt);
}

TEST_F(GameLinesTest, GoesToTheNextLineToTranslateAcrossTheTables) {
  a.Edit(1, kSword);
  a.Edit(2, kSword);
  c.Edit(1, kSword);
  const Lines every = lines.Filtered(TLineFilter::All);
  EXPECT_EQ(lines.NextToTranslate(every, 0), 3u);  // past a's last, into c
  EXPECT_EQ(lines.NextToTranslate(every, 3), 0u);  // round past the end
  EXPECT_EQ(lines.PreviousToTranslate(every, 3), 0u);
  EXPECT_EQ(lines.PreviousToTranslate(every, 0), 3u);  // round past the start
  const Lines ofC = lines.Filtered(TLineFilter::All, "", 2);
  EXPECT_EQ(lines.NextToTranslate(ofC, 3), 3u);  // the only one it shows
}

TEST_F(GameLinesTest, UndoesAndRedoesTheStepsInTheOrderDoneWhicheverTableTheyWereIn) {
  a.Edit(0, "1");
  c.Edit(0, "2");
  a.Edit(1, "3");
  EXPECT_TRUE(lines.CanUndo());
  EXPECT_FALSE(lines.CanRedo());
  EXPECT_EQ(lines.Undo(), 0u);  // a's "3"
  EXPECT_EQ(lines.Undo(), 2u);  // c's "2", though a has one more step
  EXPECT_TRUE(a.IsSet(0));
  EXPECT_FALSE(c.IsSet(0));
  EXPECT_FALSE(a.IsSet(1));
  EXPECT_EQ(lines.Redo(), 2u);
  EXPECT_TRUE(c.IsSet(0));

  // A step done: the redo left is no more; an undo in a table itself (the
  // main window's) is followed, so the next undo is of the step before it.
  c.Edit(1, "4");
  EXPECT_FALSE(lines.CanRedo());
  EXPECT_EQ(lines.Redo(), std::nullopt);
  c.Undo();
  EXPECT_EQ(lines.Undo(), 2u);  // c's "2"
  EXPECT_FALSE(c.IsSet(0));
  EXPECT_EQ(lines.Undo(), 0u);  // a's "1"
  EXPECT_FALSE(a.IsSet(0));
  EXPECT_EQ(lines.Undo(), std::nullopt);
  EXPECT_FALSE(lines.CanUndo());

  // Steps in several tables made as one (a Replace all over the game) are undone as one.
  lines.BeginSteps();
  a.Edit(2, "5");
  c.Edit(0, "6");
  lines.EndSteps();
  EXPECT_EQ(lines.Undo(), 0u);
  EXPECT_FALSE(a.IsSet(2));
  EXPECT_FALSE(c.IsSet(0));
  EXPECT_EQ(lines.Redo(), 0u);
  EXPECT_TRUE(a.IsSet(2));
  EXPECT_TRUE(c.IsSet(0));
}

TEST_F(GameLinesTest, OneTableIsAGameOfOneWithTheStepsDoneBeforeFollowingIt) {
  a.Edit(0, "1");
  a.Edit(1, "2");
  TGameLines one;
  one.Follow({{"a.cmp", &a}});
  EXPECT_EQ(one.Count(), 3u);
  EXPECT_EQ(one.CountsText(), "2 of 3 translated, 0 fuzzy, 0 with problems");
  EXPECT_EQ(one.Undo(), 0u);
  EXPECT_EQ(one.Undo(), 0u);
  EXPECT_FALSE(a.IsSet(0));
  EXPECT_EQ(one.Redo(), 0u);
  EXPECT_EQ(one.Redo(), 0u);
  EXPECT_TRUE(a.IsSet(1));
}

}  // namespace
