// Undo and redo of the changes made to an open translation: an edit, an
// import, a fuzzy line approved each one step, the texts, states and what
// counts as unsaved left as they were at that step.
#include <gtest/gtest.h>

#include <random>

#include "stringtable/progress.h"
#include "support/cmp_builder.h"
#include "support/temp_dir.h"
#include "translation/open_translation.h"
#include "translation/replace.h"

namespace {

class UndoTest : public testing::Test {
 protected:
  UndoTest() {
    translation.KeepUndo(true);
    TNoProgress quiet;
    translation.Open(dir.Write("t.cmp", TableOf({"Sword", "Shield", "Ring"})), 3, quiet);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < translation.LineCount(); ++i) {
      lines.emplace_back(translation.Line(i));
    }
    return lines;
  }
  std::vector<TTranslationStatus> Statuses() const {
    std::vector<TTranslationStatus> statuses;
    for (std::size_t i = 0; i < translation.RecordCount(); ++i) {
      statuses.push_back(translation.StateOf(i).status);
    }
    return statuses;
  }
  // How many hand edits an import of `lines` would replace, as it asks.
  std::size_t EditsAnImportWouldReplace(const std::string& lines) {
    std::size_t asked = 0;
    translation.Import(dir.Write("ask.txt", lines), TTextFormat::Plain, TTextOptions{}, {},
                       [&](std::size_t edited) {
                         asked = edited;
                         return false;  // declined: nothing changes
                       });
    return asked;
  }
  TImport ImportPo(const std::string& entries) {
    return translation.Import(
        dir.Write("t.po", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" +
                              entries),
        TTextFormat::Po, TTextOptions{});
  }

  TempDir dir;
  TOpenTranslation translation;
};

using Texts = std::vector<std::string>;
using enum TTranslationStatus;

TEST_F(UndoTest, TakesEditsBackOneByOneAndMakesThemAgain) {
  EXPECT_FALSE(translation.CanUndo());
  translation.Edit(0, "Mech");
  translation.Edit(2, "Kolco");
  translation.Edit(0, "Klinok");
  EXPECT_EQ(translation.UndoName(), "edit of line 1");
  struct Step {
    bool undo;
    Texts lines;
    bool unsaved;
  } steps[] = {
      {true, {"Mech", "Shield", "Kolco"}, true},  {true, {"Mech", "Shield", "Ring"}, true},
      {true, {"Sword", "Shield", "Ring"}, false}, {false, {"Mech", "Shield", "Ring"}, true},
      {false, {"Mech", "Shield", "Kolco"}, true}, {false, {"Klinok", "Shield", "Kolco"}, true},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(step.undo ? translation.Undo() : translation.Redo());
    EXPECT_EQ(Lines(), step.lines);
    EXPECT_EQ(translation.HasUnsavedEdits(), step.unsaved);
  }
  EXPECT_FALSE(translation.Redo());
  EXPECT_TRUE(translation.IsAsRead(1));

  // A new edit after an undo: what was undone can no longer be made again.
  translation.Undo();
  translation.Edit(1, "Shchit");
  EXPECT_FALSE(translation.CanRedo());
  EXPECT_EQ(Lines(), (Texts{"Mech", "Shchit", "Kolco"}));
}

