/*
 * Shows the lines of the tables the main window holds in a filtered list, with the chosen line's
 * original and translation in a pane below. rows_ maps list rows to line numbers that run across
 * all followed tables; Refilter rebuilds it, and the list asks CellText for what it draws.
 * shownLine_ and shownText_ say what the pane holds, and a text that differs from shownText_
 * counts as typed. TakeTyped hands such a text to the main window's edit command when another row
 * is chosen, and a refusal keeps the pane as it was. Changes come back through TakeChange.
 */
#include "app/translation_view.h"

#include <algorithm>

#include "app/main_form.h"
#include "app/settings.h"
#include "commands/command_messages.h"
#include "platform/paths.h"

namespace {

constexpr const char* kViewCaption = "Translation view";
constexpr const char* kEveryLineOfTheFilter = "Every line the list shows is translated.";
constexpr const char* kNothingFound = "The checks find nothing wrong with the translation.";

// The filters as the drop-down and the View menu name them, in TLineFilter's
// order; then "Changed since", named by the version compared with (FilterNames).
constexpr const char* kFilterNames[] = {"All", "Untranslated", "Fuzzy", "With problems", "Edited"};

// The table column last, so that the others keep the places their widths are remembered by.
enum TColumnIndex : std::size_t {
  kNumberColumn,
  kStatusColumn,
  kOriginalColumn,
  kTextColumn,
  kTableColumn
};

// The layout's measures, in pixels at the form's font.
constexpr int kMargin = 8, kRowHeight = 21, kLabelHeight = 16, kStatusHeight = 22;
constexpr int kFindingsHeight = 52, kNumberWidth = 56, kStatusWidth = 104, kScrollRoom = 24;
// At the least pane height of 150 the text boxes get 150 - 16 - 52 - 10 = 72 pixels, after the
// labels, the findings and the gaps.
constexpr int kMinPane = 150, kMinList = 100, kSplitterHeight = 6, kFilterWidth = 200;
constexpr int kTableWidth = 110;

// A line's status as the list shows it: a word, after a mark when the checks
// warn ("!") or fail ("!!").
std::string StatusWord(TLineStatus status, TLineProblem problem) {
  const char* word = "";
  switch (status) {
    case TLineStatus::Untranslated:
      word = "untranslated";
      break;
    case TLineStatus::Translated:
      word = "translated";
      break;
    case TLineStatus::Fuzzy:
      word = "fuzzy";
      break;
    case TLineStatus::Edited:
      word = "edited";
      break;
    case TLineStatus::PastRecords:
      word = "not saved";
      break;
  }
  const char* mark = problem == TLineProblem::Error     ? "!! "
                     : problem == TLineProblem::Warning ? "! "
                                                        : "";
  return std::string(mark) + word;
}

}  // namespace

// The order matters. The controls come first, because the menus, the keys and Recall use them.
// FollowTables runs before OnChanged is connected, so the first set of tables does not reach
// TakeChange while the window is half made; ShowTables, Refilter and ShowCaption at the end do
// that work instead.
TTranslationView::TTranslationView(TMainForm& main)
    : main_(main), form_(kViewCaption), lines_(main.CheckOptions()) {
  form_.ClientWidth = 900;
  form_.ClientHeight = 600;
  form_.MinClientWidth = 480;
  form_.MinClientHeight = 360;
  form_.FontHeight = 8;
  form_.Utf8Caption = true;  // the table's name, in any characters
  AddControls();
  AddMenus();
  BindKeys();
  FollowTables();
  linesChanged_ = lines_.OnChanged([this](const TLinesChanged& changed) { TakeChange(changed); });
  tableChanged_ = main_.Tables().OnCurrentChanged([this](const TLinesChanged&) {
    if (!choosingTable_) FollowTables();  // other tables opened
  });
  form_.OnResize = [this](int width, int height) { Layout(width, height); };
  form_.OnCloseQuery = [this] { return TakeTyped(); };  // closed, the pane keeps nothing
  form_.OnClose = [this] { Remember(); };
  // Before Layout, which works from the size, the pane height and the column widths recalled here.
  Recall();
  Layout(form_.ClientWidth, form_.ClientHeight);
  ShowRecentFiles();
  ShowTables();
  Ui().CreateWindows(form_);
  // The handle is there to be given only after CreateWindows.
  VersionDialog->OwnerWindow = form_.Handle;
  Refilter();
  ShowCaption();
}

// OnClose saves the same values; this also covers a view destroyed while it is open.
TTranslationView::~TTranslationView() { Remember(); }

void TTranslationView::ShowRecentFiles() {
  main_.ShowRecentFilesIn(*fileMenu_, recentItems_);
  // The constructor calls this before the window exists, when there is nothing to update.
  if (form_.Handle != nullptr) form_.Update(true);  // a command of the main window's changed them
}

namespace {

std::string ViewKey(const std::string& name) { return "View\\" + name; }

}  // namespace

