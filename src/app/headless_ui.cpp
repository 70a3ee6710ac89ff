/*
 * Plays the part of a window system in memory: maps keyed by form or control hold what a screen
 * would show, and calls stand for the user's actions. Show carries the program's side over, each
 * control's window taking the pending changes and copying them into its record. Input runs the
 * other way: a call such as Type or Drag alters the record first, then Command hands the window a
 * notice, and the window reads the record back to tell its control. Dialogs and message boxes are
 * logged and answered from queues. Lists, menus and combos accept only what the last Show put in
 * their records.
 */
#include "app/headless_ui.h"

#include <algorithm>

#include "textfile/codepage.h"

// Every control's window: it shows nothing of its own but the focus, and
// takes the notices its form hands it.
class THeadlessUi::TWindow : public TControlWindow {
 public:
  TWindow(THeadlessUi& ui, TControl& control) : ui_(ui), control_(control) {}
  void Show() override {}
  void Focus() override { ui_.focus_ = &control_; }
  virtual void Notify(TNotice) {}
  // A key no handler took, as the system's control takes it: true when it did.
  virtual bool Key(const TKey&) { return false; }
  // Whether Tab stops at it (WS_TABSTOP): a control the user types or clicks into.
  virtual bool TabStop() const { return false; }

 protected:
  // Both are references, and the windows write straight into the maps of ui_, so the backend and
  // the control must outlive the window.
  THeadlessUi& ui_;
  TControl& control_;
};

class THeadlessUi::TButtonWindow final : public TWindow {
 public:
  TButtonWindow(THeadlessUi& ui, TButton& button) : TWindow(ui, button), button_(button) {}
  bool TabStop() const override { return true; }
  void Notify(TNotice notice) override {
    if (notice == TNotice::Clicked) button_.Click();
  }

 private:
  TButton& button_;
};

// A check box that ticks or clears itself when clicked, as BS_AUTOCHECKBOX does.
class THeadlessUi::TCheckWindow final : public TWindow {
 public:
  TCheckWindow(THeadlessUi& ui, TCheckBox& box) : TWindow(ui, box), box_(box) {}
  bool TabStop() const override { return true; }
  // Copies the tick only when a change is pending, so a Show with nothing new leaves alone the
  // state a click produced.
  void Show() override {
    if (box_.TakeChange()) checked_ = box_.Checked();
  }
  void Notify(TNotice notice) override {
    if (notice != TNotice::Clicked) return;
    // Flipped before the box is told, since Toggled passes on the new state: from clear, the first
    // click sends true and the next false.
    checked_ = !checked_;
    box_.Toggled(checked_);
  }

 private:
  TCheckBox& box_;
  bool checked_ = false;
};

// A list box's window keeps a copy of its lines, taking changes as the Win32
// window system sends them: reset, replace, append, select.
class THeadlessUi::TListWindow final : public TWindow {
 public:
  TListWindow(THeadlessUi& ui, TListBox& list) : TWindow(ui, list), list_(list) {}
  bool TabStop() const override { return true; }
  void Show() override {
    // The steps below depend on their order: clear first, then replace and append so that the
    // lines exist, then select among them, and the single selection last.
    TListBox::Changes changes = list_.TakeChanges();
    ShownList& screen = ui_.lists_[&list_];
    if (changes.cleared) screen = {};
    // Set after the reset above, which would wipe it. A list with CodePage 0 is read in the
    // backend's ANSI code page.
    screen.codePage = list_.CodePage != 0 ? list_.CodePage : ui_.ansiCodePage;
    // A replaced line loses its selection; if it is to stay selected, it must be in
    // changes.selected, which is handled further down.
    for (std::size_t i : changes.replaced) {
      screen.lines[i] = list_.Line(i);
      screen.selected[i] = false;
    }
    for (std::size_t i = changes.shown; i < list_.Count(); ++i) {
      screen.lines.push_back(list_.Line(i));
      screen.selected.push_back(false);
    }
    for (std::size_t i : changes.selected) {
      if (i < screen.selected.size() && list_.IsSelected(i)) screen.selected[i] = true;
    }
    // An index past the end means no single selection was asked for. When there is one it
    // overrides the flags set above and moves both the view and the caret to that line.
    if (changes.selectOnly < screen.selected.size()) {
      screen.selected.assign(screen.selected.size(), false);
      screen.selected[changes.selectOnly] = true;
      screen.inView = changes.selectOnly;
      screen.caret = changes.selectOnly;
    }
  }
  // The selection and the line clicked, read from the window as Win32's are.
  void Notify(TNotice notice) override {
    const ShownList& screen = ui_.lists_[&list_];
    if (notice == TNotice::SelectionChanged) {
      std::vector<std::size_t> selected;
      for (std::size_t i = 0; i < screen.selected.size(); ++i) {
        if (screen.selected[i]) selected.push_back(i);
      }
      list_.SelectionChanged(selected, screen.caret);
    } else if (notice == TNotice::DoubleClicked) {
      list_.DoubleClicked(screen.caret);
    }
  }

