// An in-memory window system, so that the commands run natively in tests:
// file dialogs and message boxes answer from a script, modal dialogs run a
// script of the test's, requests are recorded, each control's window keeps a
// copy of what it shows, as a real one takes it, and the test can do to a
// control whatever a user does, through the same entry points as the system.
// What the user does to a control's window reaches the control as Win32's
// does: the window tells its form "control ID: this happened" (WM_COMMAND),
// and the form hands it to the control of that id.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/gui.h"
#include "app/settings.h"

class THeadlessUi : public TUiBackend {
 public:
  struct Answer {
    Answer(bool confirmed, std::string chosen, std::int32_t filter = 1,
           std::optional<std::size_t> item = std::nullopt)
        : confirm(confirmed), path(std::move(chosen)), filterIndex(filter), choice(item) {}
    bool confirm = false;
    std::string path;
    std::int32_t filterIndex = 1;
    std::optional<std::size_t> choice;  // the item picked in the dialog's drop-down; none: as shown
  };
  // What a dialog was shown with.
  struct Shown {
    std::string title, filter, initialDir, defaultExtension, fileName;
    std::int32_t filterIndex = 0;
    bool isOpenDialog = true;
    std::uint32_t options = 0;
    void* owner = nullptr;
    std::string choiceLabel;  // the dialog's drop-down, when it has one
    std::vector<std::string> choices;
    std::size_t choice = 0;
    bool pickFolder = false;  // a folder dialog
  };
  // What a list box's window shows.
  struct ShownList {
    std::vector<std::string> lines;
    std::vector<bool> selected;
    std::size_t inView = SIZE_MAX;  // the line scrolled into view last
    std::size_t caret = 0;          // the line clicked last
    int codePage = 0;               // the lines' bytes are shown from, in Unicode
  };
  // What a report list's window shows: the rows in view as it painted them last.
  struct ShownReport {
    std::vector<TColumn> columns;
    std::size_t rows = 0;
    std::size_t top = 0;   // the first row in view
    std::size_t page = 1;  // how many rows are in view: (height - 20) / 16, at least 1
    std::map<std::size_t, std::vector<std::string>> painted;  // row: its cells' texts
    std::vector<std::size_t> selected;
    std::size_t caret = 0;         // the current row
    std::size_t cellRequests = 0;  // texts asked of the list, ever
  };
  struct ShownMemo {
    std::size_t caret = 0;  // a byte offset into the text
  };
  struct ShownCombo {
    std::vector<std::string> items;
    std::size_t index = TComboBox::kNone;
  };
  struct ShownStatus {
    std::vector<int> parts;
    std::vector<std::string> texts;
  };
  struct ShownMenuItem {
    std::string caption;  // empty: a separator
    bool checked = false, enabled = true;
    int id = 0;
    bool operator==(const ShownMenuItem&) const = default;
  };
  struct ShownMenu {
    std::string caption;
    std::vector<ShownMenuItem> items;
  };
  // What a form's window shows besides its controls.
  struct ShownForm {
    std::string caption;
    bool visible = false;  // shown modeless (the main window and dialogs: not tracked)
    std::vector<ShownMenu> menus;
    std::vector<ShownMenuItem> systemMenu;  // the program's items, below the system's own
  };
  // A control's place and state on the screen.
  struct ShownFrame {
    TBounds bounds;
    bool visible = true, enabled = true;
  };
  // What a control's window tells its form, as WM_COMMAND's notification codes do.
  enum class TNotice { Clicked, Changed, SelectionChanged, DoubleClicked };
  // A message box as it was shown.
  struct Box {
    std::string text;
    TMessageIcon icon;
    TMessageButtons buttons;
  };

