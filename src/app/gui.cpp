#include "app/gui.h"

#include <algorithm>
#include <exception>

namespace {

TUiBackend* backend = nullptr;

// One frame at 60 Hz: a person sees no difference between showing every
// change and showing the latest one this often.
std::uint64_t frameMilliseconds = 16;

}  // namespace

void SetUiBackend(TUiBackend* ui) { backend = ui; }
void SetFrameMilliseconds(std::uint64_t milliseconds) { frameMilliseconds = milliseconds; }
TUiBackend& Ui() { return *backend; }

void TListBox::Clear() {
  lines_.clear();
  selected_.clear();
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

TListBox::Changes TListBox::TakeChanges() {
  Changes changes = std::move(pending_);
  pending_ = Changes{};
  pending_.shown = lines_.size();
  return changes;
}

void TProgressBar::SetRange(std::uint32_t maximum) {
  maximum_ = maximum;
  position_ = std::min(position_, maximum_);
}

void TProgressBar::SetPosition(std::uint32_t position) { position_ = std::min(position, maximum_); }

void TLabel::CreateOn(TUiBackend& ui) { ui.CreateControl(*this); }
void TLabel::ShowOn(TUiBackend& ui) { ui.ShowControl(*this); }
void TButton::CreateOn(TUiBackend& ui) { ui.CreateControl(*this); }
void TButton::ShowOn(TUiBackend& ui) { ui.ShowControl(*this); }
void TListBox::CreateOn(TUiBackend& ui) { ui.CreateControl(*this); }
void TListBox::ShowOn(TUiBackend& ui) { ui.ShowControl(*this); }
void TProgressBar::CreateOn(TUiBackend& ui) { ui.CreateControl(*this); }
void TProgressBar::ShowOn(TUiBackend& ui) { ui.ShowControl(*this); }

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
  void* owner = OwnerWindow != nullptr ? OwnerWindow : Applet != nullptr ? Applet->Handle : nullptr;
  std::string path;
  std::int32_t index = FilterIndex;
  bool confirmed = Ui().ShowFileDialog(*this, owner, path, index);
  FileName = confirmed ? path : std::string();
  if (confirmed) FilterIndex = index;
  return confirmed;
}

TForm::~TForm() {
  if (Handle != nullptr) Ui().DestroyWindows(*this);
}

void TForm::Update(bool final) {
  std::uint64_t now = Ui().Milliseconds();
  if (!final && shownOnce_ && now - lastShown_ < frameMilliseconds) return;
  Ui().Show(*this);
  lastShown_ = now;
  shownOnce_ = true;
}

void TForm::ShowMessage(const std::string& text, TMessageIcon icon) {
  Update(true);  // the screen must be current while the box waits
  Ui().ShowMessage(*this, text, icon);
}

void TForm::PostClose() { Ui().PostClose(*this); }

void TForm::Click(TControl& control) {
  try {
    if (control.OnClick) control.OnClick(control);
  } catch (const std::exception& error) {
    ShowError(std::string("The command failed: ") + error.what());
  } catch (...) {
    ShowError("The command failed for a reason it did not name.");
  }
  Update(true);
}

std::unique_ptr<TForm> Applet;

void Run() {
  Ui().RunLoop(*Applet);
  Applet.reset();
}
