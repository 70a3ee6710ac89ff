// The translation view against another version of its table, on the
// in-memory window system: File > "Compare with version..." (or Ctrl+6 with
// none compared yet), the filter "Changed since NAME" listing the lines
// changed or added and not the moved ones, what a line was shown under its
// original, the status bar's counts, and the comparison following the table.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/settings.h"
#include "app/translation_view.h"
#include "support/cmp_builder.h"
#include "support/gui_fixture.h"

namespace {

constexpr std::int32_t kEveryRecordFilter = 5;  // the Open dialog's "every string"

// Version 2 of a table against version 1: "Iron sword" became "Iron swords"
// (changed), "Silver key" is new (added), "Old map" is gone (removed), and
// "Leave" went from first to last (moved).
const std::vector<std::string> kVersion1 = {"Leave", "Iron sword", "Sell it?",
                                            "OK",    "Gold ring",  "Old map"};
const std::vector<std::string> kVersion2 = {"Iron swords", "Sell it?",   "OK",
                                            "Gold ring",   "Silver key", "Leave"};

class TranslationViewVersionsTest : public GuiTest {
 protected:
  TranslationViewVersionsTest() {
    std::filesystem::create_directories(dir.Path() / "1.0");
    std::filesystem::create_directories(dir.Path() / "2.0");
    older = dir.Write("1.0/dialogs.cmp", TableOf(kVersion1));
    newer = dir.Write("2.0/dialogs.cmp", TableOf(kVersion2));
    Open(newer, kEveryRecordFilter);
    ui.Press(*main->Form, {kKeyF2});
    view = main->View;
  }

  std::vector<std::size_t> RowLines() { return {view->Rows().begin(), view->Rows().end()}; }
  void Press(TKey key) { ui.Press(view->Form(), key); }
  const std::string& Status(std::size_t part) { return ui.Screen(*view->StatusBar).texts.at(part); }
  const THeadlessUi::ShownMenuItem& MenuItem(std::size_t menu, const std::string& caption) {
    for (const auto& item : ui.Screen(view->Form()).menus.at(menu).items) {
      if (item.caption.rfind(caption, 0) == 0) return item;
    }
    throw std::logic_error("no menu item " + caption);
  }
  // File > "Compare with version...", `path` picked in its dialog.
  void Compare(const std::string& path) {
    Pick(path, 1);
    ui.MenuCommand(view->Form(), MenuItem(0, "Compare with &version...").id);
  }

  std::string older, newer;
  TTranslationView* view = nullptr;
};

TEST_F(TranslationViewVersionsTest, ListsTheLinesChangedOrAddedSinceTheVersionChosenNotTheMoved) {
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ui.Screen(*view->FilterBox).items.back(), "Changed since...");
  EXPECT_EQ(MenuItem(2, "Changed since").caption, "Changed since...\tCtrl+6");
  EXPECT_FALSE(ui.Frame(*view->WasBox).visible);  // nothing compared yet

  // The dialog opens in the Open dialog's folder, over the view, and remembers its own.
  ui.settings.SetText("Folders\\Open", dir.File("2.0"));
  Compare(older);
  ASSERT_EQ(ui.dialogs.size(), 2u);
  EXPECT_EQ(ui.dialogs.back().initialDir, dir.File("2.0"));
  EXPECT_EQ(ui.dialogs.back().owner, view->Form().Handle);
  EXPECT_TRUE(ui.dialogs.back().isOpenDialog);
  EXPECT_EQ(ui.settings.Text("Folders\\Version"), dir.File("1.0"));
  EXPECT_EQ(ui.settings.Text("Folders\\Open"), dir.File("2.0"));
  EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();

  // Line 1 changed, line 5 added; "Leave", moved to line 6, is no change.
  EXPECT_EQ(view->Filter(), TLineFilter::ChangedSince);
  EXPECT_EQ(RowLines(), (std::vector<std::size_t>{0, 4}));
  const std::string name =
      "1.0" + std::string(1, std::filesystem::path::preferred_separator) + "dialogs.cmp";
  EXPECT_EQ(ui.Screen(*view->FilterBox).items.back(), "Changed since " + name);
  EXPECT_EQ(ui.Screen(*view->FilterBox).index, 5u);
  EXPECT_EQ(MenuItem(2, "Changed since").caption, "Changed since " + name + "\tCtrl+6");
  EXPECT_EQ(Status(kCountsPart), "2 listed: 1 changed, 1 added, 1 removed, 1 moved since " + name);