 private:
  TListBox& list_;
};

// A read-only box is no Tab stop: there is nothing in it to type.
class THeadlessUi::TEditWindow final : public TWindow {
 public:
  TEditWindow(THeadlessUi& ui, TEdit& edit) : TWindow(ui, edit), edit_(edit) {}
  bool TabStop() const override { return !edit_.ReadOnly; }
  void Show() override {
    // Text the user typed stays in edits_ until the program makes a change of its own; an
    // unconditional copy could write over it.
    if (edit_.TakeChange()) ui_.edits_[&edit_] = edit_.Text();
  }
  void Notify(TNotice notice) override {
    if (notice == TNotice::Changed) edit_.Typed(ui_.edits_[&edit_]);
  }

 private:
  TEdit& edit_;
};

// A memo takes a line break for Return, where its caret is.
class THeadlessUi::TMemoWindow final : public TWindow {
 public:
  TMemoWindow(THeadlessUi& ui, TMemo& memo) : TWindow(ui, memo), memo_(memo) {}
  bool TabStop() const override { return !memo_.ReadOnly; }
  void Show() override {
    if (!memo_.TakeChange()) return;
    ui_.edits_[&memo_] = memo_.Text();
    ui_.memos_[&memo_].caret = 0;  // at the start, which is in view
  }
  void Notify(TNotice notice) override {
    if (notice == TNotice::Changed) memo_.Typed(ui_.edits_[&memo_]);
  }
  // Works on the text in edits_ as typing does, then sends Changed so that the memo takes the
  // whole new text.
  bool Key(const TKey& key) override {
    if (key.code != kKeyReturn || key.alt) return false;
    // The key counts as taken though nothing is inserted; false would let Press go on and press a
    // button.
    if (memo_.ReadOnly) return true;
    std::string& text = ui_.edits_[&memo_];
    std::size_t& caret = ui_.memos_[&memo_].caret;
    // The text may have grown shorter since the caret was placed, and insert throws when the
    // position is past the end.
    caret = std::min(caret, text.size());
    // The caret ends up after the break: "ab" with the caret at 1 becomes "a\nb" with the caret at
    // 2.
    text.insert(caret++, "\n");
    Notify(TNotice::Changed);
    return true;
  }

 private:
  TMemo& memo_;
};

// A report list's window paints the rows in view, asking the list for their
// texts, and paints a row again only when told it changed, as a list-view
// of its own data does.
class THeadlessUi::TReportWindow final : public TWindow {
 public:
  TReportWindow(THeadlessUi& ui, TReportList& list) : TWindow(ui, list), list_(list) {}
  bool TabStop() const override { return true; }

  // Throws away the painted texts that no longer hold, then lets Paint ask for the gaps in view.
  // Scrolling comes before Paint, so texts are asked for where the view ends up and not where it
  // was.
  void Show() override {
    TReportList::Changes changes = list_.TakeChanges();
    ShownReport& screen = Screen();
    // Painted cells are stored by column position, so a new set of columns makes every stored row
    // useless.
    if (changes.columnsChanged || list_.Columns().size() != changes.shownColumns) {
      screen.columns = list_.Columns();
      screen.painted.clear();
    }
    if (changes.rowCount) screen.rows = list_.RowCount();
    if (changes.rowCount || changes.allRows) screen.painted.clear();
    // Both ends are included: for rows 3 to 5, with 4 to 9 painted, rows 4 and 5 go and 6 to 9
    // stay.
    for (auto [first, last] : changes.rows) {
      screen.painted.erase(screen.painted.lower_bound(first), screen.painted.upper_bound(last));
    }
    if (changes.selection) {
      screen.selected = list_.Selected();
      screen.caret = list_.Current();
    }
    // SIZE_MAX means that no row was asked into view.
    if (changes.ensureVisible != SIZE_MAX) ScrollTo(changes.ensureVisible);
    Paint();
  }

