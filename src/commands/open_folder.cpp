#include "commands/open_folder.h"

#include "commands/bar_progress.h"
#include "commands/command_messages.h"
#include "platform/paths.h"
#include "translation/game.h"
#include "translation/kinds.h"

namespace {

// A finding of one table among several, worded with the table's name first.
TFinding OfTable(const std::string& table, const TFinding& finding) {
  return {TFindingKind::Told, 0, table + ": " + Worded(finding), finding.severity};
}

// The question before a save, of the losses and errors found: "" when none were.
std::string SaveQuestion(const TFindings& losses, const TFindings& errors) {
  if (losses.empty() && errors.empty()) return "";
  // The two lists share the lines of a box that fits the screen.
  const std::size_t lines = (kBoxLines - 9) / (losses.empty() || errors.empty() ? 1 : 2);
  std::string question;
  if (!losses.empty()) {
    question += "Saved, these tables would not read back as they are now.\n\n" +
                BoxMessage("", losses, lines) + "\n\n";
  }
  if (!errors.empty()) {
    question += "The checks find errors that may break the game.\n\n" +
                BoxMessage("", errors, lines) + "\n\n";
  }
  return question + "Save them anyway?";
}

}  // namespace

void TFolderCommand::Click(const std::function<bool()>& keepEdits) {
  RunCommand(window_.Window(), [&] {
    if (!keepEdits()) return;
    if (!window_.Choose(dialog_)) return;
    OpenPath(dialog_.FileName);
  });
}

void TFolderCommand::OpenPath(const std::string& folder) {
  TForm& form = window_.Window();
  RunCommand(form, [&] {
    if (GameTables(folder).empty()) {
      form.ShowError("'" + folder +
                     "' holds no table (no file whose name ends .cmp): " + "nothing was opened.");
      return;
    }
    TProgressBar& bar = window_.Bar();
    const std::uint32_t barMaximum = bar.Maximum(), barPosition = bar.Position();
    TBarProgress progress(bar);
    std::vector<TGameFinding> missing;
    try {
      // Each table of the kind its name tells, as the Open dialog's first filter reads them.
      missing = window_.Tables().OpenFolder(folder, *KindRowOfFilter(1), progress);
    } catch (...) {
      bar.SetRange(barMaximum);
      bar.SetPosition(barPosition);
      throw;
    }
    TFindings told;
    const TWorkspace& workspace = window_.Tables().Workspace();
    for (const TGameFinding& one : missing) {
      told.push_back(OfTable(workspace.Table(one.table).name, one.finding));
    }
    if (!told.empty()) ShowFindings(form, "", told);
  });
}

bool TFolderCommand::MayWrite() {
  TWorkspace& workspace = window_.Tables().Workspace();
  TBarProgress progress(window_.Bar());
  TFindings losses, errors;
  for (const TGameFinding& one : workspace.SaveLosses(progress)) {
    losses.push_back(OfTable(workspace.Table(one.table).name, one.finding));
  }
  for (std::size_t k = 0; k < workspace.Count(); ++k) {
    if (!workspace.Translation(k).HasUnsavedChanges()) continue;
    for (const TFinding& finding : workspace.Translation(k).Check(window_.CheckOptions())) {
      if (finding.severity == TSeverity::Error) {
        errors.push_back(OfTable(workspace.Table(k).name, finding));
      }
    }
  }
  const std::string question = SaveQuestion(losses, errors);
  return question.empty() || window_.Window().Ask(question, TMessageButtons::YesNo,
                                                  TMessageIcon::Warning) == TAnswer::Yes;
}

bool TFolderCommand::Save() {
  bool saved = false;
  RunCommand(window_.Window(), [this, &saved] {
    if (!window_.TakeViewText()) return;  // a line typed in the view goes first
    if (!MayWrite()) return;
    // All or none: the workspace puts back the tables written before one that fails.
    TBarProgress progress(window_.Bar());
    window_.Tables().Workspace().SaveChanged(progress);
    saved = true;
  });
  return saved;
}

bool TFolderCommand::SaveAs() {
  bool saved = false;
  RunCommand(window_.Window(), [this, &saved] {
    if (!window_.TakeViewText()) return;
    if (!window_.Choose(dialog_) || !MayWrite()) return;
    TBarProgress progress(window_.Bar());
    window_.Tables().Workspace().SaveInto(dialog_.FileName, progress);
    saved = true;
  });
  return saved;
}

bool TFolderCommand::KeepEdits() {
  if (!window_.TakeViewText()) return false;  // a line typed in the view is an edit too
  const std::size_t edited = window_.Tables().Workspace().WithUnsavedEdits().size();
  if (edited == 0) return true;
  const std::string tables = edited == 1 ? "1 table" : std::to_string(edited) + " tables";
  switch (window_.Window().Ask("Save changes to " + tables + " of " +
                                   std::string(FileNameOf(window_.Tables().Folder())) + "?",
                               TMessageButtons::YesNoCancel)) {
    case TAnswer::Yes:
      return Save();
    case TAnswer::No:
      return true;
    case TAnswer::Cancel:
    case TAnswer::Ok:
      return false;
  }
  return false;
}
