// A small GUI layer: the form, label, push button, check box, edit box, list
// box, progress bar, open/save file dialog, report list, multi-line edit,
// drop-down list, status bar, splitter and menus that the program is built from.
//
// The controls keep their state in memory; the window system under them (a
// TUiBackend: Win32 in the program, an in-memory one in tests) gives each a
// window of its own kind, which carries the control's state to the screen
// when the form's update operation runs (at most once per frame, and always
// once more when a command ends), and which hands the control what the user
// did: a click, a double click, a changed selection or text, a key. So a long
// command costs little however often it updates, and every event can be sent
// in tests as the system sends it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// An object that a form owns and destroys with itself.
class TObject {
 public:
  virtual ~TObject() = default;
};

struct TBounds {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TBounds&) const = default;
};

// A key pressed, by its Windows virtual-key code (a letter is its capital).
struct TKey {
  int code = 0;
  bool ctrl = false, shift = false, alt = false;
  bool operator==(const TKey&) const = default;
};
inline constexpr int kKeyBack = 0x08, kKeyTab = 0x09, kKeyReturn = 0x0D, kKeyEscape = 0x1B,
                     kKeySpace = 0x20, kKeyPageUp = 0x21, kKeyPageDown = 0x22, kKeyEnd = 0x23,
                     kKeyHome = 0x24, kKeyLeft = 0x25, kKeyUp = 0x26, kKeyRight = 0x27,
                     kKeyDown = 0x28, kKeyDelete = 0x2E, kKeyF1 = 0x70, kKeyF2 = 0x71,
                     kKeyF3 = 0x72;

enum class TMessageIcon { Error, Warning, Information, Question };
enum class TMessageButtons { Ok, YesNo, YesNoCancel };
enum class TAnswer { Ok, Yes, No, Cancel };

class TForm;
class TSettings;
class TUiBackend;
class TMenu;

// A control's window on the window system. Each window system has one class
// per kind of control; it shows the control's state and hands it the user's
// doings through the control's own entry points.
class TControlWindow {
 public:
  virtual ~TControlWindow() = default;
  // Carries the control's state to the screen: what changed since last time.
  virtual void Show() = 0;
  // Gives the window the keyboard focus.
  virtual void Focus() = 0;
};

class TControl {
 public:
  TControl(TForm& form, std::string caption) : form_(form), caption_(std::move(caption)) {}
  virtual ~TControl() = default;

  // Asks the window system for this kind of control's window.
  virtual void CreateOn(TUiBackend& ui) = 0;

  TForm& Form() const { return form_; }
  const std::string& Caption() const { return caption_; }
  const TBounds& Bounds() const { return bounds_; }
  // Moves the control: its window follows at the form's next update (a form
  // laying out its controls when resized).
  void Place(int left, int top, int width, int height);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // The window system's part: whether the place, visibility or enabled state
  // changed since last shown.
  bool TakeFrameChange() { return std::exchange(frameChanged_, false); }

  // The id the window system routes the control's notifications by, as
  // WM_COMMAND carries it: given by the form when it adds the control, and
  // unique on it.
  int Id() const { return id_; }
  // The window, once made.
  std::unique_ptr<TControlWindow> Window;

  // A key pressed while the control has the focus; true when it is handled.
  std::function<bool(const TKey& key)> OnKey;

 private:
  friend class TForm;
  TForm& form_;
  std::string caption_;
  TBounds bounds_;
  int id_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  bool frameChanged_ = false;
};

// The window of a control of the kind TKind on the window system the program
// is built with: a kind that derives from TKindOf<itself> gets its window
// here, with no CreateOn nor WindowFor of its own. The Win32 window system
// defines it for each such kind in the kind's own file (app/win32_NAME.cpp:
// `template <> std::unique_ptr<TControlWindow> NewWindow(TUiBackend& ui,
// TKind& control)`); a kind without one fails to link the program. The
// in-memory one, that of a build not for Windows, gives every kind a plain
// window that takes the focus, the control itself holding its state.
template <class TKind>
std::unique_ptr<TControlWindow> NewWindow(TUiBackend& ui, TKind& control);
#ifndef _WIN32
std::unique_ptr<TControlWindow> NewPlainWindow(TUiBackend& ui, TControl& control);
template <class TKind>
std::unique_ptr<TControlWindow> NewWindow(TUiBackend& ui, TKind& control) {
  return NewPlainWindow(ui, control);
}
#endif