  void Notify(TNotice notice) override {
    const ShownReport& screen = Screen();
    if (notice == TNotice::SelectionChanged) {
      list_.SelectionChanged(screen.selected, screen.caret);
    } else if (notice == TNotice::DoubleClicked) {
      list_.DoubleClicked(screen.caret);
    }
  }

  // The keys that move the current row, each selecting it alone.
  bool Key(const TKey& key) override {
    ShownReport& screen = Screen();
    // An empty list refuses the key, which also keeps rows - 1 below from wrapping round to a huge
    // number.
    if (key.ctrl || key.alt || screen.rows == 0) return false;
    // The row count may have dropped below the old caret since the last move, so the caret is
    // pulled back to the last row first.
    std::size_t last = screen.rows - 1, caret = std::min(screen.caret, last);
    std::size_t pageEnd = std::min(screen.top + screen.page - 1, last);
    std::size_t to = caret;
    switch (key.code) {
      case kKeyUp:
        to = caret == 0 ? 0 : caret - 1;
        break;
      case kKeyDown:
        to = std::min(caret + 1, last);
        break;
      case kKeyHome:
        to = 0;
        break;
      case kKeyEnd:
        to = last;
        break;
      case kKeyPageDown:
        // The first press goes to the foot of the view, the next a page less one row further. With
        // 100 rows, a page of 10 and top 0, the caret goes from 3 to 9, then to 18, and row 9
        // becomes the top.
        to = caret < pageEnd ? pageEnd : std::min(caret + screen.page - 1, last);
        break;
      case kKeyPageUp:
        // The mirror of page down: with top 9 the caret goes from 18 to 9, then to 0. The inner
        // min stops the subtraction at row 0.
        to = caret > screen.top ? screen.top : caret - std::min(caret, screen.page - 1);
        break;
      default:
        return false;
    }
    // Reached even when the row stays the same, as with Up on row 0: the key is still taken, but
    // MoveTo sends no notice.
    MoveTo(to);
    return true;
  }

  // A click on `row`: it alone is selected, and current. The list hears of
  // it when that changed something, as a list-view notifies.
  void MoveTo(std::size_t row) {
    ShownReport& screen = Screen();
    // Compared before the record is overwritten. The notice goes out last, so a handler that looks
    // at the screen finds the row selected, in view and painted.
    bool same = screen.selected == std::vector<std::size_t>{row} && screen.caret == row;
    screen.selected = {row};
    screen.caret = row;
    ScrollTo(row);
    Paint();
    if (!same) Notify(TNotice::SelectionChanged);
  }

  // Moves the view the least that brings the row in: with top 5 and a page of 10, row 20 gives top
  // 11, and row 8 changes nothing. The end of the list is not checked here; Paint does that.
  void ScrollTo(std::size_t row) {
    ShownReport& screen = Screen();
    screen.page = Page();
    if (row < screen.top) screen.top = row;
    if (row >= screen.top + screen.page) screen.top = row - screen.page + 1;
  }

  // Asks the list for the texts of the rows come into view.
  void Paint() {
    ShownReport& screen = Screen();
    screen.page = Page();
    // Keeps the last page full: 100 rows and a page of 10 allow a top of 90 at most. With 4 rows
    // the inner min makes it 4 - 4 = 0, where 4 - 10 would wrap.
    screen.top = std::min(screen.top, screen.rows - std::min(screen.rows, screen.page));
    std::size_t end = std::min(screen.top + screen.page, screen.rows);
    // Rows out of view are forgotten, so their texts are asked for again when they scroll back.
    std::erase_if(screen.painted,
                  [&](const auto& row) { return row.first < screen.top || row.first >= end; });
    for (std::size_t row = screen.top; row < end; ++row) {
      // A kept row costs no request, so cellRequests grows only by the cells really painted: 2 new
      // rows of 3 columns add 6.
      if (screen.painted.contains(row)) continue;
      std::vector<std::string>& cells = screen.painted[row];
      for (std::size_t column = 0; column < screen.columns.size(); ++column) {
        cells.push_back(list_.TextOf(row, column));
        ++screen.cellRequests;
      }
    }
  }

 private:
  ShownReport& Screen() { return ui_.reports_[&list_]; }
  // A header of 20 pixels and rows of 16.
  std::size_t Page() const {
    // A part row at the bottom is not counted: a height of 190 gives 170 / 16 = 10. The result is
    // at least 1, however low the list, because Key and ScrollTo subtract 1 from the page or
    // divide the view by it.
    return static_cast<std::size_t>(std::max(1, (list_.Bounds().height - 20) / 16));
  }
  TReportList& list_;
};

