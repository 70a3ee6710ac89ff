// "Import strings": puts the lines of a strings text file into the list from the top.
#include "app/main_form.h"
#include "app/opened_file.h"
#include "platform/files.h"
#include "textfile/text_formats.h"

void TMainForm::ImportStringsClick(TControl*) {
  RunCommand([this] {
    ImportDialog->InitialDir = OpenDialog->InitialDir;
    ImportDialog->FileName = OpenedFileName + ".txt";
    if (!ImportDialog->Execute()) return;
    if (!platform::FileExists(ImportDialog->FileName)) return;
    // The whole file is read before the list changes: a failed read changes nothing.
    TImportedTexts imported =
        ImportTexts(TTextFormat::Plain, platform::ReadWholeFile(ImportDialog->FileName));
    for (std::size_t n = 0; n < imported.lines.size(); ++n) {
      StringListBox->SetLine(n, imported.lines[n]);
    }
  });
}
