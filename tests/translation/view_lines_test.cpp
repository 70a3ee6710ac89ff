// What the translation view shows of each line: status and problems kept up
// to date from the translation's "lines changed" signal, the counts, the
// filters and the walk to the next line to translate.
#include "translation/view_lines.h"

#include <gtest/gtest.h>

#include <random>

#include "stringtable/progress.h"
#include "support/cmp_builder.h"
#include "support/temp_dir.h"
#include "translation/replace.h"

namespace {

// "Меч", "Щит", "Кольцо" in Windows-1251.
const std::string kSword = "\xCC\xE5\xF7", kShield = "\xD9\xE8\xF2",
                  kRing = "\xCA\xEE\xEB\xFC\xF6\xEE";

class ViewLinesTest : public testing::Test {
 protected:
  ViewLinesTest() {
    TNoProgress quiet;
    translation.Open(dir.Write("t.cmp", TableOf({"Sword", "Shield", "Ring", "%d gold", "Bow"})), 5,
                     quiet);
  }
  // Sword translated, Shield fuzzy (not used), "%d gold" translated without its %d.
  TImport ImportPo() {
    return translation.Import(
        dir.Write("t.po",
                  "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                  "msgid \"Sword\"\nmsgstr \"\xD0\x9C\xD0\xB5\xD1\x87\"\n\n"
                  "#, fuzzy\nmsgid \"Shield\"\nmsgstr \"\xD0\xA9\xD0\xB8\xD1\x82\"\n\n"
                  "msgid \"%d gold\"\nmsgstr \"gold\"\n"),
        TTextFormat::Po, TTextOptions{});
  }
  std::vector<TLineStatus> Statuses(const TViewLines& view) {
    std::vector<TLineStatus> statuses;
    for (std::size_t i = 0; i < view.Count(); ++i) statuses.push_back(view.StatusOf(i));
    return statuses;
  }

