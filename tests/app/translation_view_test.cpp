// The translation view on the in-memory window system: how it opens, its
// layout at any size, the list's columns and filters, the status bar, the
// edit pane's keys and checks, undo, and that the main window and the view
// show the same lines whichever of them changes one.
#include "app/translation_view.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "support/game_table.h"
#include "support/gui_fixture.h"
#include "support/sample_tables.h"

namespace {

const TCodePage& Cp() { return TCodePage::Default(); }
std::string Ansi(const std::string& utf8) {
  std::string text;
  std::vector<TCodePage::TBad> bad;
  Cp().FromUtf8(utf8, text, bad);
  return text;
}

// The game's table open in the main window with its PO imported, and the view open.
class TranslationViewTest : public GuiTest {
 protected:
  TranslationViewTest() {
    Open(dir.Write("treasure.cmp", GameTableBytes()));
    Pick(dir.Write("treasure.po", GamePo()));
    Click(main->ImportStringsButton);
    ui.Press(*main->Form, {kKeyF2});
    view = main->View;
  }

  // The rows the list's window shows, each as its cells.
  std::vector<std::vector<std::string>> Painted() {
    ui.Scroll(*view->List, 0);
    std::vector<std::vector<std::string>> rows;
    for (const auto& [row, cells] : ui.Screen(*view->List).painted) rows.push_back(cells);
    return rows;
  }
  std::vector<std::size_t> RowLines() { return {view->Rows().begin(), view->Rows().end()}; }
  void Press(TKey key) { ui.Press(view->Form(), key); }
  void Focus(TControl& control) { control.Window->Focus(); }
  const std::string& Status(std::size_t part) { return ui.Screen(*view->StatusBar).texts.at(part); }
  std::vector<std::size_t> LinesWhere(bool (*pick)(const TGameLine&)) {
    std::vector<std::size_t> lines;
    for (std::size_t i = 0; i < GameLines().size(); ++i) {
      if (pick(GameLines()[i])) lines.push_back(i);
    }
    return lines;
  }

  // The item of the view's File menu whose caption begins with `caption`.
  TMenuItem& FileItem(const std::string& caption) {
    for (const auto& item : view->Form().Menus().at(0)->Items()) {
      if (item->Caption().rfind(caption, 0) == 0) return *item;
    }
    throw std::logic_error("no item " + caption);
  }