TEST_F(UndoTest, TakesAWholeImportBackAsOneStep) {
  translation.Edit(1, "Shchit");  // by hand first
  ImportPo(
      "msgid \"Sword\"\nmsgstr \"Mech\"\n\n"
      "#, fuzzy\nmsgid \"Ring\"\nmsgstr \"Kolco\"\n\n"
      "#~ msgid \"Axe\"\n#~ msgstr \"Topor\"\n");
  EXPECT_EQ(Statuses(), (std::vector{Translated, Translated, Fuzzy}));
  const std::string report = translation.CatalogReport();
  EXPECT_EQ(translation.UndoName(), "import of '" + dir.File("t.po") + "'");

  ASSERT_TRUE(translation.Undo());
  EXPECT_EQ(Lines(), (Texts{"Sword", "Shchit", "Ring"}));
  EXPECT_EQ(Statuses(), (std::vector{Untranslated, Translated, Untranslated}));
  EXPECT_EQ(translation.CatalogReport(),
            "translated 1 of 3 records; 2 untranslated; 0 fuzzy; 0 obsolete entries");
  EXPECT_TRUE(translation.IsEdited(1));

  ASSERT_TRUE(translation.Redo());
  EXPECT_EQ(Statuses(), (std::vector{Translated, Translated, Fuzzy}));
  EXPECT_EQ(translation.StateOf(2).translation, "Kolco");
  EXPECT_EQ(translation.CatalogReport(), report);  // its obsolete entry again
}

TEST_F(UndoTest, TakesBackTheLinesAnImportAddedPastTheRecords) {
  translation.Import(dir.Write("long.txt", "A\nB\nC\nD\nE\n"), TTextFormat::Plain, TTextOptions{});
  EXPECT_EQ(translation.LineCount(), 5u);
  translation.Undo();
  EXPECT_EQ(Lines(), (Texts{"Sword", "Shield", "Ring"}));
  translation.Redo();
  EXPECT_EQ(Lines(), (Texts{"A", "B", "C", "D", "E"}));
}

TEST_F(UndoTest, CountsAsUnsavedWhatAnUndoLeavesOtherThanWritten) {
  translation.Edit(0, "Mech");
  translation.Edit(1, "Shchit");
  EXPECT_EQ(EditsAnImportWouldReplace("X\nY\nZ\n"), 2u);
  translation.Undo();  // of line 2's edit
  EXPECT_EQ(EditsAnImportWouldReplace("X\nY\nZ\n"), 1u);

  TNoProgress quiet;
  translation.Save(dir.File("out.cmp"), quiet);
  EXPECT_FALSE(translation.HasUnsavedEdits());
  translation.Undo();  // of line 1's edit, which the file written holds
  EXPECT_TRUE(translation.HasUnsavedEdits());
  EXPECT_EQ(EditsAnImportWouldReplace("X\nY\nZ\n"), 1u);
  translation.Redo();  // as written again
  EXPECT_FALSE(translation.HasUnsavedEdits());
  translation.Redo();  // line 2's edit, never written
  EXPECT_TRUE(translation.IsEdited(1));
  EXPECT_FALSE(translation.IsEdited(0));

  // An import undone and made again before any write is an import's again, no edit.
  translation.Open(dir.File("t.cmp"), 3, quiet);
  translation.Import(dir.Write("t.txt", "A\nB\nC\n"), TTextFormat::Plain, TTextOptions{});
  translation.Undo();
  translation.Redo();
  EXPECT_FALSE(translation.HasUnsavedEdits());
}

TEST_F(UndoTest, TakesBackAFuzzyLineApproved) {
  ImportPo("#, fuzzy\nmsgid \"Ring\"\nmsgstr \"Kolco\"\n");
  ASSERT_TRUE(translation.MarkTranslated(2));
  EXPECT_EQ(Statuses(), (std::vector{Untranslated, Untranslated, Translated}));
  EXPECT_EQ(translation.Line(2), "Kolco");
  EXPECT_EQ(translation.UndoName(), "approval of line 3");
  translation.Undo();
  EXPECT_EQ(Statuses(), (std::vector{Untranslated, Untranslated, Fuzzy}));
  EXPECT_EQ(translation.Line(2), "Ring");  // the guess kept aside again
  EXPECT_EQ(translation.StateOf(2).translation, "Kolco");
}