// Each measure is taken on its own merit, so one bad value does not cost the others. Width and
// height go in pairs, as do left and top: half a pair would mix a remembered measure with a
// default one.
void TTranslationView::Recall() {
  const TSettings& settings = Ui().Settings();
  auto number = [&](const std::string& name) { return settings.Number(ViewKey(name)); };
  // What cannot be a window's measure (a hand-edited registry) is not taken.
  auto within = [](std::optional<std::int32_t> value, int least, int most) {
    return value && *value >= least && *value <= most;
  };
  const auto width = number("Width"), height = number("Height");
  if (within(width, form_.MinClientWidth, 16000) && within(height, form_.MinClientHeight, 16000)) {
    form_.ClientWidth = *width;
    form_.ClientHeight = *height;
  }
  const auto left = number("Left"), top = number("Top");
  // Negative places are allowed, since a monitor left of or above the main one has them.
  if (within(left, -16000, 16000) && within(top, -16000, 16000)) {
    form_.Left = *left;
    form_.Top = *top;
    form_.AtGivenPlace = true;
  }
  form_.Maximized = number("Maximized").value_or(0) != 0;
  // From 1 up, because a paneHeight_ of 0 means that the user has not set one and Layout picks the
  // height.
  if (within(number("Pane"), 1, 16000)) paneHeight_ = *number("Pane");
  bool textColumns = false;
  for (std::size_t i = 0; i < List->Columns().size(); ++i) {
    if (i == kTableColumn) continue;  // the tables open set it
    const auto column = number("Column" + std::to_string(i + 1));
    if (!within(column, 8, 8000)) continue;
    List->SetColumnWidth(i, *column);
    textColumns = textColumns || i == kOriginalColumn || i == kTextColumn;
  }
  // No column has a width of -1, so FitTextColumns finds the widths different from its own and
  // leaves them alone, and Remember keeps them for the next run.
  if (textColumns) fittedWidths_ = {-1, -1};  // the user's widths stay
}

void TTranslationView::Remember() const {
  TSettings& settings = Ui().Settings();
  auto set = [&](const std::string& name, int value) { settings.SetNumber(ViewKey(name), value); };
  set("Width", form_.ClientWidth);
  set("Height", form_.ClientHeight);
  set("Left", form_.Left);
  set("Top", form_.Top);
  set("Maximized", form_.Maximized ? 1 : 0);
  if (paneHeight_ > 0) set("Pane", paneHeight_);
  const std::vector<TColumn>& columns = List->Columns();
  // The text columns only when the user gave them widths; else they follow the window.
  const bool fitted =
      std::vector<int>{columns[kOriginalColumn].width, columns[kTextColumn].width} == fittedWidths_;
  // Keys count from 1: the column at index 2, the original, is kept as "View\Column3".
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i == kTableColumn) continue;
    const std::string name = "Column" + std::to_string(i + 1);
    if (fitted && (i == kOriginalColumn || i == kTextColumn)) {
      // An old value has to go too: Recall would take it for a width the user chose, and the
      // columns would stop following the window.
      settings.Remove(ViewKey(name));
    } else {
      set(name, columns[i].width);
    }
  }
}

TLabel& TTranslationView::AddLabel(const char* caption) {
  TLabel& label = form_.Add<TLabel>(caption);
  label.Centred = false;
  return label;
}

void TTranslationView::AddControls() {
  showLabel_ = &AddLabel("&Show:");
  FilterBox = &form_.Add<TComboBox>();
  FilterBox->SetItems(FilterNames());
  FilterBox->SetItemIndex(0);
  FilterBox->OnSelect = [this](TComboBox& box) {
    // kNone stands for no choice and must not be cast to a filter.
    if (box.ItemIndex() != TComboBox::kNone) SetFilter(static_cast<TLineFilter>(box.ItemIndex()));
  };
  AddTableChoice();
  holdingLabel_ = &AddLabel("&Holding:");
  TextFilterBox = &form_.Add<TEdit>();
  TextFilterBox->OnChange = [this](TEdit&) { Refilter(); };

  List = &form_.Add<TReportList>();
  List->AddColumn("#", kNumberWidth, true);
  List->AddColumn("Status", kStatusWidth);
  List->AddColumn("Original", 300);
  List->AddColumn("Translation", 300);  // and "Table", once several tables are open
  // The list is given no texts of its own, only a row count. Whoever changes a line or rows_ must
  // therefore tell it with RowsChanged or AllRowsChanged.
  List->CellText = [this](std::size_t row, std::size_t column) { return CellText(row, column); };
  List->OnSelectionChange = [this](TReportList&) { RowChosen(); };
  List->OnDoubleClick = [this](TReportList&, std::size_t) {
    if (TranslationBox->Window) TranslationBox->Window->Focus();
  };

  Splitter = &form_.Add<TSplitter>();
  // The reverse of Layout's sum: in a window 600 high, a bar at 355 gives 600 - 22 - 4 - (355 + 6)
  // = 213 for the pane. The result is at least 1, since 0 would bring back the automatic height.
  Splitter->OnDrag = [this](TSplitter&, int position) {
    // The bar's top edge at `position`: the pane takes what lies below it.
    paneHeight_ = std::max(height_ - kStatusHeight - 4 - (position + kSplitterHeight), 1);
    Layout(width_, height_);
  };
  originalLabel_ = &AddLabel("Original:");
  OriginalBox = &form_.Add<TMemo>();
  OriginalBox->ReadOnly = true;
  translationLabel_ = &AddLabel("&Translation (Ctrl+Enter takes it and goes on):");
  TranslationBox = &form_.Add<TMemo>();
  TranslationBox->OnChange = [this](TEdit&) { ShowFindings(); };
  // Returning false keeps the pasted text out of the box; an empty refusal means that the text can
  // be taken.
  TranslationBox->OnPaste = [this](TEdit&, const std::string& pasted) {
    std::string refusal = PasteRefusal(pasted);
    if (refusal.empty()) return true;
    form_.ShowError(refusal);
    return false;
  };
  FindingsBox = &form_.Add<TMemo>();
  FindingsBox->ReadOnly = true;
  AddVersionControls();
  StatusBar = &form_.Add<TStatusBar>();
  StatusBar->SetParts({360, 150, -1});  // widths
  form_.Focused = List;
}

