// "Save file": writes the opened table with the working texts as its records'
// texts, asking first when the new table would not read back as it is meant
// or the checks find errors in its texts.
#include "app/main_form.h"
#include "commands/bar_progress.h"

void TMainForm::SaveFileClick(TControl*) {
  RunCommand([this] {
    // A table is written as the one read with the list's lines as its texts:
    // with none read there is nothing to write them into.
    if (Translation.OpenedFileName.empty()) {
      Form->ShowMessage(kOpenFirstMessage, TMessageIcon::Information);
      return;
    }
    SaveDialog->InitialDir = OpenDialog->InitialDir;
    SaveDialog->FileName = Translation.OpenedFileName;
    if (!SaveDialog->Execute()) return;
    SaveTo(SaveDialog->FileName);
  });
}

std::string TMainForm::SaveName() const {
  return savedFileName_.empty() ? Translation.OpenedFileName : savedFileName_;
}

bool TMainForm::SaveTo(const std::string& path) {
  if (Translation.OpenedFileName.empty()) return false;  // as Save file tells
  TBarProgress progress(*ProgressBar);
  TFindings losses = Translation.SaveLosses(progress);
  TFindings errors = Translation.Check(CheckOptions());
  std::erase_if(errors, [](const TFinding& f) { return f.severity != TSeverity::Error; });
  if (!losses.empty() || !errors.empty()) {
    // The two lists share the lines of a box that fits the screen, beside the
    // two headings and the question.
    const std::size_t lines = (kBoxLines - 9) / (losses.empty() || errors.empty() ? 1 : 2);
    std::string question;
    if (!losses.empty()) {
      question += "The saved table would not read back as it is now.\n\n" +
                  BoxMessage("", losses, lines) + "\n\n";
    }
    if (!errors.empty()) {
      question += "The checks find errors that may break the game.\n\n" +
                  BoxMessage("", errors, lines) + "\n\n";
    }
    if (Form->Ask(question + "Save it anyway?", TMessageButtons::YesNo, TMessageIcon::Warning) !=
        TAnswer::Yes) {
      return false;
    }
  }
  // The file is replaced only once the new one is complete.
  Translation.Save(path, progress);
  savedFileName_ = path;
  return true;
}
