// "Export strings": writes the list's lines to a strings text file.
#include "app/main_form.h"
#include "platform/files.h"
#include "stringtable/model.h"
#include "textfile/strings_text.h"

void TMainForm::ExportStringsClick(TControl*) {
  RunCommand([this] {
    ExportDialog->InitialDir = OpenDialog->InitialDir;
    ExportDialog->FileName = OpenedFileName + ".txt";
    if (!ExportDialog->Execute()) return;
    platform::ReplaceFileContents(ExportDialog->FileName,
                                  EncodeStringsText(StringListBox->Lines()));
  });
}
