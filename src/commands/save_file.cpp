// "Save file": writes the opened table with the list's lines as its texts.
#include "app/main_form.h"
#include "app/opened_file.h"
#include "commands/bar_progress.h"
#include "platform/file_error.h"
#include "stringtable/writer.h"

void TMainForm::SaveFileClick(TControl*) {
  RunCommand([this] {
    SaveDialog->InitialDir = OpenDialog->InitialDir;
    SaveDialog->FileName = OpenedFileName;
    if (!SaveDialog->Execute()) return;
    // Record i carries line i; the file is replaced only once the new one is complete.
    TBarProgress progress(*ProgressBar);
    const std::string& path = SaveDialog->FileName;
    platform::NamingTheFile("write", path, [&] {
      SaveStringTable(
          path, FileRecords, TrailerWords,
          [this](std::size_t i) -> std::string_view { return StringListBox->Line(i); }, progress);
    });
  });
}