class THeadlessUi::TComboWindow final : public TWindow {
 public:
  TComboWindow(THeadlessUi& ui, TComboBox& box) : TWindow(ui, box), box_(box) {}
  bool TabStop() const override { return true; }
  void Show() override {
    ShownCombo& screen = ui_.combos_[&box_];
    bool items = box_.TakeItemsChange();
    if (items) screen.items = box_.Items();
    // TakeIndexChange stands first so that it is called even when items is true; the other way
    // round, || would skip it and leave the change pending. New items reload the index too, since
    // the old one pointed into the old items.
    if (box_.TakeIndexChange() || items) screen.index = box_.ItemIndex();
  }
  void Notify(TNotice notice) override {
    if (notice == TNotice::SelectionChanged) box_.Chosen(ui_.combos_[&box_].index);
  }
  // The closed box's keys choose the item after or before the selected one.
  bool Key(const TKey& key) override {
    ShownCombo& screen = ui_.combos_[&box_];
    std::size_t count = screen.items.size(), at = screen.index;
    // With no items the key is refused, so count - 1 below cannot wrap.
    if (key.ctrl || key.alt || count == 0) return false;
    std::size_t to = at;
    if (key.code == kKeyDown)
      to = at == TComboBox::kNone ? 0 : std::min(at + 1, count - 1);
    else if (key.code == kKeyUp)
      to = at == TComboBox::kNone || at == 0 ? 0 : at - 1;
    else if (key.code == kKeyHome)
      to = 0;
    else if (key.code == kKeyEnd)
      to = count - 1;
    else
      return false;
    // Stored before the notice, because Notify reads the choice from the record. At either end the
    // key is taken but nothing is sent.
    screen.index = to;
    if (to != at) Notify(TNotice::SelectionChanged);
    return true;
  }

 private:
  TComboBox& box_;
};

class THeadlessUi::TStatusWindow final : public TWindow {
 public:
  TStatusWindow(THeadlessUi& ui, TStatusBar& bar) : TWindow(ui, bar), bar_(bar) {}
  void Show() override {
    ShownStatus& screen = ui_.statusBars_[&bar_];
    if (bar_.TakePartsChange()) screen.parts = bar_.Parts();
    // Done on each Show and before the loop, which writes by part number and needs a place for
    // every part.
    screen.texts.resize(bar_.PartCount());
    for (std::size_t part : bar_.TakeTextChanges()) screen.texts[part] = bar_.Text(part);
  }

 private:
  TStatusBar& bar_;
};

class THeadlessUi::TSplitterWindow final : public TWindow {
 public:
  TSplitterWindow(THeadlessUi& ui, TSplitter& splitter)
      : TWindow(ui, splitter), splitter_(splitter) {}
  // The notice carries no position; Drag leaves it in drags_ before sending it.
  void Notify(TNotice notice) override {
    if (notice == TNotice::Changed) splitter_.Dragged(ui_.drags_[&splitter_]);
  }

 private:
  TSplitter& splitter_;
};

// The one way from a notice to a control. An id without a control, or a control without a window,
// is passed over quietly, so Enter in a form with no IDOK button does nothing. The cast relies on
// every window having been made by this backend.
void THeadlessUi::Command(TForm& form, int id, TNotice notice) {
  TControl* control = form.ControlOf(id);
  if (control != nullptr && control->Window) static_cast<TWindow&>(*control->Window).Notify(notice);
}

void THeadlessUi::Click(TButton& button) {
  focus_ = &button;
  Command(button.Form(), button.Id(), TNotice::Clicked);
}

void THeadlessUi::DoubleClick(TListBox& list, std::size_t line) {
  Select(list, line);
  // Select does not say whether the line existed, so the bound is tested again. The window then
  // reports the caret that Select has just set.
  if (line < lists_[&list].lines.size()) Command(list.Form(), list.Id(), TNotice::DoubleClicked);
}

void THeadlessUi::Select(TListBox& list, std::size_t line) {
  focus_ = &list;
  ShownList& screen = lists_[&list];
  if (line >= screen.lines.size()) return;  // below the last line: nothing changes
  screen.selected.assign(screen.selected.size(), false);
  screen.selected[line] = true;
  screen.caret = line;
  // Sent even if the line was already the one selected, unlike a report list's MoveTo, which keeps
  // quiet then.
  Command(list.Form(), list.Id(), TNotice::SelectionChanged);
}

