#include "app/main_form.h"

#include <algorithm>
#include <ctime>
#include <exception>

#include "app/settings.h"
#include "app/translation_view.h"
#include "commands/command_messages.h"
#include "platform/file_error.h"
#include "textfile/text_error.h"
#include "translation/kinds.h"
#include "version.h"

namespace {

// Titles are Windows-1251 text.
constexpr const char* kSaveTitle = "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xF4\xE0\xE9\xEB...";
constexpr const char* kImportTitle =
    "\xC8\xEC\xEF\xEE\xF0\xF2\xE8\xF0\xEE\xE2\xE0\xF2\xFC \xF1\xF2\xF0\xEE\xEA\xE8 \xE8\xE7...";
constexpr const char* kOpenTitle = "\xCE\xF2\xEA\xF0\xFB\xF2\xFC \xF4\xE0\xE9\xEB...";
constexpr const char* kExportTitle =
    "\xDD\xEA\xF1\xEF\xEE\xF0\xF2\xE8\xF0\xEE\xE2\xE0\xF2\xFC \xF1\xF2\xF0\xEE\xEA\xE8 \xE2...";
constexpr std::uint32_t kSaveOptions = kOfnHideReadOnly | kOfnOverwritePrompt | kOfnPathMustExist;

TFileDialog* AddDialog(TForm& form, const char* title, const std::string& filter,
                       const char* extension, bool isOpen, std::uint32_t options) {
  std::unique_ptr<TFileDialog> dialog = NewFileDialog(title, "", options);
  dialog->Filter = filter;
  dialog->DefaultExtension = extension;
  dialog->IsOpenDialog = isOpen;
  return form.Own(std::move(dialog));
}

TButton* AddButton(TForm& form, const char* caption, int left, int top) {
  TButton& button = form.Add<TButton>(caption);
  button.Place(left, top, 129, 22);
  return &button;
}

// The window itself, owning `owned`: its place, size and font.
TForm& AddMainWindow(TMainForm& main, std::unique_ptr<TMainForm> owned) {
  Applet = std::make_unique<TForm>(kMainCaption);
  TForm& form = *Applet;
  main.Form = &form;
  form.Left = 331;
  form.Top = 107;
  form.ClientWidth = 417;
  form.ClientHeight = 304;
  form.Own(std::move(owned));
  form.CanMaximize = false;
  form.FontHeight = 8;
  return form;
}

void AddFileDialogs(TMainForm& main, TForm& form) {
  // The Save dialog offers the first of the Open dialog's filters alone.
  const std::string saveFilter = std::string(KindRows()[0].filterName) + "|*.cmp";
  main.SaveDialog = AddDialog(form, kSaveTitle, saveFilter, "cmp", false, kSaveOptions);
  main.ImportDialog = AddDialog(form, kImportTitle, DialogFilter(), "txt", true, 0);
  main.OpenDialog = AddDialog(form, kOpenTitle, OpenDialogFilter(), "cmp", true, 0);
  main.ExportDialog = AddDialog(form, kExportTitle, DialogFilter(), "txt", false, kSaveOptions);
  main.GlossaryDialog = AddDialog(
      form, "Glossary", "Glossary, CSV (*.csv)|*.csv|All files (*.*)|*.*", "csv", true, 0);
  main.FolderDialog = AddDialog(form, "Open a game's folder", "", "", true, 0);
  main.FolderDialog->PickFolder = true;
}

void AddControls(TMainForm& main, TForm& form) {
  main.StringListLabel = &form.Add<TLabel>("String list:");
  main.StringListLabel->Place(8, 0, 401, 14);
  main.StringListLabel->Bold = true;

  main.SaveFileButton = AddButton(form, "Save file", 8, 256);
  main.ImportStringsButton = AddButton(form, "Import strings", 144, 232);
  main.OpenFileButton = AddButton(form, "Open file", 8, 232);
  main.MailMeButton = AddButton(form, "Mail me", 280, 232);
  main.ExitButton = AddButton(form, "Exit", 280, 256);
  main.ExportStringsButton = AddButton(form, "Export strings", 144, 256);

  main.StringListBox = &form.Add<TListBox>();
  main.StringListBox->Place(8, 16, 401, 208);
  main.ProgressBar = &form.Add<TProgressBar>();
  main.ProgressBar->Place(8, 280, 401, 20);
}

// Each button's click goes to its command.
void BindButtons(TMainForm& main) {
  TWindowCommands& commands = main.Commands();
  main.SaveFileButton->OnClick = [&commands](TButton&) { commands.Save.Click(); };
  main.OpenFileButton->OnClick = [&commands](TButton&) { commands.Open.Click(); };
  main.ImportStringsButton->OnClick = [&commands](TButton&) { commands.Import.Click(); };
  main.MailMeButton->OnClick = [&main](TButton& sender) { main.MailMeClick(&sender); };
  main.ExitButton->OnClick = [&main](TButton& sender) { main.ExitClick(&sender); };
  main.ExportStringsButton->OnClick = [&commands](TButton&) { commands.Export.Click(); };
}

// The list's own keys: Ctrl+Z and Ctrl+Y undo and redo, Enter edits the line.
bool ListKey(TMainForm& main, const TKey& key) {
  if (key.ctrl && !key.shift && !key.alt && (key.code == 'Z' || key.code == 'Y')) {
    key.code == 'Z' ? main.UndoClick() : main.RedoClick();
    return true;
  }
  if (key.code != kKeyReturn || key.ctrl || key.alt) return false;
  main.Commands().Edit.EditLine(main.StringListBox->Current());
  return true;
}

// The window's Ctrl+letter keys; false for a letter that is none of them.
bool CtrlKey(TMainForm& main, int code) {
  switch (code) {
    case 'O':
      main.OpenFileButton->Click();
      return true;
    case 'S':
      main.Commands().Save.SaveAgain();
      return true;
    case 'E':
      main.ExportStringsButton->Click();
      return true;
    case 'I':
      main.ImportStringsButton->Click();
      return true;
    case 'F':
      main.Commands().Find.Click();
      return true;
    case 'U':
      main.Commands().Edit.NextUntranslated();
      return true;
    case 'H':
      main.Commands().Replace.Click(
          *main.Form, main.StringListBox->Current(), [&main](std::size_t line) {
            main.StringListBox->SelectOnly(line);
            main.Form->Update(true);  // shown at once, the dialog still open over it
          });
      return true;
    default:
      return false;
  }
}

// The window's keys, wherever the focus is in it.
bool WindowKey(TMainForm& main, const TKey& key) {
  if (key.code == kKeyF3 && !key.ctrl && !key.alt) {
    main.Commands().Find.Next();
    return true;
  }
  if (key.code == kKeyF2 && !key.ctrl && !key.alt && !key.shift) {
    main.ShowTranslationView();
    return true;
  }
  if (key.code == 'S' && key.ctrl && key.shift && !key.alt) {
    main.SaveFileButton->Click();  // Save as: always the dialog
    return true;
  }
  if (!key.ctrl || key.alt || key.shift) return false;
  return CtrlKey(main, key.code);
}

// Added to the six buttons: editing, keys, the close question, dropped files.
void BindWindowEvents(TMainForm& main, TForm& form) {
  main.StringListBox->OnDoubleClick = [&main](TListBox&, std::size_t line) {
    main.Commands().Edit.EditLine(line);
  };
  main.StringListBox->OnKey = [&main](const TKey& key) { return ListKey(main, key); };
  form.OnKey = [&main](const TKey& key) { return WindowKey(main, key); };
  form.OnCloseQuery = [&main] { return main.Commands().Save.KeepEdits(); };
  form.AcceptsFiles = true;
  form.OnDropFiles = [&main](const std::vector<std::string>& paths) {
    TWindowCommands& commands = main.Commands();
    if (!paths.empty() && commands.Save.KeepEdits()) commands.Open.OpenPath(paths.front(), 1);
  };
  form.Focused = main.StringListBox;
  form.SystemMenu().Add("Translation view\tF2", [&main] { main.ShowTranslationView(); });
}

}  // namespace

