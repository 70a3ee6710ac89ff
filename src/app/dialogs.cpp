#include "app/dialogs.h"

namespace {

// The dialog manager's ids: Enter presses IDOK, Esc IDCANCEL.
constexpr int kIdOk = 1, kIdCancel = 2;

// A button with the dialog manager's `id`, or with the form's next one for 0.
TButton& AddButton(TForm& form, const char* caption, int id, int left, int top, int width) {
  TButton& button = id != 0 ? form.AddWithId<TButton>(id, caption) : form.Add<TButton>(caption);
  button.Place(left, top, width, 23);
  return button;
}

TLabel& AddLabel(TForm& form, const char* caption, int left, int top, int width) {
  TLabel& label = form.Add<TLabel>(caption);
  label.Centred = false;
  label.Place(left, top, width, 14);
  return label;
}

void AsDialog(TForm& form, int width, int height) {
  form.IsDialog = true;
  form.CanMaximize = false;
  form.CanResize = false;
  form.FontHeight = 8;
  form.ClientWidth = width;
  form.ClientHeight = height;
}

}  // namespace

TEditStringDialog::TEditStringDialog() : form_("Edit string") {
  AsDialog(form_, 360, 132);
  AddLabel(form_, "Original:", 8, 8, 344);
  original_ = &form_.Add<TEdit>();
  original_->ReadOnly = true;
  original_->Place(8, 24, 344, 21);
  AddLabel(form_, "Translation:", 8, 54, 344);
  translation_ = &form_.Add<TEdit>();
  translation_->Place(8, 70, 344, 21);
  next_ = &AddButton(form_, "Next untranslated", 0, 8, 101, 129);
  ok_ = &AddButton(form_, "OK", kIdOk, 192, 101, 75);
  ok_->IsDefault = true;
  cancel_ = &AddButton(form_, "Cancel", kIdCancel, 277, 101, 75);
  form_.Focused = translation_;

  translation_->OnPaste = [this](TEdit&, const std::string& pasted) {
    return !OnPaste || OnPaste(pasted);
  };
  ok_->OnClick = [this](TButton&) {
    if (OnOk) OnOk();
  };
  cancel_->OnClick = [this](TButton&) { form_.EndModal(); };
  next_->OnClick = [this](TButton&) {
    if (OnNext) OnNext();
  };
  // Ctrl+Enter: takes this line as OK does and goes on to the next untranslated one.
  form_.OnKey = [this](const TKey& key) {
    if (key.code != kKeyReturn || !key.ctrl) return false;
    next_->Click();
    return true;
  };
}

void TEditStringDialog::ShowLine(std::size_t line, std::size_t count, const std::string& original,
                                 const std::string& translation) {
  form_.SetCaption("Edit string " + std::to_string(line + 1) + " of " + std::to_string(count));
  original_->SetText(original);
  translation_->SetText(translation);
  if (translation_->Window) translation_->Window->Focus();
}

TFindDialog::TFindDialog() : form_("Find") {
  AsDialog(form_, 336, 66);
  what_ = &form_.Add<TEdit>();
  what_->Place(8, 9, 230, 21);
  matchCase_ = &form_.Add<TCheckBox>("Match case");
  matchCase_->Place(8, 40, 120, 17);
  findNext_ = &AddButton(form_, "Find next", kIdOk, 248, 8, 80);
  findNext_->IsDefault = true;
  close_ = &AddButton(form_, "Close", kIdCancel, 248, 37, 80);
  form_.Focused = what_;
  findNext_->OnClick = [this](TButton&) {
    if (OnFindNext) OnFindNext();
  };
  close_->OnClick = [this](TButton&) { form_.EndModal(); };
}

void TFindDialog::Remember(const std::string& what, bool matchCase) {
  what_->SetText(what);
  matchCase_->SetChecked(matchCase);
}