// The base of a kind of control whose window NewWindow<TKind> makes.
template <class TKind>
class TKindOf : public TControl {
 public:
  using TControl::TControl;
  void CreateOn(TUiBackend& ui) override;
};

// The Alt key of a label's, button's or check box's caption: the letter after
// its '&' ("Replace &all": 'A'), a capital, as the dialog manager takes it
// (a label's gives the focus to the next control to type into, a button's
// presses it, a check box's ticks or clears it); "&&" shows an ampersand.
// 0 for a caption without one.
int AltKeyOf(std::string_view caption);

// A self-painting text, centred in its box (or on its left, when not
// centred); its '&' underlines the letter of its Alt key.
class TLabel : public TControl {
 public:
  TLabel(TForm& form, std::string caption) : TControl(form, std::move(caption)) {}
  void CreateOn(TUiBackend& ui) override;
  bool Bold = false;
  bool Centred = true;
};

class TButton : public TControl {
 public:
  TButton(TForm& form, std::string caption) : TControl(form, std::move(caption)) {}
  void CreateOn(TUiBackend& ui) override;

  // The user clicked it (or pressed its key): runs OnClick at the form's boundary.
  void Click();

  std::function<void(TButton& sender)> OnClick;
  bool IsDefault = false;  // the button Enter presses in a dialog
};

// A box to tick.
class TCheckBox : public TControl {
 public:
  TCheckBox(TForm& form, std::string caption) : TControl(form, std::move(caption)) {}
  void CreateOn(TUiBackend& ui) override;

  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  // The user ticked or cleared it.
  void Toggled(bool checked) { checked_ = checked; }
  // The window's part: whether the state is to be shown again.
  bool TakeChange() { return std::exchange(changed_, false); }

 private:
  bool checked_ = false;
  bool changed_ = false;
};

// A line of text to type, in UTF-8 (the window shows and takes it in Unicode).
class TEdit : public TControl {
 public:
  explicit TEdit(TForm& form) : TControl(form, "") {}
  void CreateOn(TUiBackend& ui) override;

  const std::string& Text() const { return text_; }
  // Shows `text`, all of it selected.
  void SetText(std::string text);
  // The user changed the text to `text`: runs OnChange.
  void Typed(std::string text);
  // The user pastes `text`: true when the box is to take it (OnPaste says),
  // false to keep its text as it is.
  bool Pasting(const std::string& text);
  // The window's part: the text to show, when it changed since last shown.
  bool TakeChange() { return std::exchange(changed_, false); }

  std::function<void(TEdit& sender)> OnChange;
  // Before a paste (Ctrl+V, the box's menu) is taken: false refuses it.
  std::function<bool(TEdit& sender, const std::string& text)> OnPaste;
  bool ReadOnly = false;  // shown to be read, not typed into: no Tab stop

 private:
  std::string text_;
  bool changed_ = false;
};

// A list of text lines in the order they were added, several selectable.
class TListBox : public TControl {
 public:
  explicit TListBox(TForm& form) : TControl(form, "") {}
  void CreateOn(TUiBackend& ui) override;

  std::size_t Count() const { return lines_.size(); }
  const std::string& Line(std::size_t i) const { return lines_[i]; }
  const std::vector<std::string>& Lines() const { return lines_; }
  bool IsSelected(std::size_t i) const { return selected_[i]; }
  // The line with the focus rectangle, the one the keyboard works on; it is
  // the line clicked last. Count() when the list is empty.
  std::size_t Current() const { return current_ < lines_.size() ? current_ : lines_.size(); }

