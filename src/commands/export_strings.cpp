// "Export strings": writes the working texts to a text file: the strings text
// file, UTF-8 text, or, with the opened file's texts as sources, PO or CSV;
// a name ending .po, .pot or .csv is written as that whatever the filter.
#include "app/main_form.h"

void TMainForm::ExportStringsClick(TControl*) {
  RunCommand([this] {
    if (!TakeViewText()) return;  // a line typed in the view goes first
    ExportDialog->FileName = Translation.OpenedFileName + ".txt";
    if (!Choose(*ExportDialog)) return;
    const std::string& path = ExportDialog->FileName;
    Translation.Export(path, FormatOfChosenFile(path, ExportDialog->FilterIndex), TextOptions());
  });
}