// Replaces the whole text instead of adding to it, and leaves a memo's caret at the end.
void THeadlessUi::Type(TEdit& edit, const std::string& text) {
  focus_ = &edit;
  edits_[&edit] = text;
  if (auto* memo = dynamic_cast<TMemo*>(&edit)) memos_[memo].caret = text.size();
  Command(edit.Form(), edit.Id(), TNotice::Changed);
}

namespace {

// A memo holds a line break as "\n" whatever the clipboard's are.
std::string MemoText(std::string text) {
  // "a\r\nb\rc" becomes "a\nb\nc": a pair loses its "\r", and a lone "\r" is turned into "\n". The
  // search resumes at the same place, which no longer holds a "\r".
  for (std::size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at)) {
    if (at + 1 < text.size() && text[at + 1] == '\n') {
      text.erase(at, 1);
    } else {
      text[at] = '\n';
    }
  }
  return text;
}

}  // namespace

void THeadlessUi::Paste(TEdit& edit, const std::string& text) {
  focus_ = &edit;
  // The edit sees the text as it was on the clipboard, before any break is changed or cut, and may
  // turn it down.
  if (!edit.Pasting(text)) return;
  bool memo = dynamic_cast<TMemo*>(&edit) != nullptr;
  // A single-line edit keeps what comes before the first break, so "one\r\ntwo" gives "one";
  // without a break, find_first_of returns npos and substr takes it all.
  Type(edit, memo ? MemoText(text) : text.substr(0, text.find_first_of("\r\n")));
}

// Goes straight to the window's MoveTo, which scrolls and paints as well as selecting. The focus
// moves even if the row does not exist.
void THeadlessUi::Select(TReportList& list, std::size_t row) {
  focus_ = &list;
  if (row >= reports_[&list].rows || !list.Window) return;  // below the last row
  static_cast<TReportWindow&>(*list.Window).MoveTo(row);
}

void THeadlessUi::DoubleClick(TReportList& list, std::size_t row) {
  Select(list, row);
  if (row < reports_[&list].rows) Command(list.Form(), list.Id(), TNotice::DoubleClicked);
}

void THeadlessUi::ResizeColumn(TReportList& list, std::size_t column, int width) {
  ShownReport& screen = reports_[&list];
  if (column >= screen.columns.size()) return;
  // The screen has the new width before the list hears of it. Painted texts stay, as they do not
  // depend on the width.
  screen.columns[column].width = width;
  list.ColumnResized(column, width);
}

void THeadlessUi::Scroll(TReportList& list, std::size_t top) {
  // Any value will do: Paint pulls it back so that the last page stays full. Selection and caret
  // do not move with the view.
  reports_[&list].top = top;
  if (list.Window) static_cast<TReportWindow&>(*list.Window).Paint();
}

void THeadlessUi::Drag(TSplitter& splitter, int position) {
  drags_[&splitter] = position;
  Command(splitter.Form(), splitter.Id(), TNotice::Changed);
}

void THeadlessUi::Choose(TComboBox& box, std::size_t index) {
  focus_ = &box;
  ShownCombo& screen = combos_[&box];
  if (index >= screen.items.size()) return;
  screen.index = index;
  Command(box.Form(), box.Id(), TNotice::SelectionChanged);
}

void THeadlessUi::PlaceCaret(TMemo& memo, std::size_t offset) {
  focus_ = &memo;
  // The offset counts bytes of the text on screen and is held to its length. No notice is sent, as
  // nothing in the text changed.
  memos_[&memo].caret = std::min(offset, edits_[&memo].size());
}

void THeadlessUi::Choose(TMenuItem& item) { MenuCommand(item.Menu().Form(), item.Id()); }

void THeadlessUi::MenuCommand(TForm& form, int id) {
  // Only what the window shows can be chosen: an item added since the last
  // update is not on the screen yet, and a disabled one takes no click.
  const ShownForm& screen = forms_[&form];
  auto shown = [id](const std::vector<ShownMenuItem>& items) {
    return std::any_of(items.begin(), items.end(), [id](const ShownMenuItem& item) {
      return item.id == id && item.enabled && !item.caption.empty();
    });
  };
  bool onScreen = shown(screen.systemMenu);
  for (const ShownMenu& menu : screen.menus) onScreen = onScreen || shown(menu.items);
  // The screen's copy decides whether the item may be chosen, but the click goes to the form's own
  // item, which may have gone since the last Show.
  TMenuItem* item = form.MenuItemOf(id);
  if (onScreen && item != nullptr) item->Click();
}

