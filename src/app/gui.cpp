/*
 * Holds the state of the controls, menus and forms in memory, apart from the window system reached
 * through Ui(). Calls from the program change that state and mostly record what to show;
 * TForm::Update has the backend show it, and the Take functions hand each change over once. Calls
 * that report what the user did store the new state without marking it for showing, since the
 * window has it already, and run the program's handler through TForm::Dispatch. Dispatch reports
 * exceptions and then updates the form, so handlers need not do either.
 */
#include "app/gui.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

namespace {

// Not owned here. SetUiBackend must run before anything calls Ui(), which dereferences this
// pointer, and the backend must outlive the forms, as their destructors use it.
TUiBackend* backend = nullptr;

// One frame at 60 Hz: a person sees no difference between showing every
// change and showing the latest one this often.
std::uint64_t frameMilliseconds = 16;

}  // namespace

void SetUiBackend(TUiBackend* ui) { backend = ui; }
void SetFrameMilliseconds(std::uint64_t milliseconds) { frameMilliseconds = milliseconds; }
TUiBackend& Ui() { return *backend; }

// Gives 'N' for "Fi&nd what:" and 'B' for "A && &B", where the doubled ampersand is skipped as a
// pair. An ampersand at the very end marks nothing, and an empty caption gives 0. The cast keeps
// bytes above 127 from reaching toupper as negative numbers, which it does not accept.
int AltKeyOf(std::string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return std::toupper(static_cast<unsigned char>(caption[i + 1]));
    ++i;  // "&&": an ampersand
  }
  return 0;
}

// These bodies look alike, but the static type of *this picks the WindowFor overload, so each kind
// needs its own. Without one, TMemo would inherit TEdit's and get a single-line box.
void TLabel::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TButton::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TCheckBox::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TEdit::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TListBox::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TMemo::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TReportList::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TComboBox::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TStatusBar::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TSplitter::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }

// The bar does not move itself: OnDrag has to place it along with the controls around it.
void TSplitter::Dragged(int position) {
  if (OnDrag) Form().Dispatch([this, position] { OnDrag(*this, position); });
}

void TControl::Place(int left, int top, int width, int height) {
  TBounds bounds{left, top, width, height};
  if (bounds == bounds_) return;
  bounds_ = bounds;
  frameChanged_ = true;
}

void TControl::SetVisible(bool visible) {
  // Or-ing keeps an earlier change that is not yet shown: a move followed by SetVisible with the
  // same value must still reach the window.
  frameChanged_ |= visible != visible_;
  visible_ = visible;
}

void TControl::SetEnabled(bool enabled) {
  frameChanged_ |= enabled != enabled_;
  enabled_ = enabled;
}

void TButton::Click() {
  if (OnClick) Form().Dispatch([this] { OnClick(*this); });
}

void TCheckBox::SetChecked(bool checked) {
  checked_ = checked;
  changed_ = true;
}

// Marked as changed even when the text is the same, because showing it also selects it all.
// OnChange does not run.
void TEdit::SetText(std::string text) {
  text_ = std::move(text);
  changed_ = true;
}

// Leaves changed_ alone: showing the text again would select all of it while the user is typing.
void TEdit::Typed(std::string text) {
  text_ = std::move(text);
  if (OnChange) Form().Dispatch([this] { OnChange(*this); });
}

bool TEdit::Pasting(const std::string& text) {
  if (!OnPaste) return true;
  bool take = false;  // a handler that fails refuses
  Form().Dispatch([&] { take = OnPaste(*this, text); });
  return take;
}

// Starts a fresh record with `shown` at 0, so changes noted for the old lines are dropped and
// every line added from here on counts as new.
void TListBox::Clear() {
  lines_.clear();
  selected_.clear();
  current_ = 0;
  pending_ = Changes{};
  pending_.cleared = true;
}

void TListBox::Add(std::string_view text) { SetLine(lines_.size(), text); }

void TListBox::SetLine(std::size_t i, std::string_view text) {
  text = text.substr(0, text.find('\0'));
  if (i == lines_.size()) {
    bool first = lines_.empty();
    lines_.emplace_back(text);
    selected_.push_back(first);
    if (first) pending_.selected.push_back(0);
    return;
  }
  lines_[i].assign(text);
  selected_[i] = false;
  if (i < pending_.shown) pending_.replaced.push_back(i);
}

void TListBox::SelectOnly(std::size_t i) {
  std::fill(selected_.begin(), selected_.end(), false);
  selected_[i] = true;
  current_ = i;
  pending_.selectOnly = i;
}

void TListBox::SelectionChanged(const std::vector<std::size_t>& selected, std::size_t current) {
  std::fill(selected_.begin(), selected_.end(), false);
  for (std::size_t i : selected) {
    if (i < selected_.size()) selected_[i] = true;
  }
  current_ = current;
  if (OnSelectionChange) Form().Dispatch([this] { OnSelectionChange(*this); });
}

