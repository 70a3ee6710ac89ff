// A game's folder in the translation view, on the in-memory window system:
// opened by Ctrl+Shift+O through the folder dialog, every table listed with
// a table column, filtered by table and counted for the game or the table,
// each edit going to its own table (which the main window shows), undo
// across the tables, Save writing each changed table over its own file, all
// or none, and the question before edits are dropped counting every table.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/translation_view.h"
#include "platform/files.h"
#include "support/cmp_builder.h"
#include "support/gui_fixture.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

const std::string kGame = "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0";      // "Игра"
const std::string kMenu = "\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E.cmp";  // "Меню.cmp"
const std::string kSwordUtf8 = "\xD0\x9C\xD0\xB5\xD1\x87";         // "Меч"
const std::string kSword = "\xCC\xE5\xF7";                         // the same in 1251

// A game of three tables in a folder of a Cyrillic name, none of a kind its
// name tells (each read to its end), beside a file that is no table; the
// main window with the view open on no table.
class ViewFolderTest : public GuiTest {
 protected:
  ViewFolderTest() {
    game = dir.File(kGame);
    fs::create_directories(Utf8Path(game));
    Write("alpha.cmp", {"Sword", "Shield", "Ring"});
    Write("beta.cmp", {"Gold"});
    Write(kMenu, {"New game", "Load game"});
    platform::ReplaceFileContents(game + "/notes.txt", "not a table");
    ui.Press(*main->Form, {kKeyF2});
    view = main->View;
  }
  void Write(const std::string& name, const Texts& texts) {
    platform::ReplaceFileContents(game + "/" + name, TableOf(texts));
  }
  void OpenGame() {
    Pick(game);
    ui.Press(view->Form(), {'O', true, true});
  }
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(Utf8Path(game))) {
      files[Utf8Of(entry.path().filename())] = platform::ReadWholeFile(Utf8Of(entry.path()));
    }
    return files;
  }
  std::vector<std::string> Row(std::size_t row) {
    ui.Scroll(*view->List, 0);
    return ui.Screen(*view->List).painted.at(row);
  }
  // Types `text` as the translation of row `row` and takes it with Ctrl+Enter.
  void Translate(std::size_t row, const std::string& text) {
    ui.Select(*view->List, row);
    view->TranslationBox->Window->Focus();
    ui.Type(*view->TranslationBox, text);
    ui.Press(view->Form(), {kKeyReturn, true});
  }
  const std::string& Counts() { return ui.Screen(*view->StatusBar).texts.at(kCountsPart); }

  std::string game;
  TTranslationView* view = nullptr;
};

TEST_F(ViewFolderTest, OpensEveryTableOfTheFolderChosenInTheFolderDialogWithATableColumn) {
  EXPECT_FALSE(ui.Frame(*view->TableBox).visible);  // one table (none opened): no choice
  EXPECT_EQ(ui.Screen(*view->List).columns.size(), 4u);
  OpenGame();
  ASSERT_FALSE(ui.dialogs.empty());
  EXPECT_TRUE(ui.dialogs.back().pickFolder);
  EXPECT_EQ(ui.Screen(view->Form()).caption, kGame + " - Translation view");
  EXPECT_EQ(view->Lines().TableCount(), 3u);
  EXPECT_EQ(main->Tables().Folder(), game);
  EXPECT_EQ(view->Rows().size(), 6u);
  EXPECT_TRUE(ui.errors.empty());

  // #, status, original, translation, table: each record numbered in its own table.
  const std::vector<TColumn>& columns = ui.Screen(*view->List).columns;
  ASSERT_EQ(columns.size(), 5u);
  EXPECT_EQ(columns[4].caption, "Table");
  EXPECT_GT(columns[4].width, 0);
  struct Case {
    std::size_t row;
    std::string number, original, table;
  };
  for (const Case& c : std::vector<Case>{{0, "1", "Sword", "alpha.cmp"},
                                         {2, "3", "Ring", "alpha.cmp"},
                                         {3, "1", "Gold", "beta.cmp"},
                                         {5, "2", "Load game", kMenu}}) {
    SCOPED_TRACE(c.row);
    const std::vector<std::string> cells = Row(c.row);
    EXPECT_EQ(cells[0], c.number);
    EXPECT_EQ(cells[2], c.original);
    EXPECT_EQ(cells[4], c.table);
  }
  EXPECT_TRUE(ui.Frame(*view->TableBox).visible);
  EXPECT_EQ(ui.Screen(*view->TableBox).items,
            (std::vector<std::string>{"All tables", "alpha.cmp", "beta.cmp", kMenu}));
  EXPECT_EQ(Counts(), "0 of 6 translated, 0 fuzzy, 0 with problems");
  ui.Select(*view->List, 4);
  EXPECT_EQ(ui.Screen(*view->StatusBar).texts.at(kRowPart),
            "Line 1 of 2 in " + kMenu + "; 6 listed");

  // The main window's Open file opens one table as ever: the choice and the column go.
  Pick(game + "/beta.cmp", 5);  // every record
  Click(main->OpenFileButton);
  EXPECT_EQ(view->Lines().TableCount(), 1u);
  EXPECT_EQ(main->Tables().Folder(), "");
  EXPECT_FALSE(ui.Frame(*view->TableBox).visible);
  EXPECT_EQ(ui.Screen(*view->List).columns[4].width, 0);
  EXPECT_EQ(ui.Screen(view->Form()).caption, "beta.cmp - Translation view");
}