  void Clear();
  // Appends a line; the first line of an empty list is also selected.
  void Add(std::string_view text);
  // Line i gets `text` and loses its selection; i == Count() appends.
  // A list line keeps a text only up to its first 0 byte.
  void SetLine(std::size_t i, std::string_view text);
  // Selects line i alone, makes it current and scrolls it into view.
  void SelectOnly(std::size_t i);

  // The user changed the selection: `selected` lines are now selected, and
  // `current` is the current line. Runs OnSelectionChange.
  void SelectionChanged(const std::vector<std::size_t>& selected, std::size_t current);
  // The user double-clicked `line`. Runs OnDoubleClick.
  void DoubleClicked(std::size_t line);

  std::function<void(TListBox& sender)> OnSelectionChange;
  std::function<void(TListBox& sender, std::size_t line)> OnDoubleClick;
  // The code page of the lines' bytes, which the window shows in Unicode; 0:
  // the system's ANSI code page, as the program's own texts are.
  int CodePage = 0;

  // What changed since the window system last showed the list.
  struct Changes {
    bool cleared = false;
    std::size_t shown = 0;              // lines shown before, after `cleared`
    std::vector<std::size_t> replaced;  // among those
    std::vector<std::size_t> selected;
    std::size_t selectOnly = SIZE_MAX;  // a line to select alone and show; SIZE_MAX: none
  };
  Changes TakeChanges();

 private:
  std::vector<std::string> lines_;
  std::vector<bool> selected_;
  std::size_t current_ = 0;
  Changes pending_;
};

// A bar showing a position within a range 0 .. maximum; the position always
// stays within the range, as the system's control keeps it.
class TProgressBar : public TKindOf<TProgressBar> {
 public:
  explicit TProgressBar(TForm& form) : TKindOf(form, "") {}

  void SetRange(std::uint32_t maximum);  // range 0 .. maximum
  std::uint32_t Position() const { return position_; }
  void SetPosition(std::uint32_t position);
  std::uint32_t Maximum() const { return maximum_; }

 private:
  std::uint32_t maximum_ = 100;
  std::uint32_t position_ = 0;
};

// A TEdit of several lines that wraps its text at the box's width, with a
// vertical scroll bar. SetText shows the start of the text, the caret before
// its first character. In memory a line break is "\n" (the window's "\r\n").
// A key reaches OnKey before the box: Return inserts a line break only when
// no handler took it (and then OnChange sees the new text).
class TMemo : public TEdit {
 public:
  explicit TMemo(TForm& form) : TEdit(form) {}
  void CreateOn(TUiBackend& ui) override;
};

// A bar the user drags to share a form's room between the controls on its
// two sides: those above and below it, or (Vertical) left and right of it.
// The program places it and, told where the user dragged it, lays out the
// form (the bar among its controls) as it sees fit.
class TSplitter : public TControl {
 public:
  explicit TSplitter(TForm& form) : TControl(form, "") {}
  void CreateOn(TUiBackend& ui) override;

  bool Vertical = false;  // set before the window is made
  // The user dragged the bar: its top (or left) edge would be at `position`
  // in the form's client area. Runs OnDrag.
  void Dragged(int position);

  std::function<void(TSplitter& sender, int position)> OnDrag;
};

// A column of a report list: its caption and width in pixels.
struct TColumn {
  std::string caption;
  int width = 0;
  bool alignRight = false;  // numbers; the system's list-view aligns its first column left
  bool operator==(const TColumn&) const = default;
};

// A list of rows in columns (a list-view in report mode) that holds no text:
// the program says how many rows there are, and CellText gives the text of a
// cell when the window paints it, so a list of millions of rows costs what
// the rows in view cost. Rows are numbered from 0; a row is current (the one
// with the focus rectangle, the one the keyboard works on) and rows may be
// selected (one at most unless MultiSelect). The user may resize the columns.
class TReportList : public TControl {
 public:
  explicit TReportList(TForm& form) : TControl(form, "") {}
  void CreateOn(TUiBackend& ui) override;