void THeadlessUi::Resize(TForm& form, int width, int height, bool maximized) {
  // Sizes below the form's minimum are raised to it before the form is told, as a window that
  // cannot be dragged smaller.
  form.Resized(std::max(width, form.MinClientWidth), std::max(height, form.MinClientHeight),
               maximized);
}

void THeadlessUi::Move(TForm& form, int left, int top) { form.Moved(left, top); }

void THeadlessUi::Toggle(TCheckBox& box) {
  focus_ = &box;
  Command(box.Form(), box.Id(), TNotice::Clicked);
}

// The dialog manager's ids: Enter presses IDOK, Esc IDCANCEL.
constexpr int kIdOk = 1, kIdCancel = 2;

// Offers the key in turn to the form, to the focused control's window and to the dialog rules
// below, stopping at the first that takes it. That is why Return in a memo breaks the line and
// does not press IDOK.
void THeadlessUi::Press(TForm& form, const TKey& key) {
  // The focus may be in another form, in which case this one is treated as having none.
  TControl* focused = focus_ != nullptr && &focus_->Form() == &form ? focus_ : nullptr;
  if (form.Key(focused, key)) return;
  if (focused != nullptr && focused->Window && static_cast<TWindow&>(*focused->Window).Key(key)) {
    return;
  }
  // What the dialog manager does with a key nobody took: Enter presses the
  // focused button or else IDOK, Esc IDCANCEL; and Space presses the focused
  // button, as the button itself does.
  auto* button = dynamic_cast<TButton*>(focused);
  if (key.alt && !key.ctrl && AltKey(form, key.code)) return;
  if (key.code == kKeyTab && !key.ctrl && !key.alt) {
    TabFrom(form, focused, key.shift);
  } else if (key.code == kKeySpace && button != nullptr) {
    Command(form, button->Id(), TNotice::Clicked);
  } else if (key.code == kKeyReturn && !key.ctrl) {
    Command(form, button != nullptr ? button->Id() : kIdOk, TNotice::Clicked);
  } else if (key.code == kKeyEscape) {
    Command(form, kIdCancel, TNotice::Clicked);
  }
}

// The first visible, enabled control whose caption has this key wins, in the order of Controls().
// Returns false if there is none, and Press goes on with the key.
bool THeadlessUi::AltKey(TForm& form, int code) {
  for (const auto& control : form.Controls()) {
    if (!control->Window || !control->Visible() || !control->Enabled() ||
        AltKeyOf(control->Caption()) != code) {
      continue;
    }
    if (dynamic_cast<TLabel*>(control.get()) != nullptr) {
      TabFrom(form, control.get(), false);  // the control after the label
    } else {
      focus_ = control.get();  // as a click, which the system's BM_CLICK is
      Command(form, control->Id(), TNotice::Clicked);
    }
    return true;
  }
  return false;
}

// Walks the controls in a ring to the next one that can take the focus. If none can, the focus
// stays where it is.
void THeadlessUi::TabFrom(TForm& form, TControl* focused, bool back) {
  const auto& controls = form.Controls();
  // at equal to count means that nothing in this form has the focus: going forward then starts at
  // the first control, going back at the last.
  std::size_t count = controls.size(), at = count;
  for (std::size_t i = 0; i < count; ++i) {
    if (controls[i].get() == focused) at = i;
  }
  for (std::size_t step = 1; step <= count; ++step) {
    // Adding count before subtracting keeps the unsigned sum from wrapping: of 4 controls, back
    // from 0 is (0 + 4 - 1) % 4 = 3, and forward from 3 is 0. The last step lands on the start
    // itself, so a lone tab stop keeps the focus.
    std::size_t next = at == count ? (back ? count - step : step - 1)
                                   : (back ? at + count - step : at + step) % count;
    TControl& control = *controls[next];
    auto* window = static_cast<TWindow*>(control.Window.get());
    if (window != nullptr && window->TabStop() && control.Visible() && control.Enabled()) {
      window->Focus();
      return;
    }
  }
}