void TTranslationView::AddMenus() {
  TMenu& file = form_.AddMenu("&File");
  fileMenu_ = &file;
  // Open, import and export go through the main window's buttons, so they run the same commands as
  // a click there.
  file.Add("&Open file...\tCtrl+O", [this] { main_.OpenFileButton->Click(); });
  file.Add("Open &folder...\tCtrl+Shift+O", [this] { OpenFolder(); });
  file.Add("&Save\tCtrl+S", [this] { main_.Commands().Save.SaveAgain(); });
  file.Add("Save &as...\tCtrl+Shift+S", [this] { SaveAs(); });
  file.AddSeparator();
  file.Add("&Import strings...\tCtrl+I", [this] { main_.ImportStringsButton->Click(); });
  file.Add("&Export strings...\tCtrl+E", [this] { main_.ExportStringsButton->Click(); });
  file.AddSeparator();
  file.Add("Compare with &version...", [this] { CompareWithVersion(); });
  file.Add("&Glossary...", [this] { main_.Commands().Glossary.Choose(form_); });
  // Made without a caption: ShowGlossary gives it one and enables or disables it, and so must come
  // after this line.
  clearGlossary_ = &file.Add("", [this] { main_.Commands().Glossary.Clear(); });
  ShowGlossary();
  file.AddSeparator();
  file.Add("&Close the view", [this] { form_.PostClose(); });
  TMenu& edit = form_.AddMenu("&Edit");
  edit.Add("&Undo\tCtrl+Z", [this] { Undo(); });
  edit.Add("&Redo\tCtrl+Y", [this] { Redo(); });
  edit.AddSeparator();
  edit.Add("&Find and replace...\tCtrl+H", [this] { FindAndReplace(); });
  edit.Add("&Copy the original\tCtrl+Shift+C", [this] { CopyOriginal(); });
  edit.Add("&Mark translated\tCtrl+D", [this] { MarkTranslated(); });
  TMenu& view = form_.AddMenu("&View");
  const std::vector<std::string> filters = FilterNames();
  for (std::size_t i = 0; i < filters.size(); ++i) {
    // The item's place is the filter's value, and the shortcut named is one more: the item at
    // index 1, "Untranslated", shows Ctrl+2.
    filterItems_.push_back(&view.Add(MenuText(filters[i]) + "\tCtrl+" + std::to_string(i + 1),
                                     [this, i] { SetFilter(static_cast<TLineFilter>(i)); }));
  }
}

void TTranslationView::ShowGlossary() {
  const std::string& glossary = main_.Settings.glossaryFile;
  clearGlossary_->SetCaption(glossary.empty()
                                 ? std::string("Clear the glossar&y")
                                 : "Clear the glossar&y " + MenuText(FileNameOf(glossary)));
  clearGlossary_->SetEnabled(!glossary.empty());
}

void TTranslationView::BindKeys() {
  form_.OnKey = [this](const TKey& key) { return FormKey(key); };
  List->OnKey = [this](const TKey& key) { return ListKey(key); };
  TranslationBox->OnKey = [this](const TKey& key) { return TranslationKey(key); };
}

// Returns true for a key it has used up. Ctrl+Z and Ctrl+Y are not taken here, because the list
// and the translation box each answer them in their own way.
bool TTranslationView::FormKey(const TKey& key) {
  if (key.alt) return false;
  // '1' gives the filter of value 0 and '6' that of value 5, "Changed since", which stands last in
  // FilterNames.
  if (key.ctrl && key.code >= '1' && key.code <= '6' && !key.shift) {
    SetFilter(static_cast<TLineFilter>(key.code - '1'));
    return true;
  }
  if (key.ctrl && key.shift && key.code == 'C') {
    CopyOriginal();
    return true;
  }
  if (key.ctrl && !key.shift && key.code == 'D') {
    MarkTranslated();
    return true;
  }
  if (key.ctrl && !key.shift && (key.code == 'H' || key.code == 'F')) {
    FindAndReplace();
    return true;
  }
  // Tested before the plain keys below, which do not look at Shift: otherwise Ctrl+Shift+S would
  // go to the main window.
  if (key.ctrl && key.shift && (key.code == 'O' || key.code == 'S')) {
    key.code == 'O' ? OpenFolder() : SaveAs();
    return true;
  }
  // The main window's commands work on the same table from here.
  if (key.ctrl && (key.code == 'O' || key.code == 'S' || key.code == 'I' || key.code == 'E')) {
    return main_.Form->OnKey && main_.Form->OnKey(key);
  }
  return false;
}