  // The text of a cell, UTF-8; called while painting, so it must be quick and
  // change nothing. None, or an exception: an empty cell.
  std::function<std::string(std::size_t row, std::size_t column)> CellText;
  bool MultiSelect = false;  // set before the window is made

  void AddColumn(std::string caption, int width, bool alignRight = false);
  const std::vector<TColumn>& Columns() const { return columns_; }
  // The program sets a column's width (a remembered one), or its caption.
  void SetColumnWidth(std::size_t column, int width);
  void SetColumnCaption(std::size_t column, std::string caption);

  std::size_t RowCount() const { return rows_; }
  // The list has `rows` rows now, all to be painted again; selected rows past
  // the end are no longer selected, and the current row stays within them.
  void SetRowCount(std::size_t rows);
  // Rows first .. last (inclusive) show other texts now: they are painted again.
  void RowsChanged(std::size_t first, std::size_t last);
  void AllRowsChanged();

  // The current row; RowCount() when the list is empty.
  std::size_t Current() const { return current_ < rows_ ? current_ : rows_; }
  bool IsSelected(std::size_t row) const;
  // The selected rows, in order.
  const std::vector<std::size_t>& Selected() const { return selected_; }
  // Selects row alone, makes it current and scrolls it into view.
  void SelectOnly(std::size_t row);
  // Scrolls row into view; selection and current row stay.
  void EnsureVisible(std::size_t row);

  // The user changed the selection: `selected` rows (in any order) are now
  // selected and `current` is the current row. Runs OnSelectionChange.
  void SelectionChanged(std::vector<std::size_t> selected, std::size_t current);
  // The user double-clicked `row`. Runs OnDoubleClick.
  void DoubleClicked(std::size_t row);
  // The user dragged a column's edge: the column is `width` wide now.
  void ColumnResized(std::size_t column, int width);
  // The text of a cell as CellText gives it, for the window to paint.
  std::string TextOf(std::size_t row, std::size_t column) const;

  std::function<void(TReportList& sender)> OnSelectionChange;
  std::function<void(TReportList& sender, std::size_t row)> OnDoubleClick;

  // What changed since the window system last showed the list.
  struct Changes {
    std::size_t shownColumns = 0;  // columns the window has; those past it are new
    bool columnsChanged = false;   // a caption or width of those changed
    bool rowCount = false;         // the number of rows changed: all are painted again
    bool allRows = false;
    std::vector<std::pair<std::size_t, std::size_t>> rows;  // first, last: to paint again
    bool selection = false;                // the program set the selection and current row
    std::size_t ensureVisible = SIZE_MAX;  // a row to scroll into view; SIZE_MAX: none
  };
  Changes TakeChanges();

 private:
  void SetSelection(std::vector<std::size_t> selected, std::size_t current);

  std::vector<TColumn> columns_;
  std::size_t rows_ = 0;
  std::vector<std::size_t> selected_;
  std::size_t current_ = 0;
  Changes pending_;
};

// A drop-down list of fixed items, one of them selected (or none). Its
// height is the closed box's; the list opens below it as the system draws it.
class TComboBox : public TControl {
 public:
  explicit TComboBox(TForm& form) : TControl(form, "") {}
  void CreateOn(TUiBackend& ui) override;

  static constexpr std::size_t kNone = SIZE_MAX;
  // The items, UTF-8; the selection is none after.
  void SetItems(std::vector<std::string> items);
  const std::vector<std::string>& Items() const { return items_; }
  // The selected item's index, or kNone.
  std::size_t ItemIndex() const { return index_; }
  // Selects item `index` (kNone: none), without running OnSelect.
  void SetItemIndex(std::size_t index);
  // The user chose item `index`. Runs OnSelect.
  void Chosen(std::size_t index);

  std::function<void(TComboBox& sender)> OnSelect;

  // The window's part: whether the items, or only the selection, changed.
  bool TakeItemsChange() { return std::exchange(itemsChanged_, false); }
  bool TakeIndexChange() { return std::exchange(indexChanged_, false); }

