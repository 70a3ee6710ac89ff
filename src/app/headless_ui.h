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
#include <string>
#include <vector>

#include "app/gui.h"

class THeadlessUi : public TUiBackend {
 public:
  struct Answer {
    bool confirm = false;
    std::string path;
    std::int32_t filterIndex = 1;
  };
  // What a dialog was shown with.
  struct Shown {
    std::string title, filter, initialDir, defaultExtension, fileName;
    std::int32_t filterIndex = 0;
    bool isOpenDialog = true;
    std::uint32_t options = 0;
    void* owner = nullptr;
  };
  // What a list box's window shows.
  struct ShownList {
    std::vector<std::string> lines;
    std::vector<bool> selected;
    std::size_t inView = SIZE_MAX;  // the line scrolled into view last
    std::size_t caret = 0;          // the line clicked last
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
  int closeRequests = 0;
  int shows = 0;            // how often the screen was brought up to date
  std::uint64_t clock = 0;  // milliseconds; each reading advances it by `tick`
  std::uint64_t tick = 0;

  // What the window of `list` shows now.
  const ShownList& Screen(const TListBox& list) { return lists_[&list]; }
  // What the window of `edit` shows now.
  const std::string& Screen(const TEdit& edit) { return edits_[&edit]; }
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
  // A key pressed while `focus` has the focus (nullptr: the form itself); a
  // key no handler takes does what it does in a dialog: Enter presses the
  // default button, Esc closes a dialog.
  void Press(TForm& form, const TKey& key);
  // The close box, Alt+F4 or the system menu.
  void CloseBox(TForm& form);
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
  std::unique_ptr<TControlWindow> WindowFor(TProgressBar& bar) override;
  std::uint64_t Milliseconds() override { return clock += tick; }
  int TextCodePage() override { return 1251; }
  bool ShowFileDialog(const TFileDialog& dialog, void* owner, std::string& path,
                      std::int32_t& filterIndex) override;
  TAnswer ShowMessage(TForm& owner, const std::string& text, TMessageIcon icon,
                      TMessageButtons buttons) override;
  void RunModal(TForm& dialog, TForm& owner) override;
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
  friend class TWindow;

  std::map<const TListBox*, ShownList> lists_;
  std::map<const TEdit*, std::string> edits_;
  TControl* focus_ = nullptr;
};