TEST_F(ViewFolderTest, RefusesAFolderOfNoTableAndKeepsWhatIsOpen) {
  OpenGame();
  const std::string empty = dir.File("empty");
  fs::create_directories(Utf8Path(empty));
  for (const std::string& folder : {empty, dir.File("missing")}) {
    SCOPED_TRACE(folder);
    ui.errors.clear();
    Pick(folder);
    ui.Press(view->Form(), {'O', true, true});
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find(folder), std::string::npos) << ui.errors[0];
    EXPECT_EQ(view->Lines().TableCount(), 3u);
    EXPECT_EQ(main->Tables().Folder(), game);
  }
}

TEST_F(ViewFolderTest, FiltersByTableAndCountsTheTableShown) {
  OpenGame();
  Translate(0, kSwordUtf8);
  struct Case {
    std::size_t item;  // of the table drop-down
    TLineFilter filter;
    std::vector<std::uint32_t> rows;
    std::string counts;
  };
  for (const Case& c : std::vector<Case>{
           {1, TLineFilter::All, {0, 1, 2}, "1 of 3 translated, 0 fuzzy, 0 with problems"},
           {1, TLineFilter::Untranslated, {1, 2}, "1 of 3 translated, 0 fuzzy, 0 with problems"},
           {3, TLineFilter::All, {4, 5}, "0 of 2 translated, 0 fuzzy, 0 with problems"},
           {0, TLineFilter::Edited, {0}, "1 of 6 translated, 0 fuzzy, 0 with problems"},
           {0, TLineFilter::All, {0, 1, 2, 3, 4, 5}, "1 of 6 translated, 0 fuzzy, 0 with problems"},
       }) {
    SCOPED_TRACE(c.item);
    ui.Choose(*view->TableBox, c.item);
    view->SetFilter(c.filter);
    EXPECT_EQ(view->Rows(), c.rows);
    EXPECT_EQ(Counts(), c.counts);
    EXPECT_EQ(view->TableFilter(),
              c.item == 0 ? std::nullopt : std::optional<std::size_t>(c.item - 1));
  }
}

TEST_F(ViewFolderTest, EachEditGoesToItsTableWhichTheMainWindowShowsAndUndoFollowsTheOrder) {
  OpenGame();
  Translate(4, "Игра");  // Меню.cmp's first
  EXPECT_EQ(&main->Table(), &main->Workspace().Translation(2));
  EXPECT_EQ(Shown(), (Texts{"\xC8\xE3\xF0\xE0", "Load game"}));
  Translate(1, kSwordUtf8);  // alpha.cmp's second
  EXPECT_EQ(&main->Table(), &main->Workspace().Translation(0));
  EXPECT_EQ(main->Workspace().Translation(0).Line(1), kSword);
  EXPECT_EQ(main->Workspace().Translation(1).LineCount(), 1u);
  EXPECT_EQ(main->Workspace().WithUnsavedEdits(), (Texts{"alpha.cmp", kMenu}));

  // Ctrl+Z in the list: the last first, whichever table it was in; Ctrl+Y again.
  view->List->Window->Focus();
  ui.Press(view->Form(), {'Z', true});
  EXPECT_EQ(main->Workspace().Translation(0).Line(1), "Shield");
  EXPECT_EQ(view->CurrentLine(), 1u);
  ui.Press(view->Form(), {'Z', true});
  EXPECT_EQ(main->Workspace().Translation(2).Line(0), "New game");
  EXPECT_EQ(view->CurrentLine(), 4u);
  EXPECT_EQ(&main->Table(), &main->Workspace().Translation(2));
  ui.Press(view->Form(), {'Y', true});
  EXPECT_TRUE(main->Workspace().Translation(2).IsSet(0));
  EXPECT_EQ(Counts(), "1 of 6 translated, 0 fuzzy, 0 with problems");
}

