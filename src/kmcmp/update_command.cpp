/*
 * Carries a translation made for an old table onto the new version of that table and writes the
 * result as a translation file. Update picks the way by OLD: a single table goes through
 * PrepareUpdate and then WriteUpdate, while a folder is paired up by UpdateRuns and handed as a
 * TUpdateGame to WriteEveryTableOrNone. Either way a TUpdatePlan carries what the first step found
 * to the second, and writing needs a plan whose preparation returned true. The plan's text views
 * point into the new table it keeps open, so it must live until the write is done.
 */
#include "kmcmp/update_command.h"

#include <deque>
#include <memory>

#include "kmcmp/commands.h"
#include "kmcmp/options.h"
#include "platform/files.h"

TWritten UpdatedCatalog(TTextFormat format, const std::string& tableName,
                        std::span<const std::string_view> newSources,
                        const TUpdatedTranslation& updated, const TTextOptions& options) {
  TExportTexts texts;
  texts.tableName = tableName;
  texts.count = newSources.size();
  // Captures the span by value, which copies none of the texts: index i is record i of the new
  // table, and lineOf below shares the same lookup. The strings behind the views must outlive the
  // export.
  texts.sourceOf = [newSources](std::size_t i) { return newSources[i]; };
  texts.lineOf = texts.sourceOf;
  texts.stateOf = updated.States();
  texts.kept = &updated.Kept();
  return ExportTexts(format, texts, options);
}

std::string UpdatedCatalogReport(const TUpdatedTranslation& updated) {
  std::size_t translated = 0, fuzzy = 0;
  for (std::size_t i = 0; i < updated.Count(); ++i) {
    TTranslationStatus status = updated.StateOf(i).status;
    // Each comparison adds 1 or 0. A record has one status, so the two counts together never
    // exceed Count() and the subtraction below cannot wrap: 10 records with 7 translated and 1
    // fuzzy leave 2 untranslated.
    translated += status == TTranslationStatus::Translated;
    fuzzy += status == TTranslationStatus::Fuzzy;
  }
  return "translated " + std::to_string(translated) + " of " +
         Counted(updated.Count(), "record", "records") + "; " +
         std::to_string(updated.Count() - translated - fuzzy) + " untranslated; " +
         std::to_string(fuzzy) + " fuzzy; " +
         Counted(updated.Kept().obsolete.size(), "obsolete entry", "obsolete entries");
}

