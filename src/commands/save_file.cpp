// "Save file": writes the opened table with the working texts as its records'
// texts, asking first when the new table would not read back as it is meant
// or the checks find errors in its texts. Ctrl+S writes the file saved last
// again; Ctrl+Shift+S is Save file.
#include "app/main_form.h"
#include "commands/bar_progress.h"
#include "commands/command_messages.h"
#include "platform/paths.h"

namespace {

// What a name this program proposes for a translation holds before its extension.
constexpr std::string_view kTranslatedMark = ".translated";

// The name the first Save of `opened` proposes: beside it and never the game's
// own table, so that accepting every proposal cannot write over it
// ("treasure.cmp": "treasure.translated.cmp"). The window knows no language,
// so the name says what the file is, not which language it holds. A file
// named so is a translation already, and is proposed itself.
std::string TranslationBeside(const std::string& opened) {
  if (opened.empty()) return opened;
  const std::size_t nameStart = opened.size() - FileNameOf(opened).size();
  const std::size_t dot = opened.rfind('.');
  if (dot == std::string::npos || dot <= nameStart) {
    return opened + std::string(kTranslatedMark) + ".cmp";  // as the Save dialog's filter names
  }
  const std::string stem = opened.substr(0, dot);
  if (stem.size() >= kTranslatedMark.size() &&
      AsciiLowered(stem.substr(stem.size() - kTranslatedMark.size())) == kTranslatedMark) {
    return opened;
  }
  return stem + std::string(kTranslatedMark) + opened.substr(dot);
}

}  // namespace

void TMainForm::SaveFileClick(TControl*) {
  RunCommand(*Form, [this] {
    if (!TakeViewText()) return;  // a line typed in the view goes first
    // A table is written as the one read with the list's lines as its texts:
    // with none read there is nothing to write them into.
    if (Table().OpenedFileName.empty()) {
      Form->ShowMessage(kOpenFirstMessage, TMessageIcon::Information);
      return;
    }
    SaveDialog->FileName = SaveName();
    if (!Choose(*SaveDialog)) return;
    SaveTo(SaveDialog->FileName);
  });
}

void TMainForm::SaveClick() {
  if (!TakeViewText()) return;  // a line typed in the view goes first
  // Before the first save of the opened table there is no file to write
  // again: Save file, with its dialog (or its message when nothing is open).
  if (savedFileName_.empty() || Table().OpenedFileName.empty()) {
    SaveFileButton->Click();
    return;
  }
  const std::string path = savedFileName_;
  RunCommand(*Form, [&] { SaveTo(path); });
}

std::string TMainForm::SaveName() const {
  return savedFileName_.empty() ? TranslationBeside(Table().OpenedFileName) : savedFileName_;
}

bool TMainForm::SaveTo(const std::string& path) {
  if (Table().OpenedFileName.empty()) return false;  // as Save file tells
  TBarProgress progress(*ProgressBar);
  TFindings losses = Table().SaveLosses(progress);
  TFindings errors = Table().Check(CheckOptions());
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
  Table().Save(path, progress);
  savedFileName_ = path;
  RememberFile(path);
  return true;
}
