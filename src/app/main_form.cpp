#include "app/main_form.h"

#include <cctype>
#include <ctime>
#include <exception>

#include "platform/file_error.h"
#include "textfile/text_error.h"
#include "version.h"

namespace {

// Titles and filters are Windows-1251 text.
constexpr const char* kSaveTitle = "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xF4\xE0\xE9\xEB...";
constexpr const char* kImportTitle =
    "\xC8\xEC\xEF\xEE\xF0\xF2\xE8\xF0\xEE\xE2\xE0\xF2\xFC \xF1\xF2\xF0\xEE\xEA\xE8 \xE8\xE7...";
constexpr const char* kOpenTitle = "\xCE\xF2\xEA\xF0\xFB\xF2\xFC \xF4\xE0\xE9\xEB...";
constexpr const char* kExportTitle =
    "\xDD\xEA\xF1\xEF\xEE\xF0\xF2\xE8\xF0\xEE\xE2\xE0\xF2\xFC \xF1\xF2\xF0\xEE\xEA\xE8 \xE2...";
// "Automatic detection of the file type"
#define KM_AUTO_FILTER                                                             \
  "\xC0\xE2\xF2\xEE\xEE\xEF\xF0\xE5\xE4\xE5\xEB\xE5\xED\xE8\xE5 \xF2\xE8\xEF\xE0 " \
  "\xF4\xE0\xE9\xEB\xE0|*.cmp"
constexpr const char* kCmpSaveFilter = KM_AUTO_FILTER;
// The fifth, after the four kinds: "Kelmaris: all strings", every record to the end.
constexpr const char* kCmpOpenFilter = KM_AUTO_FILTER
    "|Kelmaris \"itemgen.cmp\"|*.cmp|Kelmaris \"treasure.cmp\"|*.cmp|Kelmaris \"mono.cmp\"|*.cmp"
    "|Kelmaris: \xE2\xF1\xE5 \xF1\xF2\xF0\xEE\xEA\xE8 (*.cmp)|*.cmp";
#undef KM_AUTO_FILTER
// "Text documents (*.txt)", then the translators' formats, after it: "UTF-8
// text", "gettext translation", "CSV table". The filter index is the format:
// see TextFormatOfFilter.
constexpr const char* kTextFilter =
    "\xD2\xE5\xEA\xF1\xF2\xEE\xE2\xFB\xE5 \xE4\xEE\xEA\xF3\xEC\xE5\xED\xF2\xFB (*.txt)|*.txt"
    "|\xD2\xE5\xEA\xF1\xF2 UTF-8 (*.txt)|*.txt"
    "|\xCF\xE5\xF0\xE5\xE2\xEE\xE4 gettext (*.po)|*.po"
    "|\xD2\xE0\xE1\xEB\xE8\xF6\xE0 CSV (*.csv)|*.csv";
constexpr std::uint32_t kSaveOptions = kOfnHideReadOnly | kOfnOverwritePrompt | kOfnPathMustExist;

TFileDialog* AddDialog(TForm& form, const char* title, const char* filter, const char* extension,
                       bool isOpen, std::uint32_t options) {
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

}  // namespace

TMainForm& NewMainForm() {
  auto owned = std::make_unique<TMainForm>();
  TMainForm& main = *owned;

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

  main.SaveDialog = AddDialog(form, kSaveTitle, kCmpSaveFilter, "cmp", false, kSaveOptions);
  main.ImportDialog = AddDialog(form, kImportTitle, kTextFilter, "txt", true, 0);
  main.OpenDialog = AddDialog(form, kOpenTitle, kCmpOpenFilter, "cmp", true, 0);
  main.ExportDialog = AddDialog(form, kExportTitle, kTextFilter, "txt", false, kSaveOptions);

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

  main.SaveFileButton->OnClick = MakeOnClick<&TMainForm::SaveFileClick>(&main);
  main.OpenFileButton->OnClick = MakeOnClick<&TMainForm::OpenFileClick>(&main);
  main.ImportStringsButton->OnClick = MakeOnClick<&TMainForm::ImportStringsClick>(&main);
  main.MailMeButton->OnClick = MakeOnClick<&TMainForm::MailMeClick>(&main);
  main.ExitButton->OnClick = MakeOnClick<&TMainForm::ExitClick>(&main);
  main.ExportStringsButton->OnClick = MakeOnClick<&TMainForm::ExportStringsClick>(&main);

  // The window system creates the window as the steps above describe it,
  // centres it on the primary screen and fixes its size.
  form.CanResize = false;
  Ui().CreateWindows(form);
  for (TFileDialog* dialog :
       {main.SaveDialog, main.ImportDialog, main.OpenDialog, main.ExportDialog}) {
    dialog->OwnerWindow = form.Handle;
  }
  return main;
}

void TMainForm::MailMeClick(TControl*) {
  Ui().OpenLink(*Form,
                std::string("mailto:") + ContactAddress + "?subject=\"KM Translation Tool\"");
}

void TMainForm::ExitClick(TControl*) { Form->PostClose(); }

TTextFormat TMainForm::TextFormatOfFilter(std::int32_t filterIndex) {
  switch (filterIndex) {
    case 2:
      return TTextFormat::Utf8;
    case 3:
      return TTextFormat::Po;
    case 4:
      return TTextFormat::Csv;
    default:
      return TTextFormat::Plain;
  }
}

TTextOptions TMainForm::TextOptions() {
  TTextOptions options;
  const TCodePage* shown = TCodePage::Find(Ui().TextCodePage());
  options.codePage = shown != nullptr ? shown : &TCodePage::Default();
  options.generator = "kmtools " KMTOOLS_VERSION;
  options.created = static_cast<std::int64_t>(std::time(nullptr));
  return options;
}

void TMainForm::ShowFindings(const std::string& report, const TFindings& findings) {
  if (findings.empty() && report.empty()) return;
  std::string text = report;
  if (!text.empty()) {
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    text += ".";
  }
  for (const TFinding& finding : findings) {
    if (!text.empty()) text += "\n\n";
    text += finding.message + ".";
    text[text.size() - finding.message.size() - 1] =
        static_cast<char>(std::toupper(static_cast<unsigned char>(finding.message[0])));
  }
  Form->ShowMessage(text, report.empty() ? TMessageIcon::Warning : TMessageIcon::Information);
}

void TMainForm::RunCommand(const std::function<void()>& body) {
  try {
    body();
  } catch (const platform::FileError& error) {
    std::string text = error.what();
    text[0] = static_cast<char>(text[0] - 'a' + 'A');  // "cannot ..." begins a sentence here
    Form->ShowError(text);
  } catch (const TTextError& error) {
    Form->ShowError(error.what());  // each problem names the file and the place
  } catch (const std::exception& error) {
    Form->ShowError(std::string("The command failed: ") + error.what());
  }
}