bool TTranslationView::ListKey(const TKey& key) {
  if (key.alt) return false;
  if (key.code == kKeyReturn && !key.ctrl && !key.shift) {
    // Enter is used up even when no line is shown; only the move to the box depends on one.
    if (shownLine_ && TranslationBox->Window) TranslationBox->Window->Focus();
    return true;
  }
  if (key.ctrl && !key.shift && key.code == 'Z') {
    Undo();
    return true;
  }
  if (key.ctrl && !key.shift && key.code == 'Y') {
    Redo();
    return true;
  }
  return false;
}

bool TTranslationView::TranslationKey(const TKey& key) {
  if (key.alt) return false;
  // With Shift the search for the next line to translate goes backwards.
  if (key.code == kKeyReturn && key.ctrl) {
    AcceptAndGo(!key.shift);
    return true;
  }
  if (key.code == kKeyReturn) {
    // As the edit dialog's box, which holds one line: no record can hold a line break.
    form_.ShowError("The translation cannot take " + ControlCharacterIn("\n") +
                    ", which no string record can hold: Ctrl+Enter takes the translation and "
                    "goes to the next line.");
    return true;
  }
  if (key.code == kKeyEscape && !key.ctrl && !key.shift) {
    Escape();
    return true;
  }
  // Nothing typed: Ctrl+Z takes back the last accepted line, as in the list.
  if (key.ctrl && !key.shift && (key.code == 'Z' || key.code == 'Y') && !Typed()) {
    key.code == 'Z' ? Undo() : Redo();
    return true;
  }
  return false;
}

// Places every control for a client area of this size, and runs again after a resize, a drag of
// the splitter or a change in the table controls. It keeps the size in width_ and height_ so that
// the last two can call it without one.
void TTranslationView::Layout(int width, int height) {
  const int inner = std::max(width - 2 * kMargin, 0);
  // With several tables open the table drop-down stands between the two filters.
  const bool tables = TableBox->Visible();
  const int filterWidth = tables ? 150 : kFilterWidth;
  showLabel_->Place(kMargin, kMargin + 3, 40, kLabelHeight);
  FilterBox->Place(kMargin + 42, kMargin, filterWidth, 200);
  int left = kMargin + 42 + filterWidth + (tables ? 8 : 12);
  if (tables) {
    tableLabel_->Place(left, kMargin + 3, 36, kLabelHeight);
    TableBox->Place(left + 38, kMargin, 120, 200);
    // The label, the box and the gaps: 38 + 120 + 8 = 166.
    left += 166;
  }
  holdingLabel_->Place(left, kMargin + 3, 56, kLabelHeight);
  TextFilterBox->Place(left + 58, kMargin, std::max(width - kMargin - left - 58, 40), kRowHeight);

  width_ = width;
  height_ = height;
  const int listTop = kMargin + kRowHeight + 6;
  const int statusTop = height - kStatusHeight;
  // At the first height of 600: listTop is 35, statusTop 578, and room 578 - 4 - 6 - 35 = 533. Two
  // fifths of it make a pane of 213 and leave 320 for the list. When room cannot hold both leasts
  // the pane's wins, as its std::max is applied last.
  const int room = statusTop - 4 - kSplitterHeight - listTop;  // the list's and the pane's
  // The pane takes two fifths, or what the splitter was dragged to, leaving
  // each of the two its least.
  const int pane =
      std::max(kMinPane, std::min(paneHeight_ > 0 ? paneHeight_ : room * 2 / 5, room - kMinList));
  const int paneTop = statusTop - pane - 4;
  List->Place(kMargin, listTop, inner, std::max(paneTop - kSplitterHeight - listTop, 40));
  Splitter->Place(kMargin, paneTop - kSplitterHeight, inner, kSplitterHeight);

  const int half = (inner - kMargin) / 2;
  const int boxTop = paneTop + kLabelHeight + 2;
  // With a pane of 213 this is 213 - 16 - 52 - 10 = 135. The last 10 pixels are the gaps: 2 below
  // the label, 6 above the findings and 2 left over.
  const int boxHeight = std::max(pane - kLabelHeight - kFindingsHeight - 10, 30);
  originalLabel_->Place(kMargin, paneTop, half, kLabelHeight);
  PlaceOriginal(kMargin, boxTop, half, boxHeight, kLabelHeight);
  translationLabel_->Place(2 * kMargin + half, paneTop, half, kLabelHeight);
  TranslationBox->Place(2 * kMargin + half, boxTop, inner - kMargin - half, boxHeight);
  FindingsBox->Place(kMargin, boxTop + boxHeight + 6, inner, kFindingsHeight);
  StatusBar->Place(0, statusTop, width, kStatusHeight);
  // Last, so that the list already has its new width when its columns are fitted to it.
  FitTextColumns(inner);
}

