/*
 * Each constructor sets its form up as a fixed-size dialog, places the controls by hand and ties
 * the buttons to std::function members that the owner fills in. The form owns the controls; the
 * dialogs keep plain pointers to those they need later. The handlers capture `this` or a member by
 * reference, so a dialog must stay at one address once built. Cancel and Close end the modal run
 * themselves, while the other buttons only call out.
 */
#include "app/dialogs.h"

namespace {

// The dialog manager's ids: Enter presses IDOK, Esc IDCANCEL.
constexpr int kIdOk = 1, kIdCancel = 2;

// A button with the dialog manager's `id`, or with the form's next one for 0.
TButton& AddButton(TForm& form, const char* caption, int id, int left, int top, int width) {
  // The form numbers its own controls from 100 up, so they stay clear of ids 1 and 2.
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

  // OnPaste is looked up at the time of the paste, so it may be set after construction; with none
  // set, every paste is taken.
  translation_->OnPaste = [this](TEdit&, const std::string& pasted) {
    return !OnPaste || OnPaste(pasted);
  };
  // OK does not close the dialog: the owner's handler calls Close() when the line is accepted, and
  // the dialog stays open otherwise.
  ok_->OnClick = [this](TButton&) {
    if (OnOk) OnOk();
  };
  cancel_->OnClick = [this](TButton&) { form_.EndModal(); };
  next_->OnClick = [this](TButton&) {
    if (OnNext) OnNext();
  };
  // Ctrl+Enter: takes this line as OK does and goes on to the next untranslated one.
  form_.OnKey = [this](const TKey& key) {
    // Return without Ctrl is left unhandled here, for the default button to take.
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
  // Before the first ShowModal there is no window, and form_.Focused gives the focus instead. With
  // the dialog already open, this brings the focus back from a button to the translation.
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

TReplaceDialog::TReplaceDialog() : form_("Find and replace") {
  AsDialog(form_, 420, 180);
  // A label's Alt key moves to the next control to type into, so each label is added just before
  // its field.
  AddLabel(form_, "Fi&nd what:", 8, 12, 80);
  what_ = &form_.Add<TEdit>();
  what_->Place(90, 9, 226, 21);
  AddLabel(form_, "Re&place with:", 8, 40, 80);
  with_ = &form_.Add<TEdit>();
  with_->Place(90, 37, 226, 21);
  AddLabel(form_, "&Look in:", 8, 68, 80);
  scope_ = &form_.Add<TComboBox>();
  scope_->Place(90, 65, 226, 120);
  scope_->SetItems({"Translations", "Originals", "Translations and originals"});
  // Must follow SetItems, which leaves nothing selected; Scope() returns this index as it is.
  scope_->SetItemIndex(0);
  matchCase_ = &form_.Add<TCheckBox>("Match case");
  matchCase_->Place(8, 96, 100, 17);
  wholeWord_ = &form_.Add<TCheckBox>("Whole word");
  wholeWord_->Place(112, 96, 100, 17);
  yoIsYe_ = &form_.Add<TCheckBox>("\xB8 = \xE5");  // "ё = е", as the titles: Windows-1251
  yoIsYe_->Place(216, 96, 100, 17);
  TButton& findNext = AddButton(form_, "Find next", kIdOk, 328, 8, 84);
  findNext.IsDefault = true;
  TButton& replace = AddButton(form_, "Replace", 0, 328, 37, 84);
  TButton& replaceAll = AddButton(form_, "Replace all", 0, 328, 66, 84);
  TButton& close = AddButton(form_, "Close", kIdCancel, 328, 95, 84);
  told_ = &form_.Add<TEdit>();
  told_->ReadOnly = true;
  told_->Place(8, 126, 404, 21);
  form_.Focused = what_;
  auto run = [](const std::function<void()>& handler) {
    return [&handler](TButton&) {
      if (handler) handler();
    };
  };
  // run() captures the member itself by reference, not its value at this moment, so a callback
  // assigned after construction is still the one called.
  findNext.OnClick = run(OnFindNext);
  replace.OnClick = run(OnReplace);
  replaceAll.OnClick = run(OnReplaceAll);
  close.OnClick = [this](TButton&) { form_.EndModal(); };
}

void TReplaceDialog::Remember(const std::string& what, const std::string& with, std::size_t scope,
                              bool matchCase, bool wholeWord, bool yoIsYe) {
  what_->SetText(what);
  with_->SetText(with);
  scope_->SetItemIndex(scope);
  matchCase_->SetChecked(matchCase);
  wholeWord_->SetChecked(wholeWord);
  yoIsYe_->SetChecked(yoIsYe);
}