  TempDir dir;
  TOpenTranslation translation;
};

using enum TLineStatus;

TEST_F(ViewLinesTest, KeepsEachLineStatusAndProblemsAsTheLinesChange) {
  TViewLines view(translation);
  EXPECT_EQ(Statuses(view),
            (std::vector{Untranslated, Untranslated, Untranslated, Untranslated, Untranslated}));
  EXPECT_EQ(view.CountsText(), "0 of 5 translated, 0 fuzzy, 0 with problems");

  ImportPo();
  EXPECT_EQ(Statuses(view),
            (std::vector{Translated, Fuzzy, Untranslated, Translated, Untranslated}));
  EXPECT_EQ(view.TranslationOf(1), kShield);  // the guess, though not used
  EXPECT_EQ(view.TranslationOf(2), "");
  EXPECT_EQ(view.ProblemOf(3), TLineProblem::Error);  // [format]: %d lost
  EXPECT_EQ(view.ProblemOf(0), TLineProblem::None);
  EXPECT_EQ(view.CountsText(), "2 of 5 translated, 1 fuzzy, 1 with problems");

  translation.Edit(3, "%d gold");     // mended, by hand
  translation.Edit(2, kRing + "  ");  // trailing spaces: a warning
  EXPECT_EQ(Statuses(view), (std::vector{Translated, Fuzzy, Edited, Edited, Untranslated}));
  EXPECT_EQ(view.ProblemOf(3), TLineProblem::None);
  EXPECT_EQ(view.ProblemOf(2), TLineProblem::Warning);
  EXPECT_EQ(view.Counts(), (TStatusCounts{5, 3, 1, 1, 2, 1, 0}));

  ASSERT_TRUE(translation.MarkTranslated(1));   // the fuzzy guess as it stands
  EXPECT_FALSE(translation.MarkTranslated(4));  // untranslated: nothing to approve
  EXPECT_EQ(translation.Line(1), kShield);
  EXPECT_EQ(view.StatusOf(1), Edited);

  TNoProgress quiet;
  translation.Save(dir.File("out.cmp"), quiet);
  EXPECT_EQ(Statuses(view),
            (std::vector{Translated, Translated, Translated, Translated, Untranslated}));
  EXPECT_EQ(view.CountsText(), "4 of 5 translated, 0 fuzzy, 1 with problems");

  // What was kept line by line is what a view made afresh finds.
  TViewLines fresh(translation);
  EXPECT_EQ(fresh.Counts(), view.Counts());
  EXPECT_EQ(Statuses(fresh), Statuses(view));
}

TEST_F(ViewLinesTest, WordsTheFindingsOfATypedTextAsKmcmpCheckDoes) {
  TViewLines view(translation);
  TFindings typed = view.FindingsOf(3, "gold ");  // %d lost, a trailing space
  ASSERT_EQ(typed.size(), 2u);
  EXPECT_EQ(Worded(typed[0]).rfind("record 4: error: [format] ", 0), 0u) << Worded(typed[0]);
  EXPECT_EQ(Worded(typed[1]).rfind("record 4: warning: [spaces] ", 0), 0u) << Worded(typed[1]);
  // As the checks of the table word the same text once it is in it.
  translation.Edit(3, "gold ");
  const std::vector<std::size_t> line = {3};
  TFindings checked = translation.Check(TCheckOptions{}, &line);
  ASSERT_EQ(checked.size(), typed.size());
  for (std::size_t k = 0; k < typed.size(); ++k) EXPECT_EQ(Worded(checked[k]), Worded(typed[k]));
  EXPECT_TRUE(view.FindingsOf(5, "x").empty());  // no record
}

// Whatever the changes, each line as the view kept it is as it finds it afresh.
TEST_F(ViewLinesTest, KeepsWhatAFreshViewFindsThroughAnyChanges) {
  translation.KeepUndo(true);
  TViewLines view(translation);
  std::mt19937 random(20261224);
  const std::string texts[] = {"%d gold", "gold", kSword, kShield + " ", "", "Bow"};
  TNoProgress quiet;
  for (int step = 0; step < 200; ++step) {
    const std::size_t line = random() % 5;
    switch (random() % 8) {
      case 0:
      case 1: {
        const std::string& text = texts[random() % std::size(texts)];
        if (!text.empty()) translation.Edit(line, text);
        break;
      }
      case 2:
        ImportPo();
        break;
      case 3:
      case 4:
        translation.Undo();
        break;
      case 5:
        translation.Redo();
        break;
      case 6:
        ReplaceAll(translation, TFindOptions{"gold"}, random() % 2 ? "%d" : "Gold", {});
        translation.MarkTranslated(line);
        break;
      case 7:
        translation.Save(dir.File("out.cmp"), quiet);
        break;
    }
    TViewLines fresh(translation);
    ASSERT_EQ(fresh.Counts(), view.Counts()) << "step " << step;
    for (std::size_t i = 0; i < view.Count(); ++i) {
      ASSERT_EQ(fresh.StatusOf(i), view.StatusOf(i)) << "step " << step << ", line " << i;
      ASSERT_EQ(fresh.ProblemOf(i), view.ProblemOf(i)) << "step " << step << ", line " << i;
    }
  }
}

TEST(GroupedCount, SetsThousandsApartBySpaces) {
  struct Case {
    std::size_t count;
    const char* shown;
  } cases[] = {{0, "0"},
               {12, "12"},
               {999, "999"},
               {1000, "1 000"},
               {5063, "5 063"},
               {1234567, "1 234 567"},
               {1500000, "1 500 000"}};
  for (const Case& c : cases) EXPECT_EQ(GroupedCount(c.count), c.shown);
}

TEST_F(ViewLinesTest, ShowsTheLinesOfEachFilterAndText) {
  ImportPo();
  translation.Edit(4, "\xCB\xD3\xCA");  // "ЛУК"
  TViewLines view(translation);
  struct Case {
    TLineFilter filter;
    std::string text;
    std::vector<std::uint32_t> shown;
  } cases[] = {
      {TLineFilter::All, "", {0, 1, 2, 3, 4}},
      {TLineFilter::Untranslated, "", {2}},
      {TLineFilter::Fuzzy, "", {1}},
      {TLineFilter::WithProblems, "", {3}},
      {TLineFilter::Edited, "", {4}},
      {TLineFilter::All, "GOLD", {3}},          // in the original and the translation
      {TLineFilter::All, "\xEB\xF3\xEA", {4}},  // "лук" finds "ЛУК": case by the code page
      {TLineFilter::All, "\xD9\xC8", {1}},      // "ЩИ" in the fuzzy guess
      {TLineFilter::Untranslated, "sh", {}},
      {TLineFilter::All, "nowhere", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.filter));
    SCOPED_TRACE(c.text);
    EXPECT_EQ(view.Filtered(c.filter, c.text), c.shown);
    for (std::size_t i = 0; i < view.Count(); ++i) {
      bool listed = std::find(c.shown.begin(), c.shown.end(), i) != c.shown.end();
      EXPECT_EQ(view.Passes(i, c.filter, c.text), listed) << i;
    }
  }
}