void TListBox::DoubleClicked(std::size_t line) {
  if (line >= lines_.size()) return;  // below the last line
  current_ = line;
  if (OnDoubleClick) Form().Dispatch([this, line] { OnDoubleClick(*this, line); });
}

// The record is reset explicitly because moving from it leaves its flags and numbers as they were.
// `shown` then marks where lines added later begin.
TListBox::Changes TListBox::TakeChanges() {
  Changes changes = std::move(pending_);
  pending_ = Changes{};
  pending_.shown = lines_.size();
  return changes;
}

void TReportList::AddColumn(std::string caption, int width, bool alignRight) {
  columns_.push_back({std::move(caption), width, alignRight});
}

// An unknown column throws std::out_of_range. New columns need no such flag, as shownColumns tells
// the window which ones it lacks.
void TReportList::SetColumnWidth(std::size_t column, int width) {
  columns_.at(column).width = width;
  pending_.columnsChanged = true;
}

void TReportList::SetColumnCaption(std::size_t column, std::string caption) {
  columns_.at(column).caption = std::move(caption);
  pending_.columnsChanged = true;
}

void TReportList::SetRowCount(std::size_t rows) {
  rows_ = rows;
  std::erase_if(selected_, [rows](std::size_t row) { return row >= rows; });
  // Going from 10 rows to 3 with row 7 current makes row 2 current.
  if (current_ >= rows) current_ = rows == 0 ? 0 : rows - 1;
  pending_.rowCount = true;
  pending_.selection = true;  // the window keeps no selection past its rows
  pending_.rows.clear();
}

// More separate ranges than this are painted as all rows: the window would
// paint them all anyway.
constexpr std::size_t kRowRanges = 64;

void TReportList::RowsChanged(std::size_t first, std::size_t last) {
  if (pending_.rowCount || pending_.allRows || first > last || first >= rows_) return;
  // rows_ is at least 1 here, as first < rows_. The clamp also keeps last + 1 below from wrapping
  // to 0 when a caller passes SIZE_MAX.
  last = std::min(last, rows_ - 1);
  for (auto& [from, to] : pending_.rows) {
    if (first <= to + 1 && from <= last + 1) {  // touching or overlapping: one range
      from = std::min(from, first);
      to = std::max(to, last);
      return;
    }
  }
  pending_.rows.emplace_back(first, last);
  if (pending_.rows.size() > kRowRanges) AllRowsChanged();
}

void TReportList::AllRowsChanged() {
  pending_.allRows = true;
  pending_.rows.clear();
}

// Relies on selected_ being sorted, which SetSelection ensures and SetRowCount preserves.
bool TReportList::IsSelected(std::size_t row) const {
  return std::binary_search(selected_.begin(), selected_.end(), row);
}

// Shared by the program's and the user's selections, so it leaves pending_ alone; SelectOnly adds
// the flags that make the window follow. Rows 5, 2, 5 are stored as 2, 5.
void TReportList::SetSelection(std::vector<std::size_t> selected, std::size_t current) {
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  std::erase_if(selected, [this](std::size_t row) { return row >= rows_; });
  if (!MultiSelect && selected.size() > 1) selected = {current};
  selected_ = std::move(selected);
  current_ = current;
}

void TReportList::SelectOnly(std::size_t row) {
  if (row >= rows_) return;
  SetSelection({row}, row);
  pending_.selection = true;
  pending_.ensureVisible = row;
}

void TReportList::EnsureVisible(std::size_t row) {
  if (row < rows_) pending_.ensureVisible = row;
}

void TReportList::SelectionChanged(std::vector<std::size_t> selected, std::size_t current) {
  SetSelection(std::move(selected), current);
  if (OnSelectionChange) Form().Dispatch([this] { OnSelectionChange(*this); });
}

void TReportList::DoubleClicked(std::size_t row) {
  if (row >= rows_) return;  // below the last row
  current_ = row;
  if (OnDoubleClick) Form().Dispatch([this, row] { OnDoubleClick(*this, row); });
}

void TReportList::ColumnResized(std::size_t column, int width) {
  if (column < columns_.size()) columns_[column].width = width;
}

// Errors give an empty cell instead of going through Dispatch, which would open a message box and
// update the form in the middle of painting.
std::string TReportList::TextOf(std::size_t row, std::size_t column) const {
  if (!CellText || row >= rows_ || column >= columns_.size()) return {};
  try {
    return CellText(row, column);
  } catch (...) {
    return {};  // nothing may unwind through painting
  }
}

