#include <deque>

#include "kmcmp/commands.h"
#include "kmcmp/options.h"
#include "platform/files.h"

namespace kmcmp {

namespace {

// Takes the translations of --translation into the open table: from a
// translated table (and the table it was translated from) or a text file.
// Into a catalog, a translation the checks call wrong is written fuzzy; the
// report of a catalog carried says what the file written holds. Returns it.
std::string Carry(TRun& run, TTextFormat format, const TTextOptions& options) {
  const TOptions& o = run.o;
  if (!o.translationSource.empty() && !IsTableName(o.translation)) {
    throw TUsageError{"--translation-source goes with a translated table (.cmp) as --translation"};
  }
  if (o.translation.empty()) return {};
  TImport carried;
  if (std::optional<TTextFormat> read = TranslationFormat(run)) {
    carried = run.translation.Import(o.translation, *read, options, TCheckOptions::None());
  } else {
    carried = run.translation.ImportTable(o.translation, run.translation.StringCount,
                                          o.translationSource);
  }
  run.Add(std::move(carried.findings));
  if (RowOf(format).ByText()) {
    run.Add(run.translation.FuzzyWhereChecksFail(run.CheckOptions()));
    if (!carried.report.empty()) carried.report = run.translation.CatalogReport();
  }
  return carried.report;
}

// True when export writes the catalog it carries, in the format it was read
// in: an update in place, as msgmerge -U makes one, which loses nothing
// because the carry keeps every entry the file held.
bool UpdatesInPlace(TRun& run, TTextFormat format) {
  if (run.o.translation.empty() || !RowOf(format).ByText()) return false;
  std::optional<TTextFormat> read = TranslationFormat(run);
  return read == format;
}

// What an export writes, worked out before anything is written.
struct TExportPlan {
  std::string output;
  TTextFormat format = TTextFormat::Plain;
  TTextOptions options;
  std::string report;  // of a catalog carried
};

// Opens FILE and carries --translation into it for plan.output; false when
// the findings keep it from being written (they are told).
bool PrepareExport(TRun& run, TExportPlan& plan) {
  const TOptions& o = run.o;
  run.RefuseStandardInputTwice();
  plan.format = FormatFor(o.format, plan.output);
  RefuseTmxWithoutLanguage(plan.format, o);
  run.RefuseToOverwriteInputs(plan.output,
                              UpdatesInPlace(run, plan.format) ? &o.translation : nullptr);
  plan.options = run.TextOptions();
  if (WritesADate(plan.format)) plan.options.created = CreationTime();
  run.OpenTable();
  plan.report = Carry(run, plan.format, plan.options);
  return run.TellOrRefuse();
}

// The folders --translation (and --translation-source) name, of the
// translations of tables, and the tables translated ones were made from; or
// one catalog of the whole game, which every table takes its entries of.
class TTranslationFolders {
 public:
  explicit TTranslationFolders(const TOptions& o) {
    if (o.translation.empty()) return;
    const std::optional<TTextFormat> format = FormatToldByName(o.translation);
    if (!IsFolderArgument(o.translation) && format && RowOf(*format).ByText() &&
        o.translationSource.empty()) {
      return;  // each table's options keep it
    }
    if (!IsFolderArgument(o.translation)) {
      throw TUsageError{
          "--translation of a game's folder is a folder of translations, one per table, or "
          "one PO, CSV or TMX file of the whole game"};
    }
    translations_.emplace(o.translation, true);
    if (o.translationSource.empty()) return;
    if (!IsFolderArgument(o.translationSource)) {
      throw TUsageError{
          "--translation-source with a folder of translations is a folder of the "
          "tables they were made from"};
    }
    sources_.emplace(o.translationSource, true);
    sourceFolder_ = o.translationSource;
  }
  // Sets o's --translation (and --translation-source) to `table`'s files in
  // the folders; a table without a translation is told, and exported untranslated.
  void Take(TOptions& o, const TGameTable& table, TKmcmpConsole& console,
            const std::string& told) const {
    if (!translations_) return;
    o.translation = translations_->For(table);
    o.translationSource.clear();
    if (o.translation.empty()) {
      console.WriteMessage(told + "note: no translation (" + translations_->Named(table) +
                           "): written untranslated\n");
    } else if (sources_ && IsTableName(o.translation)) {
      o.translationSource = sources_->TableFor(table);
      if (o.translationSource.empty()) {
        throw TCommandError{"the folder '" + sourceFolder_ + "' holds no table " + table.name +
                            ", which '" + o.translation + "' was translated from"};
      }
    }
  }

  const TTranslationFolder* Translations() const {
    return translations_ ? &*translations_ : nullptr;
  }