 private:
  std::vector<std::string> items_;
  std::size_t index_ = kNone;
  bool itemsChanged_ = false;
  bool indexChanged_ = false;
};

// A bar of texts side by side along the bottom of a form, each in its part.
class TStatusBar : public TControl {
 public:
  explicit TStatusBar(TForm& form) : TControl(form, "") {}
  void CreateOn(TUiBackend& ui) override;

  // The parts' widths, left to right; the last one -1 reaches the right edge.
  void SetParts(std::vector<int> widths);
  const std::vector<int>& Parts() const { return widths_; }
  // Part `part`'s text, UTF-8; a part past the last one set grows the bar.
  void SetText(std::size_t part, std::string text);
  const std::string& Text(std::size_t part) const;
  std::size_t PartCount() const { return texts_.size(); }

  // The window's part: whether the parts changed, and which texts.
  bool TakePartsChange() { return std::exchange(partsChanged_, false); }
  std::vector<std::size_t> TakeTextChanges() { return std::exchange(changedTexts_, {}); }

 private:
  std::vector<int> widths_{-1};
  std::vector<std::string> texts_{""};
  bool partsChanged_ = false;
  std::vector<std::size_t> changedTexts_;
};

// An item of a menu: its caption ("&Open...\tCtrl+O": the text after a tab is
// the key shown at the item's right; the key itself is the form's OnKey's) and
// what it does. UTF-8.
// `text` (a file's name) as an item's caption shows it: each "&" doubled, marking no key.
std::string MenuText(std::string_view text);

class TMenuItem {
 public:
  TMenuItem(TMenu& menu, int id, std::string caption, std::function<void()> onClick)
      : menu_(menu), id_(id), caption_(std::move(caption)) {
    OnClick = std::move(onClick);
  }

  std::function<void()> OnClick;

  TMenu& Menu() const { return menu_; }
  // The id the window system routes the item's command by; unique on the form.
  int Id() const { return id_; }
  const std::string& Caption() const { return caption_; }
  bool IsSeparator() const { return caption_.empty(); }
  void SetCaption(std::string caption);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // The user chose it: runs OnClick at the form's boundary (not when disabled).
  void Click();

 private:
  TMenu& menu_;
  int id_;
  std::string caption_;
  bool checked_ = false;
  bool enabled_ = true;
};

// A menu of a form's menu bar, or the items a form adds to its system menu.
// Its items may change at any time; the window shows them at the next update.
class TMenu {
 public:
  TMenu(TForm& form, std::string caption) : form_(form), caption_(std::move(caption)) {}

  TForm& Form() const { return form_; }
  const std::string& Caption() const { return caption_; }
  TMenuItem& Add(std::string caption, std::function<void()> onClick);
  void AddSeparator() { Add("", nullptr); }
  void Clear();
  // Takes `item` off the menu; the others keep their places and ids.
  void Remove(const TMenuItem& item);
  const std::vector<std::unique_ptr<TMenuItem>>& Items() const { return items_; }
  TMenuItem* ItemOf(int id) const;

  // The window's part: whether the items are to be shown again.
  bool TakeChange() { return std::exchange(changed_, false); }
  void Changed() { changed_ = true; }

 private:
  TForm& form_;
  std::string caption_;
  std::vector<std::unique_ptr<TMenuItem>> items_;
  bool changed_ = false;
};

// The open/save dialog flags the program sets, with their Win32 values.
enum : std::uint32_t {
  kOfnHideReadOnly = 0x00000004,
  kOfnOverwritePrompt = 0x00000002,
  kOfnPathMustExist = 0x00000800,
  kOfnFileMustExist = 0x00001000,
};