// A dialog gets Esc, so its own cancel button decides. Other forms are asked first and may refuse.
// One put up by ShowModeless is then hidden and told; for any other the request is merely counted.
void THeadlessUi::CloseBox(TForm& form) {
  if (form.IsDialog) {
    Press(form, {kKeyEscape});
  } else if (!form.CloseRequested()) {
    return;
  } else if (forms_[&form].visible) {
    forms_[&form].visible = false;  // a modeless form: hidden, and only it
    if (focus_ != nullptr && &focus_->Form() == &form) focus_ = nullptr;
    form.Closed();
  } else {
    ++closeRequests;
  }
}

void THeadlessUi::Drop(TForm& form, const std::vector<std::string>& paths) {
  if (form.OnDropFiles) form.Dispatch([&] { form.OnDropFiles(paths); });
}

void THeadlessUi::CreateWindows(TForm& form) {
  form.Handle = &form;  // only compared, never used
  forms_[&form].caption = form.Caption();
  for (const auto& control : form.Controls()) control->CreateOn(*this);
}

// Focus is dropped before the window goes, so focus_ does not name a control of a form that is no
// longer up.
void THeadlessUi::DestroyWindows(TForm& form) {
  form.Handle = nullptr;
  forms_.erase(&form);
  for (const auto& control : form.Controls()) {
    if (focus_ == control.get()) focus_ = nullptr;
    control->Window.reset();
  }
}

// Brings the records up to date with the form. Most parts are copied only if a change is pending,
// and controls without a window are passed over.
void THeadlessUi::Show(TForm& form) {
  ++shows;
  if (form.TakeCaptionChange()) forms_[&form].caption = form.Caption();
  ShowMenus(form);
  ShowFrames(form);
  for (const auto& control : form.Controls()) {
    if (control->Window) control->Window->Show();
  }
}

namespace {

// Makes copies, so a later change to the menu stays off the screen until the next Show, as
// MenuCommand relies on.
std::vector<THeadlessUi::ShownMenuItem> ShownItems(const TMenu& menu) {
  std::vector<THeadlessUi::ShownMenuItem> items;
  for (const auto& item : menu.Items()) {
    items.push_back({item->Caption(), item->Checked(), item->Enabled(), item->Id()});
  }
  return items;
}

}  // namespace

void THeadlessUi::ShowMenus(TForm& form) {
  ShownForm& screen = forms_[&form];
  const auto& menus = form.Menus();
  screen.menus.resize(menus.size());
  for (std::size_t i = 0; i < menus.size(); ++i) {
    screen.menus[i].caption = menus[i]->Caption();
    // Captions are copied every time, but items only when the menu reports a change; otherwise the
    // old copy stands.
    if (menus[i]->TakeChange()) screen.menus[i].items = ShownItems(*menus[i]);
  }
  if (form.SystemMenu().TakeChange()) screen.systemMenu = ShownItems(form.SystemMenu());
}

void THeadlessUi::ShowFrames(TForm& form) {
  for (const auto& control : form.Controls()) {
    ShownFrame& frame = frames_[control.get()];
    frame.bounds = control->Bounds();
    frame.visible = control->Visible();
    frame.enabled = control->Enabled();
    // The answer is not needed, since the frame has just been copied whole; the call takes the
    // pending change so that it does not linger.
    control->TakeFrameChange();
  }
}

std::unique_ptr<TControlWindow> THeadlessUi::WindowFor(TLabel& label) {
  // A label needs no more than the plain window, which ignores notices and is no tab stop.
  return std::make_unique<TWindow>(*this, label);
}
std::unique_ptr<TControlWindow> THeadlessUi::WindowFor(TButton& button) {
  return std::make_unique<TButtonWindow>(*this, button);
}
std::unique_ptr<TControlWindow> THeadlessUi::WindowFor(TCheckBox& box) {
  return std::make_unique<TCheckWindow>(*this, box);
}
std::unique_ptr<TControlWindow> THeadlessUi::WindowFor(TEdit& edit) {
  return std::make_unique<TEditWindow>(*this, edit);
}
// Decodes with the code page recorded at the last Show, not the one the list has now. If that page
// is not found the bytes come back as they are, and at() throws for a line past the end.
std::string THeadlessUi::ShownText(const TListBox& list, std::size_t i) {
  const ShownList& screen = Screen(list);
  const TCodePage* codePage = TCodePage::Find(screen.codePage);
  return codePage != nullptr ? codePage->ToUtf8(screen.lines.at(i)) : screen.lines.at(i);
}

