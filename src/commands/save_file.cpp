// "Save file": writes the opened table with the list's lines as its texts.
#include "app/main_form.h"
#include "stringtable/model.h"
#include "stringtable/writer.h"

void TMainForm::SaveFileClick(TControl*) {
  RunCommand([this] {
    SaveDialog->InitialDir = OpenDialog->InitialDir;
    SaveDialog->FileName = OpenedFileName;
    if (!SaveDialog->Execute()) return;
    // The file is replaced only once the new one is complete.
    SaveStringTable(SaveDialog->FileName, FileRecords, TrailerWords, StringListBox->Lines(),
                    *ProgressBar);
  });
}