// The settings of one system open or save dialog and, after it was shown, its result.
class TFileDialog : public TObject {
 public:
  std::string Title;
  std::string Filter;            // description|pattern|description|pattern...
  std::int32_t FilterIndex = 0;  // 1-based; 0 shows the first filter
  bool IsOpenDialog = true;
  std::string InitialDir;
  std::string DefaultExtension;
  std::string FileName;  // in: the proposal; out: the chosen path, or empty
  std::uint32_t Options = 0;
  void* OwnerWindow = nullptr;  // none: the application window
  // A drop-down of the dialog's own below the file's type, as the Open
  // dialog's "Code page:": its label (empty: no drop-down) and items, and
  // the item shown (in) and chosen (out, when a file was confirmed).
  std::string ChoiceLabel;
  std::vector<std::string> Choices;
  std::size_t Choice = 0;
  // A folder dialog: the user chooses a folder, not a file (FileName is then
  // the folder's path; Filter, FilterIndex and DefaultExtension are not used).
  bool PickFolder = false;

  // Shows the dialog modally. True when the user confirmed a file: FileName is
  // then its full path, FilterIndex the filter selected and Choice the item
  // chosen. Otherwise FileName is empty and FilterIndex and Choice as they were.
  bool Execute();
};

inline constexpr std::uint32_t kDefaultDialogOptions =
    kOfnFileMustExist | kOfnHideReadOnly | kOfnOverwritePrompt | kOfnPathMustExist;

// A new dialog; an empty option set means kDefaultDialogOptions.
std::unique_ptr<TFileDialog> NewFileDialog(std::string title, std::string initialDir,
                                           std::uint32_t options);

// A top-level window with its controls and the objects it owns: the main
// window, a dialog of the program's own shown modally over it, or a window
// shown beside the main one (ShowModeless).
class TForm {
 public:
  explicit TForm(std::string caption) : caption_(std::move(caption)) {}
  ~TForm();  // destroys the window, the controls and the owned objects

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  bool TakeCaptionChange() { return std::exchange(captionChanged_, false); }