  // The user's answers to the coming file dialogs, in order; none left means Cancel.
  std::deque<Answer> answers;
  std::vector<Shown> dialogs;
  // The buttons pressed in the coming questions (boxes of more than OK), in
  // order; none left means the close box.
  std::deque<TAnswer> replies;
  std::vector<Box> boxes;           // every message box, in order
  std::vector<std::string> errors;  // the texts of those with the error icon
  std::vector<std::string> notes;   // and of those with a warning or information icon
  // What the user does in the coming modal dialogs, in order, each given the
  // dialog; a dialog still open after it is closed with Esc. None left: Esc at once.
  std::deque<std::function<void(TForm& dialog)>> modalScripts;
  std::vector<std::string> modalCaptions;  // of every modal dialog shown
  std::vector<std::string> links;
  TMemorySettings settings;  // empty: a first run
  int ansiCodePage = 1251;   // the system's, as a Russian Windows has it
  int fontCodePage = 0;      // the script the fonts are of; 0: the system's
  int closeRequests = 0;
  int shows = 0;            // how often the screen was brought up to date
  std::uint64_t clock = 0;  // milliseconds; each reading advances it by `tick`
  std::uint64_t tick = 0;

  // What the window of `list` shows now.
  const ShownList& Screen(const TListBox& list) { return lists_[&list]; }
  // Line i of that, as the window shows it (UTF-8).
  std::string ShownText(const TListBox& list, std::size_t i);
  // What the window of `edit` (or of a memo) shows now.
  const std::string& Screen(const TEdit& edit) { return edits_[&edit]; }
  const ShownReport& Screen(const TReportList& list) { return reports_[&list]; }
  const ShownMemo& Caret(const TMemo& memo) { return memos_[&memo]; }
  const ShownCombo& Screen(const TComboBox& box) { return combos_[&box]; }
  const ShownStatus& Screen(const TStatusBar& bar) { return statusBars_[&bar]; }
  const ShownForm& Screen(const TForm& form) { return forms_[&form]; }
  const ShownFrame& Frame(const TControl& control) { return frames_[&control]; }
  // The control that has the keyboard focus, or nullptr.
  TControl* Focus() const { return focus_; }

  // What a user does: each goes to the control as the system's events do.
  void Click(TButton& button);
  void DoubleClick(TListBox& list, std::size_t line);
  void Select(TListBox& list, std::size_t line);  // a click on the line
  void Type(TEdit& edit, const std::string& text);
  // Ctrl+A, Ctrl+V of `text` in `edit`: the box, a single-line one, takes
  // what comes before the text's first line break, unless the control
  // refuses the paste.
  void Paste(TEdit& edit, const std::string& text);
  void Toggle(TCheckBox& box);
  // A click on a report list's row; below the last one changes nothing.
  void Select(TReportList& list, std::size_t row);
  void DoubleClick(TReportList& list, std::size_t row);
  // The user drags the edge of `column` until it is `width` wide.
  void ResizeColumn(TReportList& list, std::size_t column, int width);
  // The scroll bar: `top` becomes the first row in view.
  void Scroll(TReportList& list, std::size_t top);
  // The user drags the splitter until its top (or left) edge is at `position`.
  void Drag(TSplitter& splitter, int position);
  // The user picks item `index` of the drop-down.
  void Choose(TComboBox& box, std::size_t index);
  // Puts the caret of `memo` at byte `offset` of its text (a click).
  void PlaceCaret(TMemo& memo, std::size_t offset);
  // The user chooses `item` in its form's menu bar or system menu.
  void Choose(TMenuItem& item);
  // The user resizes `form` to a client area of width x height, or maximises it.
  void Resize(TForm& form, int width, int height, bool maximized = false);
  void Move(TForm& form, int left, int top);
  // A key pressed while `focus` has the focus (nullptr: the form itself); a
  // key no handler takes goes to the focused control's window, as the
  // system's controls take it (the arrows, Page Up and Down, Home and End
  // move a report list's current row; Return is a line break in a memo),
  // or else does what it does in a dialog: Tab (Shift+Tab) gives the focus
  // to the next (previous) control the user types into or clicks, visible
  // and enabled, in the order they were added (a read-only box is none);
  // Alt and a caption's letter (AltKeyOf) presses that button, ticks that
  // check box or goes to the control after that label; Enter presses the
  // default button, Esc closes a dialog.
  void Press(TForm& form, const TKey& key);
  // The close box, Alt+F4 or the system menu: a modeless form is hidden.
  void CloseBox(TForm& form);
  // A command from a menu of `form`: handed to the item of that id, as the
  // Win32 form does.
  void MenuCommand(TForm& form, int id);
  void Drop(TForm& form, const std::vector<std::string>& paths);
  // What a window tells `form` of its control `id`: handed to the window of
  // the form's control of that id, if there is one, as the Win32 form does.
  void Command(TForm& form, int id, TNotice notice);

