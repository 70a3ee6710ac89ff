#include "app/headless_ui.h"

namespace {

// Handles are only compared, never used: any distinct non-null values do.
int handles[64];

}  // namespace

void THeadlessUi::CreateWindows(TForm& form) {
  form.Handle = &handles[0];
  std::size_t next = 1;
  for (const auto& control : form.Controls()) control->Handle = &handles[next++ % 64];
}

void THeadlessUi::DestroyWindows(TForm& form) {
  form.Handle = nullptr;
  for (const auto& control : form.Controls()) control->Handle = nullptr;
}

bool THeadlessUi::ShowFileDialog(const TFileDialog& dialog, std::string& path,
                                 std::int32_t& filterIndex) {
  dialogs.push_back({dialog.Title, dialog.Filter, dialog.InitialDir, dialog.DefaultExtension,
                     dialog.FileName, dialog.FilterIndex, dialog.IsOpenDialog, dialog.Options,
                     dialog.OwnerWindow});
  if (answers.empty()) return false;
  Answer answer = answers.front();
  answers.pop_front();
  path = answer.path;
  filterIndex = answer.filterIndex;
  return answer.confirm;
}
