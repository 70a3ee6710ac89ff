/*
 * Checks a translation against its table, or a folder's tables together, and turns the outcome
 * into an exit code. For one table Check lets TellChecks read the texts, print the findings and
 * tally them, then adds a summary line and the report; warnings alone still give kKmcmpOk.
 */
#include <deque>

#include "kmcmp/commands.h"
#include "kmcmp/options.h"

namespace kmcmp {

namespace {

int CheckFolder(TRun& run) {
  TFolderTexts game(run, false);
  const bool passed = PrepareEveryTable(game);
  WriteReport(run, game.rows);
  return passed ? kKmcmpOk : kKmcmpError;
}

}  // namespace

void DefineCheck(CLI::App& command, TOptions& o) { DefineTexts(command, o); }

TCheckTally TellChecks(TRun& run) {
  TImport imported = ImportTexts(run);
  run.Add(std::move(imported.findings));
  TCheckTally tally;
  std::string out;
  for (const TFinding& finding : run.Told()) {
    if (finding.kind != TFindingKind::Check) {
      run.console.WriteMessage(run.told +
                               (finding.severity == TSeverity::Note ? "note: " : "warning: ") +
                               finding.message + "\n");
      continue;
    }
    out += Worded(finding) + "\n";
    (finding.severity == TSeverity::Error ? tally.errors : tally.warnings) += 1;
    // A set, so a record with three findings counts once in the summary's "in 1 of 20 records".
    tally.records.insert(finding.record);
  }
  // Written in one piece after the loop, so the notes and other warnings come out before it.
  run.console.WriteText(out);
  return tally;
}

int Check(TRun& run) {
  if (IsFolderArgument(run.o.path)) return CheckFolder(run);
  TCheckTally tally = TellChecks(run);
  run.console.WriteText(Counted(tally.errors, "error", "errors") + " and " +
                        Counted(tally.warnings, "warning", "warnings") + " in " +
                        std::to_string(tally.records.size()) + " of " +
                        Counted(run.translation.RecordCount(), "record", "records") + "; " +
                        std::to_string(run.translation.UntranslatedCount()) + " untranslated\n");
  WriteTableReport(run);
  return tally.errors == 0 ? kKmcmpOk : kKmcmpError;
}

}  // namespace kmcmp