void TTranslationView::FitTextColumns(int listWidth) {
  const std::vector<TColumn>& columns = List->Columns();
  // Widths the user dragged stay; those the layout gave follow the window.
  std::vector<int> now{columns[kOriginalColumn].width, columns[kTextColumn].width};
  if (!fittedWidths_.empty() && now != fittedWidths_) return;
  const int table = columns.size() > kTableColumn ? columns[kTableColumn].width : 0;
  // For a list 884 wide without the table column: (884 - 56 - 104 - 24) / 2 = 350 each. With that
  // column at 110 it is 295. kScrollRoom leaves space for the scroll bar.
  const int text =
      std::max((listWidth - kNumberWidth - kStatusWidth - table - kScrollRoom) / 2, 80);
  List->SetColumnWidth(kOriginalColumn, text);
  List->SetColumnWidth(kTextColumn, text);
  // Kept to tell the layout's widths from the user's: both FitTextColumns and Remember compare the
  // columns with these.
  fittedWidths_ = {text, text};
}

// The order is the filters' values, which the drop-down, the View menu and FormKey cast from an
// index. The last name depends on the version compared with, so the list is made at each call.
std::vector<std::string> TTranslationView::FilterNames() const {
  std::vector<std::string> names(std::begin(kFilterNames), std::end(kFilterNames));
  names.push_back(ChangedSinceName());
  return names;
}

const TCodePage& TTranslationView::CodePage() const { return main_.TableCodePage(); }

void TTranslationView::SettingsChanged() {
  ShowGlossary();
  lines_.SetCheckOptions(main_.CheckOptions());  // every line and the pane, checked anew
}

void TTranslationView::Show() {
  form_.ShowModeless();
  form_.Update(true);
}

void TTranslationView::ShowCaption() {
  const std::string& folder = main_.Tables().Folder();
  // An open folder names the window before the current table does: a folder "C:\Games\Old" gives
  // "Old - Translation view".
  const std::string& opened = folder.empty() ? main_.Table().OpenedFileName : folder;
  form_.SetCaption(opened.empty() ? std::string(kViewCaption)
                                  : std::string(FileNameOf(opened)) + " - " + kViewCaption);
}

std::string TTranslationView::CellText(std::size_t row, std::size_t column) const {
  // rows_ changes only in Refilter, while the lines can change before it: a row that points past
  // them is drawn blank until then.
  if (row >= rows_.size() || rows_[row] >= lines_.Count()) return {};
  const std::size_t i = rows_[row];
  switch (column) {
    case kNumberColumn:
      return std::to_string(lines_.Locate(i).line + 1);  // the record of its table
    case kStatusColumn:
      return StatusWord(lines_.StatusOf(i), lines_.ProblemOf(i));
    case kOriginalColumn:
      return CodePage().ToUtf8(lines_.SourceOf(i));
    case kTableColumn:
      return lines_.TableName(lines_.Locate(i).table);
    default:
      return CodePage().ToUtf8(lines_.TranslationOf(i));
  }
}

std::optional<std::size_t> TTranslationView::RowOf(std::size_t line) const {
  auto at = std::lower_bound(rows_.begin(), rows_.end(), line);
  if (at == rows_.end() || *at != line) return std::nullopt;
  return static_cast<std::size_t>(at - rows_.begin());
}

void TTranslationView::SetFilter(TLineFilter filter) {
  if (filter == TLineFilter::ChangedSince && lines_.Comparison() == nullptr) {
    // The box already shows the new choice, so it is put back to the filter still in force before
    // the user is asked for a version.
    FilterBox->SetItemIndex(static_cast<std::size_t>(filter_));  // unless one is chosen
    CompareWithVersion();
    return;
  }
  filter_ = filter;
  FilterBox->SetItemIndex(static_cast<std::size_t>(filter));
  Refilter();
}

void TTranslationView::Refilter() {
  std::string text;
  std::vector<TCodePage::TBad> bad;
  // The filter text is compared in the table's code page. A character that code page lacks cannot
  // occur in any line, so the list becomes empty.
  CodePage().FromUtf8(TextFilterBox->Text(), text, bad);
  rows_ = bad.empty() ? lines_.Filtered(filter_, text, table_) : std::vector<std::uint32_t>{};
  // The count goes to the list before any row is selected, as the rows chosen below are places in
  // the new rows_.
  List->SetRowCount(rows_.size());
  List->AllRowsChanged();
  // The line in the pane stays current when the list still shows it, a text
  // typed for it kept; else its text typed is taken, and the first row shown.
  if (std::optional<std::size_t> keep = shownLine_ ? RowOf(*shownLine_) : std::nullopt) {
    List->SelectOnly(*keep);
    // ShowInPane would overwrite a typed text with the stored one; ShowFindings only checks it
    // again.
    Typed() ? ShowFindings() : ShowInPane(shownLine_);
  } else if (TakeTyped()) {
    if (!rows_.empty()) List->SelectOnly(0);
    ShowInPane(rows_.empty() ? std::nullopt : std::optional<std::size_t>(rows_.front()));
  }  // refused: the pane keeps the line and its text, though the list hides it
  ShowCounts();
}

void TTranslationView::Select(std::size_t line) {
  if (std::optional<std::size_t> row = RowOf(line)) List->SelectOnly(*row);
  // The pane shows the line even when the filter hides it and no row can be selected.
  ShowInPane(line);
}

