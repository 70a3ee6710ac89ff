// import and check of a game's folder: the texts of a folder of them read
// into its tables, and the checks of the whole game across them.
#include <algorithm>
#include <deque>

#include "kmcmp/commands.h"
#include "translation/checks.h"

namespace kmcmp {

namespace {

// The consistency of the whole game, once each table's texts are read (each
// without it, so that none is told twice): each told at the first record it
// names, and counted in its table's row. Returns how many.
std::size_t TellGameConsistency(TRun& run, std::deque<TTableRun>& runs,
                                std::vector<TTableCounts>& rows, bool importing) {
  std::vector<TTranslationOf> translations;
  std::vector<std::size_t> tableOf;
  for (std::size_t k = 0; k < runs.size(); ++k) {
    const TOpenTranslation& table = runs[k].run.translation;
    for (std::size_t i = 0; i < table.RecordCount() && !runs[k].o.textsPath.empty(); ++i) {
      if (!table.IsSet(i)) continue;
      translations.push_back({table.Source(i), table.Line(i), i + 1, rows[k].table});
      tableOf.push_back(k);
    }
  }
  std::vector<TInconsistency> found =
      CheckConsistency(translations, *TCodePage::Find(run.o.codePage));
  for (TInconsistency& one : found) {
    TTableRun& table = runs[tableOf[one.first]];
    TFinding finding{TFindingKind::Check, 0, std::move(one.message)};
    finding.key = "consistency";
    finding.record = translations[one.first].record;
    finding.file = table.run.files.Shown(table.o.textsPath, true);
    const std::vector<std::uint32_t>& lines = table.run.textLines;
    finding.line = finding.record <= lines.size() ? lines[finding.record - 1] : 0;
    if (importing) {
      run.console.WriteMessage(table.run.told + Worded(finding) + "\n");
    } else {
      run.console.WriteText(Worded(finding) + "\n");
    }
    rows[tableOf[one.first]].warnings += 1;
  }
  return found.size();
}

}  // namespace

bool ReadFolderTexts(TRun& run, std::deque<TTableRun>& runs, std::vector<TTableCounts>& rows,
                     TFolderProgress& progress, bool importing) {
  if (!IsFolderArgument(run.o.textsPath)) {
    throw TUsageError{"the texts of a game's folder are a folder of them, one per table"};
  }
  TTranslationFolder texts(run.o.textsPath, false);
  const std::vector<TGameTable> tables = TablesOf(run);
  bool passed = true;
  const std::vector<std::string>& skipped = run.o.skipChecks;
  const bool wholeGame = std::find(skipped.begin(), skipped.end(), "consistency") == skipped.end();
  for (const TGameTable& table : tables) {
    TOptions to = TableOptions(run.o, table);
    if (wholeGame) to.skipChecks.emplace_back("consistency");  // told of the game as a whole
    to.textsPath = texts.For(table);
    if (importing) to.output = PathIn(run.o.output, table.name);
    TTableRun& added = runs.emplace_back(to, run.console);
    progress.Clear();
    if (to.textsPath.empty()) {
      if (importing) added.run.RefuseToOverwriteInputs(added.o.output, &added.o.path);
      added.run.OpenTable();
      added.run.Tell();
      run.console.WriteMessage(added.run.told + "note: no translation (" + texts.Named(table) +
                               (importing ? "): copied unchanged\n" : "): not checked\n"));
    } else if (importing) {
      passed = PrepareImport(added.run) && passed;
    } else {
      passed = TellChecks(added.run).errors == 0 && passed;
    }
    rows.push_back(CountsOf(table.name, added.run.translation, added.run.findings));
    progress.Show("read", rows.size(), tables.size(), table.name);
  }
  progress.Clear();
  TellOfNoTable(run, texts, tables);
  const std::size_t warnings = wholeGame ? TellGameConsistency(run, runs, rows, importing) : 0;
  if (importing && run.o.strict && warnings != 0) {
    run.console.WriteMessage("kmcmp: nothing written: --strict and " +
                             Counted(warnings, "warning", "warnings") + " of the whole game\n");
    passed = false;
  }
  return passed;
}

}  // namespace kmcmp
