// "Import strings": puts the lines of a text file into the working texts from
// the top, or a PO or CSV file's translations into the lines of their
// records (a name ending .po or .csv is read so whatever the filter), asking
// first when that replaces hand edits no Save has written, and tells in one
// box what the import, its checks and a save would find.
#include "commands/import_strings.h"

#include "commands/command_messages.h"
#include "platform/files.h"
#include "stringtable/progress.h"

void TImportCommand::Click() {
  TForm& form = window_.Window();
  RunCommand(form, [this, &form] {
    if (!window_.TakeViewText()) return;  // a line typed in the view goes first
    TOpenTranslation& table = window_.Table();
    dialog_.FileName = table.OpenedFileName + ".txt";
    if (!window_.Choose(dialog_)) return;
    const std::string path = dialog_.FileName;
    if (!platform::FileExists(path)) return;
    const TTextFormat format = FormatOfChosenFile(path, dialog_.FilterIndex);
    if (RowOf(format).ExportOnly()) {
      form.ShowError("'" + path +
                     "' is a PO template (.pot), which holds no translations: translate it "
                     "into a .po file first.");
      return;
    }
    // Hand edits no Save has written are the one copy of that work: asked about first.
    auto mayReplace = [&form](std::size_t edited) {
      return form.Ask(ReplacesEditsQuestion(edited), TMessageButtons::YesNo) == TAnswer::Yes;
    };
    // The whole file is read before a line changes: a failed read changes nothing.
    TImport imported =
        table.Import(path, format, window_.TextOptions(), window_.CheckOptions(), mayReplace);
    if (imported.declined) return;  // the list shows the lines it changed as they change

    TNoProgress quiet;
    TFindings findings = std::move(imported.findings);
    for (TFinding& loss : table.SaveLosses(quiet)) findings.push_back(std::move(loss));
    ShowFindings(form, imported.report, VerdictOn(findings, {.step = TVerdictStep::Import}).told);
  });
}
