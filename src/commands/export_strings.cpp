// "Export strings": writes the working texts to a text file: the strings text
// file, UTF-8 text, or, with the opened file's texts as sources, PO or CSV.
#include "app/main_form.h"

void TMainForm::ExportStringsClick(TControl*) {
  RunCommand([this] {
    ExportDialog->InitialDir = OpenDialog->InitialDir;
    ExportDialog->FileName = Translation.OpenedFileName + ".txt";
    if (!ExportDialog->Execute()) return;
    Translation.Export(ExportDialog->FileName, FormatOfFilter(ExportDialog->FilterIndex),
                       TextOptions());
  });
}
