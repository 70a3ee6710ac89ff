/*
 * Reads translated texts into a table and writes the table out, or hands a whole folder to
 * TFolderTexts. Everything that can refuse runs first: PrepareImport checks the paths, lets
 * ImportTexts open the table and read the texts, and gathers the findings in the run. Import saves
 * only when that passes, and otherwise returns an error with the output untouched.
 */
#include <deque>

#include "kmcmp/commands.h"
#include "kmcmp/options.h"
#include "platform/files.h"

namespace kmcmp {

namespace {

int ImportFolder(TRun& run) {
  if (run.o.output == kStandard) {
    throw TUsageError{"import of a game's folder writes a table per table: -o names the folder"};
  }
  TFolderTexts game(run, true);
  return WriteGameOrNone(run, game, run.o.output, true);
}

}  // namespace

void DefineImport(CLI::App& command, TOptions& o) {
  DefineTexts(command, o);
  command
      .add_option("-o,--output", o.output,
                  ".cmp file to write (may be FILE; - for standard output); for a folder, the "
                  "folder to write the tables into")
      ->required();
  command.add_flag("--force", o.force,
                   "write even a table that would not read back with the records and texts "
                   "meant");
  command.add_flag("--strict", o.strict, "treat warnings as errors and write nothing");
}

TImport ImportTexts(TRun& run) {
  const TOptions& o = run.o;
  run.RefuseStandardInputTwice();
  const TTextFormat format = FormatFor(o.format, o.textsPath);
  if (RowOf(format).ExportOnly()) {
    throw TUsageError{kTemplateHoldsNone};
  }
  // Only the name is judged, and only without --format: a stated format lets a file with a table's
  // name be read as text.
  if (o.format.empty() && IsTableName(o.textsPath)) {
    throw TUsageError{"'" + o.textsPath +
                      "' is a table, not a text file: export its texts first, or give it to "
                      "export as --translation"};
  }
  const TTextOptions options = run.TextOptions();
  TCheckOptions checks = run.CheckOptions();
  run.OpenTable();
  TImport imported = run.translation.Import(o.textsPath, format, options, checks);
  // Kept in the run because TFolderTexts::PrepareTogether passes them on with the translation when
  // it compares the tables.
  run.textLines = std::move(imported.lineOf);
  if (!imported.report.empty()) run.console.WriteMessage(run.told + imported.report + "\n");
  return imported;
}

bool PrepareImport(TRun& run) {
  const TOptions& o = run.o;
  run.RefuseStandardInputTwice();
  run.RefuseToOverwriteInputs(o.output, &o.path);
  TImport imported = ImportTexts(run);
  run.Add(std::move(imported.findings));
  TNoProgress quiet;
  // What saving would lose is worked out before anything is written, so that TellOrRefuse weighs
  // it together with the findings of the import.
  run.Add(run.translation.SaveLosses(quiet));
  return run.TellOrRefuse();
}

int Import(TRun& run) {
  if (IsFolderArgument(run.o.path)) return ImportFolder(run);
  if (!PrepareImport(run)) return kKmcmpError;
  TNoProgress quiet;
  run.translation.Save(run.o.output, quiet);
  WriteTableReport(run);
  return kKmcmpOk;
}

}  // namespace kmcmp