// Every state a run of changes went through, undo by undo back to the table
// as opened, and redo by redo forward again.
TEST_F(UndoTest, GoesBackAndForthThroughEveryStateOfARunOfChanges) {
  struct TState {
    Texts lines;
    std::vector<TTranslationStatus> statuses;
    std::string report;
    bool unsaved;
    std::vector<bool> edited;
    bool operator==(const TState&) const = default;
  };
  auto now = [&] {
    TState state{
        Lines(), Statuses(), translation.CatalogReport(), translation.HasUnsavedEdits(), {}};
    for (std::size_t i = 0; i < translation.RecordCount(); ++i) {
      state.edited.push_back(translation.IsEdited(i));
    }
    return state;
  };
  std::vector<TState> states = {now()};
  std::mt19937 random(1225);
  const char* texts[] = {"Mech", "Shchit", "Kolco", "Ring"};
  while (states.size() < 40) {
    const std::size_t line = random() % 3;
    switch (random() % 4) {
      case 0:
        translation.Edit(line, texts[random() % 4]);
        break;
      case 1:
        ImportPo(
            "msgid \"Sword\"\nmsgstr \"Klinok\"\n\n#, fuzzy\nmsgid \"Ring\"\nmsgstr \"Persten\"\n\n"
            "#~ msgid \"Axe\"\n#~ msgstr \"Topor\"\n");
        break;
      case 2:
        if (ReplaceAll(translation, TFindOptions{"o"}, "0", {}).lines == 0) continue;
        break;
      case 3:
        if (!translation.MarkTranslated(line)) continue;
        break;
    }
    states.push_back(now());
  }
  for (std::size_t k = states.size() - 1; k > 0; --k) {
    ASSERT_TRUE(translation.Undo()) << k;
    ASSERT_EQ(now(), states[k - 1]) << "undone to " << k - 1;
  }
  EXPECT_FALSE(translation.Undo());
  for (std::size_t k = 1; k < states.size(); ++k) {
    ASSERT_TRUE(translation.Redo()) << k;
    ASSERT_EQ(now(), states[k]) << "made again to " << k;
  }
}

TEST_F(UndoTest, KeepsNoStepsUnlessAskedOrAfterAnOpen) {
  TOpenTranslation plain;
  TNoProgress quiet;
  plain.Open(dir.File("t.cmp"), 3, quiet);
  plain.Edit(0, "Mech");
  EXPECT_FALSE(plain.CanUndo());
  EXPECT_FALSE(plain.Undo());

  translation.Edit(0, "Mech");
  translation.Open(dir.File("t.cmp"), 3, quiet);
  EXPECT_FALSE(translation.CanUndo());
}

}  // namespace

namespace {

TUndoStep StepOf(const std::string& name, std::size_t lines) {
  TUndoStep step;
  step.name = name;
  for (std::size_t i = 0; i < lines; ++i)
    step.changes.push_back({static_cast<std::uint32_t>(i), {}, {}});
  return step;
}

TEST(UndoHistory, ForgetsTheOldestStepsPastItsRoomKeepingTheLast) {
  TUndoHistory history(10);
  history.Push(StepOf("a", 4));
  history.Push(StepOf("b", 4));
  EXPECT_EQ(history.Steps(), 2u);
  history.Written();
  history.Push(StepOf("c", 4));  // 12 lines: "a" is forgotten
  EXPECT_EQ(history.Steps(), 2u);
  EXPECT_EQ(history.ToUndo()->name, "c");
  bool lost = true;
  history.WrittenStateOf(0, lost);
  EXPECT_FALSE(lost);  // written after "b", still in the history

  history.StepBack();
  history.StepBack();
  EXPECT_EQ(history.ToUndo(), nullptr);
  EXPECT_EQ(history.ToRedo()->name, "b");
  history.Push(StepOf("d", 2));  // "b" and "c" undone for good, and the state written with them
  EXPECT_EQ(history.Steps(), 1u);
  history.WrittenStateOf(0, lost);
  EXPECT_TRUE(lost);

  history.Push(StepOf("huge", 50));  // more than the room: kept alone
  EXPECT_EQ(history.Steps(), 1u);
  EXPECT_EQ(history.ToUndo()->name, "huge");
}

}  // namespace
