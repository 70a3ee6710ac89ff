#include "commands/open_folder.h"

#include "commands/bar_progress.h"
#include "commands/command_messages.h"
#include "platform/paths.h"
#include "translation/game.h"
#include "translation/kinds.h"
#include "translation/verdict.h"

namespace {

// A finding of one table among several, worded with the table's name first.
TFinding OfTable(const std::string& table, const TFinding& finding) {
  return {TFindingKind::Told, 0, table + ": " + Worded(finding), finding.severity};
}

// The same, keeping what it is, for the verdict before a save: placed in
// its table ("Меню.cmp:2: record 2: error: ...").
TFinding InTable(const std::string& table, TFinding finding) {
  finding.file = table;
  if (finding.kind == TFindingKind::Check) finding.line = finding.record;
  return finding;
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
  TFindings found;
  for (TGameFinding& one : workspace.SaveLosses(progress)) {
    found.push_back(InTable(workspace.Table(one.table).name, std::move(one.finding)));
  }
  for (std::size_t k = 0; k < workspace.Count(); ++k) {
    if (!workspace.Translation(k).HasUnsavedChanges()) continue;
    for (TFinding& finding : workspace.Translation(k).Check(window_.CheckOptions())) {
      found.push_back(InTable(workspace.Table(k).name, std::move(finding)));
    }
  }
  const std::size_t tables = workspace.Unsaved().size();
  return GoesOn(window_.Window(), VerdictOn(found, {.step = TVerdictStep::Save, .tables = tables}));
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
    window_.Tables().SaveInto(dialog_.FileName, progress);
    saved = true;
  });
  return saved;
}

bool TFolderCommand::KeepEdits() {
  if (!window_.TakeViewText()) return false;  // a line typed in the view is an edit too
  const std::size_t edited = window_.Tables().Workspace().WithUnsavedEdits().size();
  if (edited == 0) return true;
  const std::string tables = edited == 1 ? "1 table" : std::to_string(edited) + " tables";
  return AskToSaveChanges(window_.Window(),
                          tables + " of " + std::string(FileNameOf(window_.Tables().Folder())),
                          [this] { return Save(); });
}
