// "Export strings": writes the list's lines to a strings text file.
#include "app/main_form.h"
#include "app/opened_file.h"
#include "platform/files.h"
#include "textfile/text_formats.h"

void TMainForm::ExportStringsClick(TControl*) {
  RunCommand([this] {
    ExportDialog->InitialDir = OpenDialog->InitialDir;
    ExportDialog->FileName = OpenedFileName + ".txt";
    if (!ExportDialog->Execute()) return;
    TExportTexts texts{StringListBox->Count(), [this](std::size_t i) -> std::string_view {
                         return StringListBox->Line(i);
                       }};
    const std::string& path = ExportDialog->FileName;
    platform::NamingTheFile("write", path, [&] {
      platform::ReplaceFileContents(path, ExportTexts(TTextFormat::Plain, texts));
    });
  });
}