TReportList::Changes TReportList::TakeChanges() {
  Changes changes = std::move(pending_);
  pending_ = Changes{};
  pending_.shownColumns = columns_.size();
  return changes;
}

void TComboBox::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  index_ = kNone;
  itemsChanged_ = true;
}

// kNone is SIZE_MAX, never below the item count, so it and any index past the end both clear the
// selection.
void TComboBox::SetItemIndex(std::size_t index) {
  index_ = index < items_.size() ? index : kNone;
  indexChanged_ = true;
}

void TComboBox::Chosen(std::size_t index) {
  if (index >= items_.size()) return;
  index_ = index;
  if (OnSelect) Form().Dispatch([this] { OnSelect(*this); });
}

// An empty list means one part reaching the right edge. Texts are never dropped when the parts
// become fewer, so they are still there if the parts grow again.
void TStatusBar::SetParts(std::vector<int> widths) {
  if (widths.empty()) widths = {-1};
  widths_ = std::move(widths);
  if (texts_.size() < widths_.size()) texts_.resize(widths_.size());
  partsChanged_ = true;
}

void TStatusBar::SetText(std::size_t part, std::string text) {
  if (part >= texts_.size()) texts_.resize(part + 1);
  // Setting the same text again costs no repaint, so callers may set it as often as they like.
  if (texts_[part] == text) return;
  texts_[part] = std::move(text);
  if (std::find(changedTexts_.begin(), changedTexts_.end(), part) == changedTexts_.end())
    changedTexts_.push_back(part);
}

const std::string& TStatusBar::Text(std::size_t part) const {
  static const std::string none;
  return part < texts_.size() ? texts_[part] : none;
}

void TMenuItem::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  menu_.Changed();
}

void TMenuItem::SetChecked(bool checked) {
  checked_ = checked;
  menu_.Changed();
}

void TMenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  menu_.Changed();
}

void TMenuItem::Click() {
  if (!enabled_ || !OnClick) return;
  // A copy: what it does may take the item itself off its menu.
  const std::function<void()> onClick = OnClick;
  menu_.Form().Dispatch(onClick);
}

std::string MenuText(std::string_view text) {
  std::string shown;
  for (char c : text) {
    if (c == '&') shown += '&';
    shown += c;
  }
  return shown;
}

// Items are held by pointer, so the reference returned stays valid as the menu grows, until Remove
// or Clear. Ids come from one counter for the whole form, 0x8000, 0x8010 and so on, and are not
// used again after a removal.
TMenuItem& TMenu::Add(std::string caption, std::function<void()> onClick) {
  items_.push_back(std::make_unique<TMenuItem>(*this, form_.NextMenuItemId(), std::move(caption),
                                               std::move(onClick)));
  changed_ = true;
  return *items_.back();
}

void TMenu::Remove(const TMenuItem& item) {
  std::erase_if(items_, [&](const std::unique_ptr<TMenuItem>& own) { return own.get() == &item; });
  changed_ = true;
}

void TMenu::Clear() {
  items_.clear();
  changed_ = true;
}

TMenuItem* TMenu::ItemOf(int id) const {
  for (const auto& item : items_) {
    if (item->Id() == id) return item.get();
  }
  return nullptr;
}

void TProgressBar::SetRange(std::uint32_t maximum) {
  maximum_ = maximum;
  // Position 80 drops to 50 when the maximum becomes 50, and stays there if the maximum grows
  // again.
  position_ = std::min(position_, maximum_);
}

void TProgressBar::SetPosition(std::uint32_t position) { position_ = std::min(position, maximum_); }

std::unique_ptr<TFileDialog> NewFileDialog(std::string title, std::string initialDir,
                                           std::uint32_t options) {
  auto dialog = std::make_unique<TFileDialog>();
  dialog->Title = std::move(title);
  dialog->InitialDir = std::move(initialDir);
  dialog->Options = options != 0 ? options : kDefaultDialogOptions;
  return dialog;
}

bool TFileDialog::Execute() {
  // The screen must be current while the dialog waits.
  if (Applet != nullptr) Applet->Update(true);
  // The owner is OwnerWindow if set, else the application window, else none.
  void* owner = OwnerWindow != nullptr ? OwnerWindow : Applet != nullptr ? Applet->Handle : nullptr;
  std::string path;
  std::int32_t index = FilterIndex;
  std::size_t choice = Choice;
  // The dialog writes to local copies, so cancelling leaves FilterIndex and Choice as they were;
  // FileName alone is cleared.
  bool confirmed = Ui().ShowFileDialog(*this, owner, path, index, choice);
  FileName = confirmed ? path : std::string();
  if (confirmed) {
    FilterIndex = index;
    Choice = choice;
  }
  return confirmed;
}