std::unique_ptr<TControlWindow> THeadlessUi::WindowFor(TListBox& list) {
  return std::make_unique<TListWindow>(*this, list);
}
// The cast is unchecked: ui must be a THeadlessUi.
std::unique_ptr<TControlWindow> NewPlainWindow(TUiBackend& ui, TControl& control) {
  return std::make_unique<THeadlessUi::TWindow>(static_cast<THeadlessUi&>(ui), control);
}
std::unique_ptr<TControlWindow> THeadlessUi::WindowFor(TMemo& memo) {
  return std::make_unique<TMemoWindow>(*this, memo);
}
std::unique_ptr<TControlWindow> THeadlessUi::WindowFor(TReportList& list) {
  return std::make_unique<TReportWindow>(*this, list);
}
std::unique_ptr<TControlWindow> THeadlessUi::WindowFor(TComboBox& box) {
  return std::make_unique<TComboWindow>(*this, box);
}
std::unique_ptr<TControlWindow> THeadlessUi::WindowFor(TStatusBar& bar) {
  return std::make_unique<TStatusWindow>(*this, bar);
}
std::unique_ptr<TControlWindow> THeadlessUi::WindowFor(TSplitter& splitter) {
  return std::make_unique<TSplitterWindow>(*this, splitter);
}

bool THeadlessUi::ShowFileDialog(const TFileDialog& dialog, void* owner, std::string& path,
                                 std::int32_t& filterIndex, std::size_t& choice) {
  // Logged before any answer is looked for, so a dialog that goes unanswered is still on record.
  dialogs.push_back({dialog.Title, dialog.Filter, dialog.InitialDir, dialog.DefaultExtension,
                     dialog.FileName, dialog.FilterIndex, dialog.IsOpenDialog, dialog.Options,
                     owner, dialog.ChoiceLabel, dialog.Choices, dialog.Choice, dialog.PickFolder});
  // With no answer queued the dialog counts as cancelled, and path, filterIndex and choice keep
  // the caller's values. A queued answer fills in path and filterIndex even when its confirm is
  // false.
  if (answers.empty()) return false;
  Answer answer = answers.front();
  answers.pop_front();
  path = answer.path;
  filterIndex = answer.filterIndex;
  // A drop-down list offers only its items.
  if (answer.choice && *answer.choice < dialog.Choices.size()) choice = *answer.choice;
  return answer.confirm;
}

TAnswer THeadlessUi::ShowMessage(TForm&, const std::string& text, TMessageIcon icon,
                                 TMessageButtons buttons) {
  boxes.push_back({text, icon, buttons});
  // A box with OK alone needs no reply and takes none from the queue; its text is also filed under
  // errors or notes by its icon.
  if (buttons == TMessageButtons::Ok) {
    (icon == TMessageIcon::Error ? errors : notes).push_back(text);
    return TAnswer::Ok;
  }
  // Without a queued reply the box is answered Cancel if it has that button and No if not, so
  // nothing is agreed to by default.
  if (replies.empty())
    return buttons == TMessageButtons::YesNoCancel ? TAnswer::Cancel : TAnswer::No;
  TAnswer reply = replies.front();
  replies.pop_front();
  return reply;
}

// Runs the dialog to its end before returning: the next script plays the user, and a dialog it
// leaves open gets Esc, then EndModal if that did not close it. The focus then goes back to where
// it was.
void THeadlessUi::RunModal(TForm& dialog, TForm&) {
  modalCaptions.push_back(dialog.Caption());
  TControl* before = focus_;
  if (dialog.Focused != nullptr && dialog.Focused->Window) dialog.Focused->Window->Focus();
  if (!modalScripts.empty()) {
    std::function<void(TForm&)> script = std::move(modalScripts.front());
    // Taken off the queue before it runs, so a script that opens a second dialog gives that one
    // the next script.
    modalScripts.pop_front();
    script(dialog);
  }
  if (!dialog.ModalEnded()) Press(dialog, {kKeyEscape});
  if (!dialog.ModalEnded()) dialog.EndModal();
  focus_ = before;
}

void THeadlessUi::ShowModeless(TForm& form) {
  // CloseBox reads this flag to tell a modeless form, which it hides, from one whose closing it
  // counts.
  forms_[&form].visible = true;
  if (form.Focused != nullptr && form.Focused->Window) form.Focused->Window->Focus();
}

// Returns at once instead of waiting for input, which comes from calls to the methods above.
// OnShown runs after Show, so its handler finds the records filled.
void THeadlessUi::RunLoop(TForm& form) {
  Show(form);  // the window comes up as it was made
  if (form.OnShown) form.Dispatch(form.OnShown);
}