TMainForm& NewMainForm() {
  auto owned = std::make_unique<TMainForm>();
  TMainForm& main = *owned;
  TForm& form = AddMainWindow(main, std::move(owned));
  AddFileDialogs(main, form);
  AddControls(main, form);
  main.commands_ = std::make_unique<TWindowCommands>(
      main, TFileDialogs{*main.OpenDialog, *main.SaveDialog, *main.ImportDialog, *main.ExportDialog,
                         *main.GlossaryDialog, *main.FolderDialog});
  BindButtons(main);
  BindWindowEvents(main, form);

  // The list shows what changed in the current table, and another table whole.
  main.linesShown_ = main.Table().OnLinesChanged(
      [&main](const TLinesChanged& changed) { main.ShowChangedLines(changed); });
  main.tableShown_ =
      main.tables_.OnCurrentChanged([&main](const TLinesChanged&) { main.ShowTable(); });
  main.ShowRecentFiles();
  main.nextCodePage_ = &RememberedCodePage(Ui().Settings());
  main.UseCodePage(main.NextCodePage());

  // The window system creates the window as the steps above describe it,
  // centres it on the primary screen and fixes its size.
  form.CanResize = false;
  Ui().CreateWindows(form);
  for (TFileDialog* dialog : {main.SaveDialog, main.ImportDialog, main.OpenDialog,
                              main.ExportDialog, main.FolderDialog}) {
    dialog->OwnerWindow = form.Handle;
  }
  main.RecallGlossary();
  return main;
}