 private:
  std::optional<TTranslationFolder> translations_, sources_;
  std::string sourceFolder_;
};

int ExportFolder(TRun& run);
int ExportWithTranslationFolder(TRun& run);

}  // namespace

void DefineExport(CLI::App& command, TOptions& o) {
  command
      .add_option("FILE", o.path, ".cmp file (- for standard input), or a game's folder of them")
      ->required();
  AddKindOptions(command, o.choice);
  AddOutput(command, o,
            "text file (default FILE.txt; - for standard output); for a folder, the folder "
            "to write a file per table into (TABLE.po, or as --format says)");
  AddTextOptions(command, o, false);
  command.add_option(
      "--translation", o.translation,
      "take the translations from this: a text, PO, CSV or TMX file, or a translated "
      ".cmp table; or a folder of them, one per table by its name");
  command.add_option("--translation-source", o.translationSource,
                     "the table a translated .cmp table was translated from, when it is of "
                     "another version than FILE");
  command
      .add_option("--translation-format", o.translationFormat,
                  "read --translation as one of " + CLI::detail::join(FormatKeys(true), ", ") +
                      "; default: from its extension (" + TranslationExtensions() +
                      "; any other name is refused)")
      ->check(CLI::IsMember(FormatKeys(true)));
  AddInputCodePage(command, o);
  command.add_flag("--use-fuzzy", o.useFuzzy,
                   "use the translations of fuzzy entries of --translation in a text file too "
                   "(a PO, CSV or TMX file keeps them fuzzy)");
  command.add_option("--language", o.language,
                     "the translations' language, such as ru: the PO file's Language, a TMX "
                     "memory's (which needs it) and the one read from a TMX --translation");
  command.add_flag("--per-record", o.perRecord,
                   "give every PO entry a context, the occurrence of its text (#1, #2, ...)");
  AddMaxLength(command, o,
               "mark every PO entry with the longest translation the game holds, in bytes");
  command.add_flag("--strict", o.strict, "treat warnings as errors and write nothing");
  AddVerbose(command, o);
  AddReport(command, o);
}

int Export(TRun& run) {
  const TOptions& o = run.o;
  RefuseAnEmptyOutput(o);
  if (IsFolderArgument(o.path)) return ExportFolder(run);
  if (IsFolderArgument(o.translation)) return ExportWithTranslationFolder(run);
  TExportPlan plan;
  plan.output = o.output;
  if (plan.output.empty()) plan.output = o.path == kStandard ? kStandard : o.path + ".txt";
  if (!PrepareExport(run, plan)) return kKmcmpError;
  run.translation.Export(plan.output, plan.format, plan.options);
  if (!plan.report.empty()) run.console.WriteMessage("kmcmp: " + plan.report + "\n");
  WriteTableReport(run);
  return kKmcmpOk;
}

namespace {

// FILE alone with its translation from the folder --translation names.
int ExportWithTranslationFolder(TRun& run) {
  TGameTable table{std::string(FileNameOf(run.o.path)), run.o.path};
  TTranslationFolders folders(run.o);
  TOptions o = run.o;
  folders.Take(o, table, run.console, "kmcmp: " + table.name + ": ");
  TRun resolved(o, run.console);
  return Export(resolved);
}

// The options of FILE's tables for export: each to its file in -o's
// folder, with its translation from --translation's.
void ExportRuns(TRun& run, std::deque<TTableRun>& runs) {
  const TOptions& o = run.o;
  if (o.output.empty() || o.output == kStandard) {
    throw TUsageError{"export of a game's folder writes a file per table: -o names the folder"};
  }
  const TTranslationFolders translations(o);
  const std::string format = o.format.empty() ? "po" : o.format;
  const std::vector<TGameTable> tables = TablesOf(run);
  std::vector<std::string> outputs;
  for (const TGameTable& table : tables) {
    outputs.push_back(ExportPathIn(o.output, table, ExtensionTelling(*FindFormat(format))));
  }
  const auto twice = OneFileTwice(outputs);
  if (translations.Translations()) TellOfNoTable(run, *translations.Translations(), tables);
  for (std::size_t k = 0; k < tables.size(); ++k) {
    TOptions to = TableOptions(o, tables[k]);
    to.format = format;
    to.output = outputs[k];
    translations.Take(to, tables[k], run.console, "kmcmp: " + tables[k].name + ": ");
    if (twice && twice->second == k) {
      throw TCommandError{"'" + tables[twice->first].name + "' and '" + tables[k].name +
                          "' would both be written to '" + to.output + "': rename one"};
    }
    runs.emplace_back(to, run.console);
  }
}

// Export of a game's folder: each table of FILE to its file in -o's folder.
class TExportGame final : public TToldGameJob {
 public:
  explicit TExportGame(TRun& run) : TToldGameJob(run.console) {
    ExportRuns(run, runs_);
    plans_.resize(runs_.size());
  }

  std::size_t TableCount() const override { return runs_.size(); }
  bool Prepare(std::size_t k) override {
    progress.Clear();
    TRun& table = runs_[k].run;
    plans_[k].output = runs_[k].o.output;
    const bool passed = PrepareExport(table, plans_[k]);
    rows.push_back(CountsOf(Name(k), table.translation, table.findings));
    return passed;
  }
  bool PrepareTogether() override {
    progress.Clear();
    return true;
  }
  void Write(std::size_t k) override {
    const TExportPlan& plan = plans_[k];
    runs_[k].run.translation.Export(plan.output, plan.format, plan.options);
  }
  void Done(const char* did, std::size_t k) override {
    progress.Show(did, k + 1, runs_.size(), Name(k));
  }

 private:
  std::string Name(std::size_t k) const { return std::string(FileNameOf(runs_[k].o.path)); }

  std::deque<TTableRun> runs_;
  std::deque<TExportPlan> plans_;
};

int ExportFolder(TRun& run) {
  TExportGame game(run);
  return WriteGameOrNone(run, game, run.o.output, false);
}

}  // namespace

}  // namespace kmcmp
