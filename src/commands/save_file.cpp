// "Save file": writes the opened table with the working texts as its records'
// texts, asking first when the new table would not read back as it is meant
// or the checks find errors in its texts. Ctrl+S writes the file saved last
// again; Ctrl+Shift+S is Save file.
#include "commands/save_file.h"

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

void TSaveCommand::Click() {
  TForm& form = window_.Window();
  RunCommand(form, [this, &form] {
    if (!window_.TakeViewText()) return;  // a line typed in the view goes first
    // A table is written as the one read with the list's lines as its texts:
    // with none read there is nothing to write them into.
    if (window_.Table().OpenedFileName.empty()) {
      form.ShowMessage(kOpenFirstMessage, TMessageIcon::Information);
      return;
    }
    dialog_.FileName = SaveName();
    if (!window_.Choose(dialog_)) return;
    SaveTo(dialog_.FileName);
  });
}

void TSaveCommand::SaveAgain() {
  // A game's folder: every table changed, each over its own file, all or none.
  if (folder_.FolderOpen()) {
    folder_.Save();
    return;
  }
  if (!window_.TakeViewText()) return;  // a line typed in the view goes first
  // Before the first save of the opened table there is no file to write
  // again: Save file, with its dialog (or its message when nothing is open),
  // as its button runs it.
  if (savedFileName_.empty() || window_.Table().OpenedFileName.empty()) {
    window_.Window().Dispatch([this] { Click(); });
    return;
  }
  const std::string path = savedFileName_;
  RunCommand(window_.Window(), [&] { SaveTo(path); });
}

std::string TSaveCommand::SaveName() const {
  const std::string& opened = window_.Table().OpenedFileName;
  return savedFileName_.empty() ? TranslationBeside(opened) : savedFileName_;
}

bool TSaveCommand::SaveTo(const std::string& path) {
  TOpenTranslation& table = window_.Table();
  if (table.OpenedFileName.empty()) return false;  // as Save file tells
  TBarProgress progress(window_.Bar());
  TFindings found = table.SaveLosses(progress);
  for (TFinding& finding : table.Check(window_.CheckOptions())) found.push_back(std::move(finding));
  if (!GoesOn(window_.Window(), VerdictOn(found, {.step = TVerdictStep::Save}))) return false;
  // The file is replaced only once the new one is complete.
  table.Save(path, progress);
  savedFileName_ = path;
  window_.RememberFile(path);
  return true;
}

bool TSaveCommand::KeepEdits() {
  // A game's folder: the question counts the edits of every table.
  if (folder_.FolderOpen()) return folder_.KeepEdits();
  TForm& form = window_.Window();
  if (!window_.TakeViewText()) return false;  // a line typed in the view is an edit too
  if (!window_.Table().HasUnsavedEdits()) return true;
  // Named as the file Yes proposes; Yes is Save file, on only when it saved.
  return AskToSaveChanges(form, std::string(FileNameOf(SaveName())), [&] {
    bool saved = false;
    RunCommand(form, [&] {
      dialog_.FileName = SaveName();
      saved = window_.Choose(dialog_) && SaveTo(dialog_.FileName);
    });
    return saved;
  });
}