  // Adds a control with the next id (from 100) that no control of the form has.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    while (ControlOf(nextId_) != nullptr) ++nextId_;
    return AddWithId<T>(nextId_++, std::forward<Args>(args)...);
  }
  // Adds a control with the id `id` (the dialog manager's IDOK, IDCANCEL).
  // Throws std::logic_error for an id that another control of the form has,
  // or that WM_COMMAND cannot carry (0, or more than 16 bits): the window
  // system would hand its notifications to the other control, or to none.
  template <class T, class... Args>
  T& AddWithId(int id, Args&&... args) {
    RefuseId(id);
    controls_.push_back(std::make_unique<T>(*this, std::forward<Args>(args)...));
    controls_.back()->id_ = id;
    return static_cast<T&>(*controls_.back());
  }
  const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
  // The control of `id`, or nullptr.
  TControl* ControlOf(int id) const;

  // The menu bar's next menu, to the right of those added before; menus are
  // added before the window is made, their items at any time.
  TMenu& AddMenu(std::string caption);
  const std::vector<std::unique_ptr<TMenu>>& Menus() const { return menus_; }
  // The items the program adds to the window's system menu, below its own.
  TMenu& SystemMenu() { return systemMenu_; }
  const TMenu& SystemMenu() const { return systemMenu_; }
  // The item of the menu bar or the system menu with the id `id`, or nullptr.
  TMenuItem* MenuItemOf(int id) const;
  // The id for a new menu item: from 0x8000, a multiple of 16 as the system
  // menu's commands must be.
  int NextMenuItemId() { return nextMenuItemId_ += 16; }

  template <class T>
  T* Own(std::unique_ptr<T> object) {
    T* raw = object.get();
    owned_.push_back(std::move(object));
    return raw;
  }

  // Shows pending changes of the window and its controls now, at most once per
  // frame; `final` shows them whatever the time.
  void Update(bool final = false);

  // A modal message box with the error icon and OK, titled with the caption.
  void ShowError(const std::string& text) { ShowMessage(text, TMessageIcon::Error); }
  // The same with the icon given.
  void ShowMessage(const std::string& text, TMessageIcon icon);
  // A modal question with the buttons given; the button pressed (Cancel for
  // the close box of a box with Cancel, No for one without).
  TAnswer Ask(const std::string& text, TMessageButtons buttons,
              TMessageIcon icon = TMessageIcon::Question);

  // Asks the window to close, as its close box does; it takes effect once the
  // running command has returned.
  void PostClose();

  // Runs `handler` at the boundary of a command: what it changed is shown when
  // it returns, and an error that escapes it is shown in a message box; the
  // program goes on.
  void Dispatch(const std::function<void()>& handler);
  // A key the window system took while `focused` (a control of this form, or
  // nullptr) had the focus: offered to the control's OnKey, then to the
  // form's. True when one of them handled it.
  bool Key(TControl* focused, const TKey& key);
  // The user asked the window to close (close box, Alt+F4, the system menu,
  // or PostClose): true when it may.
  bool CloseRequested();

  // Shows this form as a dialog owned by `owner` and centred on it, the owner
  // disabled, until EndModal. Its Focused control takes the focus.
  void ShowModal(TForm& owner);
  void EndModal() { modalEnded_ = true; }
  bool ModalEnded() const { return modalEnded_; }

  // Shows this form as a top-level window of its own beside the application
  // window, which stays usable: at Left, Top when AtGivenPlace, else beside
  // the application window. Shown already: brings it to the front. Its
  // Focused control takes the focus; OnShown runs the first time. Its close
  // box (or PostClose) hides it, after OnCloseQuery, and runs OnClose; the
  // form stays, to be shown again, and is destroyed by its owner.
  void ShowModeless();
  bool Visible() const { return visible_; }
  // The window system hid the form after the user closed it: runs OnClose.
  void Closed();
  // The user resized the window: its client area is width x height now
  // (ClientWidth, ClientHeight keep the restored size). Runs OnResize.
  void Resized(int width, int height, bool maximized);
  // The user moved the window, restored, to left, top.
  void Moved(int left, int top);

  // Keys that reach no control's handler: the accelerators.
  std::function<bool(const TKey& key)> OnKey;
  // A close request: false keeps the window open. None: it closes.
  std::function<bool()> OnCloseQuery;
  // Files dropped onto the window, as UTF-8 paths.
  std::function<void(const std::vector<std::string>& paths)> OnDropFiles;
  // Runs once the window is first shown, before any input is taken.
  std::function<void()> OnShown;
  // The client area is width x height now: the form lays out its controls.
  std::function<void(int width, int height)> OnResize;
  // A form shown modeless was closed (and hidden).
  std::function<void()> OnClose;

  // The window's client size and outer place, as restored (not maximised):
  // what to remember of it. Read as the user changes them.
  int ClientWidth = 0, ClientHeight = 0;
  int Left = 0, Top = 0;
  int MinClientWidth = 0, MinClientHeight = 0;  // the smallest the user may make it
  bool AtGivenPlace = false;                    // a modeless form opens at Left, Top (remembered)
  bool Maximized = false;                       // shown maximised; read as the user changes it
  int FontHeight = 0;
  bool CanMaximize = true;
  bool CanResize = true;
  bool Utf8Caption = false;     // the caption is UTF-8 (a file's name), not the program's ANSI text
  bool IsDialog = false;        // a modal dialog: no minimise box, owned, centred on its owner
  bool AcceptsFiles = false;    // files may be dropped onto it
  TControl* Focused = nullptr;  // the control that takes the focus when shown
  void* Handle = nullptr;       // the window system's own

 private:
  void RefuseId(int id) const;

  std::string caption_;
  bool captionChanged_ = false;
  bool modalEnded_ = false;
  bool visible_ = false;
  bool shownModeless_ = false;
  int nextId_ = 100;
  int nextMenuItemId_ = 0x8000 - 16;
  std::vector<std::unique_ptr<TMenu>> menus_;
  TMenu systemMenu_{*this, ""};
  std::uint64_t lastShown_ = 0;
  bool shownOnce_ = false;
  std::vector<std::unique_ptr<TControl>> controls_;
  std::vector<std::unique_ptr<TObject>> owned_;  // declared last: destroyed before the controls
};