void TMainForm::ShowTranslationView() {
  RunCommand(*Form, [this] {
    if (View == nullptr) View = Form->Own(std::make_unique<TTranslationView>(*this));
    View->Show();
  });
}

bool TMainForm::TakeViewText() { return View == nullptr || View->TakeTyped(); }

void TMainForm::UndoClick() {
  RunCommand(*Form, [this] { Table().Undo(); });
}

void TMainForm::RedoClick() {
  RunCommand(*Form, [this] { Table().Redo(); });
}

void TMainForm::ShowTable() {
  linesShown_ =
      Table().OnLinesChanged([this](const TLinesChanged& changed) { ShowChangedLines(changed); });
  // The bar filled while reading and runs back down as the list fills.
  const TOpenTranslation& table = Table();
  StringListBox->Clear();
  for (std::size_t i = 0; i < table.LineCount(); ++i) {
    StringListBox->Add(table.Line(i));
    std::uint32_t position = ProgressBar->Position();
    ProgressBar->SetPosition(position == 0 ? 0 : position - 1);
    Form->Update();
  }
}

void TMainForm::ShowChangedLines(const TLinesChanged& changed) {
  const TOpenTranslation& table = Table();
  TListBox& list = *StringListBox;
  const std::size_t current = list.Current();
  const bool currentSelected = current < list.Count() && list.IsSelected(current);
  if (changed.all && list.Count() > table.LineCount()) {
    list.Clear();  // fewer lines: an undo of an import that added some
    for (std::size_t i = 0; i < table.LineCount(); ++i) list.Add(table.Line(i));
    return;
  }
  auto show = [&](std::size_t i) {
    // Only a line whose text differs is sent to the window again (a list
    // line keeps a text up to its first 0 byte).
    std::string_view text = table.Line(i);
    text = text.substr(0, text.find('\0'));
    if (i == list.Count() || list.Line(i) != text) list.SetLine(i, text);
  };
  if (changed.all) {
    for (std::size_t i = 0; i < table.LineCount(); ++i) show(i);
  } else {
    for (std::uint32_t i : changed.lines) {
      if (i <= list.Count() && i < table.LineCount()) show(i);
    }
  }
  if (currentSelected && current < list.Count() && !list.IsSelected(current)) {
    list.SelectOnly(current);
  }
  Form->Update(true);  // also when the change came from the translation view
}

void TMainForm::MailMeClick(TControl*) {
  Ui().OpenLink(*Form,
                std::string("mailto:") + ContactAddress + "?subject=\"KM Translation Tool\"");
}

void TMainForm::ExitClick(TControl*) { Form->PostClose(); }

TTranslationSettings WindowSettings(const TCodePage& codePage) {
  TTranslationSettings settings;
  settings.codePage = &codePage;
  settings.generator = "kmtools " KMTOOLS_VERSION;
  return settings;
}

void TMainForm::ChooseCodePage(const TCodePage& codePage) {
  nextCodePage_ = &codePage;
  RememberCodePage(Ui().Settings(), codePage);
}

void TMainForm::UseCodePage(const TCodePage& codePage) {
  const bool changed = &codePage != Settings.codePage;
  Settings.codePage = &codePage;
  StringListBox->CodePage = codePage.Number();  // the table's bytes
  Ui().UseFontsFor(codePage.Number());
  if (!changed) return;
  if (Settings.glossaryFile.empty()) {
    if (View != nullptr) View->SettingsChanged();
  } else if (!Commands().Glossary.Use(Settings.glossaryFile, *Form)) {
    // The glossary's terms are held in the code page: one it cannot hold them
    // in is told of, and the checks go on without it.
    Commands().Glossary.Clear();
  }
}

TTextOptions TMainForm::TextOptions() const {
  TTextOptions options = Settings.TextOptions();
  options.created = static_cast<std::int64_t>(std::time(nullptr));
  return options;
}

TCheckOptions TMainForm::CheckOptions() const { return Settings.CheckOptions(); }