// The table's last version: "Sword!" became "Sword" (changed), "Ring" is new
// (added), "Helmet" is gone (removed), and "Bow" stands last (moved).
const std::vector<std::string> kOlder = {"Bow", "Sword!", "Shield", "%d gold", "Helmet"};

TEST_F(ViewLinesTest, ListsTheLinesChangedOrAddedSinceAnotherVersionNotTheMovedOnes) {
  ImportPo();
  TViewLines view(translation);
  auto passing = [&](const std::string& text) {
    std::vector<std::uint32_t> passed;
    for (std::uint32_t i = 0; i < view.Count(); ++i) {
      if (view.Passes(i, TLineFilter::ChangedSince, text)) passed.push_back(i);
    }
    EXPECT_EQ(passed, view.Filtered(TLineFilter::ChangedSince, text)) << text;
    return passed;
  };
  EXPECT_EQ(view.Comparison(), nullptr);
  EXPECT_EQ(passing(""), std::vector<std::uint32_t>{});  // no version to compare with

  view.CompareWith("v1/t.cmp", kOlder);
  ASSERT_NE(view.Comparison(), nullptr);
  EXPECT_EQ(view.Comparison()->Name(), "v1/t.cmp");
  EXPECT_EQ(passing(""), (std::vector<std::uint32_t>{0, 2}));
  EXPECT_EQ(passing("RING"), (std::vector<std::uint32_t>{2}));  // with the text filter
  EXPECT_EQ(passing("bow"), std::vector<std::uint32_t>{});
  EXPECT_EQ(view.Comparison()->OldText(view.Comparison()->OldRecordOf(0)), "Sword!");
  EXPECT_EQ(view.Comparison()->CountOf(TChangeKind::Removed), 1u);

  // A translation changes no text of the table: the comparison stays.
  translation.Edit(2, kRing);
  EXPECT_EQ(passing(""), (std::vector<std::uint32_t>{0, 2}));
  // A file of more lines than records: the lines past them are no records of either version.
  translation.Import(dir.Write("more.txt", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n"), TTextFormat::Plain,
                     TTextOptions{});
  ASSERT_EQ(view.Count(), 6u);
  EXPECT_EQ(passing(""), (std::vector<std::uint32_t>{0, 2}));

  // Another table opened: aligned with its texts.
  TNoProgress quiet;
  translation.Open(dir.Write("t2.cmp", TableOf({"Bow", "Sword!", "Shield", "%d gold coins"})), 4,
                   quiet);
  EXPECT_EQ(passing(""), (std::vector<std::uint32_t>{3}));
  EXPECT_EQ(view.Comparison()->CountOf(TChangeKind::Removed), 1u);  // "Helmet"
  view.StopComparing();
  EXPECT_EQ(passing(""), std::vector<std::uint32_t>{});
}

TEST_F(ViewLinesTest, WalksToTheNextAndPreviousLineToTranslateRoundTheFilter) {
  ImportPo();  // untranslated 2 and 4, fuzzy 1
  TViewLines view(translation);
  std::vector<std::uint32_t> all = view.Filtered(TLineFilter::All);
  struct Case {
    std::size_t after;
    std::optional<std::size_t> next, previous;
  } cases[] = {{0, 1, 4}, {1, 2, 4}, {2, 4, 1}, {4, 1, 2}, {3, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    EXPECT_EQ(view.NextToTranslate(all, c.after), c.next);
    EXPECT_EQ(view.PreviousToTranslate(all, c.after), c.previous);
  }
  // Only the lines shown: in "with problems" (line 3 only) there is none to translate.
  std::vector<std::uint32_t> problems = view.Filtered(TLineFilter::WithProblems);
  EXPECT_EQ(view.NextToTranslate(problems, 0), std::nullopt);
  std::vector<std::uint32_t> one = {2};
  EXPECT_EQ(view.NextToTranslate(one, 2), 2u);  // itself, last of all
  EXPECT_EQ(view.NextToTranslate({}, 0), std::nullopt);
}

TEST_F(ViewLinesTest, CountsTheBytesOfALineAgainstTheLengthLimit) {
  TViewLines view(translation);
  EXPECT_EQ(view.ByteCountText("abc"), "3 of 7 bytes");  // "%d gold", the longest text
  EXPECT_FALSE(view.ByteCountOf("abc").limitIsMaximum);
  TCheckOptions checks;
  checks.maxLength = 1200;
  view.SetCheckOptions(checks);
  EXPECT_EQ(view.ByteCountText(std::string(1001, 'x')), "1 001 of 1 200 bytes");
  EXPECT_TRUE(view.ByteCountOf("").limitIsMaximum);
}

TEST_F(ViewLinesTest, TellsItsListenersWhichLinesChanged) {
  std::vector<TLinesChanged> told;
  TConnection connection =
      translation.OnLinesChanged([&](const TLinesChanged& changed) { told.push_back(changed); });
  auto last = [&] { return told.empty() ? TLinesChanged{} : told.back(); };

  translation.Edit(2, kRing);
  EXPECT_EQ(last().lines, std::vector<std::uint32_t>{2});
  EXPECT_TRUE(last().texts);
  translation.Edit(0, kSword);
  ImportPo();
  EXPECT_TRUE(last().all);
  translation.Edit(4, "x");
  TNoProgress quiet;
  std::size_t before = told.size();
  translation.Save(dir.File("out.cmp"), quiet);
  ASSERT_EQ(told.size(), before + 1);
  EXPECT_EQ(last().lines, (std::vector<std::uint32_t>{2, 4}));  // no longer edited: 0 was imported
  EXPECT_FALSE(last().texts);
  translation.Open(dir.File("t.cmp"), 5, quiet);
  EXPECT_TRUE(last().all);

  connection.Disconnect();
  before = told.size();
  translation.Edit(1, kShield);
  EXPECT_EQ(told.size(), before);
}

TEST(LinesChangedSignal, KeepsItsListenersSafeWhicheverGoesFirst) {
  TConnection outlived;
  int calls = 0;
  {
    TLinesChangedSignal signal;
    outlived = signal.Connect([&](const TLinesChanged&) { ++calls; });
    {
      TConnection dropped = signal.Connect([&](const TLinesChanged&) { calls += 100; });
    }
    signal.Emit(TLinesChanged::One(3));
    signal.Emit(TLinesChanged{});  // nothing changed: nobody told
  }
  EXPECT_EQ(calls, 1);
  outlived.Disconnect();  // its signal gone already
}

}  // namespace

namespace {

TEST_F(ViewLinesTest, FollowsAnotherTranslationFromThenOn) {
  TViewLines view(translation);
  std::vector<TLinesChanged> told;
  TConnection listening =
      view.OnChanged([&](const TLinesChanged& changed) { told.push_back(changed); });

  TOpenTranslation other;
  TNoProgress quiet;
  other.Open(dir.Write("u.cmp", TableOf({"Axe", "Bow"})), 2, quiet);
  other.Edit(1, kRing);
  view.Follow(other);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].all);  // every line anew
  EXPECT_EQ(&view.Translation(), &other);
  EXPECT_EQ(Statuses(view), (std::vector{Untranslated, Edited}));

  translation.Edit(0, kSword);  // the one it left tells it nothing
  EXPECT_EQ(told.size(), 1u);
  other.Edit(0, kShield);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(Statuses(view), (std::vector{Edited, Edited}));
}

}  // namespace
