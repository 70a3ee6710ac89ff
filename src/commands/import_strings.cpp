// "Import strings": puts the lines of a text file into the working texts from
// the top, or a PO or CSV file's translations into the lines of their
// records (a name ending .po or .csv is read so whatever the filter), asking
// first when that replaces hand edits no Save has written, and tells in one
// box what the import, its checks and a save would find.
#include "app/main_form.h"
#include "platform/files.h"
#include "stringtable/progress.h"

void TMainForm::ImportStringsClick(TControl*) {
  RunCommand([this] {
    if (!TakeViewText()) return;  // a line typed in the view goes first
    ImportDialog->FileName = Translation.OpenedFileName + ".txt";
    if (!Choose(*ImportDialog)) return;
    const std::string path = ImportDialog->FileName;
    if (!platform::FileExists(path)) return;
    const TTextFormat format = FormatOfChosenFile(path, ImportDialog->FilterIndex);
    if (RowOf(format).ExportOnly()) {
      Form->ShowError("'" + path +
                      "' is a PO template (.pot), which holds no translations: translate it "
                      "into a .po file first.");
      return;
    }
    // Hand edits no Save has written are the one copy of that work: asked about first.
    auto mayReplace = [this](std::size_t edited) {
      return Form->Ask(
                 "Import replaces " + Counted(edited, "line", "lines") + " you edited. Go on?",
                 TMessageButtons::YesNo) == TAnswer::Yes;
    };
    // The whole file is read before a line changes: a failed read changes nothing.
    TImport imported = Translation.Import(path, format, TextOptions(), CheckOptions(), mayReplace);
    if (imported.declined) return;  // the list shows the lines it changed as they change

    TNoProgress quiet;
    TFindings findings = std::move(imported.findings);
    for (TFinding& loss : Translation.SaveLosses(quiet)) findings.push_back(std::move(loss));
    ShowFindings(imported.report, findings);
  });
}
