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
    const std::string path = ImportDialog->FileName;
    if (!platform::FileExists(path)) return;
    // The whole file is read before the list changes: a failed read changes nothing.
    TImportedTexts imported = platform::NamingTheFile("read", path, [&] {
      return ImportTexts(TTextFormat::Plain, platform::ReadWholeFile(path), path);
    });
    for (std::size_t n = 0; n < imported.lines.size(); ++n) {
      StringListBox->SetLine(n, imported.lines[n]);
    }
    ShowFindings(imported.findings);
  });
}
