#include "app/headless_ui.h"

// Every control's window: it shows nothing of its own but the focus, and
// takes the notices its form hands it.
class THeadlessUi::TWindow : public TControlWindow {
 public:
  TWindow(THeadlessUi& ui, TControl& control) : ui_(ui), control_(control) {}
  void Show() override {}
  void Focus() override { ui_.focus_ = &control_; }
  virtual void Notify(TNotice) {}

 protected:
  THeadlessUi& ui_;
  TControl& control_;
};

class THeadlessUi::TButtonWindow final : public TWindow {
 public:
  TButtonWindow(THeadlessUi& ui, TButton& button) : TWindow(ui, button), button_(button) {}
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
  void Show() override {
    if (box_.TakeChange()) checked_ = box_.Checked();
  }
  void Notify(TNotice notice) override {
    if (notice != TNotice::Clicked) return;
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
  void Show() override {
    TListBox::Changes changes = list_.TakeChanges();
    ShownList& screen = ui_.lists_[&list_];
    if (changes.cleared) screen = {};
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

class THeadlessUi::TEditWindow final : public TWindow {
 public:
  TEditWindow(THeadlessUi& ui, TEdit& edit) : TWindow(ui, edit), edit_(edit) {}
  void Show() override {
    if (edit_.TakeChange()) ui_.edits_[&edit_] = edit_.Text();
  }
  void Notify(TNotice notice) override {
    if (notice == TNotice::Changed) edit_.Typed(ui_.edits_[&edit_]);
  }

 private:
  TEdit& edit_;
};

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
  if (line < lists_[&list].lines.size()) Command(list.Form(), list.Id(), TNotice::DoubleClicked);
}

void THeadlessUi::Select(TListBox& list, std::size_t line) {
  focus_ = &list;
  ShownList& screen = lists_[&list];
  if (line >= screen.lines.size()) return;  // below the last line: nothing changes
  screen.selected.assign(screen.selected.size(), false);
  screen.selected[line] = true;
  screen.caret = line;
  Command(list.Form(), list.Id(), TNotice::SelectionChanged);
}

void THeadlessUi::Type(TEdit& edit, const std::string& text) {
  focus_ = &edit;
  edits_[&edit] = text;
  Command(edit.Form(), edit.Id(), TNotice::Changed);
}

void THeadlessUi::Paste(TEdit& edit, const std::string& text) {
  focus_ = &edit;
  if (edit.Pasting(text)) Type(edit, text.substr(0, text.find_first_of("\r\n")));
}

void THeadlessUi::Toggle(TCheckBox& box) {
  focus_ = &box;
  Command(box.Form(), box.Id(), TNotice::Clicked);
}

// The dialog manager's ids: Enter presses IDOK, Esc IDCANCEL.
constexpr int kIdOk = 1, kIdCancel = 2;

void THeadlessUi::Press(TForm& form, const TKey& key) {
  TControl* focused = focus_ != nullptr && &focus_->Form() == &form ? focus_ : nullptr;
  if (form.Key(focused, key)) return;
  // What the dialog manager does with a key nobody took: Enter presses the
  // focused button or else IDOK, Esc IDCANCEL; and Space presses the focused
  // button, as the button itself does.
  auto* button = dynamic_cast<TButton*>(focused);
  if (key.code == kKeySpace && button != nullptr) {
    Command(form, button->Id(), TNotice::Clicked);
  } else if (key.code == kKeyReturn && !key.ctrl) {
    Command(form, button != nullptr ? button->Id() : kIdOk, TNotice::Clicked);
  } else if (key.code == kKeyEscape) {
    Command(form, kIdCancel, TNotice::Clicked);
  }
}

void THeadlessUi::CloseBox(TForm& form) {
  if (form.IsDialog) {
    Press(form, {kKeyEscape});
  } else if (form.CloseRequested()) {
    ++closeRequests;
  }
}

void THeadlessUi::Drop(TForm& form, const std::vector<std::string>& paths) {
  if (form.OnDropFiles) form.Dispatch([&] { form.OnDropFiles(paths); });
}

void THeadlessUi::CreateWindows(TForm& form) {
  form.Handle = &form;  // only compared, never used
  for (const auto& control : form.Controls()) control->CreateOn(*this);
}

void THeadlessUi::DestroyWindows(TForm& form) {
  form.Handle = nullptr;
  for (const auto& control : form.Controls()) {
    if (focus_ == control.get()) focus_ = nullptr;
    control->Window.reset();
  }
}

void THeadlessUi::Show(TForm& form) {
  ++shows;
  for (const auto& control : form.Controls()) {
    if (control->Window) control->Window->Show();
  }
}

std::unique_ptr<TControlWindow> THeadlessUi::WindowFor(TLabel& label) {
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
std::unique_ptr<TControlWindow> THeadlessUi::WindowFor(TListBox& list) {
  return std::make_unique<TListWindow>(*this, list);
}
std::unique_ptr<TControlWindow> THeadlessUi::WindowFor(TProgressBar& bar) {
  return std::make_unique<TWindow>(*this, bar);
}

bool THeadlessUi::ShowFileDialog(const TFileDialog& dialog, void* owner, std::string& path,
                                 std::int32_t& filterIndex) {
  dialogs.push_back({dialog.Title, dialog.Filter, dialog.InitialDir, dialog.DefaultExtension,
                     dialog.FileName, dialog.FilterIndex, dialog.IsOpenDialog, dialog.Options,
                     owner});
  if (answers.empty()) return false;
  Answer answer = answers.front();
  answers.pop_front();
  path = answer.path;
  filterIndex = answer.filterIndex;
  return answer.confirm;
}

TAnswer THeadlessUi::ShowMessage(TForm&, const std::string& text, TMessageIcon icon,
                                 TMessageButtons buttons) {
  boxes.push_back({text, icon, buttons});
  if (buttons == TMessageButtons::Ok) {
    (icon == TMessageIcon::Error ? errors : notes).push_back(text);
    return TAnswer::Ok;
  }
  if (replies.empty())
    return buttons == TMessageButtons::YesNoCancel ? TAnswer::Cancel : TAnswer::No;
  TAnswer reply = replies.front();
  replies.pop_front();
  return reply;
}

void THeadlessUi::RunModal(TForm& dialog, TForm&) {
  modalCaptions.push_back(dialog.Caption());
  TControl* before = focus_;
  if (dialog.Focused != nullptr && dialog.Focused->Window) dialog.Focused->Window->Focus();
  if (!modalScripts.empty()) {
    std::function<void(TForm&)> script = std::move(modalScripts.front());
    modalScripts.pop_front();
    script(dialog);
  }
  if (!dialog.ModalEnded()) Press(dialog, {kKeyEscape});
  if (!dialog.ModalEnded()) dialog.EndModal();
  focus_ = before;
}

void THeadlessUi::RunLoop(TForm& form) {
  if (form.OnShown) form.Dispatch(form.OnShown);
}
