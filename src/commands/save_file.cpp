// "Save file": writes the opened table with the working texts as its records'
// texts, asking first when the new table would not read back as it is meant.
#include "app/main_form.h"
#include "commands/bar_progress.h"

void TMainForm::SaveFileClick(TControl*) {
  RunCommand([this] {
    SaveDialog->InitialDir = OpenDialog->InitialDir;
    SaveDialog->FileName = Translation.OpenedFileName;
    if (!SaveDialog->Execute()) return;
    TBarProgress progress(*ProgressBar);
    TFindings losses = Translation.SaveLosses(progress);
    if (!losses.empty() &&
        Form->Ask("The saved table would not read back as it is now.\n\n" +
                      FindingsMessage("", losses) + "\n\nSave it anyway?",
                  TMessageButtons::YesNo, TMessageIcon::Warning) != TAnswer::Yes) {
      return;
    }
    // The file is replaced only once the new one is complete.
    Translation.Save(SaveDialog->FileName, progress);
  });
}
