// The report list, memo, drop-down, status bar, menus and modeless forms on
// the in-memory window system, driven as a user drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>

#include "app/headless_ui.h"

namespace {

// The windows live in ui while the form and its controls hold what the program has set, so a test
// sees a program's change on the screen after form->Update(true) carries it over. The other way,
// the user's acts are calls on ui and reach the controls' handlers at once. Controls are added to
// the form before Create, which makes the windows for those it has by then.
class ControlsTest : public testing::Test {
 protected:
  ControlsTest() { SetUiBackend(&ui); }
  ~ControlsTest() override {
    // The form goes first, while the backend its windows were made by is still installed. The
    // pointer is then cleared, since ui ends with this fixture and the next test must not find it.
    form.reset();
    SetUiBackend(nullptr);
  }
  // Makes the form's windows and shows it once, as the run loop does.
  void Create() {
    // Windows before Update: the update has something to show on only once they exist.
    ui.CreateWindows(*form);
    form->Update(true);
  }

  // Declared before form, so that it is made first and, as members end in reverse order, would
  // also outlast it.
  THeadlessUi ui;
  std::unique_ptr<TForm> form = std::make_unique<TForm>("view");
};

// A cell's text: "row:column", and "row:column*" for the rows edited.
std::string Cell(std::size_t row, std::size_t column, bool edited) {
  return std::to_string(row) + ":" + std::to_string(column) + (edited ? "*" : "");
}

// A list of two columns whose cells are asked for through CellText. The callback reads edited when
// a cell is painted, so changing edited alone leaves the screen as it was until the list is told
// to paint the row again. That gap is what the painting tests measure.
class ReportListTest : public ControlsTest {
 protected:
  ReportListTest() {
    list = &form->Add<TReportList>();
    // The height is 180, which the window counts as a page of ten rows. The tests' scroll
    // positions follow from it: a row brought in from below ends up at top + 9.
    list->Place(0, 0, 400, 20 + 16 * 10);  // ten rows in view
    list->AddColumn("#", 50, true);
    list->AddColumn("Original", 200);
    list->CellText = [this](std::size_t row, std::size_t column) {
      return Cell(row, column, edited.contains(row));
    };
  }
  const THeadlessUi::ShownReport& Shown() { return ui.Screen(*list); }
  // Throws for a row that has not been painted, so a test that asks for one fails rather than
  // compares an empty row.
  std::vector<std::string> ShownRow(std::size_t row) { return Shown().painted.at(row); }