// Fills the pane from the stored texts and drops whatever was typed there, so callers that must
// keep a typed text call TakeTyped or test Typed first. Without a line, or with one past the end,
// the pane is emptied.
void TTranslationView::ShowInPane(std::optional<std::size_t> line) {
  if (line && *line >= lines_.Count()) line.reset();
  shownLine_ = line;
  // Makes the line's table current in the main window, whose commands take a line number within
  // that table.
  if (line) ChooseTableOf(*line);
  // A line past the table's records has no original to show, and its box is disabled: its text can
  // be read but not edited.
  const bool record = line && lines_.IsRecord(*line);
  OriginalBox->SetText(record ? CodePage().ToUtf8(lines_.SourceOf(*line)) : "");
  // Box and shownText_ get the same text, so Typed is false until the user changes something.
  shownText_ = line ? CodePage().ToUtf8(lines_.TranslationOf(*line)) : "";
  TranslationBox->SetText(shownText_);
  TranslationBox->SetEnabled(record);
  WasBox->SetText(line ? WasText(*line) : "");
  ShowFindings();
}

// Checks the text in the box as it stands, taken or not. It runs at each change of the box, so the
// findings and the byte count follow the typing.
void TTranslationView::ShowFindings() {
  if (!shownLine_) {
    FindingsBox->SetText("");
    StatusBar->SetText(kBytesPart, "");
    StatusBar->SetText(kRowPart, "");
    return;
  }
  const std::size_t i = *shownLine_;
  std::string text;
  std::vector<TCodePage::TBad> bad;
  CodePage().FromUtf8(TranslationBox->Text(), text, bad);
  std::vector<std::string> found;
  if (!bad.empty()) {
    found.push_back("The translation holds " + DescribeCharacter(bad.front().character) +
                    ", which " + CodePage().Name() + " cannot hold.");
  }
  // An untranslated line's empty box is no translation to check.
  const bool none = text.empty() && lines_.StatusOf(i) == TLineStatus::Untranslated;
  // A character the code page lacks is still reported, since that finding was added above without
  // regard to this test.
  if (!none) {
    for (const TFinding& finding : lines_.FindingsOf(i, text)) found.push_back(Worded(finding));
  }
  // The message of success appears only when a text was checked and nothing was found, not for an
  // empty untranslated line.
  std::string shown = none || !found.empty() ? "" : kNothingFound;
  for (const std::string& finding : found) shown += (shown.empty() ? "" : "\n") + finding;
  FindingsBox->SetText(shown);
  StatusBar->SetText(kBytesPart, lines_.ByteCountText(i, text));
  StatusBar->SetText(kRowPart, RowText(i));
}

void TTranslationView::ShowCounts() {
  StatusBar->SetText(kCountsPart, filter_ == TLineFilter::ChangedSince ? ComparisonCounts()
                                                                       : lines_.CountsText(table_));
}

// Brings list, pane and counts up to date after a change by this view or by another window. When
// only some lines changed the filter is not run again: a line just translated stays listed under
// "Untranslated" until the next Refilter, so rows do not jump away under the user.
void TTranslationView::TakeChange(const TLinesChanged& changed) {
  if (changed.all) {
    // A table opened, an import, or an undo of one: the filter runs again.
    ShowCaption();
    ShowTables();
    // The line shown may lie past the end of a shorter set. Without a shown line Typed is false,
    // so Refilter does not try to store the old text.
    if (shownLine_ && *shownLine_ >= lines_.Count()) shownLine_.reset();
    FollowOpenedTable();
    Refilter();
    form_.Update(true);
    return;
  }
  std::optional<std::size_t> first;
  for (std::uint32_t line : changed.lines) {
    std::optional<std::size_t> row = RowOf(line);
    if (row) List->RowsChanged(*row, *row);
    // Only a line with a row counts, as only that one can be selected in the list.
    if (row && !first) first = line;
  }
  // During Undo and Redo the view moves to the first listed line that was changed, so that the
  // user sees what happened.
  if (selectUndone_ && first) {
    Select(*first);
  } else if (shownLine_ && changed.Holds(*shownLine_) && !Typed()) {
    ShowInPane(shownLine_);  // what another window did to it
  } else {
    ShowFindings();
  }
  ShowCounts();
  form_.Update(true);  // also when the change came from the main window
}

// Compares the texts themselves, so typing a letter and deleting it again leaves nothing typed.
bool TTranslationView::Typed() const { return shownLine_ && TranslationBox->Text() != shownText_; }

// Returns true when nothing is left to store, also when nothing was typed. On false the text was
// refused and still stands in the box, and the caller must not replace it.
bool TTranslationView::TakeTyped() {
  if (!Typed()) return true;
  const std::size_t line = *shownLine_;
  // AcceptEdit is given a line number within the current table: with another table current, the
  // text would go to the wrong record.
  ChooseTableOf(line);  // the table the edit goes to
  if (!main_.Commands().Edit.AcceptEdit(lines_.Locate(line).line, TranslationBox->Text(), form_)) {
    return false;
  }
  // Read back from the stored line, so the box now counts as unchanged. Until here Typed still
  // held, and a change told of during AcceptEdit left the box alone.
  shownText_ = CodePage().ToUtf8(lines_.TranslationOf(line));
  return true;
}