// The window system under the controls.
class TUiBackend {
 public:
  virtual ~TUiBackend() = default;
  // Creates the window of `form` and, through their CreateOn, of each of its
  // controls, hidden.
  virtual void CreateWindows(TForm& form) = 0;
  virtual void DestroyWindows(TForm& form) = 0;
  // Carries each control's state to the screen and paints what is pending.
  virtual void Show(TForm& form) = 0;

  // The window of each kind of control.
  virtual std::unique_ptr<TControlWindow> WindowFor(TLabel& label) = 0;
  virtual std::unique_ptr<TControlWindow> WindowFor(TButton& button) = 0;
  virtual std::unique_ptr<TControlWindow> WindowFor(TCheckBox& box) = 0;
  virtual std::unique_ptr<TControlWindow> WindowFor(TEdit& edit) = 0;
  virtual std::unique_ptr<TControlWindow> WindowFor(TListBox& list) = 0;
  virtual std::unique_ptr<TControlWindow> WindowFor(TMemo& memo) = 0;
  virtual std::unique_ptr<TControlWindow> WindowFor(TReportList& list) = 0;
  virtual std::unique_ptr<TControlWindow> WindowFor(TComboBox& box) = 0;
  virtual std::unique_ptr<TControlWindow> WindowFor(TStatusBar& bar) = 0;
  virtual std::unique_ptr<TControlWindow> WindowFor(TSplitter& splitter) = 0;

  // A window NewWindow made, as the window system gives it to its control
  // (Win32: in the form's font).
  virtual std::unique_ptr<TControlWindow> Adopt(std::unique_ptr<TControlWindow> window) {
    return window;
  }

  // Milliseconds since some fixed moment, for the once-per-frame limit.
  virtual std::uint64_t Milliseconds() = 0;
  // The code page in which the windows show the program's texts (Windows: the
  // ANSI code page).
  virtual int TextCodePage() = 0;
  // The memory between runs of the window system's user (settings.h).
  virtual TSettings& Settings() = 0;
  // Shows the dialog, owned by the window `owner`; true when the user
  // confirmed a file, whose full path is then in `path`, with the filter and
  // the item of the dialog's drop-down chosen.
  virtual bool ShowFileDialog(const TFileDialog& dialog, void* owner, std::string& path,
                              std::int32_t& filterIndex, std::size_t& choice) = 0;
  // The windows' fonts are of the script of `codePage` (the table's), so that
  // its letters show whatever the system's code page; made anew for the
  // windows there are.
  virtual void UseFontsFor(int codePage) = 0;
  // A modal message box owned by `owner` (the main window, or a dialog of the
  // program's open over it), titled with the application window's caption;
  // the program's own texts are in the ANSI code page, paths and typed texts
  // in it UTF-8 (ASCII is both). Returns the button pressed.
  virtual TAnswer ShowMessage(TForm& owner, const std::string& text, TMessageIcon icon,
                              TMessageButtons buttons) = 0;
  // Serves `dialog`, owned by `owner`, until it ends its modal run; every
  // other window of the program is disabled meanwhile.
  virtual void RunModal(TForm& dialog, TForm& owner) = 0;
  // Shows `form`, made, as a window beside the others (TForm::ShowModeless).
  virtual void ShowModeless(TForm& form) = 0;
  virtual void PostClose(TForm& form) = 0;
  virtual void OpenLink(TForm& owner, const std::string& link) = 0;
  // Serves the form until it is asked to close.
  virtual void RunLoop(TForm& form) = 0;
};

template <class TKind>
void TKindOf<TKind>::CreateOn(TUiBackend& ui) {
  Window = ui.Adopt(NewWindow(ui, static_cast<TKind&>(*this)));
}

void SetUiBackend(TUiBackend* backend);
TUiBackend& Ui();

// The update operation shows changes at most this often (16: once per frame);
// 0 shows every change at once.
void SetFrameMilliseconds(std::uint64_t milliseconds);

// The application window: the form whose closing ends the run loop, and the
// owner of dialogs and message boxes.
extern std::unique_ptr<TForm> Applet;

// The run loop: serves Applet until it is asked to close, then destroys it.
void Run();