namespace kmcmp {

namespace {

// The format update writes: --format's, else the one the output's name
// tells, else the translation's own; a catalog's in any case.
TTextFormat UpdateFormat(const TOptions& o, const std::string& output, TTextFormat read) {
  // An explicit format wins before the output's name is looked at. The dereference relies on
  // DefineUpdate admitting only po, csv and tmx.
  if (!o.format.empty()) return *FindFormat(o.format);
  if (IsTableName(output)) {
    throw TCommandError{"will not write over '" + output +
                        "': a name ending .cmp is a table's, and update writes a translation"};
  }
  // Standard output has no name to tell a format. A told format counts only if it is by text and
  // not export-only; otherwise the format read is kept, so a PO translation stays PO.
  std::optional<TTextFormat> told = output == kStandard ? std::nullopt : FormatToldByName(output);
  return told && RowOf(*told).ByText() && !RowOf(*told).ExportOnly() ? *told : read;
}

// An update made ready to write: NEW opened (its texts are views of it),
// the translation carried onto it, and where and how it is written.
struct TUpdatePlan {
  std::string output;
  TTextFormat format = TTextFormat::Po;
  TTextOptions options;
  // Members are destroyed in reverse order, so `updated` and `sources` go before `newer`, whose
  // texts they were made from, and `newer` goes before the options it was built with. Keep that
  // order when adding members.
  std::unique_ptr<TOptions> newOptions;
  std::unique_ptr<TRun> newer;
  std::vector<std::string_view> sources;
  std::optional<TUpdatedTranslation> updated;
};

// Reads OLD, its TRANSLATION and NEW, and carries the one onto the other;
// false when what was found keeps it from being written.
bool PrepareUpdate(TRun& run, TUpdatePlan& plan) {
  const TOptions& o = run.o;
  plan.output = o.output.empty() ? o.translation : o.output;
  run.RefuseStandardInputTwice();
  std::optional<TTextFormat> read = TranslationFormat(run);
  if (!read || !RowOf(*read).ByText()) {
    throw TUsageError{"update carries a PO, CSV or TMX translation; '" + o.translation +
                      "' is none"};
  }
  plan.format = UpdateFormat(o, plan.output, *read);
  RefuseTmxWithoutLanguage(plan.format, o);
  // The translation is passed along only when the format stays the same, as in an update in place;
  // reading PO and writing CSV passes null.
  run.RefuseToOverwriteInputs(plan.output, plan.format == *read ? &o.translation : nullptr);
  plan.options = run.TextOptions();
  if (WritesADate(plan.format)) plan.options.created = CreationTime();
  TUpdateOptions update{o.similarity, true, run.CheckOptions()};
  run.OpenTable();
  // Imported with no checks; the run's own check options travel in `update` to the carrying step
  // instead.
  run.Add(
      run.translation.Import(o.translation, *read, plan.options, TCheckOptions::None()).findings);
  // NEW is opened by a second run whose options differ only in `path`. The copy lives on the heap,
  // so its address holds even if the plan is moved.
  plan.newOptions = std::make_unique<TOptions>(o);
  plan.newOptions->path = o.textsPath;
  plan.newer = std::make_unique<TRun>(*plan.newOptions, run.console);
  plan.newer->OpenTable();
  // NEW's findings join those of OLD and the import, so that the one TellOrRefuse at the end
  // judges them all.
  run.Add(std::move(plan.newer->findings));
  // Pushed in record order: UpdatedCatalog later looks the texts up by the same index.
  for (std::size_t i = 0; i < plan.newer->translation.RecordCount(); ++i) {
    plan.sources.push_back(plan.newer->translation.Source(i));
  }
  plan.updated.emplace(UpdateTranslation(run.translation, plan.sources, update));
  return run.TellOrRefuse();
}

void WriteUpdate(TRun& run, const TUpdatePlan& plan) {
  const TWritten catalog = UpdatedCatalog(plan.format, run.files.TableName(run.o.textsPath),
                                          plan.sources, *plan.updated, plan.options);
  platform::NamingTheFile("write", run.files.Shown(plan.output, false),
                          [&] { run.files.Write(plan.output, catalog); });
  // Told only after the write has returned, so a failed write, which throws, leaves no report of
  // success.
  run.console.WriteMessage(run.told + plan.updated->counts.Report() + "\n" + run.told +
                           UpdatedCatalogReport(*plan.updated) + "\n");
}

// The tables of NEW's folder, each with the table of its name in OLD's and
// that one's translation in TRANSLATION's: told and left out where either
// is missing, or the translation is no catalog.
std::deque<TTableRun> UpdateRuns(TRun& run, const std::string& outputFolder) {
  const TOptions& o = run.o;
  TTranslationFolder translations(o.translation, false);
  // A deque adds at its end without moving the runs already in it, and moving the whole deque into
  // TUpdateGame leaves them in place too.
  std::deque<TTableRun> runs;
  const std::vector<TUpdatePairing> pairings = UpdatePairings(o.path, o.textsPath, translations);
  if (pairings.empty()) {
    throw TCommandError{"the folder '" + o.textsPath + "' holds no table (no file ending .cmp)"};
  }
  for (const TUpdatePairing& pairing : pairings) {
    std::string told = "kmcmp: " + pairing.newer.name + ": note: ";
    if (pairing.carry == TUpdatePairing::NewTable) {
      run.console.WriteMessage(told + "a new table, not in '" + o.path + "': nothing carried\n");
    } else if (pairing.carry == TUpdatePairing::NoCatalog) {
      run.console.WriteMessage(told + "no PO, CSV or TMX translation (" +
                               translations.Named(pairing.older) + "): nothing carried\n");
    } else {
      // Starts from the folder run's options with OLD's table filled in, then points the rest at
      // this pair. The output keeps the translation's file name: `ru/items.po` with output folder
      // `out` becomes `items.po` in `out`.
      TOptions to = TableOptions(o, pairing.older);
      to.textsPath = pairing.newer.path;
      to.translation = pairing.translation;
      to.output = PathIn(outputFolder, FileNameOf(pairing.translation));
      runs.emplace_back(to, run.console);
    }
  }
  for (const TGameTable& old : TablesGone(o.path, o.textsPath)) {
    run.console.WriteMessage("kmcmp: " + old.name + ": note: not in '" + o.textsPath +
                             "': its translation is not carried\n");
  }
  return runs;
}

// Update of a game's folder: each table of NEW updated as a table alone is.
class TUpdateGame final : public TGameJob {
 public:
  explicit TUpdateGame(std::deque<TTableRun> runs) : runs_(std::move(runs)) {
    // Sized from the member, since the parameter has been moved from by now. Index k means the
    // same table in both deques, and Write(k) dereferences what Prepare(k) put in plans_[k].
    plans_.resize(runs_.size());
  }