  TReportList* list = nullptr;
  std::set<std::size_t> edited;
};

// The list keeps no text of its own here: the window asks for cells as it paints them. The count
// of requests is therefore the cost, and it must depend on the page and not on the number of rows.
TEST_F(ReportListTest, AMillionRowsCostOnlyTheRowsInView) {
  list->SetRowCount(1'500'000);
  Create();
  EXPECT_EQ(Shown().rows, 1'500'000u);
  EXPECT_EQ(Shown().page, 10u);
  // Ten rows of two columns, 20 requests for the first painting.
  EXPECT_EQ(Shown().cellRequests, 10u * 2);
  EXPECT_EQ(Shown().painted.size(), 10u);
  EXPECT_EQ(ShownRow(9), (std::vector<std::string>{"9:0", "9:1"}));
  EXPECT_EQ(Shown().columns, (std::vector<TColumn>{{"#", 50, true}, {"Original", 200, false}}));

  list->SelectOnly(1'499'999);  // the last: scrolled into view at the bottom
  form->Update(true);
  // The row selected becomes the last of the page: 1,499,999 - 10 + 1 = 1,499,990.
  EXPECT_EQ(Shown().top, 1'499'990u);
  EXPECT_EQ(Shown().selected, (std::vector<std::size_t>{1'499'999}));
  EXPECT_EQ(Shown().caret, 1'499'999u);
  EXPECT_EQ(ShownRow(1'499'999), (std::vector<std::string>{"1499999:0", "1499999:1"}));
  // The count runs on from the first painting: 20 requests then and 20 for the new page. The rows
  // scrolled past on the way are never asked for.
  EXPECT_EQ(Shown().cellRequests, 20u * 2);
}

TEST_F(ReportListTest, PaintsAgainOnlyTheRowsSaidToHaveChanged) {
  list->SetRowCount(100);
  Create();
  // Row 5 is edited too but is left out of the ranges below, to show that the list does not find
  // changes out by itself.
  edited = {2, 3, 5, 7};
  // Both ends of a range belong to it: (2, 3) is two rows and (7, 7) is one.
  list->RowsChanged(2, 3);
  list->RowsChanged(7, 7);
  list->RowsChanged(200, 300);  // past the end: nothing
  form->Update(true);
  EXPECT_EQ(ShownRow(2)[1], "2:1*");
  EXPECT_EQ(ShownRow(3)[1], "3:1*");
  EXPECT_EQ(ShownRow(5)[1], "5:1");  // not said: the window still shows what it painted
  EXPECT_EQ(ShownRow(7)[1], "7:1*");
  list->AllRowsChanged();
  form->Update(true);
  EXPECT_EQ(ShownRow(5)[1], "5:1*");

  edited = {};
  // Rows 0, 2, 4, 6 and 8 are five ranges with gaps between them, and row 1 makes a sixth. If they
  // were merged into one span from 0 to 8, row 3 would be painted again and lose its star, which
  // the last check would catch.
  for (std::size_t row = 0; row < 10; row += 2) list->RowsChanged(row, row);  // many ranges
  list->RowsChanged(1, 1);
  form->Update(true);
  for (std::size_t row : {0, 1, 2, 4, 6, 8}) EXPECT_EQ(ShownRow(row)[1], Cell(row, 1, false));
  EXPECT_EQ(ShownRow(3)[1], "3:1*");
}

TEST_F(ReportListTest, ANewRowCountPaintsAllAndKeepsTheSelectionWithinTheRows) {
  list->SetRowCount(50);
  Create();
  // Row 40 is past the count set next, so both the selection and the scroll position must give
  // way.
  list->SelectOnly(40);
  form->Update(true);
  edited = {0};
  list->SetRowCount(30);  // a narrower filter
  form->Update(true);
  EXPECT_EQ(Shown().rows, 30u);
  // The selected row is gone, and no other is selected in its stead. The current row is kept apart
  // from the selection: it moves from 40 to the last row left, 29.
  EXPECT_TRUE(list->Selected().empty());
  EXPECT_EQ(list->Current(), 29u);
  EXPECT_TRUE(Shown().selected.empty());
  // Nobody said that row 0 changed, so the new count alone must repaint. The star is expected only
  // if the top row is row 0, as the test does not fix where the list scrolls to. It only demands,
  // on the next line, a full page within the rows: a top of 20 at most.
  EXPECT_EQ(ShownRow(Shown().top)[0], Cell(Shown().top, 0, Shown().top == 0));
  EXPECT_LE(Shown().top + Shown().page, 30u);

  list->SetRowCount(0);
  form->Update(true);
  // With no rows the current row equals the row count, so a caller must compare the two before it
  // uses Current() as an index.
  EXPECT_EQ(list->Current(), 0u);  // RowCount(): none
  EXPECT_TRUE(Shown().painted.empty());
  ui.Select(*list, 0);  // below the last row: nothing
  EXPECT_TRUE(list->Selected().empty());
}

TEST_F(ReportListTest, TheUsersClicksKeysAndColumnEdgesReachTheProgram) {
  list->SetRowCount(100);
  Create();
  std::vector<std::string> events;
  // Both handlers write to one list, so the order between a selection and a double-click is
  // checked as well.
  list->OnSelectionChange = [&](TReportList& sender) {
    events.push_back("selection " + std::to_string(sender.Current()));
  };
  list->OnDoubleClick = [&](TReportList&, std::size_t row) {
    events.push_back("double-click " + std::to_string(row));
  };
  // True means the program has taken the key. Return stops here, while the arrows and page keys
  // get false and go on to move the selection.
  list->OnKey = [&](const TKey& key) { return key.code == kKeyReturn; };

  ui.Select(*list, 4);
  // A double-click on a row not yet selected tells of the selection first and of the double-click
  // after it, so a double-click handler finds the row already current.
  ui.DoubleClick(*list, 6);
  ui.DoubleClick(*list, 100);     // below the last row
  ui.Press(*form, {kKeyReturn});  // the program's
  struct Move {
    TKey key;
    std::size_t to;
  };
  // Each move starts where the one before ended. From 7, Page Down first goes to the page's last
  // row, 9, and from there a page less one row, to 18. The page is then 9 to 18, so Page Up goes
  // to its first row, 9. The row must stay in view after each step.
  for (Move move : {Move{{kKeyDown}, 7}, Move{{kKeyPageDown}, 9}, Move{{kKeyPageDown}, 18},
                    Move{{kKeyPageUp}, 9}, Move{{kKeyUp}, 8}, Move{{kKeyEnd}, 99},
                    Move{{kKeyHome}, 0}, Move{{kKeyUp}, 0}}) {
    ui.Press(*form, move.key);
    EXPECT_EQ(list->Current(), move.to) << move.key.code;
    EXPECT_EQ(list->Selected(), (std::vector<std::size_t>{move.to}));
    EXPECT_GE(move.to, Shown().top);
    EXPECT_LT(move.to, Shown().top + Shown().page);
  }
  EXPECT_EQ(events,
            (std::vector<std::string>{"selection 4", "selection 6", "double-click 6", "selection 7",
                                      "selection 9", "selection 18", "selection 9", "selection 8",
                                      "selection 99", "selection 0"}));  // Up on the first: none

  // The width the user drags is written back to the list's own columns. Without that, the update
  // after the program's SetColumnWidth on the other column could put the old width back.
  ui.ResizeColumn(*list, 1, 321);
  EXPECT_EQ(list->Columns()[1].width, 321);
  list->SetColumnWidth(0, 70);  // a remembered width
  form->Update(true);
  EXPECT_EQ(Shown().columns[0].width, 70);
  EXPECT_EQ(Shown().columns[1].width, 321);
}

TEST_F(ReportListTest, TheProgramsSelectionRunsNoHandlerAndOneRowAtMostUnlessMultiSelect) {
  list->SetRowCount(20);
  Create();
  int runs = 0;
  list->OnSelectionChange = [&](TReportList&) { ++runs; };
  list->SelectOnly(3);
  // Scrolling leaves the selection alone: row 19 comes in at the bottom, so the top is 19 - 9 =
  // 10, and row 3 stays selected out of view.
  list->EnsureVisible(19);
  form->Update(true);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(Shown().selected, (std::vector<std::size_t>{3}));
  EXPECT_EQ(Shown().top, 10u);
  // SelectionChanged is how the window reports the user's selection, so unlike SelectOnly it runs
  // the handler. Of the two rows reported only 5, the current one, is kept while MultiSelect is
  // off.
  list->SelectionChanged({5, 2}, 5);
  EXPECT_EQ(list->Selected(), (std::vector<std::size_t>{5}));
  list->MultiSelect = true;
  // The report is put in order, the second 5 is dropped, and 40 goes because the list has 20 rows:
  // {5, 2, 5, 40} becomes {2, 5}.
  list->SelectionChanged({5, 2, 5, 40}, 2);
  EXPECT_EQ(list->Selected(), (std::vector<std::size_t>{2, 5}));
  EXPECT_TRUE(list->IsSelected(5));
  EXPECT_FALSE(list->IsSelected(3));
  EXPECT_EQ(runs, 2);
}

TEST_F(ReportListTest, ACellTextThatFailsPaintsAnEmptyCell) {
  list->SetRowCount(3);
  // An exception must not pass through the window's painting. Row 1 throws for both columns and is
  // left with two empty cells, while row 0 is painted as usual.
  list->CellText = [](std::size_t row, std::size_t) -> std::string {
    if (row == 1) throw std::runtime_error("gone");
    return "x";
  };
  Create();
  EXPECT_EQ(ShownRow(0), (std::vector<std::string>{"x", "x"}));
  EXPECT_EQ(ShownRow(1), (std::vector<std::string>{"", ""}));
}

class MemoTest : public ControlsTest {
 protected:
  MemoTest() {
    memo = &form->Add<TMemo>();
    // Keeps the whole text after each change the user makes, so a test can tell both how many
    // there were and what each led to.
    memo->OnChange = [this](TEdit& sender) { changes.push_back(sender.Text()); };
  }
  TMemo* memo = nullptr;
  std::vector<std::string> changes;
};

TEST_F(MemoTest, ShowsTheStartOfItsTextWithTheCaretBeforeIt) {
  Create();
  // Longer than a line, so a caret left at the end would show as 537 and not 0.
  const std::string quest(537, 'q');
  memo->SetText(quest);
  form->Update(true);
  EXPECT_EQ(ui.Screen(*memo), quest);
  EXPECT_EQ(ui.Caret(*memo).caret, 0u);
  EXPECT_TRUE(changes.empty());  // the program's text is no change of the user's
}

TEST_F(MemoTest, ReturnReachesTheProgramFirstAndElseIsALineBreakItSees) {
  Create();
  memo->SetText("Sword");
  form->Update(true);
  // A key goes to the control that has the focus, so the memo must have it before Return is
  // pressed.
  memo->Window->Focus();
  std::vector<std::string> keys;
  // The answer decides who has the key: true keeps it from the memo, false lets the memo break the
  // line. Both presses are recorded, as the handler is asked before the memo acts.
  memo->OnKey = [&](const TKey& key) {
    keys.push_back(std::to_string(key.code) + (key.ctrl ? " ctrl" : ""));
    return key.ctrl;  // Ctrl+Enter: the program's
  };
  ui.Press(*form, {kKeyReturn, true});
  EXPECT_TRUE(changes.empty());
  // After two letters, so the break falls inside the word: "Sword" becomes "Sw\nord". The program
  // sees a single line feed, whatever the window uses.
  ui.PlaceCaret(*memo, 2);
  ui.Press(*form, {kKeyReturn});
  EXPECT_EQ(keys, (std::vector<std::string>{"13 ctrl", "13"}));
  EXPECT_EQ(changes, (std::vector<std::string>{"Sw\nord"}));
  EXPECT_EQ(memo->Text(), "Sw\nord");

  memo->ReadOnly = true;
  ui.Press(*form, {kKeyReturn});
  EXPECT_EQ(changes.size(), 1u);  // a read-only box takes none
}

TEST_F(MemoTest, APasteKeepsItsLinesUnlessTheProgramRefusesIt) {
  Create();
  // Both kinds of line end become one line feed: the pair \r\n counts once, and the lone \r is not
  // lost.
  ui.Paste(*memo, "one\r\ntwo\rthree");
  EXPECT_EQ(memo->Text(), "one\ntwo\nthree");
  // False refuses the paste. The text then stays as it was and OnChange is not run, which is why
  // changes holds no third entry below.
  memo->OnPaste = [](TEdit&, const std::string& text) {
    return text.find('\n') == std::string::npos;
  };
  ui.Paste(*memo, "a\nb");
  EXPECT_EQ(memo->Text(), "one\ntwo\nthree");
  // Type puts its text in place of what the memo held. These are three Cyrillic letters of two
  // bytes each, so the caret after them is at 6: it counts bytes of UTF-8, not letters.
  ui.Type(*memo, "\xD0\xBC\xD0\xB5\xD1\x87");
  EXPECT_EQ(changes, (std::vector<std::string>{"one\ntwo\nthree", "\xD0\xBC\xD0\xB5\xD1\x87"}));
  EXPECT_EQ(ui.Caret(*memo).caret, 6u);
}

TEST_F(ControlsTest, ADropDownShowsItsItemsAndTellsOfTheUsersChoiceOnly) {
  TComboBox& box = form->Add<TComboBox>();
  box.SetItems({"All", "Untranslated", "Fuzzy"});
  // Set before any window exists; the index is kept by the control and shown when the form is
  // created.
  box.SetItemIndex(0);
  Create();
  EXPECT_EQ(ui.Screen(box).items, box.Items());
  EXPECT_EQ(ui.Screen(box).index, 0u);
  std::vector<std::size_t> chosen;
  box.OnSelect = [&](TComboBox& sender) { chosen.push_back(sender.ItemIndex()); };
  box.SetItemIndex(2);  // the program's (Ctrl+3)
  form->Update(true);
  EXPECT_EQ(ui.Screen(box).index, 2u);
  ui.Choose(box, 1);
  ui.Choose(box, 7);  // no such item
  EXPECT_EQ(chosen, (std::vector<std::size_t>{1}));
  EXPECT_EQ(box.ItemIndex(), 1u);
  // From item 1, Down goes to 2 and stays there at the second press, Home goes to 0, Up has
  // nowhere to go, and End returns to 2. Only the three real moves run OnSelect.
  for (int key : {kKeyDown, kKeyDown, kKeyHome, kKeyUp, kKeyEnd}) ui.Press(*form, {key});
  EXPECT_EQ(chosen, (std::vector<std::size_t>{1, 2, 0, 2}));  // the second Down and the Up: none
  // An index past the items becomes kNone rather than the last item. The new items after it do not
  // select one by themselves.
  box.SetItemIndex(9);
  EXPECT_EQ(box.ItemIndex(), TComboBox::kNone);
  box.SetItems({"x"});
  form->Update(true);
  EXPECT_EQ(ui.Screen(box).items, (std::vector<std::string>{"x"}));
  EXPECT_EQ(ui.Screen(box).index, TComboBox::kNone);
}

TEST_F(ControlsTest, AStatusBarShowsItsPartsTexts) {
  TStatusBar& bar = form->Add<TStatusBar>();
  bar.SetParts({300, 120, -1});
  bar.SetText(0, "1 234 of 5 063 translated");
  Create();
  EXPECT_EQ(ui.Screen(bar).parts, (std::vector<int>{300, 120, -1}));
  // There is a text for each part from the start, empty where none was set.
  EXPECT_EQ(ui.Screen(bar).texts, (std::vector<std::string>{"1 234 of 5 063 translated", "", ""}));
  bar.SetText(2, "48 of 60 bytes");
  // There are only three parts, yet a text for index 4 is kept, and index 3 is filled with an
  // empty one. Reading past the texts, as Text(9) does below, gives an empty text and adds
  // nothing.
  bar.SetText(4, "beyond");
  form->Update(true);
  EXPECT_EQ(ui.Screen(bar).texts, (std::vector<std::string>{"1 234 of 5 063 translated", "",
                                                            "48 of 60 bytes", "", "beyond"}));
  EXPECT_EQ(bar.Text(9), "");
}

TEST_F(ControlsTest, MenuItemsAreShownAtTheUpdateAndChosenByTheirIds) {
  std::vector<std::string> clicked;
  // Each closure copies the pointer to its literal, which lasts as long as the program, and shares
  // the one list of clicks.
  auto click = [&clicked](const char* what) {
    return [&clicked, what] { clicked.push_back(what); };
  };
  TMenu& file = form->AddMenu("&File");
  TMenuItem& save = file.Add("&Save\tCtrl+S", click("save"));
  file.AddSeparator();
  TMenuItem& close = file.Add("&Close", click("close"));
  TMenuItem& view = form->SystemMenu().Add("Translation view\tF2", click("view"));
  Create();
  const THeadlessUi::ShownForm& screen = ui.Screen(*form);
  ASSERT_EQ(screen.menus.size(), 1u);
  EXPECT_EQ(screen.menus[0].caption, "&File");
  // The separator takes an id as well, the next after Save's, so ids go up by 16 per item.
  EXPECT_EQ(screen.menus[0].items,
            (std::vector<THeadlessUi::ShownMenuItem>{{"&Save\tCtrl+S", false, true, save.Id()},
                                                     {"", false, true, save.Id() + 16},
                                                     {"&Close", false, true, close.Id()}}));
  EXPECT_EQ(
      screen.systemMenu,
      (std::vector<THeadlessUi::ShownMenuItem>{{"Translation view\tF2", false, true, view.Id()}}));
  for (const TMenuItem* item : {&save, &close, &view}) {
    EXPECT_GE(item->Id(), 0x8000);
    EXPECT_LT(item->Id(), 0xF000);  // below the system menu's own commands
    // Windows uses the low four bits of a system menu command for itself, so an id there must
    // leave them zero. The form's menus draw on the same numbers, hence one lookup serves both.
    EXPECT_EQ(item->Id() % 16, 0);
    EXPECT_EQ(form->MenuItemOf(item->Id()), item);
  }

  ui.Choose(save);
  ui.Choose(view);
  ui.Choose(close);
  close.SetEnabled(false);
  ui.Choose(close);  // still shown enabled, but the program's state is the truth
  form->Update(true);
  EXPECT_FALSE(ui.Screen(*form).menus[0].items[2].enabled);
  // An item can be chosen only once an update has put it on the screen: of the two choices of it
  // below, one counts.
  TMenuItem& recent = file.Add("&1 treasure.cmp", click("recent"));
  ui.Choose(recent);  // not on the screen yet
  form->Update(true);
  ui.Choose(recent);
  ui.MenuCommand(*form, 0x7777);  // no such item
  EXPECT_EQ(clicked, (std::vector<std::string>{"save", "view", "close", "recent"}));
  // Copied before Clear, since the item it belongs to is gone afterwards. Clearing File leaves the
  // system menu's item to be found as before.
  const int saveId = save.Id();
  file.Clear();
  form->Update(true);
  EXPECT_TRUE(ui.Screen(*form).menus[0].items.empty());
  EXPECT_EQ(form->MenuItemOf(saveId), nullptr);
  EXPECT_EQ(form->MenuItemOf(view.Id()), &view);
}

TEST_F(ControlsTest, TabGoesToTheNextControlToTypeIntoInTheOrderTheyWereAdded) {
  form->Add<TLabel>("Show:");
  TComboBox& filter = form->Add<TComboBox>();
  TEdit& holding = form->Add<TEdit>();
  TReportList& list = form->Add<TReportList>();
  TButton& hidden = form->Add<TButton>("Replace");
  TMemo& original = form->Add<TMemo>();
  original.ReadOnly = true;
  TMemo& translation = form->Add<TMemo>();
  TCheckBox& disabled = form->Add<TCheckBox>("Match case");
  form->Add<TStatusBar>();
  form->Add<TSplitter>();
  hidden.SetVisible(false);
  disabled.SetEnabled(false);
  Create();
  list.Window->Focus();
  std::vector<TControl*> focused;
  // Starting at the list, Tab passes the hidden button and the read-only memo to reach the
  // translation. It then passes the disabled check box, the status bar and the splitter, and wraps
  // round to the filter. The last two presses go back from the list.
  for (bool back : {false, false, false, false, true, true}) {
    ui.Press(*form, {kKeyTab, false, back});
    focused.push_back(ui.Focus());
  }
  // The read-only memo is passed over: there is nothing in it to type.
  EXPECT_EQ(focused,
            (std::vector<TControl*>{&translation, &filter, &holding, &list, &holding, &filter}));
}

TEST(AltKeyOf, IsTheCapitalAfterTheCaptionsAmpersand) {
  const struct {
    const char* caption;
    int key;
  } cases[] = {{"Replace &all", 'A'}, {"&Find next", 'F'}, {"Cl&ose", 'O'},
               {"Match &case", 'C'},  {"Replace", 0},      {"", 0},
               {"Save &&", 0},        {"A && B &c", 'C'},  {"ends &", 0},
               {"&1 file.cmp", '1'}};
  for (const auto& c : cases) EXPECT_EQ(AltKeyOf(c.caption), c.key) << c.caption;
}

// Alt and a caption's letter does what the dialog manager does with it: a
// button is pressed, a check box ticked or cleared, a label's next control
// to type into focused; hidden or disabled controls, and keys no caption
// has, do nothing.
TEST_F(ControlsTest, AltAndACaptionsLetterPressesTicksOrFocusesAsTheDialogManagerDoes) {
  form->Add<TLabel>("Fi&nd what:");
  TEdit& what = form->Add<TEdit>();
  TCheckBox& matchCase = form->Add<TCheckBox>("Match &case");
  TButton& replaceAll = form->Add<TButton>("Replace &all");
  TButton& hidden = form->Add<TButton>("&Hidden");
  TButton& disabled = form->Add<TButton>("&Disabled");
  hidden.SetVisible(false);
  disabled.SetEnabled(false);
  std::vector<std::string> clicked;
  for (TButton* button : {&replaceAll, &hidden, &disabled}) {
    button->OnClick = [&](TButton& sender) { clicked.push_back(sender.Caption()); };
  }
  Create();
  replaceAll.Window->Focus();
  // The last of the key's fields is Alt. The label cannot take the focus itself and hands it to
  // the edit added after it, so the order of adding matters.
  ui.Press(*form, {'N', false, false, true});
  EXPECT_EQ(ui.Focus(), &what);
  ui.Press(*form, {'C', false, false, true});
  EXPECT_TRUE(matchCase.Checked());
  EXPECT_EQ(ui.Focus(), &matchCase);
  ui.Press(*form, {'C', false, false, true});
  EXPECT_FALSE(matchCase.Checked());
  // Only A finds a button that can be pressed, and it takes the focus from the check box. H and D
  // belong to the hidden and the disabled button, and Z to none, so the focus stays.
  for (int key : {'A', 'H', 'D', 'Z'}) ui.Press(*form, {key, false, false, true});
  ui.Press(*form, {'A'});  // no Alt: a letter typed
  EXPECT_EQ(clicked, std::vector<std::string>{"Replace &all"});
  EXPECT_EQ(ui.Focus(), &replaceAll);
}

TEST_F(ControlsTest, ASplitterDraggedTellsTheFormWhereToShareItsRoom) {
  TReportList& list = form->Add<TReportList>();
  TSplitter& bar = form->Add<TSplitter>();
  TMemo& pane = form->Add<TMemo>();
  // The three heights always add up to 400: at for the list, 5 for the bar and the rest for the
  // pane.
  auto layout = [&](int at) {
    list.Place(0, 0, 600, at);
    bar.Place(0, at, 600, 5);
    pane.Place(0, at + 5, 600, 400 - at - 5);
  };
  layout(300);
  std::vector<int> dragged;
  bar.OnDrag = [&](TSplitter& sender, int position) {
    EXPECT_EQ(&sender, &bar);
    dragged.push_back(position);
    // The handler is given the place as dragged, within limits or not; the limits are the form's.
    // For 20 it lays out at 100, which leaves the pane 400 - 100 - 5 = 295.
    layout(std::clamp(position, 100, 350));  // the form keeps both sides usable
  };
  Create();
  ui.Drag(bar, 250);
  ui.Drag(bar, 20);
  EXPECT_EQ(dragged, (std::vector<int>{250, 20}));
  EXPECT_EQ(ui.Frame(list).bounds, (TBounds{0, 0, 600, 100}));
  EXPECT_EQ(ui.Frame(bar).bounds, (TBounds{0, 100, 600, 5}));
  EXPECT_EQ(ui.Frame(pane).bounds, (TBounds{0, 105, 600, 295}));
}

TEST_F(ControlsTest, AModelessFormKeepsItsKeysAndItsCloseBoxToItself) {
  TForm main("main");
  ui.CreateWindows(main);
  TReportList& list = form->Add<TReportList>();
  // Names the control that gets the focus when the form is shown.
  form->Focused = &list;
  std::vector<std::string> events;
  form->OnShown = [&] { events.push_back("shown"); };
  form->OnKey = [&](const TKey& key) {
    events.push_back("view key " + std::to_string(key.code) + (key.ctrl ? " ctrl" : ""));
    return true;
  };
  main.OnKey = [&](const TKey& key) {
    events.push_back("main key " + std::to_string(key.code));
    return true;
  };
  form->OnClose = [&] { events.push_back("closed"); };
  bool mayClose = false;
  // Asked before the form closes. False keeps it visible and OnClose is not run, so "closed"
  // appears once for the two tries.
  form->OnCloseQuery = [&] { return mayClose; };

  form->ShowModeless();
  EXPECT_TRUE(form->Visible());
  EXPECT_TRUE(ui.Screen(*form).visible);
  EXPECT_EQ(ui.Focus(), &list);
  // The digit's code is 49 and F2's is 113. Each key is recorded by the form it was pressed on and
  // by no other, though both handlers would take it.
  ui.Press(*form, {'1', true});
  ui.Press(main, {kKeyF2});
  form->ShowModeless();  // again: to the front, OnShown not again
  ui.CloseBox(*form);    // refused
  EXPECT_TRUE(form->Visible());
  mayClose = true;
  ui.CloseBox(*form);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(ui.Screen(*form).visible);
  EXPECT_EQ(ui.closeRequests, 0);  // the main window stays
  // OnShown does not run again even after a close, so the events end with "closed". What must be
  // done at every showing cannot be left to it.
  form->ShowModeless();
  EXPECT_EQ(events,
            (std::vector<std::string>{"shown", "view key 49 ctrl", "main key 113", "closed"}));
  EXPECT_TRUE(form->Visible());
}

TEST_F(ControlsTest, AResizedFormLaysOutItsControlsAndKeepsItsRestoredSize) {
  TReportList& list = form->Add<TReportList>();
  TStatusBar& bar = form->Add<TStatusBar>();
  form->ClientWidth = 640;
  form->ClientHeight = 480;
  form->MinClientWidth = 200;
  form->MinClientHeight = 150;
  form->OnResize = [&](int width, int height) {
    list.Place(0, 0, width, height - 20);
    bar.Place(0, height - 20, width, 20);
    // At the least height, 150, the bar is hidden, but the list still leaves its 20 pixels free:
    // 150 - 20 = 130.
    bar.SetVisible(height > 160);
  };
  Create();
  form->ShowModeless();
  ui.Resize(*form, 800, 600);
  EXPECT_EQ(ui.Frame(list).bounds, (TBounds{0, 0, 800, 580}));
  EXPECT_EQ(ui.Frame(bar).bounds, (TBounds{0, 580, 800, 20}));
  EXPECT_EQ(form->ClientWidth, 800);
  // The last argument maximizes. OnResize gets the full 1280 by 1000 to lay out, while ClientWidth
  // and ClientHeight stay at 800 by 600.
  ui.Resize(*form, 1280, 1000, true);
  EXPECT_EQ(ui.Frame(list).bounds, (TBounds{0, 0, 1280, 980}));
  EXPECT_TRUE(form->Maximized);
  EXPECT_EQ(form->ClientWidth, 800);  // what to remember: the restored size
  EXPECT_EQ(form->ClientHeight, 600);
  // The least size is applied before OnResize runs, so the layout works with 200 by 150 and never
  // sees 10 by 10.
  ui.Resize(*form, 10, 10);  // no smaller than its least
  EXPECT_FALSE(form->Maximized);
  EXPECT_EQ(form->ClientWidth, 200);
  EXPECT_EQ(ui.Frame(list).bounds, (TBounds{0, 0, 200, 130}));
  EXPECT_FALSE(ui.Frame(bar).visible);
  ui.Move(*form, 40, 30);
  EXPECT_EQ(form->Left, 40);
  EXPECT_EQ(form->Top, 30);
}

}  // namespace