  // What the line in the pane was, the words that differ marked, under its original.
  EXPECT_TRUE(ui.Frame(*view->WasBox).visible);
  EXPECT_EQ(view->CurrentLine(), 0u);
  EXPECT_EQ(ui.Screen(*view->WasBox),
            "Changed from record 2: Iron [-sword-]{+swords+}\nWas: Iron sword");
  ui.Select(*view->List, 1);
  EXPECT_EQ(ui.Screen(*view->WasBox), "Added: no record there has this text or one like it.");
  Press({'1', true});  // every line: the others tell what they are too
  const std::pair<std::size_t, const char*> others[] = {
      {1, "Unchanged, at record 3 there."}, {5, "Moved: the same text stands there at record 1."}};
  for (const auto& [line, was] : others) {
    ui.Select(*view->List, line);
    EXPECT_EQ(ui.Screen(*view->WasBox), was) << line;
  }
  EXPECT_EQ(Status(kCountsPart), "0 of 6 translated, 0 fuzzy, 0 with problems");
  Press({'6', true});
  EXPECT_EQ(RowLines(), (std::vector<std::size_t>{0, 4}));

  // The text filter narrows it as it narrows the others.
  ui.Type(*view->TextFilterBox, "key");
  EXPECT_EQ(RowLines(), (std::vector<std::size_t>{4}));
  EXPECT_EQ(Status(kCountsPart), "1 listed: 1 changed, 1 added, 1 removed, 1 moved since " + name);
}

TEST_F(TranslationViewVersionsTest, AsksForTheVersionFirstAndKeepsTheFilterWhenNoneIsChosen) {
  ASSERT_NE(view, nullptr);
  Press({'2', true});
  // Ctrl+6 with no version: its dialog; cancelled, nothing changes.
  Cancel();
  Press({'6', true});
  ASSERT_EQ(ui.dialogs.size(), 2u);
  EXPECT_EQ(ui.dialogs.back().title, "Compare with another version of the table");
  EXPECT_EQ(view->Filter(), TLineFilter::Untranslated);
  EXPECT_EQ(ui.Screen(*view->FilterBox).index, 1u);
  EXPECT_EQ(view->Lines().Comparison(), nullptr);
  // The same from the drop-down; a file that is no table: the error, nothing changes.
  Pick(dir.Write("1.0/broken.cmp", std::string("\x05\x00\x00\x00"
                                               "ab",
                                               6)),
       1);
  ui.Choose(*view->FilterBox, 5);
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_NE(ui.errors[0].find(dir.File("1.0/broken.cmp")), std::string::npos) << ui.errors[0];
  EXPECT_EQ(view->Filter(), TLineFilter::Untranslated);
  EXPECT_EQ(ui.Screen(*view->FilterBox).index, 1u);
  EXPECT_EQ(view->Lines().Comparison(), nullptr);
  EXPECT_FALSE(ui.Frame(*view->WasBox).visible);

  // With no table open there is nothing to compare.
  Applet.reset();
  main = &NewMainForm();
  ui.Press(*main->Form, {kKeyF2});
  view = main->View;
  const std::size_t dialogs = ui.dialogs.size();
  Press({'6', true});
  EXPECT_EQ(ui.dialogs.size(), dialogs);
  EXPECT_EQ(ui.errors.back(),
            "A table must be opened first: the lines changed since another version are the open "
            "table's.");
}

TEST_F(TranslationViewVersionsTest, FollowsTheTablesOfItsNameAndEndsWithAnother) {
  ASSERT_NE(view, nullptr);
  Compare(older);
  ASSERT_EQ(RowLines(), (std::vector<std::size_t>{0, 4}));
  // The pane shares the original's column with what the line was; the rest as before.
  const TBounds original = ui.Frame(*view->OriginalBox).bounds;
  const TBounds was = ui.Frame(*view->WasBox).bounds;
  const TBounds translation = ui.Frame(*view->TranslationBox).bounds;
  EXPECT_EQ(was.left, original.left);
  EXPECT_EQ(was.width, original.width);
  EXPECT_LT(original.top + original.height, was.top);
  EXPECT_EQ(was.top + was.height, translation.top + translation.height);
  EXPECT_LE(was.top + was.height, ui.Frame(*view->FindingsBox).bounds.top);

  // A later version of the same table: compared with the same version.
  std::filesystem::create_directories(dir.Path() / "3.0");
  std::vector<std::string> version3 = kVersion2;
  version3.push_back("Gold ring of Dor");
  Open(dir.Write("3.0/DIALOGS.CMP", TableOf(version3)), kEveryRecordFilter);
  EXPECT_EQ(view->Filter(), TLineFilter::ChangedSince);
  EXPECT_EQ(RowLines(), (std::vector<std::size_t>{0, 4, 6}));

  // Another table: the comparison ends, and every line is listed.
  Open(dir.Write("2.0/itemgen.cmp", TableOf(kVersion2)), kEveryRecordFilter);
  EXPECT_EQ(view->Lines().Comparison(), nullptr);
  EXPECT_EQ(view->Filter(), TLineFilter::All);
  EXPECT_EQ(RowLines().size(), 6u);
  EXPECT_EQ(ui.Screen(*view->FilterBox).items.back(), "Changed since...");
  EXPECT_EQ(ui.Screen(*view->FilterBox).index, 0u);
  EXPECT_FALSE(ui.Frame(*view->WasBox).visible);
  EXPECT_EQ(ui.Frame(*view->OriginalBox).bounds.height, translation.height);
}

}  // namespace