void TTranslationView::RowChosen() {
  const std::size_t row = List->Current();
  std::optional<std::size_t> line =
      row < rows_.size() ? std::optional<std::size_t>(rows_[row]) : std::nullopt;
  // Also ends the matter when the code selects the row of the line already shown, as after a
  // refusal.
  if (line == shownLine_) return;
  // A text typed and not taken is taken first; refused, the pane keeps it.
  if (!TakeTyped()) {
    // The row is sought by line, since the line can be hidden by the filter; then the selection
    // stays where it is.
    if (std::optional<std::size_t> back = RowOf(*shownLine_)) List->SelectOnly(*back);
    return;
  }
  ShowInPane(line);
}

bool TTranslationView::AcceptAndGo(bool forward) {
  if (!shownLine_) return false;
  const std::size_t line = *shownLine_;
  // With nothing typed TakeTyped would store nothing, and the line would stay fuzzy; so its text
  // is approved here instead. A line that is neither typed in nor fuzzy is just passed.
  if (!Typed() && lines_.StatusOf(line) == TLineStatus::Fuzzy) {
    // The guess the box shows is what is taken.
    RunCommand(main_.Window(), [&] { main_.Table().MarkTranslated(lines_.Locate(line).line); });
  } else if (!TakeTyped()) {
    return false;
  }
  // Only listed lines are searched, so the filter decides what is worked through.
  std::optional<std::size_t> next =
      forward ? lines_.NextToTranslate(rows_, line) : lines_.PreviousToTranslate(rows_, line);
  // The search can end at the line it began from. If that one is still untranslated or fuzzy it is
  // shown again below; if not, nothing in the list is left to do.
  if (!next || (*next == line && lines_.StatusOf(line) != TLineStatus::Untranslated &&
                lines_.StatusOf(line) != TLineStatus::Fuzzy)) {
    ShowInPane(line);
    form_.ShowMessage(kEveryLineOfTheFilter, TMessageIcon::Information);
    return true;
  }
  Select(*next);
  if (TranslationBox->Window) TranslationBox->Window->Focus();
  return true;
}

// Works in two steps: the first press puts the stored text back, the next one, with nothing typed,
// moves to the list.
void TTranslationView::Escape() {
  if (Typed()) {
    TranslationBox->SetText(shownText_);
    ShowFindings();
  } else if (List->Window) {
    List->Window->Focus();
  }
}

void TTranslationView::CopyOriginal() {
  if (!shownLine_ || !lines_.IsRecord(*shownLine_)) return;
  // The copy counts as typed and is not stored yet: Ctrl+Enter takes it, Escape drops it.
  TranslationBox->SetText(OriginalBox->Text());
  ShowFindings();
  if (TranslationBox->Window) TranslationBox->Window->Focus();
}

void TTranslationView::MarkTranslated() {
  if (!shownLine_) return;
  if (Typed()) {
    TakeTyped();  // the text typed is taken as a translation, approved
    return;
  }
  // The pane's line belongs to the current table, since ShowInPane chose it and a change of table
  // from elsewhere clears shownLine_.
  RunCommand(main_.Window(),
             [&] { main_.Table().MarkTranslated(lines_.Locate(*shownLine_).line); });
}

void TTranslationView::Undo() {
  if (Typed()) {
    Escape();  // first the text typed, then the lines taken
    return;
  }
  // Read by TakeChange, which then selects a changed line. It is cleared right after, or later
  // edits would move the selection too.
  selectUndone_ = true;
  RunCommand(main_.Window(), [&] { lines_.Undo(); });
  selectUndone_ = false;
}

void TTranslationView::Redo() {
  if (Typed()) return;  // a redo would drop the text typed
  selectUndone_ = true;
  RunCommand(main_.Window(), [&] { lines_.Redo(); });
  selectUndone_ = false;
}

void TTranslationView::FindAndReplace() {
  // A text still in the box is stored first, so that the search finds it; if it is refused, no
  // search starts.
  if (!TakeTyped()) return;
  // Every table the view holds, from the line in the pane on.
  TReplaceTables tables;
  // Kept in the order of Followed(), because the dialog gives back a table's place in this list
  // and LineOf takes it as the place among the followed tables.
  for (const TFollowedTable& table : lines_.Followed()) {
    tables.tables.push_back(table.translation);
    tables.names.push_back(table.name);
  }
  const TTableLine from = shownLine_ ? lines_.Locate(*shownLine_) : TTableLine{};
  tables.first = from.table;
  tables.beginSteps = [this] { lines_.BeginSteps(); };
  tables.endSteps = [this] { lines_.EndSteps(); };
  main_.Commands().Replace.Click(
      form_, std::move(tables), from.line, [this](std::size_t table, std::size_t at) {
        const std::size_t line = lines_.LineOf({table, at});
        if (!RowOf(line)) {
          // A line the filters hide: every line is listed again, to show it.
          TextFilterBox->SetText("");
          filter_ = TLineFilter::All;
          FilterBox->SetItemIndex(0);
          // Line filter, text filter and table filter must all go, as any one of them could still
          // hide the line.
          table_.reset();
          TableBox->SetItemIndex(0);
          Refilter();
        }
        Select(line);
        form_.Update(true);  // shown at once, the dialog still open over it
      });
}

// ---- The tables of a game's folder

