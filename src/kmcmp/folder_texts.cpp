// import and check of a game's folder: the texts of a folder of them read
// into its tables, and the checks of the whole game across them.
#include <algorithm>

#include "kmcmp/commands.h"
#include "platform/files.h"
#include "translation/verdict.h"

namespace kmcmp {

TFolderTexts::TFolderTexts(TRun& run, bool importing)
    : TToldGameJob(run.console), run_(run), importing_(importing) {
  if (!IsFolderArgument(run.o.textsPath)) {
    throw TUsageError{"the texts of a game's folder are a folder of them, one per table"};
  }
  texts_.emplace(run.o.textsPath, false);
  tables_ = TablesOf(run);
  const std::vector<std::string>& skipped = run.o.skipChecks;
  wholeGame_ = std::find(skipped.begin(), skipped.end(), "consistency") == skipped.end();
}

bool TFolderTexts::Prepare(std::size_t k) {
  const TGameTable& table = tables_[k];
  TOptions to = TableOptions(run_.o, table);
  if (wholeGame_) to.skipChecks.emplace_back("consistency");  // told of the game as a whole
  to.textsPath = texts_->For(table);
  if (importing_) to.output = PathIn(run_.o.output, table.name);
  TTableRun& added = runs_.emplace_back(to, run_.console);
  progress.Clear();
  bool passed = true;
  if (to.textsPath.empty()) {
    if (importing_) added.run.RefuseToOverwriteInputs(added.o.output, &added.o.path);
    added.run.OpenTable();
    added.run.Tell();
    run_.console.WriteMessage(added.run.told + "note: no translation (" + texts_->Named(table) +
                              (importing_ ? "): copied unchanged\n" : "): not checked\n"));
  } else if (importing_) {
    passed = PrepareImport(added.run);
  } else {
    passed = TellChecks(added.run).errors == 0;
  }
  rows.push_back(CountsOf(table.name, added.run.translation, added.run.findings));
  return passed;
}

bool TFolderTexts::PrepareTogether() {
  progress.Clear();
  TellOfNoTable(run_, *texts_, tables_);
  if (!wholeGame_) return true;
  std::vector<TGameTranslation> translations;
  for (TTableRun& table : runs_) {
    const bool read = !table.o.textsPath.empty();
    translations.push_back(
        {std::string(FileNameOf(table.o.path)), read ? &table.run.translation : nullptr,
         read ? table.run.files.Shown(table.o.textsPath, true) : "", table.run.textLines});
  }
  TFindings found;
  for (TGameFinding& one : GameConsistency(translations, *TCodePage::Find(run_.o.codePage))) {
    const std::string line = Worded(one.finding) + "\n";
    if (importing_) {
      run_.console.WriteMessage(runs_[one.table].run.told + line);
    } else {
      run_.console.WriteText(line);
    }
    rows[one.table].warnings += 1;
    found.push_back(std::move(one.finding));
  }
  if (!importing_ || !VerdictOn(found, {run_.o.strict, false}).Refuses()) return true;
  run_.console.WriteMessage("kmcmp: nothing written: --strict and " +
                            Counted(found.size(), "warning", "warnings") + " of the whole game\n");
  return false;
}

void TFolderTexts::Write(std::size_t k) {
  TTableRun& table = runs_[k];
  TNoProgress quiet;
  if (!table.o.textsPath.empty()) {
    table.run.translation.Save(table.o.output, quiet);
  } else if (!platform::IsSameFile(table.o.output, table.o.path)) {
    table.run.files.Write(table.o.output, table.run.translation.FileRecords.Bytes());
  }
}

void TFolderTexts::Done(const char* did, std::size_t k) {
  progress.Show(did, k + 1, tables_.size(), tables_[k].name);
}

}  // namespace kmcmp