TEST_F(ViewFolderTest, SaveWritesEachChangedTableOverItsOwnFileAllOrNone) {
  OpenGame();
  const auto before = Files();
  Translate(1, kSwordUtf8);
  Translate(5, "Загрузить");

  // Меню.cmp cannot be written: nothing is, alpha.cmp put back as it was.
  const fs::path menu = Utf8Path(game + "/" + kMenu);
  fs::permissions(menu, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ui.Press(view->Form(), {'S', true});
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_NE(ui.errors[0].find(kMenu), std::string::npos) << ui.errors[0];
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(main->Workspace().Unsaved(), (Texts{"alpha.cmp", kMenu}));

  // Writable again: Ctrl+S writes the two, without a dialog, and the third stays as it was.
  fs::permissions(menu, fs::perms::owner_write, fs::perm_options::add);
  const std::size_t dialogs = ui.dialogs.size();
  ui.Press(view->Form(), {'S', true});
  EXPECT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(ui.dialogs.size(), dialogs);
  const auto after = Files();
  EXPECT_EQ(after.at("alpha.cmp"), TableOf({"Sword", kSword, "Ring"}));
  EXPECT_EQ(after.at(kMenu), TableOf({"New game", "\xC7\xE0\xE3\xF0\xF3\xE7\xE8\xF2\xFC"}));
  EXPECT_EQ(after.at("beta.cmp"), before.at("beta.cmp"));
  EXPECT_EQ(after.size(), before.size());  // no file left beside them
  EXPECT_TRUE(main->Workspace().Unsaved().empty());
  EXPECT_TRUE(main->Workspace().WithUnsavedEdits().empty());
  EXPECT_EQ(view->Lines().StatusOf(1), TLineStatus::Translated);
}

// Save as writes every table into the folder chosen, which is the game's
// folder from then on: its caption, its question, and Ctrl+S's writes.
TEST_F(ViewFolderTest, SaveAsMakesTheFolderChosenTheGamesFolder) {
  OpenGame();
  const auto before = Files();
  Translate(1, kSwordUtf8);
  const std::string copy = dir.File("copy");
  Pick(copy);
  ui.Press(view->Form(), {'S', true, true});
  ASSERT_TRUE(ui.errors.empty()) << ui.errors[0];
  EXPECT_EQ(platform::ReadWholeFile(copy + "/alpha.cmp"), TableOf({"Sword", kSword, "Ring"}));
  EXPECT_EQ(platform::ReadWholeFile(copy + "/beta.cmp"), before.at("beta.cmp"));
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(ui.Screen(view->Form()).caption, "copy - Translation view");

  Translate(4, "\xD0\x9D\xD0\xBE\xD0\xB2\xD0\xB0\xD1\x8F");  // "Новая"
  ui.replies.push_back(TAnswer::Cancel);
  Pick(dir.Write("other.cmp", TableOf({"Other"})), 5);
  Click(main->OpenFileButton);
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_EQ(ui.boxes.back().text, "Save changes to 1 table of copy?");
  ui.answers.clear();
  ui.Press(view->Form(), {'S', true});
  EXPECT_EQ(platform::ReadWholeFile(copy + "/" + kMenu),
            TableOf({"\xCD\xEE\xE2\xE0\xFF", "Load game"}));
  EXPECT_EQ(Files(), before);
}

TEST_F(ViewFolderTest, SaveAsksFirstWhenATableWouldNotReadBackNamingIt) {
  OpenGame();
  ui.replies.push_back(TAnswer::Yes);  // "1": a single byte, its record lost on the next Open
  Translate(0, "1");
  Translate(3, "\xD0\x9A\xD0\xBB\xD0\xB0\xD0\xB4");  // "Клад"
  const auto before = Files();
  for (TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
    ui.boxes.clear();
    ui.replies.push_back(answer);
    ui.Press(view->Form(), {'S', true});
    ASSERT_EQ(ui.boxes.size(), 1u);
    const std::string& asked = ui.boxes[0].text;
    EXPECT_EQ(asked.rfind("Saved, these tables would not read back as they are now.", 0), 0u)
        << asked;
    EXPECT_NE(asked.find("alpha.cmp: "), std::string::npos) << asked;
    EXPECT_NE(asked.find("Save them anyway?"), std::string::npos) << asked;
    if (answer == TAnswer::No) {
      EXPECT_EQ(Files(), before);
    }
  }
  EXPECT_EQ(Files().at("alpha.cmp"), TableOf({"1", "Shield", "Ring"}));
  EXPECT_EQ(Files().at("beta.cmp"), TableOf({"\xCA\xEB\xE0\xE4"}));
}

TEST_F(ViewFolderTest, TheQuestionBeforeEditsAreDroppedCountsEveryTable) {
  OpenGame();
  Translate(0, "Один");
  Translate(3, "Два");
  const auto before = Files();
  struct Case {
    TAnswer answer;
    bool opened;  // the other table opened, the folder's edits dropped
  };
  for (const Case& c : {Case{TAnswer::Cancel, false}, Case{TAnswer::No, true}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    ui.boxes.clear();
    ui.replies.push_back(c.answer);
    Pick(dir.Write("other.cmp", TableOf({"Other"})), 5);
    Click(main->OpenFileButton);
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes[0].text, "Save changes to 2 tables of " + kGame + "?");
    EXPECT_EQ(view->Lines().TableCount(), c.opened ? 1u : 3u);
    EXPECT_EQ(Files(), before);
    ui.answers.clear();  // the Open dialog Cancel kept from showing
  }
  // Yes saves them all, and then the view's new folder opens.
  OpenGame();
  Translate(2, "Три");
  ui.replies.push_back(TAnswer::Yes);
  OpenGame();
  EXPECT_EQ(Files().at("alpha.cmp"), TableOf({"Sword", "Shield", "\xD2\xF0\xE8"}));
  EXPECT_EQ(view->Lines().TableCount(), 3u);
  EXPECT_TRUE(main->Workspace().WithUnsavedEdits().empty());
}

template <class T>
T& Nth(TForm& form, std::size_t n = 0) {
  for (const auto& control : form.Controls()) {
    if (auto* found = dynamic_cast<T*>(control.get()); found != nullptr && n-- == 0) return *found;
  }
  throw std::logic_error("no such control");
}

TEST_F(ViewFolderTest, FindsAndReplacesInEveryTableAsOneStepOfUndo) {
  OpenGame();
  Translate(0, kSwordUtf8);
  Translate(4, kSwordUtf8);
  ui.Select(*view->List, 3);                             // beta.cmp's: the search starts there
  const std::string knife = "\xD0\x9D\xD0\xBE\xD0\xB6";  // "Нож"
  std::vector<std::string> told;
  ui.modalScripts.push_back([&](TForm& dialog) {
    ui.Type(Nth<TEdit>(dialog, 0), kSwordUtf8);
    for (int k = 0; k < 2; ++k) {
      ui.Press(dialog, {kKeyReturn});  // Find next
      told.push_back(Nth<TEdit>(dialog, 2).Text());
      told.push_back(std::to_string(view->CurrentLine().value_or(99)));
    }
    ui.Type(Nth<TEdit>(dialog, 1), knife);
    for (const auto& control : dialog.Controls()) {
      auto* button = dynamic_cast<TButton*>(control.get());
      std::string caption = button != nullptr ? button->Caption() : "";
      std::erase(caption, '&');  // its Alt key
      if (caption == "Replace all") ui.Click(*button);
    }
    told.push_back(Nth<TEdit>(dialog, 2).Text());
    ui.Press(dialog, {kKeyEscape});
  });
  ui.Press(view->Form(), {'H', true});
  EXPECT_EQ(told, (std::vector<std::string>{
                      "found in the translation of line 1 of " + kMenu + ".", "4",
                      "Went round past the last line: found in the translation of line 1 of "
                      "alpha.cmp.",
                      "0", "Replaced 2 matches in 2 lines."}));
  const std::string knifeAnsi = "\xCD\xEE\xE6";
  EXPECT_EQ(main->Workspace().Translation(0).Line(0), knifeAnsi);
  EXPECT_EQ(main->Workspace().Translation(2).Line(0), knifeAnsi);

  // One step of undo across the two tables, and one of redo.
  view->List->Window->Focus();
  ui.Press(view->Form(), {'Z', true});
  EXPECT_EQ(main->Workspace().Translation(0).Line(0), kSword);
  EXPECT_EQ(main->Workspace().Translation(2).Line(0), kSword);
  ui.Press(view->Form(), {'Y', true});
  EXPECT_EQ(main->Workspace().Translation(0).Line(0), knifeAnsi);
  EXPECT_EQ(main->Workspace().Translation(2).Line(0), knifeAnsi);
}

}  // namespace