void TTranslationView::AddTableChoice() {
  tableLabel_ = &AddLabel("T&able:");
  TableBox = &form_.Add<TComboBox>();
  tableLabel_->SetVisible(false);  // until several tables are open
  TableBox->SetVisible(false);
  TableBox->OnSelect = [this](TComboBox& box) {
    const std::size_t index = box.ItemIndex();
    if (index == TComboBox::kNone) return;
    // Item 0 is "All tables", so item 2 stands for the table at index 1.
    SetTableFilter(index == 0 ? std::nullopt : std::optional<std::size_t>(index - 1));
  };
}

void TTranslationView::FollowTables() {
  std::vector<TFollowedTable> tables;
  const TWorkspace& workspace = main_.Tables().Workspace();
  // Without a current table in the workspace, the window's own table is followed under an empty
  // name, and the view always has one to show.
  if (main_.Tables().CurrentIndex()) {
    for (std::size_t k = 0; k < workspace.Count(); ++k) {
      tables.push_back({workspace.Table(k).name, &main_.Workspace().Translation(k)});
    }
  } else {
    tables.push_back({"", &main_.Table()});  // none opened yet
  }
  table_.reset();  // the table filtered by may be gone
  // Line numbers run across all followed tables, so an old number could mean a different line in
  // the new set.
  shownLine_.reset();
  lines_.Follow(std::move(tables));
}

// Fits the drop-down, its label and the "Table" column to the number of tables followed; with a
// single table all three are hidden.
void TTranslationView::ShowTables() {
  const bool several = lines_.TableCount() > 1;
  if (table_ && *table_ >= lines_.TableCount()) table_.reset();
  std::vector<std::string> items{"All tables"};
  for (std::size_t k = 0; k < lines_.TableCount() && several; ++k) {
    items.push_back(lines_.TableName(k));
  }
  // Filled anew only when the names differ, and then the index is set again, as it belongs to the
  // list of items.
  if (items != TableBox->Items()) TableBox->SetItems(std::move(items));
  TableBox->SetItemIndex(table_ ? *table_ + 1 : 0);
  const bool shown = tableLabel_->Visible();
  tableLabel_->SetVisible(several);
  TableBox->SetVisible(several);
  const int width = several ? kTableWidth : 0;
  // The column is added once, when several tables are first open. Later it stays in the list and
  // is hidden by a width of 0.
  if (List->Columns().size() <= kTableColumn && several) List->AddColumn("Table", width);
  const bool column =
      List->Columns().size() > kTableColumn && List->Columns()[kTableColumn].width != width;
  if (column) List->SetColumnWidth(kTableColumn, width);
  // Only when something appeared, vanished or changed its width, and not before a first Layout has
  // stored a size.
  if ((column || shown != several) && width_ > 0) Layout(width_, height_);
}

void TTranslationView::SetTableFilter(std::optional<std::size_t> table) {
  // An index past the tables means no filter by table.
  table_ = table && *table < lines_.TableCount() ? table : std::nullopt;
  TableBox->SetItemIndex(table_ ? *table_ + 1 : 0);
  Refilter();
}

std::size_t TTranslationView::TableShown() const {
  for (std::size_t k = 0; k < lines_.TableCount(); ++k) {
    // Tables are told apart by address, not by name: the current one is the very object that is
    // followed.
    if (&lines_.TableTranslation(k) == &main_.Table()) return k;
  }
  return 0;
}

// Makes the table of this line the main window's current one. Nothing happens with a single table,
// when the table is current already, or when the workspace has none of that name.
void TTranslationView::ChooseTableOf(std::size_t line) {
  if (lines_.TableCount() < 2 || line >= lines_.Count()) return;
  const std::size_t k = lines_.Locate(line).table;
  if (&main_.Table() == &lines_.TableTranslation(k)) return;
  std::optional<std::size_t> index = main_.Workspace().IndexOf(lines_.TableName(k));
  if (!index) return;
  // The main window shows the table of the line in the pane; the view's
  // lines stay as they are.
  choosingTable_ = true;
  // The flag keeps the constructor's OnCurrentChanged handler from calling FollowTables, which
  // would clear shownLine_ while ShowInPane is still working with it.
  main_.Tables().MakeCurrent(*index);
  choosingTable_ = false;
  main_.Window().Update(true);
}

std::string TTranslationView::RowText(std::size_t line) const {
  const std::string listed = GroupedCount(rows_.size()) + " listed";
  if (lines_.TableCount() < 2) {
    return "Line " + GroupedCount(line + 1) + " of " + GroupedCount(lines_.Count()) + "; " + listed;
  }
  const TTableLine at = lines_.Locate(line);
  const std::size_t count = lines_.FirstLineOf(at.table + 1) - lines_.FirstLineOf(at.table);
  return "Line " + GroupedCount(at.line + 1) + " of " + GroupedCount(count) + " in " +
         lines_.TableName(at.table) + "; " + listed;
}

void TTranslationView::OpenFolder() {
  // The typed text is stored before the folder command can ask KeepEdits, so that it belongs to
  // the edits in question.
  if (!TakeTyped()) return;
  main_.Commands().Folder.Click([this] { return main_.Commands().Save.KeepEdits(); });
}

void TTranslationView::SaveAs() {
  // An open folder is saved as a whole; a single file goes through the main window's Save button.
  if (main_.Commands().Folder.FolderOpen()) {
    if (main_.Commands().Folder.SaveAs()) ShowCaption();  // the game's folder is the new one
  } else {
    main_.SaveFileButton->Click();
  }
}
