// The main window's memory between runs: each file dialog opens in the folder
// it was last confirmed in, the tables opened or saved last are items of the
// system menu, a click on one opening it as Open file does, and the glossary
// chosen is used again. What cannot be remembered is not; nothing fails
// because of it.
#include "app/main_form.h"
#include "app/settings.h"
#include "app/translation_view.h"
#include "commands/command_messages.h"
#include "platform/files.h"

namespace {

constexpr const char* kGlossaryKey = "Glossary";

}  // namespace

bool TMainForm::Choose(TFileDialog& dialog) {
  return Choose(dialog, &dialog == OpenDialog       ? "Open"
                        : &dialog == SaveDialog     ? "Save"
                        : &dialog == ImportDialog   ? "Import"
                        : &dialog == GlossaryDialog ? "Glossary"
                        : &dialog == FolderDialog   ? "Folder"
                                                    : "Export");
}

bool TMainForm::Choose(TFileDialog& dialog, const std::string& name) {
  auto folderKey = [](const std::string& of) { return "Folders\\" + of; };
  TSettings& settings = Ui().Settings();
  std::optional<std::string> folder = settings.Text(folderKey(name));
  if (!folder) folder = settings.Text(folderKey("Open"));
  dialog.InitialDir = folder.value_or("");
  if (!dialog.Execute()) return false;
  settings.SetText(folderKey(name), FolderOf(dialog.FileName));
  return true;
}

void TMainForm::RememberFile(const std::string& path) {
  AddRecentFile(Ui().Settings(), path, &TableCodePage());  // the code page it is in
  ShowRecentFiles();
}

const TCodePage* TMainForm::RecentCodePage(const std::string& path) const {
  return ::RecentCodePage(Ui().Settings(), path);
}

void TMainForm::ForgetFile(const std::string& path) {
  RemoveRecentFile(Ui().Settings(), path);
  ShowRecentFiles();
}

void TMainForm::ShowRecentFiles() {
  ShowRecentFilesIn(Form->SystemMenu(), recentItems_);
  if (View != nullptr) View->ShowRecentFiles();
}

void TMainForm::ShowRecentFilesIn(TMenu& menu, std::vector<TMenuItem*>& items) {
  for (TMenuItem* item : items) menu.Remove(*item);
  items.clear();
  const std::vector<std::string> files = RecentFiles(Ui().Settings());
  if (files.empty()) return;
  if (!menu.Items().empty()) items.push_back(&menu.Add("", nullptr));  // a separator
  for (std::size_t i = 0; i < files.size(); ++i) {
    items.push_back(&menu.Add("&" + std::to_string(i + 1) + " " + MenuText(files[i]),
                              [this, path = files[i]] { Commands().Open.OpenRecent(path); }));
  }
}

void TMainForm::ChecksChanged() {
  TSettings& settings = Ui().Settings();
  if (Settings.glossaryFile.empty()) {
    settings.Remove(kGlossaryKey);
  } else {
    settings.SetText(kGlossaryKey, Settings.glossaryFile);
  }
  if (View != nullptr) View->SettingsChanged();
}

void TMainForm::RecallGlossary() {
  const std::optional<std::string> path = Ui().Settings().Text(kGlossaryKey);
  if (path && !path->empty() && !Commands().Glossary.Use(*path, *Form)) {
    Ui().Settings().Remove(kGlossaryKey);  // told why: the checks go on without it
  }
}