  void CreateWindows(TForm& form) override;
  void DestroyWindows(TForm& form) override;
  void Show(TForm& form) override;
  std::unique_ptr<TControlWindow> WindowFor(TLabel& label) override;
  std::unique_ptr<TControlWindow> WindowFor(TButton& button) override;
  std::unique_ptr<TControlWindow> WindowFor(TCheckBox& box) override;
  std::unique_ptr<TControlWindow> WindowFor(TEdit& edit) override;
  std::unique_ptr<TControlWindow> WindowFor(TListBox& list) override;
  std::unique_ptr<TControlWindow> WindowFor(TMemo& memo) override;
  std::unique_ptr<TControlWindow> WindowFor(TReportList& list) override;
  std::unique_ptr<TControlWindow> WindowFor(TComboBox& box) override;
  std::unique_ptr<TControlWindow> WindowFor(TStatusBar& bar) override;
  std::unique_ptr<TControlWindow> WindowFor(TSplitter& splitter) override;
  std::uint64_t Milliseconds() override { return clock += tick; }
  int TextCodePage() override { return ansiCodePage; }
  TSettings& Settings() override { return settings; }
  bool ShowFileDialog(const TFileDialog& dialog, void* owner, std::string& path,
                      std::int32_t& filterIndex, std::size_t& choice) override;
  void UseFontsFor(int codePage) override { fontCodePage = codePage; }
  TAnswer ShowMessage(TForm& owner, const std::string& text, TMessageIcon icon,
                      TMessageButtons buttons) override;
  void RunModal(TForm& dialog, TForm& owner) override;
  void ShowModeless(TForm& form) override;
  // As the close box does: asks the form, and counts the requests it lets through.
  void PostClose(TForm& form) override { CloseBox(form); }
  void OpenLink(TForm&, const std::string& link) override { links.push_back(link); }
  void RunLoop(TForm& form) override;

 private:
  class TWindow;
  class TButtonWindow;
  class TCheckWindow;
  class TListWindow;
  class TEditWindow;
  class TMemoWindow;
  class TReportWindow;
  class TComboWindow;
  class TStatusWindow;
  class TSplitterWindow;
  friend class TWindow;
  friend std::unique_ptr<TControlWindow> NewPlainWindow(TUiBackend& ui, TControl& control);

  void ShowMenus(TForm& form);
  void TabFrom(TForm& form, TControl* focused, bool back);
  // The control whose caption has the Alt key `code`, as the dialog manager
  // takes it: a button pressed, a check box ticked or cleared, a label's
  // next control to type into focused. False when none has it.
  bool AltKey(TForm& form, int code);
  void ShowFrames(TForm& form);

  std::map<const TListBox*, ShownList> lists_;
  std::map<const TEdit*, std::string> edits_;
  std::map<const TReportList*, ShownReport> reports_;
  std::map<const TMemo*, ShownMemo> memos_;
  std::map<const TComboBox*, ShownCombo> combos_;
  std::map<const TStatusBar*, ShownStatus> statusBars_;
  std::map<const TSplitter*, int> drags_;  // where the user has dragged each splitter
  std::map<const TForm*, ShownForm> forms_;
  std::map<const TControl*, ShownFrame> frames_;
  TControl* focus_ = nullptr;
};
