#include "app/gui.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace {

TUiBackend* backend = nullptr;

// One frame at 60 Hz: a person sees no difference between showing every
// change and showing the latest one this often.
std::uint64_t frameMilliseconds = 16;

}  // namespace

void SetUiBackend(TUiBackend* ui) { backend = ui; }
void SetFrameMilliseconds(std::uint64_t milliseconds) { frameMilliseconds = milliseconds; }
TUiBackend& Ui() { return *backend; }

void TLabel::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TButton::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TCheckBox::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TEdit::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TListBox::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }
void TProgressBar::CreateOn(TUiBackend& ui) { Window = ui.WindowFor(*this); }

void TButton::Click() {
  if (OnClick) Form().Dispatch([this] { OnClick(*this); });
}

void TCheckBox::SetChecked(bool checked) {
  checked_ = checked;
  changed_ = true;
}

void TEdit::SetText(std::string text) {
  text_ = std::move(text);
  changed_ = true;
}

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

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  captionChanged_ = true;
}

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

bool TForm::CloseRequested() {
  bool may = true;
  if (OnCloseQuery) Dispatch([&] { may = OnCloseQuery(); });
  return may;
}

void TForm::ShowModal(TForm& owner) {
  modalEnded_ = false;
  if (Handle == nullptr) Ui().CreateWindows(*this);
  Update(true);
  Ui().RunModal(*this, owner);
}

std::unique_ptr<TForm> Applet;

void Run() {
  Ui().RunLoop(*Applet);
  Applet.reset();
}