// The windows go first, in the destructor's body, while the controls they refer to still exist;
// the members are destroyed after it.
TForm::~TForm() {
  if (Handle != nullptr) Ui().DestroyWindows(*this);
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  captionChanged_ = true;
}

// AddWithId calls this before it creates the control, so a refused id leaves the form unchanged.
void TForm::RefuseId(int id) const {
  if (id <= 0 || id > 0xFFFF) {
    throw std::logic_error("control id " + std::to_string(id) + " on form '" + caption_ +
                           "': WM_COMMAND carries ids 1 to 65535");
  }
  if (ControlOf(id) != nullptr) {
    throw std::logic_error("control id " + std::to_string(id) + " on form '" + caption_ +
                           "' is taken by '" + ControlOf(id)->Caption() + "'");
  }
}

TControl* TForm::ControlOf(int id) const {
  for (const auto& control : controls_) {
    if (control->Id() == id) return control.get();
  }
  return nullptr;
}

// With a 16 ms frame and the last showing at 100, a call at 110 is skipped and one at 116 shows.
// Skipped changes stay pending in the controls, and the update that ends each Dispatch carries
// them.
void TForm::Update(bool final) {
  std::uint64_t now = Ui().Milliseconds();
  if (!final && shownOnce_ && now - lastShown_ < frameMilliseconds) return;
  Ui().Show(*this);
  lastShown_ = now;
  shownOnce_ = true;
}

void TForm::ShowMessage(const std::string& text, TMessageIcon icon) {
  Update(true);  // the screen must be current while the box waits
  Ui().ShowMessage(*this, text, icon, TMessageButtons::Ok);
}

TAnswer TForm::Ask(const std::string& text, TMessageButtons buttons, TMessageIcon icon) {
  Update(true);
  return Ui().ShowMessage(*this, text, icon, buttons);
}

void TForm::PostClose() { Ui().PostClose(*this); }

// The form is used again after the handler returns, so a handler must not destroy it. Calls may
// nest, as when a key handler clicks a button: the inner call reports its own error and the outer
// handler carries on.
void TForm::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowError(std::string("The command failed: ") + error.what());
  } catch (...) {
    ShowError("The command failed for a reason it did not name.");
  }
  Update(true);
}

// Each handler gets its own Dispatch, so when the control's handler throws, `handled` stays false
// and the form's is still offered the key.
bool TForm::Key(TControl* focused, const TKey& key) {
  bool handled = false;
  auto offer = [&](const std::function<bool(const TKey&)>& handler) {
    if (handled || !handler) return;
    Dispatch([&] { handled = handler(key); });
  };
  if (focused != nullptr) offer(focused->OnKey);
  offer(OnKey);
  return handled;
}

// The answer stays true when there is no handler, or when the handler throws and its error has
// been shown.
bool TForm::CloseRequested() {
  bool may = true;
  if (OnCloseQuery) Dispatch([&] { may = OnCloseQuery(); });
  return may;
}

TMenu& TForm::AddMenu(std::string caption) {
  menus_.push_back(std::make_unique<TMenu>(*this, std::move(caption)));
  return *menus_.back();
}

TMenuItem* TForm::MenuItemOf(int id) const {
  for (const auto& menu : menus_) {
    if (TMenuItem* item = menu->ItemOf(id)) return item;
  }
  return systemMenu_.ItemOf(id);
}

void TForm::ShowModeless() {
  if (Handle == nullptr) Ui().CreateWindows(*this);
  // Read before the flag is set, so that OnShown runs on the first showing and not when the form
  // is brought back.
  bool first = !shownModeless_;
  shownModeless_ = true;
  visible_ = true;
  Update(true);
  Ui().ShowModeless(*this);
  if (first && OnShown) Dispatch(OnShown);
}

void TForm::Closed() {
  visible_ = false;
  if (OnClose) Dispatch(OnClose);
}

void TForm::Resized(int width, int height, bool maximized) {
  Maximized = maximized;
  // A maximised size is passed to OnResize for the layout but not stored, so the size to remember
  // stays the restored one.
  if (!maximized) {
    ClientWidth = width;
    ClientHeight = height;
  }
  if (OnResize) Dispatch([&] { OnResize(width, height); });
}

void TForm::Moved(int left, int top) {
  Left = left;
  Top = top;
}

void TForm::ShowModal(TForm& owner) {
  // A form shown before still has this set from its last EndModal, so it is cleared before the new
  // run begins.
  modalEnded_ = false;
  if (Handle == nullptr) Ui().CreateWindows(*this);
  Update(true);
  Ui().RunModal(*this, owner);
}

std::unique_ptr<TForm> Applet;

void Run() {
  Ui().RunLoop(*Applet);
  // Destroyed here rather than at program exit, because ~TForm still needs the backend to take its
  // windows down.
  Applet.reset();
}
