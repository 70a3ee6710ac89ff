// "Import strings": puts the lines of a text file into the working texts from
// the top, or a PO or CSV file's translations into the lines of their
// records, and tells in one box what the import, its checks and a save
// would find.
#include "app/main_form.h"
#include "platform/files.h"
#include "stringtable/progress.h"

void TMainForm::ImportStringsClick(TControl*) {
  RunCommand([this] {
    ImportDialog->InitialDir = OpenDialog->InitialDir;
    ImportDialog->FileName = Translation.OpenedFileName + ".txt";
    if (!ImportDialog->Execute()) return;
    const std::string path = ImportDialog->FileName;
    if (!platform::FileExists(path)) return;
    // The whole file is read before a line changes: a failed read changes nothing.
    TImport imported = Translation.Import(path, FormatOfFilter(ImportDialog->FilterIndex),
                                          TextOptions(), CheckOptions());
    for (std::size_t i = 0; i < imported.linesFromTop; ++i) {
      StringListBox->SetLine(i, Translation.Line(i));
    }
    for (std::uint32_t i : imported.records) StringListBox->SetLine(i, Translation.Line(i));

    TNoProgress quiet;
    TFindings findings = std::move(imported.findings);
    for (TFinding& loss : Translation.SaveLosses(quiet)) findings.push_back(std::move(loss));
    ShowFindings(imported.report, findings);
  });
}
