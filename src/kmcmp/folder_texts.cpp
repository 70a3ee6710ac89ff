// import and check of a game's folder: the texts of a folder of them read
// into its tables, and the checks of the whole game across them.
#include <algorithm>

#include "kmcmp/commands.h"
#include "platform/files.h"
#include "translation/verdict.h"

namespace kmcmp {

namespace {

// Two tables whose names differ only in case (a.cmp, A.CMP) take one
// translation and would be one file where case is not told apart.
void RefuseOneNameTwice(const std::vector<TGameTable>& tables) {
  std::vector<std::string> names;
  for (const TGameTable& table : tables) names.push_back(table.name);
  if (const auto twice = OneFileTwice(names)) {
    throw TCommandError{"'" + names[twice->first] + "' and '" + names[twice->second] +
                        "' are one table's name in any case: rename one"};
  }
}

}  // namespace

// Settles where the texts come from: a folder fills texts_, a single file of a by-text format
// fills catalog_, and anything else is refused. One of the two is therefore set once the
// constructor returns, which Prepare relies on when it picks a table's texts.
TFolderTexts::TFolderTexts(TRun& run, bool importing)
    : TToldGameJob(run.console), run_(run), importing_(importing), workspace_(run.files) {
  const std::optional<TTextFormat> format = FormatToldByName(run.o.textsPath);
  if (IsFolderArgument(run.o.textsPath)) {
    texts_.emplace(run.o.textsPath, false);
  } else if (format && RowOf(*format).ByText()) {
    catalog_ = run.o.textsPath;
  } else {
    throw TUsageError{
        "the texts of a game's folder are a folder of them, one per table, or one PO, CSV or "
        "TMX file of the whole game"};
  }
  tables_ = TablesOf(run);
  RefuseOneNameTwice(tables_);
  const std::vector<std::string>& skipped = run.o.skipChecks;
  // False when the options skip the consistency check; PrepareTogether then returns before
  // comparing the tables.
  wholeGame_ =
      std::find(skipped.begin(), skipped.end(), KeyOf(TCheck::Consistency)) == skipped.end();
}

// Appends one entry to runs_ and one to rows, so it has to be called for k = 0, 1, 2 and so on in
// order: PrepareTogether uses one index for both, and Done takes the same k into tables_.
bool TFolderTexts::Prepare(std::size_t k) {
  const TGameTable& table = tables_[k];
  TOptions to = TableOptions(run_.o, table);
  if (wholeGame_)
    to.skipChecks.emplace_back(KeyOf(TCheck::Consistency));  // told of the game as a whole
  to.textsPath = texts_ ? texts_->For(table) : catalog_;
  if (importing_) to.output = PathIn(run_.o.output, table.name);
  TTableRun& added = runs_.emplace_back(to, run_.console, &workspace_.Add(table));
  progress.Clear();
  bool passed = true;
  // Empty only with a folder, since a catalog gives every table the same path, so texts_ holds a
  // value in this branch.
  if (to.textsPath.empty()) {
    // PrepareImport makes this check itself, but a table copied without texts doesn't pass through
    // it. The table's own path is handed over as the exception.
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
  if (texts_) TellOfNoTable(run_, *texts_, tables_);
  if (!wholeGame_) return true;
  std::vector<TGameTranslation> translations;
  // A table without texts keeps its place with a null translation. If table 1 were left out, a
  // finding on table 2 would carry index 1 and be told under the wrong run and row.
  for (TTableRun& table : runs_) {
    const bool read = !table.o.textsPath.empty();
    translations.push_back(
        {std::string(FileNameOf(table.o.path)), read ? &table.run.translation : nullptr,
         read ? table.run.files.Shown(table.o.textsPath, true) : "", table.run.textLines});
  }
  TFindings found;
  for (TGameFinding& one : GameConsistency(translations, *run_.Settings().codePage)) {
    const std::string line = Worded(one.finding) + "\n";
    if (importing_) {
      run_.console.WriteMessage(runs_[one.table].run.told + line);
    } else {
      run_.console.WriteText(line);
    }
    // Prepare filled this row before the tables were compared, so the warning has to be added to
    // it now.
    rows[one.table].warnings += 1;
    found.push_back(std::move(one.finding));
  }
  // Only an import can be stopped here; a check has its warnings in rows and goes on.
  if (!importing_ || !VerdictOn(found, {run_.o.strict, false}).Refuses()) return true;
  run_.console.WriteMessage("kmcmp: nothing written: --strict and " +
                            Counted(found.size(), "warning", "warnings") + " of the whole game\n");
  return false;
}

void TFolderTexts::WriteEvery(const std::string& outputFolder) {
  TNoProgress quiet;
  workspace_.SaveInto(outputFolder, quiet, [this](std::size_t k) { Done("wrote", k); });
}

// k counts from 0 and the progress from 1: the first of 12 tables shows as 1 of 12.
void TFolderTexts::Done(const char* did, std::size_t k) {
  progress.Show(did, k + 1, tables_.size(), tables_[k].name);
}

}  // namespace kmcmp
