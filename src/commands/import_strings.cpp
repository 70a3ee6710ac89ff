// "Import strings": puts the lines of a text file into the list from the top,
// or a PO or CSV file's translations into the lines of their records.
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
      return ImportTexts(
          TextFormatOfFilter(ImportDialog->FilterIndex), platform::ReadWholeFile(path), path,
          FileRecords.Count(), [](std::size_t i) { return FileRecords.Text(i); }, TextOptions());
    });
    if (imported.positional) {
      for (std::size_t n = 0; n < imported.lines.size(); ++n) {
        StringListBox->SetLine(n, imported.lines[n]);
      }
    } else {
      for (std::size_t n = 0; n < imported.translations.size(); ++n) {
        if (imported.translations[n]) StringListBox->SetLine(n, *imported.translations[n]);
      }
    }
    ShowFindings(imported.report, imported.findings);
  });
}
