// "Export strings": writes the working texts to a text file: the strings text
// file, UTF-8 text, or, with the opened file's texts as sources, PO or CSV;
// a name ending .po, .pot or .csv is written as that whatever the filter.
#include "commands/export_strings.h"

#include "commands/command_messages.h"

void TExportCommand::Click() {
  RunCommand(window_.Window(), [this] {
    if (!window_.TakeViewText()) return;  // a line typed in the view goes first
    TOpenTranslation& table = window_.Table();
    dialog_.FileName = table.OpenedFileName + ".txt";
    if (!window_.Choose(dialog_)) return;
    const std::string& path = dialog_.FileName;
    table.Export(path, FormatOfChosenFile(path, dialog_.FilterIndex), window_.TextOptions());
  });
}