  std::size_t TableCount() const override { return runs_.size(); }
  bool Prepare(std::size_t k) override { return PrepareUpdate(runs_[k].run, plans_[k]); }
  void Write(std::size_t k) override { WriteUpdate(runs_[k].run, plans_[k]); }

 private:
  std::deque<TTableRun> runs_;
  std::deque<TUpdatePlan> plans_;
};

// Each table of the folder NEW updated as a table alone is, none written
// unless every one passes.
int UpdateFolder(TRun& run) {
  const TOptions& o = run.o;
  if (!IsFolderArgument(o.textsPath) || !IsFolderArgument(o.translation)) {
    throw TUsageError{
        "update of a game's folder takes the new version's folder and the folder "
        "of translations, one per table"};
  }
  // Without an output folder the translations are updated where they are.
  const std::string outputFolder = o.output.empty() ? o.translation : o.output;
  TUpdateGame game(UpdateRuns(run, outputFolder));
  if (!WriteEveryTableOrNone(game, outputFolder)) {
    TellNothingWritten(run, o.textsPath);
    return kKmcmpError;
  }
  return kKmcmpOk;
}

}  // namespace

void DefineUpdate(CLI::App& command, TOptions& o) {
  // CLI11 fills positional arguments in the order they are added, so OLD, NEW and TRANSLATION must
  // stay in this order. The options are bound by reference: `o` must outlive the parsing.
  command.add_option("OLD", o.path, "the table the translation was made for, or a game's folder")
      ->required();
  command.add_option("NEW", o.textsPath, "the same table (or folder) of the new version")
      ->required();
  command
      .add_option("TRANSLATION", o.translation,
                  "the PO, CSV or TMX translation of OLD, or a folder of them, one per table")
      ->required();
  AddKindOptions(command, o.choice);
  AddOutput(command, o,
            "the translation of NEW to write (default: TRANSLATION, updated in place; - "
            "for standard output)");
  AddSimilarity(command, o,
                "a changed text gets the old translation of its old text as a suggestion "
                "from this similarity on (above 0, at most 1)");
  command.add_option("--format", o.format, "po, csv or tmx; default: as the output's name tells")
      ->check(CLI::IsMember({"po", "csv", "tmx"}));
  AddCodePage(command, o, "the tables'");
  AddInputCodePage(command, o);
  command.add_option("--language", o.language,
                     "the translations' language, such as ru: the PO file's Language, a TMX "
                     "memory's (which needs it)");
  AddCheckOptions(command, o);
  command.add_flag("--strict", o.strict, "treat warnings as errors and write nothing");
}

int Update(TRun& run) {
  // Must come first: from here on an empty output means that none was given, and the translation
  // itself would be written.
  RefuseAnEmptyOutput(run.o);
  if (IsFolderArgument(run.o.path)) return UpdateFolder(run);
  TUpdatePlan plan;
  if (!PrepareUpdate(run, plan)) return kKmcmpError;
  WriteUpdate(run, plan);
  return kKmcmpOk;
}

}  // namespace kmcmp