  TTranslationView* view = nullptr;
};

TEST_F(TranslationViewTest, OpensFromF2AndTheSystemMenuNamedAfterTheTable) {
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(ui.Screen(view->Form()).caption, "treasure.cmp - Translation view");
  EXPECT_TRUE(ui.Screen(view->Form()).visible);
  EXPECT_TRUE(view->Form().CanResize && view->Form().CanMaximize);
  ui.CloseBox(view->Form());
  EXPECT_FALSE(ui.Screen(view->Form()).visible);
  EXPECT_EQ(ui.closeRequests, 0);  // the main window stays

  const std::vector<THeadlessUi::ShownMenuItem>& items = ui.Screen(*main->Form).systemMenu;
  // Below it, a separator and the file just opened, the one recent file.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].caption, "Translation view\tF2");
  EXPECT_EQ(items[2].caption.substr(0, 3), "&1 ");
  ui.MenuCommand(*main->Form, items[0].id);
  EXPECT_TRUE(ui.Screen(view->Form()).visible);
  EXPECT_EQ(main->View, view);  // the one view, shown again
}

TEST_F(TranslationViewTest, TheMainWindowKeepsItsLayout) {
  EXPECT_EQ(main->Form->ClientWidth, 417);
  EXPECT_EQ(main->Form->ClientHeight, 304);
  EXPECT_EQ(main->StringListBox->Bounds(), (TBounds{8, 16, 401, 208}));
  EXPECT_FALSE(main->Form->CanResize);
  EXPECT_TRUE(main->Form->Menus().empty());
}

TEST_F(TranslationViewTest, LaysItsControlsOutAtAnySize) {
  for (auto [width, height] : {std::pair{900, 600}, {480, 360}, {1600, 1100}, {640, 900}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    ui.Resize(view->Form(), width, height);
    const TBounds list = ui.Frame(*view->List).bounds;
    const TBounds original = ui.Frame(*view->OriginalBox).bounds;
    const TBounds translation = ui.Frame(*view->TranslationBox).bounds;
    const TBounds findings = ui.Frame(*view->FindingsBox).bounds;
    const TBounds status = ui.Frame(*view->StatusBar).bounds;
    const TBounds filter = ui.Frame(*view->TextFilterBox).bounds;
    // Top to bottom: the filters, the list, the two boxes side by side, the
    // findings, the status bar along the bottom; nothing past the edges.
    EXPECT_LE(filter.top + filter.height, list.top);
    EXPECT_LE(list.top + list.height, original.top);
    EXPECT_EQ(original.top, translation.top);
    EXPECT_LE(original.left + original.width, translation.left);
    EXPECT_LE(translation.top + translation.height, findings.top);
    EXPECT_LE(findings.top + findings.height, status.top);
    EXPECT_EQ(status.top + status.height, height);
    EXPECT_LE(filter.left + filter.width, width);
    EXPECT_LE(translation.left + translation.width, width - 8);
    EXPECT_GE(list.height, 100);
    EXPECT_GE(translation.height, 60);
    EXPECT_EQ(list.width, width - 16);
    // The two text columns share the list's width.
    const std::vector<TColumn>& columns = view->List->Columns();
    EXPECT_EQ(columns[2].width, columns[3].width);
    EXPECT_LE(columns[0].width + columns[1].width + columns[2].width + columns[3].width,
              list.width);
  }
  // The splitter shares the room between the list and the pane, each keeping its least.
  ui.Resize(view->Form(), 900, 600);
  const TBounds before = ui.Frame(*view->List).bounds;
  ui.Drag(*view->Splitter, 200);
  const TBounds list = ui.Frame(*view->List).bounds;
  const TBounds splitter = ui.Frame(*view->Splitter).bounds;
  EXPECT_EQ(splitter.top, 200);
  EXPECT_EQ(list.top + list.height, 200);
  EXPECT_LT(list.height, before.height);
  EXPECT_GT(ui.Frame(*view->TranslationBox).bounds.top, splitter.top + splitter.height);
  ui.Resize(view->Form(), 900, 700);  // the pane keeps the height it was dragged to
  EXPECT_EQ(ui.Frame(*view->List).bounds.height, list.height + 100);
  ui.Drag(*view->Splitter, 10);  // too high: the list keeps its least
  EXPECT_GE(ui.Frame(*view->List).bounds.height, 100);
  ui.Drag(*view->Splitter, 690);  // too low: the pane keeps its least
  EXPECT_GE(ui.Frame(*view->TranslationBox).bounds.height, 60);
  EXPECT_LE(ui.Frame(*view->FindingsBox).bounds.top + ui.Frame(*view->FindingsBox).bounds.height,
            ui.Frame(*view->StatusBar).bounds.top);

  // A column the user widened keeps its width as the window changes.
  ui.ResizeColumn(*view->List, 2, 500);
  ui.Resize(view->Form(), 1000, 700);
  EXPECT_EQ(view->List->Columns()[2].width, 500);
}

TEST_F(TranslationViewTest, ListsNumberStatusOriginalAndTranslation) {
  const std::vector<TColumn>& columns = ui.Screen(*view->List).columns;
  ASSERT_EQ(columns.size(), 4u);
  EXPECT_EQ(columns[0].caption, "#");
  EXPECT_EQ(columns[1].caption, "Status");
  EXPECT_EQ(columns[2].caption, "Original");
  EXPECT_EQ(columns[3].caption, "Translation");
  EXPECT_EQ(ui.Screen(*view->List).rows, GameLines().size());
  std::vector<std::vector<std::string>> rows = Painted();
  ASSERT_GE(rows.size(), 10u);
  struct Case {
    std::size_t row;
    std::string status;
  } cases[] = {{0, "translated"}, {3, "untranslated"}, {4, "fuzzy"}, {9, "!! translated"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const TGameLine& line = GameLines()[c.row];
    EXPECT_EQ(rows[c.row][0], std::to_string(c.row + 1));
    EXPECT_EQ(rows[c.row][1], c.status);
    EXPECT_EQ(rows[c.row][2], line.english);
    EXPECT_EQ(rows[c.row][3], line.russian != nullptr ? line.russian : "");
  }
}

TEST_F(TranslationViewTest, FiltersByStatusFromTheDropDownAndCtrlDigits) {
  auto untranslated = LinesWhere([](const TGameLine& l) { return l.russian == nullptr; });
  auto fuzzy = LinesWhere([](const TGameLine& l) { return l.russian != nullptr && l.fuzzy; });
  Press({'2', true});
  EXPECT_EQ(RowLines(), untranslated);
  EXPECT_EQ(ui.Screen(*view->FilterBox).index, 1u);
  EXPECT_EQ(ui.Screen(*view->List).rows, untranslated.size());
  ui.Choose(*view->FilterBox, 2);
  EXPECT_EQ(RowLines(), fuzzy);
  Press({'4', true});
  EXPECT_EQ(RowLines(), (std::vector<std::size_t>{9}));  // the gate's text lost its %s
  Press({'5', true});
  EXPECT_TRUE(RowLines().empty());  // nothing edited by hand yet
  EXPECT_FALSE(view->CurrentLine());
  Press({'1', true});
  EXPECT_EQ(RowLines().size(), GameLines().size());

  // The text filter narrows to lines whose original or translation holds it, in either case.
  ui.Type(*view->TextFilterBox, "GAME");
  EXPECT_EQ(RowLines(), (std::vector<std::size_t>{20, 21}));
  ui.Type(*view->TextFilterBox, "\xD0\xBC\xD0\xB5\xD1\x87");  // "меч" finds "Железный меч"
  EXPECT_EQ(RowLines(), (std::vector<std::size_t>{0}));
  ui.Type(*view->TextFilterBox, "");
  EXPECT_EQ(RowLines().size(), GameLines().size());
}

TEST_F(TranslationViewTest, CountsInTheStatusBarAsLinesChange) {
  EXPECT_EQ(Status(kCountsPart), "12 of 24 translated, 2 fuzzy, 1 with problems");
  ui.Select(*view->List, 3);
  EXPECT_EQ(Status(kBytesPart),
            "0 of " + std::to_string(std::string(GameLines()[5].english).size()) + " bytes");
  ui.Type(*view->TranslationBox, "\xD0\x9C\xD0\xB5\xD1\x87");  // three letters, three bytes
  EXPECT_EQ(Status(kBytesPart).substr(0, 5), "3 of ");
  Focus(*view->TranslationBox);
  Press({kKeyReturn, true});
  EXPECT_EQ(Status(kCountsPart), "13 of 24 translated, 2 fuzzy, 1 with problems");
}

TEST_F(TranslationViewTest, CtrlEnterTakesTheLineAndGoesToTheNextOfTheFilterToTranslate) {
  Press({'2', true});  // untranslated
  ASSERT_EQ(view->CurrentLine(), 3u);
  ui.Press(view->Form(), {kKeyReturn});  // Enter in the list: into the translation box
  EXPECT_EQ(ui.Focus(), view->TranslationBox);
  EXPECT_EQ(ui.Screen(*view->OriginalBox), "Scroll of fire");
  EXPECT_EQ(ui.Caret(*view->OriginalBox).caret, 0u);  // the start of the original in view
  ui.Type(*view->TranslationBox, "\xD0\xA1\xD0\xB2\xD0\xB8\xD1\x82\xD0\xBE\xD0\xBA");  // "Свиток"
  Press({kKeyReturn, true});
  EXPECT_EQ(main->Table().Line(3), Ansi("\xD0\xA1\xD0\xB2\xD0\xB8\xD1\x82\xD0\xBE\xD0\xBA"));
  EXPECT_EQ(Shown()[3], main->Table().Line(3));  // the main window shows it too
  EXPECT_EQ(view->CurrentLine(), 5u);            // the next untranslated line of the filter
  EXPECT_EQ(ui.Focus(), view->TranslationBox);
  EXPECT_EQ(Painted()[0][1], "edited");  // still listed until the filter runs again

  // Nothing typed: Ctrl+Enter goes on; Ctrl+Shift+Enter goes back to the line before to translate.
  Press({kKeyReturn, true});
  EXPECT_EQ(view->CurrentLine(), 8u);
  Press({kKeyReturn, true, true});
  EXPECT_EQ(view->CurrentLine(), 5u);
  EXPECT_TRUE(ui.errors.empty());
}

TEST_F(TranslationViewTest, EscRestoresTheTextAndASecondLeavesThePane) {
  ui.Select(*view->List, 0);
  Focus(*view->TranslationBox);
  ui.Type(*view->TranslationBox, "typed");
  Press({kKeyEscape});
  EXPECT_EQ(ui.Screen(*view->TranslationBox), GameLines()[0].russian);
  EXPECT_EQ(ui.Focus(), view->TranslationBox);
  Press({kKeyEscape});
  EXPECT_EQ(ui.Focus(), view->List);
  EXPECT_TRUE(ui.Screen(view->Form()).visible);
  EXPECT_EQ(main->Table().Line(0), Ansi(GameLines()[0].russian));
}

TEST_F(TranslationViewTest, RefusesALineBreakTypedOrPastedNamingIt) {
  ui.Select(*view->List, 3);
  Focus(*view->TranslationBox);
  ui.Type(*view->TranslationBox, "one");
  Press({kKeyReturn});
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_NE(ui.errors[0].find("a line break (U+000A), which no string record can hold"),
            std::string::npos)
      << ui.errors[0];
  EXPECT_EQ(view->TranslationBox->Text(), "one");
  ui.Paste(*view->TranslationBox, "two\r\nlines");
  ASSERT_EQ(ui.errors.size(), 2u);
  EXPECT_EQ(ui.errors[1],
            "The pasted text holds a line break (U+000D), which no string record can hold: it is "
            "not pasted.");
  EXPECT_EQ(view->TranslationBox->Text(), "one");
  EXPECT_TRUE(main->Table().IsUntranslated(3));
}

TEST_F(TranslationViewTest, ChecksAsTheTextIsTypedInKmcmpCheckWords) {
  ui.Select(*view->List, 3);  // untranslated, nothing typed: nothing to check
  EXPECT_EQ(ui.Screen(*view->FindingsBox), "");
  ui.Select(*view->List, 6);  // "You found %d gold coins."
  EXPECT_EQ(ui.Screen(*view->FindingsBox), "The checks find nothing wrong with the translation.");
  ui.Type(*view->TranslationBox, "Nothing found");
  EXPECT_EQ(ui.Screen(*view->FindingsBox),
            "record 7: error: [format] the source has %d; the translation has none");
  ui.Type(*view->TranslationBox, "%d \xD0\xBC\xD0\xBE\xD0\xBD\xD0\xB5\xD1\x82");  // "%d монет"
  EXPECT_EQ(ui.Screen(*view->FindingsBox), "The checks find nothing wrong with the translation.");
  ui.Type(*view->TranslationBox, "na\xC3\xAFve");
  EXPECT_EQ(ui.Screen(*view->FindingsBox).substr(0, ui.Screen(*view->FindingsBox).find('\n')),
            "The translation holds '\xC3\xAF' (U+00EF), which Windows-1251 cannot hold.");
  // What the checks call an error is refused when taken; the pane keeps it.
  ui.Type(*view->TranslationBox, "Nothing found");
  Focus(*view->TranslationBox);
  Press({kKeyReturn, true});
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_EQ(view->CurrentLine(), 6u);
  EXPECT_EQ(view->TranslationBox->Text(), "Nothing found");
  // Another row chosen with the text refused: the list comes back to it.
  ui.Select(*view->List, 2);
  EXPECT_EQ(view->CurrentLine(), 6u);
  EXPECT_EQ(view->List->Current(), 6u);
}

TEST_F(TranslationViewTest, CopiesTheOriginalAndMarksAFuzzyLineTranslated) {
  ui.Select(*view->List, 8);
  Press({'C', true, true});
  EXPECT_EQ(view->TranslationBox->Text(), GameLines()[8].english);
  EXPECT_EQ(ui.Focus(), view->TranslationBox);
  EXPECT_TRUE(main->Table().IsUntranslated(8));  // until taken

  ui.Select(*view->List, 2);  // the copy, not taken, is taken on leaving
  EXPECT_EQ(main->Table().Line(8), GameLines()[8].english);
  EXPECT_FALSE(main->Table().IsUntranslated(8));

  ui.Select(*view->List, 4);
  EXPECT_EQ(Painted()[4][1], "fuzzy");
  Press({'D', true});
  EXPECT_EQ(Painted()[4][1], "edited");
  EXPECT_EQ(main->Table().Line(4), Ansi(GameLines()[4].russian));
  EXPECT_EQ(Shown()[4], Ansi(GameLines()[4].russian));
}

TEST_F(TranslationViewTest, UndoAndRedoInTheListAndInTheMainWindow) {
  ui.Select(*view->List, 3);
  ui.Type(*view->TranslationBox, "Alpha");
  Focus(*view->TranslationBox);
  Press({kKeyReturn, true});
  // The fuzzy line 5 comes next: Ctrl+Enter takes its guess as it stands.
  ASSERT_EQ(view->CurrentLine(), 4u);
  Press({kKeyReturn, true});
  EXPECT_EQ(Painted()[4][1], "edited");
  ASSERT_EQ(view->CurrentLine(), 5u);
  ui.Type(*view->TranslationBox, "Bravo");
  Press({kKeyReturn, true});
  EXPECT_EQ(Shown()[5], "Bravo");
  Focus(*view->List);
  Press({'Z', true});
  EXPECT_EQ(main->Table().Line(5), GameLines()[5].english);
  EXPECT_EQ(Shown()[5], GameLines()[5].english);
  EXPECT_EQ(view->CurrentLine(), 5u);  // the line taken back is shown
  EXPECT_EQ(Painted()[5][1], "untranslated");
  Press({'Y', true});
  EXPECT_EQ(Shown()[5], "Bravo");
  // The main window's list takes the same keys.
  ui.Select(*main->StringListBox, 0);
  for (int step = 0; step < 3; ++step) ui.Press(*main->Form, {'Z', true});  // 6, 5 and 4
  EXPECT_EQ(Shown()[3], GameLines()[3].english);
  EXPECT_EQ(Painted()[3][3], "");
}

TEST_F(TranslationViewTest, ShowsWhatTheMainWindowChangesAndOpens) {
  ui.Select(*view->List, 14);
  // The edit dialog of the main window changes the line in the pane.
  ui.modalScripts.push_back([this](TForm& dialog) {
    for (const auto& control : dialog.Controls()) {
      if (auto* edit = dynamic_cast<TEdit*>(control.get()); edit != nullptr && !edit->ReadOnly) {
        ui.Type(*edit, "Heavy");
      }
    }
    ui.Press(dialog, {kKeyReturn});
  });
  ui.DoubleClick(*main->StringListBox, 14);
  EXPECT_EQ(Painted()[14][3], "Heavy");
  EXPECT_EQ(ui.Screen(*view->TranslationBox), "Heavy");

  SampleTable other = MakeSampleTable(40, 5);
  ui.replies.push_back(TAnswer::No);  // "Save changes to treasure.translated.cmp?"
  Open(dir.Write("mono.cmp", other.bytes), 4);
  EXPECT_EQ(ui.Screen(view->Form()).caption, "mono.cmp - Translation view");
  EXPECT_EQ(ui.Screen(*view->List).rows, 40u);
  EXPECT_EQ(Status(kCountsPart), "0 of 40 translated, 0 fuzzy, 0 with problems");
  EXPECT_EQ(Painted()[0][2], Cp().ToUtf8(other.Texts()[0]));
}

TEST_F(TranslationViewTest, ATextTypedAndNotTakenIsNeverLost) {
  const std::string dobro = "\xD0\x94\xD0\xBE\xD0\xB1\xD1\x80\xD0\xBE";  // "Добро"
  ui.Select(*view->List, 8);
  ui.Type(*view->TranslationBox, dobro);
  // The text filter runs again over the line: the text typed stays in the pane.
  ui.Type(*view->TextFilterBox, "market");
  EXPECT_EQ(view->TranslationBox->Text(), dobro);
  // Ctrl+Z first takes back the typing, not a line taken.
  Focus(*view->List);
  Press({'Z', true});
  EXPECT_EQ(view->TranslationBox->Text(), "");
  EXPECT_EQ(main->Table().Line(0), Ansi(GameLines()[0].russian));
  // A filter that still lists the line leaves its text typed as it is, unchecked.
  Press({'2', true});
  ui.Type(*view->TranslationBox, "%d");
  Press({'1', true});
  EXPECT_EQ(view->TranslationBox->Text(), "%d");
  EXPECT_TRUE(ui.errors.empty());
  Press({kKeyEscape});
  // A filter that hides the line takes its text first.
  ui.Type(*view->TranslationBox, dobro);
  Press({'3', true});
  EXPECT_EQ(main->Table().Line(8), Ansi(dobro));
  Press({'1', true});
  ui.Type(*view->TextFilterBox, "");

  // Save in the main window, and the view's close box, take the text typed first.
  ui.Select(*view->List, 11);
  ui.Type(*view->TranslationBox, "%s: " + dobro);
  Pick(dir.File("saved.cmp"));
  ui.replies.push_back(TAnswer::Yes);  // the gate's line lost its %s: saved all the same
  Click(main->SaveFileButton);
  EXPECT_EQ(TextsIn(platform::ReadWholeFile(dir.File("saved.cmp")), 24)[11], Ansi("%s: " + dobro));
  ui.Select(*view->List, 12);
  ui.Type(*view->TranslationBox, dobro + "!");
  ui.CloseBox(view->Form());
  EXPECT_EQ(main->Table().Line(12), Ansi(dobro + "!"));
  // A text the checks refuse keeps the window open, and Open does not run.
  ui.Press(*main->Form, {kKeyF2});
  ui.Select(*view->List, 6);
  ui.Type(*view->TranslationBox, dobro);
  ui.CloseBox(view->Form());
  EXPECT_TRUE(ui.Screen(view->Form()).visible);
  Open(dir.Write("mono.cmp", MakeSampleTable(40, 5).bytes), 4);
  EXPECT_EQ(main->Table().RecordCount(), 24u);
  EXPECT_EQ(view->TranslationBox->Text(), dobro);
}

TEST_F(TranslationViewTest, RemembersItsPlaceSizePaneAndColumnsAndListsTheRecentFiles) {
  ui.Resize(view->Form(), 1000, 700);
  ui.Move(view->Form(), 40, 30);
  ui.Drag(*view->Splitter, 300);
  ui.ResizeColumn(*view->List, 3, 420);
  const int pane = ui.Frame(*view->TranslationBox).bounds.height;
  ui.CloseBox(view->Form());

  // The next run: the same settings, a new main window and view.
  Applet.reset();
  main = &NewMainForm();
  Open(dir.File("treasure.cmp"));
  ui.Press(*main->Form, {kKeyF2});
  view = main->View;
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Form().ClientWidth, 1000);
  EXPECT_EQ(view->Form().ClientHeight, 700);
  EXPECT_EQ(view->Form().Left, 40);
  EXPECT_EQ(view->Form().Top, 30);
  EXPECT_TRUE(view->Form().AtGivenPlace);
  EXPECT_EQ(ui.Frame(*view->TranslationBox).bounds.height, pane);
  EXPECT_EQ(view->List->Columns()[3].width, 420);

  // The File menu ends with the recent files, as the system menu does.
  const std::vector<THeadlessUi::ShownMenuItem>& file = ui.Screen(view->Form()).menus.at(0).items;
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.back().caption, "&1 " + dir.File("treasure.cmp"));
  Open(dir.Write("mono.cmp", MakeSampleTable(40, 5).bytes), 4);
  const std::vector<THeadlessUi::ShownMenuItem>& now = ui.Screen(view->Form()).menus.at(0).items;
  EXPECT_EQ(now[now.size() - 2].caption, "&1 " + dir.File("mono.cmp"));
  EXPECT_EQ(now.back().caption, "&2 " + dir.File("treasure.cmp"));
  ui.MenuCommand(view->Form(), now.back().id);
  EXPECT_EQ(main->Table().OpenedFileName, dir.File("treasure.cmp"));
}

// The n-th control of kind T on `form`, from 0.
template <class T>
T& Nth(TForm& form, std::size_t n = 0) {
  for (const auto& control : form.Controls()) {
    if (auto* found = dynamic_cast<T*>(control.get()); found != nullptr && n-- == 0) return *found;
  }
  throw std::logic_error("no such control");
}

TButton& ButtonOf(TForm& form, const std::string& caption) {
  for (const auto& control : form.Controls()) {
    auto* button = dynamic_cast<TButton*>(control.get());
    if (button != nullptr && button->Caption() == caption) return *button;
  }
  throw std::logic_error("no button " + caption);
}

TEST_F(TranslationViewTest, FindsAndReplacesThroughTheChecksAsOneStepOfUndo) {
  const std::string zheleznyi = "\xD0\x96\xD0\xB5\xD0\xBB\xD0\xB5\xD0\xB7\xD0\xBD\xD1\x8B\xD0\xB9";
  const std::string stalnoi = "\xD0\xA1\xD1\x82\xD0\xB0\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xBE\xD0\xB9";
  std::vector<std::string> told;
  ui.Select(*view->List, 5);
  const std::size_t notes = ui.notes.size();  // the import's report
  ui.modalScripts.push_back([&](TForm& dialog) {
    // Found in an original, going round past the last line.
    ui.Type(Nth<TEdit>(dialog, 0), "iron");
    ui.Choose(Nth<TComboBox>(dialog), 1);
    ui.Press(dialog, {kKeyReturn});
    told.push_back(Nth<TEdit>(dialog, 2).Text());
    told.push_back(std::to_string(view->CurrentLine().value_or(99)));
    // A replace the checks refuse changes nothing and lists the line.
    ui.Type(Nth<TEdit>(dialog, 0), "%d");
    ui.Type(Nth<TEdit>(dialog, 1), "N");
    ui.Choose(Nth<TComboBox>(dialog), 0);
    ui.Click(ButtonOf(dialog, "Replace all"));
    told.push_back(Nth<TEdit>(dialog, 2).Text());
    // Every translation that holds the word, as one step.
    ui.Type(Nth<TEdit>(dialog, 0), zheleznyi);
    ui.Type(Nth<TEdit>(dialog, 1), stalnoi);
    ui.Click(ButtonOf(dialog, "Replace all"));
    told.push_back(Nth<TEdit>(dialog, 2).Text());
    ui.Press(dialog, {kKeyEscape});
  });
  Press({'H', true});
  ASSERT_EQ(ui.modalCaptions, (std::vector<std::string>{"Find and replace"}));
  ASSERT_EQ(told.size(), 4u);
  EXPECT_EQ(told[0], "Went round past the last line: found in the original of line 1.");
  EXPECT_EQ(told[1], "0");
  EXPECT_EQ(told[2], "Replaced 0 matches in 0 lines.");
  ASSERT_EQ(ui.notes.size(), notes + 1);
  EXPECT_EQ(ui.notes.back().rfind("Replaced 0 matches in 0 lines; 1 line is not changed.", 0), 0u);
  EXPECT_NE(ui.notes.back().find("Record 7: error: [format]"), std::string::npos)
      << ui.notes.back();
  EXPECT_EQ(main->Table().Line(6), Ansi(GameLines()[6].russian));
  EXPECT_EQ(told[3], "Replaced 1 match in 1 line.");
  EXPECT_EQ(Painted()[0][3], stalnoi + " \xD0\xBC\xD0\xB5\xD1\x87");
  EXPECT_EQ(Shown()[0], Ansi(stalnoi + " \xD0\xBC\xD0\xB5\xD1\x87"));
  Focus(*view->List);
  Press({'Z', true});
  EXPECT_EQ(Shown()[0], Ansi(GameLines()[0].russian));
}

// The keyboard alone: Tab goes through what can be typed into, as the screen
// has it, past the read-only original and findings; Alt and a label's letter
// goes to its box; in Find and replace, Alt and a field's, box's or button's
// letter.
TEST_F(TranslationViewTest, TabPassesTheReadOnlyBoxesAndAltKeysReachEveryField) {
  Focus(*view->List);
  std::vector<TControl*> focused;
  for (bool back : {false, false, false, false, true, true}) {
    Press({kKeyTab, false, back});
    focused.push_back(ui.Focus());
  }
  EXPECT_EQ(focused,
            (std::vector<TControl*>{view->TranslationBox, view->FilterBox, view->TextFilterBox,
                                    view->List, view->TextFilterBox, view->FilterBox}));
  const std::pair<int, TControl*> labels[] = {
      {'H', view->TextFilterBox}, {'T', view->TranslationBox}, {'S', view->FilterBox}};
  for (const auto& [key, box] : labels) {
    Press({key, false, false, true});
    EXPECT_EQ(ui.Focus(), box) << static_cast<char>(key);
  }

  const std::string zheleznyi = "\xD0\x96\xD0\xB5\xD0\xBB\xD0\xB5\xD0\xB7\xD0\xBD\xD1\x8B\xD0\xB9";
  const std::string stalnoi = "\xD0\xA1\xD1\x82\xD0\xB0\xD0\xBB\xD1\x8C\xD0\xBD\xD0\xBE\xD0\xB9";
  auto alt = [](int key) { return TKey{key, false, false, true}; };
  std::vector<bool> reached, ticked;
  std::vector<std::string> told;
  bool closed = false;
  ui.modalScripts.push_back([&](TForm& dialog) {
    TEdit& what = Nth<TEdit>(dialog, 0);
    TEdit& with = Nth<TEdit>(dialog, 1);
    const std::pair<int, TControl*> fields[] = {
        {'L', &Nth<TComboBox>(dialog)}, {'P', &with}, {'N', &what}};
    for (const auto& [key, field] : fields) {
      ui.Press(dialog, alt(key));
      reached.push_back(ui.Focus() == field);
    }
    ui.Type(what, zheleznyi);
    ui.Type(with, stalnoi);
    // Its boxes and buttons keep their words as they stand, with no Alt key.
    for (int key : {'C', 'W', 'F', 'A', 'R'}) ui.Press(dialog, alt(key));
    ticked = {Nth<TCheckBox>(dialog, 0).Checked(), Nth<TCheckBox>(dialog, 1).Checked()};
    told.push_back(Nth<TEdit>(dialog, 2).Text());
    ui.Click(ButtonOf(dialog, "Replace all"));
    told.push_back(Nth<TEdit>(dialog, 2).Text());
    ui.Press(dialog, {kKeyEscape});
    closed = dialog.ModalEnded();
  });
  Press({'H', true});
  EXPECT_EQ(reached, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(ticked, (std::vector<bool>{false, false}));
  EXPECT_EQ(told, (std::vector<std::string>{"", "Replaced 1 match in 1 line."}));
  EXPECT_EQ(Shown()[0], Ansi(stalnoi + " \xD0\xBC\xD0\xB5\xD1\x87"));
  EXPECT_TRUE(closed);
}

TEST_F(TranslationViewTest, TheMainWindowHasFindAndReplaceToo) {
  ui.modalScripts.push_back([&](TForm& dialog) {
    ui.Type(Nth<TEdit>(dialog, 0), "\xD0\x94\xD0\xB0");  // "Да", a whole word
    ui.Type(Nth<TEdit>(dialog, 1), "\xD0\x90\xD0\xB3\xD0\xB0");
    ui.Toggle(Nth<TCheckBox>(dialog, 1));
    ui.Press(dialog, {kKeyReturn});
    ui.Click(ButtonOf(dialog, "Replace"));  // replaces it, and looks for the next
    ui.Press(dialog, {kKeyEscape});
  });
  ui.Press(*main->Form, {'H', true});
  EXPECT_EQ(Shown()[17], Ansi("\xD0\x90\xD0\xB3\xD0\xB0"));
  EXPECT_EQ(main->StringListBox->Current(), 17u);
  EXPECT_EQ(Painted()[17][3], "\xD0\x90\xD0\xB3\xD0\xB0");
}

// "Glossary..." in the view's File menu: the terms of a CSV file, whose check
// runs on every line, on what is typed and on what is taken, in the words of
// kmcmp check --glossary; refused, naming the file and its line, when it does
// not read, the glossary before staying; dropped by "Clear the glossary".
TEST_F(TranslationViewTest, AGlossaryChosenInTheViewChecksEveryLineAndWhatIsTyped) {
  const std::string amulet = "\xD0\xB0\xD0\xBC\xD1\x83\xD0\xBB\xD0\xB5\xD1\x82";  // "амулет"
  const std::string oberegStar = "\xD0\xBE\xD0\xB1\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB3*";
  const std::string terms = dir.Write("terms.csv",
                                      "sword,\xD0\xBC\xD0\xB5\xD1\x87*\n"
                                      "amulet," +
                                          oberegStar + "\n");
  const std::string bad = dir.Write("bad.csv", "sword,\xD0\xBC\xD0\xB5\xD1\x87*\nshield\n");
  EXPECT_FALSE(FileItem("Clear the glossar&y").Enabled());
  Pick(terms);
  ui.Choose(FileItem("&Glossary..."));
  EXPECT_EQ(ui.dialogs.back().title, "Glossary");
  EXPECT_EQ(ui.dialogs.back().filter.substr(0, 22), "Glossary, CSV (*.csv)|");
  EXPECT_EQ(Status(kCountsPart), "12 of 24 translated, 2 fuzzy, 2 with problems");
  EXPECT_EQ(Painted()[1][1], "! translated");
  EXPECT_EQ(Painted()[0][1], "translated");  // "Железный меч" has its term
  EXPECT_EQ(FileItem("Clear the glossar&y").Caption(), "Clear the glossar&y terms.csv");
  EXPECT_TRUE(FileItem("Clear the glossar&y").Enabled());

  const std::string warned =
      "record 2: warning: [glossary] the source has \"amulet\"; the "
      "translation has none of \"" +
      oberegStar + "\"";
  ui.Select(*view->List, 1);
  EXPECT_EQ(ui.Screen(*view->FindingsBox), warned);
  ui.Type(*view->TranslationBox,
          "\xD0\x9E\xD0\xB1\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB3\xD0\xB0 "
          "\xD0\xBB\xD1\x83\xD0\xBD\xD1\x8B");  // "Оберега луны"
  EXPECT_EQ(ui.Screen(*view->FindingsBox), "The checks find nothing wrong with the translation.");
  ui.Type(*view->TranslationBox, "\xD0\xA1\xD0\xB5\xD1\x80\xD1\x8B\xD0\xB9 " + amulet);
  EXPECT_EQ(ui.Screen(*view->FindingsBox), warned);
  // Taken with Ctrl+Enter, the warning is asked about as the edit dialog asks.
  Focus(*view->TranslationBox);
  ui.replies = {TAnswer::No};
  Press({kKeyReturn, true});
  ASSERT_FALSE(ui.boxes.empty());
  EXPECT_NE(ui.boxes.back().text.find("[glossary] the source has \"amulet\""), std::string::npos)
      << ui.boxes.back().text;
  EXPECT_EQ(main->Table().Line(1), Ansi(GameLines()[1].russian));
  Press({kKeyEscape});

  // One that does not read is refused, naming its line; the checks keep the one before.
  Pick(bad);
  ui.Choose(FileItem("&Glossary..."));
  ASSERT_FALSE(ui.errors.empty());
  EXPECT_NE(ui.errors.back().find("bad.csv:2"), std::string::npos) << ui.errors.back();
  EXPECT_EQ(Status(kCountsPart), "12 of 24 translated, 2 fuzzy, 2 with problems");
  EXPECT_EQ(ui.settings.Text("Glossary"), terms);

  ui.Choose(FileItem("Clear the glossar&y"));
  EXPECT_EQ(Status(kCountsPart), "12 of 24 translated, 2 fuzzy, 1 with problems");
  EXPECT_EQ(Painted()[1][1], "translated");
  EXPECT_FALSE(ui.settings.Text("Glossary"));
  EXPECT_FALSE(FileItem("Clear the glossar&y").Enabled());
}

// The glossary chosen is used again at the next start, before the view is
// opened: Import's report and the main window's edit dialog tell its
// findings; one that no longer reads is told of, naming it, and forgotten.
TEST_F(GuiTest, TheGlossaryRememberedChecksTheMainWindowsImportAndEditsAtTheNextStart) {
  const std::string terms =
      dir.Write("terms.csv", "amulet,\xD0\xBE\xD0\xB1\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB3*\n");
  const struct {
    std::string remembered;
    bool reads;
  } cases[] = {{terms, true}, {dir.File("gone.csv"), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remembered);
    ui.settings.SetText("Glossary", c.remembered);
    const std::size_t errors = ui.errors.size();
    Applet.reset();
    main = &NewMainForm();
    EXPECT_EQ(ui.errors.size(), errors + (c.reads ? 0 : 1));
    if (!c.reads) {
      EXPECT_EQ(ui.errors.back().rfind("Cannot open '" + c.remembered + "'", 0), 0u)
          << ui.errors.back();
    }
    EXPECT_EQ(ui.settings.Text("Glossary"), c.reads ? std::optional(terms) : std::nullopt);
    EXPECT_EQ(main->Settings.glossaryFile, c.reads ? terms : "");

    Open(dir.Write("treasure.cmp", GameTableBytes()));
    Pick(dir.Write("treasure.po", GamePo()));
    Click(main->ImportStringsButton);
    ASSERT_FALSE(ui.notes.empty());
    EXPECT_EQ(ui.notes.back().find("[glossary] the source has \"amulet\"") != std::string::npos,
              c.reads)
        << ui.notes.back();
    // The edit dialog asks about it as about the checks' other warnings.
    ui.modalScripts.push_back([&](TForm& dialog) {
      ui.Type(Nth<TEdit>(dialog, 1), "\xD0\x90\xD0\xBC\xD1\x83\xD0\xBB\xD0\xB5\xD1\x82");
      ui.Press(dialog, {kKeyReturn});
    });
    ui.replies = {TAnswer::No};
    const std::size_t boxes = ui.boxes.size();
    ui.DoubleClick(*main->StringListBox, 1);
    EXPECT_EQ(
        ui.boxes.size() > boxes &&
            ui.boxes.back().text.find("[glossary] the source has \"amulet\"") != std::string::npos,
        c.reads);
  }
}

}  // namespace
