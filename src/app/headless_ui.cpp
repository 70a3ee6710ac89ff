#include "app/headless_ui.h"

namespace {

// Handles are only compared, never used: any distinct non-null values do.
int handles[64];

}  // namespace

void THeadlessUi::CreateWindows(TForm& form) {
  form.Handle = &handles[0];
  for (const auto& control : form.Controls()) control->CreateOn(*this);
}

void THeadlessUi::Created(TControl& control) { control.Handle = &handles[nextHandle_++ % 64]; }

void THeadlessUi::DestroyWindows(TForm& form) {
  form.Handle = nullptr;
  for (const auto& control : form.Controls()) control->Handle = nullptr;
}

void THeadlessUi::Show(TForm& form) {
  ++shows;
  for (const auto& control : form.Controls()) control->ShowOn(*this);
}

void THeadlessUi::ShowControl(TListBox& list) {
  // As the Win32 window system sends them: reset, replace, append, select.
  TListBox::Changes changes = list.TakeChanges();
  ShownList& screen = screens_[&list];
  if (changes.cleared) screen = {};
  for (std::size_t i : changes.replaced) {
    screen.lines[i] = list.Line(i);
    screen.selected[i] = false;
  }
  for (std::size_t i = changes.shown; i < list.Count(); ++i) {
    screen.lines.push_back(list.Line(i));
    screen.selected.push_back(false);
  }
  for (std::size_t i : changes.selected) {
    if (i < screen.selected.size() && list.IsSelected(i)) screen.selected[i] = true;
  }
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
