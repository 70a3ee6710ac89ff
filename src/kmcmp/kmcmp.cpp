#include "kmcmp/kmcmp.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kmcmp/diff_command.h"
#include "kmcmp/update_command.h"
#include "platform/file_access.h"
#include "platform/paths.h"
#include "stringtable/reader.h"
#include "textfile/text_error.h"
#include "textfile/text_formats.h"
#include "translation/checks.h"
#include "translation/game.h"
#include "translation/glossary.h"
#include "translation/kinds.h"
#include "translation/open_translation.h"
#include "version.h"

namespace {

// An error that ends the command: printed as "kmcmp: <message>".
struct TCommandError {
  std::string message;
};
// A command line that cannot be run as it stands: printed with the usage.
struct TUsageError {
  std::string message;
};

// "-" for a file means standard input or output.
constexpr const char* kStandard = "-";

constexpr const char* kTemplateHoldsNone =
    "a PO template (.pot) holds no translations; translate it into a .po file first";

struct TKindChoice {
  std::string kind = "auto";
  std::optional<std::uint32_t> count;
};

// The options every command takes, and what each command adds.
struct TOptions {
  std::string path, textsPath, output, translation, translationSource;
  bool outputGiven = false;
  TKindChoice choice;
  bool strict = false, force = false, verbose = false;
  std::string format, translationFormat;  // empty: from the file's extension
  int codePage = 1251;
  int inputCodePage = 0;  // 0: the text files are UTF-8 (or the code page, for txt)
  std::string language;
  bool perRecord = false, useFuzzy = false;
  std::optional<std::size_t> maxLength;
  std::string charset, glossary;
  std::vector<std::string> skipChecks;
  std::string report;  // --report: the counts as data, CSV or JSON
  double similarity = kDefaultSimilarity;
};

// The files of a command: named ones, and "-" for standard input and output.
class TConsoleFiles final : public platform::TFileAccess {
 public:
  explicit TConsoleFiles(TKmcmpConsole& console) : console_(console) {}

  TBytes Read(const std::string& path) override {
    return path == kStandard ? console_.ReadInput() : platform::ReadWholeFile(path);
  }
  void Write(const std::string& path, std::string_view bytes) override {
    if (path == kStandard) {
      console_.WriteOutput(bytes);
    } else {
      platform::ReplaceFileContents(path, bytes);
    }
  }
  std::string Shown(const std::string& path, bool reading) const override {
    if (path != kStandard) return path;
    return reading ? "standard input" : "standard output";
  }
  std::string TableName(const std::string& path) const override {
    return path == kStandard ? "stdin" : TFileAccess::TableName(path);
  }
  // An output, `a`, is standard output for "-"; an input, `b`, standard
  // input: each the file it was opened on, if it is one.
  bool IsSame(const std::string& a, const std::string& b) const override {
    if (a == kStandard) return b == kStandard ? console_.OutputIsInput() : console_.OutputIs(b);
    if (b == kStandard) return console_.InputIs(a);
    return platform::IsSameFile(a, b);
  }
  // True when `path` is written where it stands, not replaced as a whole.
  bool WrittenInPlace(const std::string& path) const {
    return path == kStandard || platform::IsWrittenInPlace(path);
  }

 private:
  TKmcmpConsole& console_;
};

// The format `key` asks for, or else the one the file's name asks for.
TTextFormat FormatFor(const std::string& key, const std::string& path) {
  if (!key.empty()) return *FindFormat(key);
  return path == kStandard ? TTextFormat::Plain : FormatOfName(path);
}

std::vector<std::string> FormatKeys(bool forImport) {
  std::vector<std::string> keys;
  for (const TTextFormatRow& row : TextFormats()) {
    if (!forImport || !row.ExportOnly()) keys.emplace_back(row.key);
  }
  return keys;
}

// The names --translation is read by: ".txt (txt), .po (po), .csv (csv) or
// .cmp (a translated table)".
std::string TranslationExtensions() {
  std::string extensions;
  for (const TTextFormatRow& row : TextFormats()) {
    if (row.ExportOnly() || ExtensionTelling(row.format).empty()) continue;
    extensions += std::string(ExtensionTelling(row.format)) + " (" + std::string(row.key) + "), ";
  }
  return extensions + "or .cmp (a translated table)";
}

// When the PO header says the file was made: SOURCE_DATE_EPOCH, so that an
// export can be made again byte for byte, else now. A date gettext cannot
// write (before 1970, after 9999) is refused.
std::int64_t CreationTime() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr) return static_cast<std::int64_t>(std::time(nullptr));
  constexpr long long kYear10000 = 253402300800;
  std::string text(epoch);
  if (text.empty() || text.size() > 12 ||
      text.find_first_not_of("0123456789") != std::string::npos || std::stoll(text) >= kYear10000) {
    throw TCommandError{"SOURCE_DATE_EPOCH is '" + text +
                        "': it must be the seconds since 1970 of a moment before the year 10000"};
  }
  return std::stoll(text);
}

// Only a PO file (or template) carries a date; no other command reads one.
bool WritesADate(TTextFormat format) {
  return format == TTextFormat::Po || format == TTextFormat::Pot;
}

// A language tag as PO files name their Language: "ru", "pt_BR", "sr@latin".
bool IsLanguageTag(const std::string& language) {
  static const std::regex tag("[A-Za-z]{2,3}([_-][A-Za-z0-9]{2,8})*(@[A-Za-z0-9]+)?");
  return std::regex_match(language, tag);
}

// One command being run: its options, its console and files, the open
// translation it works on, and what it found on the way.
class TRun {
 public:
  TRun(const TOptions& options, TKmcmpConsole& streams)
      : o(options), console(streams), files(streams), translation(files) {}

  // Opens FILE, of the kind chosen for it.
  void OpenTable() {
    TNoProgress quiet;
    translation.Open(o.path, CountFor(o.path), quiet);
    if (std::optional<TFinding> missing = translation.MissingRecords(askedFor_)) {
      findings.push_back(*missing);
    }
  }
  // The record count the kind chosen gives `path`.
  std::uint32_t CountFor(const std::string& path) {
    if (o.choice.count) {
      kindLabel = "given count";
      askedFor_ = "asked for";
      return *o.choice.count;
    }
    const TKindRow& row = *FindKindRow(o.choice.kind);
    std::optional<std::uint32_t> count =
        ::CountFor(row, path == kStandard ? std::string_view() : std::string_view(path));
    if (!count) {
      // A mistyped name is told as a file that is not there, before its kind.
      if (path != kStandard && !platform::FileExists(path)) files.Read(path);
      throw TCommandError{"cannot tell the kind of '" + files.Shown(path, true) +
                          "' from its name; choose one with --kind: " + KnownKindList() +
                          ", or any (every record, to the end of the file); or give --count"};
    }
    if (row.rule == TKindRow::Every) {
      kindLabel = "any (every record to the end of the file)";
    } else {
      const tkmkind* kind =
          row.rule == TKindRow::FromName ? DetectKindFromName(path) : FindKind(row.key);
      kindLabel =
          std::string(kind->key) + (row.rule == TKindRow::FromName ? " (from the name)" : "");
      askedFor_ = "of " + std::string(kind->key);
    }
    return *count;
  }

  TTextOptions TextOptions() const {
    if (!o.language.empty() && !IsLanguageTag(o.language)) {
      throw TUsageError{"--language '" + o.language +
                        "' is no language tag, such as ru, pt_BR or sr@latin"};
    }
    TTextOptions options;
    options.codePage = TCodePage::Find(o.codePage);
    options.inputCodePage = o.inputCodePage != 0 ? TCodePage::Find(o.inputCodePage) : nullptr;
    options.language = o.language;
    options.perRecord = o.perRecord;
    options.useFuzzy = o.useFuzzy;
    options.maxLength = o.maxLength;
    options.generator = "kmcmp " KMTOOLS_VERSION;
    return options;
  }

  TCheckOptions CheckOptions() {
    TCheckOptions checks;
    checks.codePage = TCodePage::Find(o.codePage);
    checks.maxLength = o.maxLength;
    if (!o.charset.empty()) {
      checks.charset = ReadCharset(files.Read(o.charset), o.charset);
      checks.charsetName = o.charset;
    }
    if (!o.glossary.empty()) {
      checks.glossary = std::make_shared<const TGlossary>(
          TGlossary::Read(files.Read(o.glossary), files.Shown(o.glossary, true), *checks.codePage));
    }
    for (const std::string& key : o.skipChecks) checks.skip.insert(key);
    return checks;
  }

  // Every file a command reads: its argument, how the command line names
  // it, and what it is to the command.
  struct TInput {
    const std::string& path;
    const char* option;
    const char* what;
  };
  std::array<TInput, 6> Inputs() const {
    return {{
        {o.path, "FILE", "the table the texts come from"},
        {o.textsPath, "TEXTS", "the texts being imported"},
        {o.translation, "--translation", "the translation being carried"},
        {o.translationSource, "--translation-source", "the table the translation was made from"},
        {o.charset, "--charset", "the --charset file"},
        {o.glossary, "--glossary", "the --glossary file"},
    }};
  }

  // An output that is one of the inputs would lose it: every file the
  // command reads but `replacedWhole`, which it has read to its end before
  // it writes (import's FILE, a catalog updated in place), when the output
  // replaces a file as a whole. By file identity, so that no other name for
  // one passes, standard output and descriptors named as files among them.
  void RefuseToOverwriteInputs(const std::string& output,
                               const std::string* replacedWhole = nullptr) const {
    for (const TInput& input : Inputs()) {
      const bool replaced = &input.path == replacedWhole;
      if (input.path.empty() || (replaced && !files.WrittenInPlace(output))) continue;
      if (files.IsSame(output, input.path)) {
        // Standard output is named by the file it is open on.
        std::string which =
            output == kStandard && input.path != kStandard ? ", '" + input.path + "'" : "";
        const char* what =
            replaced && &input.path == &o.path ? "the table the texts go into" : input.what;
        throw TCommandError{"will not write over '" + files.Shown(output, false) + "': it is " +
                            what + which + "; choose another output with -o"};
      }
    }
  }

  // Standard input is read once: a second "-" would find it empty.
  void RefuseStandardInputTwice() const {
    const char* first = nullptr;
    for (const TInput& input : Inputs()) {
      if (input.path != kStandard) continue;
      if (first != nullptr) {
        throw TUsageError{"standard input can be " + std::string(first) + " or " + input.option +
                          ", not both"};
      }
      first = input.option;
    }
  }

  void Add(TFindings more) {
    for (TFinding& finding : more) findings.push_back(std::move(finding));
  }
  // The findings as they are told: the records that moved one line, unless
  // --verbose lists them.
  TFindings Told() const {
    return o.verbose ? findings : MovesCounted(findings, " (--verbose lists them)");
  }
  // Each finding on a line of its own: a check's with its place, the others
  // as warnings or errors.
  void Tell() {
    for (const TFinding& finding : Told()) {
      std::string kind = finding.kind == TFindingKind::Check      ? ""
                         : finding.severity == TSeverity::Error   ? "error: "
                         : finding.severity == TSeverity::Warning ? "warning: "
                                                                  : "note: ";
      console.WriteMessage(told + kind + Worded(finding) + "\n");
    }
  }
  // Tells the findings; false when they keep the output from being written:
  // an error (--skip-check lets a check's through, --force a read-back's),
  // or with --strict a warning.
  bool TellOrRefuse() {
    Tell();
    std::size_t errors = 0, warnings = 0;
    bool check = false, readBack = false;
    for (const TFinding& finding : findings) {
      bool forced = o.force && finding.kind == TFindingKind::ReadBack;
      if (finding.severity == TSeverity::Error && !forced) {
        ++errors;
        check = check || finding.kind == TFindingKind::Check;
        readBack = readBack || finding.kind == TFindingKind::ReadBack;
      } else if (finding.severity != TSeverity::Note) {
        ++warnings;
      }
    }
    if (errors != 0) {
      std::string ways = check && readBack ? " (--skip-check KEY lets a check's through, --force "
                                             "a table that would not read back)"
                         : check           ? " (--skip-check KEY lets a check's through)"
                         : readBack        ? " (--force writes a table that would not read back)"
                                           : "";
      console.WriteMessage(told + "nothing written: " + Counted(errors, "error", "errors") + ways +
                           "\n");
      return false;
    }
    if (!o.strict || warnings == 0) return true;
    console.WriteMessage(told + "nothing written: --strict and " +
                         Counted(warnings, "warning", "warnings") + "\n");
    return false;
  }

  const TOptions& o;
  TKmcmpConsole& console;
  TConsoleFiles files;
  TOpenTranslation translation;
  TFindings findings;
  std::vector<std::uint32_t> textLines;  // the line of TEXTS each record's translation stands on
  std::string kindLabel;                 // for info: "mono (from the name)", "given count"
  std::string told = "kmcmp: ";  // how its messages begin: "kmcmp: itemgen.cmp: " in a folder

 private:
  std::string askedFor_;  // for the warning: "of mono", "asked for"
};

int Info(TRun& run) {
  run.OpenTable();
  const tkmfile& file = run.translation.FileRecords;
  // Every byte before the trailer is a record or a word before one.
  std::size_t recordBytes = 0;
  for (const tkmrec& record : file.Records()) recordBytes += 4 + std::size_t{record.length};
  std::size_t words = (file.Bytes().size() - file.Trailer().Bytes().size() - recordBytes) / 4;
  const std::uint32_t asked = run.translation.StringCount;
  std::ostringstream out;
  out << "file:                 " << run.files.Shown(run.o.path, true) << "\n"
      << "size:                 " << file.Bytes().size() << " bytes\n"
      << "kind:                 " << run.kindLabel << "\n"
      << "records asked for:    "
      << (asked == kEveryRecord ? std::string("all") : std::to_string(asked)) << "\n"
      << "records found:        " << file.Count() << "\n"
      << "words before records: " << words << "\n"
      << "trailer words:        " << file.Trailer().size() << "\n";
  run.console.WriteText(out.str());
  run.Tell();
  return kKmcmpOk;
}

// The format --translation is read in: --translation-format's, or the one its
// name tells; none for a translated table. A name that tells none is refused:
// read as lines, an XML or a backup file would become the translation.
std::optional<TTextFormat> TranslationFormat(TRun& run) {
  const TOptions& o = run.o;
  if (!o.translationFormat.empty()) return *FindFormat(o.translationFormat);
  if (IsTableName(o.translation)) return std::nullopt;
  if (o.translation != kStandard) {
    std::optional<TTextFormat> told = FormatToldByName(o.translation);
    if (told && RowOf(*told).ExportOnly()) throw TUsageError{kTemplateHoldsNone};
    if (told) return told;
    // A mistyped name is told as a file that is not there, before its format.
    if (!platform::FileExists(o.translation)) run.files.Read(o.translation);
  }
  throw TCommandError{
      "cannot tell the format of " +
      (o.translation == kStandard ? "standard input" : "'" + o.translation + "' from its name") +
      ": --translation reads a name ending " + TranslationExtensions() +
      "; give any other's with --translation-format " + CLI::detail::join(FormatKeys(true), ", ")};
}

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
  run.RefuseToOverwriteInputs(plan.output,
                              UpdatesInPlace(run, plan.format) ? &o.translation : nullptr);
  plan.options = run.TextOptions();
  if (WritesADate(plan.format)) plan.options.created = CreationTime();
  run.OpenTable();
  plan.report = Carry(run, plan.format, plan.options);
  return run.TellOrRefuse();
}

int ExportFolder(TRun& run);
int ImportFolder(TRun& run);
int CheckFolder(TRun& run);
int ExportWithTranslationFolder(TRun& run);
void WriteReport(TRun& run, const std::vector<TTableCounts>& rows);

// True when `path` is a game's folder: one that is there, or a name ending
// in a separator, which can name nothing else.
bool IsFolderArgument(const std::string& path) {
  return path != kStandard && !path.empty() &&
         (path.back() == '/' || path.back() == '\\' || platform::IsFolder(path));
}

// The report of FILE alone, when --report asks for it.
void WriteTableReport(TRun& run) {
  if (run.o.report.empty()) return;
  WriteReport(run, {CountsOf(std::string(FileNameOf(run.files.Shown(run.o.path, true))),
                             run.translation, run.findings)});
}

int Export(TRun& run) {
  const TOptions& o = run.o;
  if (o.outputGiven && o.output.empty()) throw TUsageError{"-o names no file"};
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

// Reads TEXTS as it is to be imported or checked.
TImport ImportTexts(TRun& run) {
  const TOptions& o = run.o;
  run.RefuseStandardInputTwice();
  const TTextFormat format = FormatFor(o.format, o.textsPath);
  if (RowOf(format).ExportOnly()) {
    throw TUsageError{kTemplateHoldsNone};
  }
  if (o.format.empty() && IsTableName(o.textsPath)) {
    throw TUsageError{"'" + o.textsPath +
                      "' is a table, not a text file: export its texts first, or give it to "
                      "export as --translation"};
  }
  const TTextOptions options = run.TextOptions();
  TCheckOptions checks = run.CheckOptions();
  run.OpenTable();
  TImport imported = run.translation.Import(o.textsPath, format, options, checks);
  run.textLines = std::move(imported.lineOf);
  if (!imported.report.empty()) run.console.WriteMessage(run.told + imported.report + "\n");
  return imported;
}

// Reads TEXTS into FILE as import does; false when the findings keep the
// table from being written (they are told).
bool PrepareImport(TRun& run) {
  const TOptions& o = run.o;
  run.RefuseStandardInputTwice();
  run.RefuseToOverwriteInputs(o.output, &o.path);
  TImport imported = ImportTexts(run);
  run.Add(std::move(imported.findings));
  TNoProgress quiet;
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

// What check found.
struct TCheckTally {
  std::size_t errors = 0, warnings = 0;
  std::set<std::size_t> records;
};

// Checks TEXTS against FILE: the checks' findings a line each on standard
// output, the others as messages.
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
    tally.records.insert(finding.record);
  }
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

// One table of a game's folder, run as a table alone is, with options of its own.
struct TTableRun {
  TTableRun(const TOptions& options, TKmcmpConsole& console) : o(options), run(o, console) {
    run.told = "kmcmp: " + std::string(FileNameOf(o.path)) + ": ";
  }
  TOptions o;
  TRun run;
  TExportPlan plan;  // an export's
};

// A line on standard error telling how far the work on a folder has come,
// for a person at a terminal, once the work has taken a second.
class TFolderProgress {
 public:
  explicit TFolderProgress(TKmcmpConsole& console)
      : console_(console), start_(std::chrono::steady_clock::now()) {}
  ~TFolderProgress() { Clear(); }
  // `done` tables of the folder `did` ("read", "wrote"), the last `table`.
  void Show(const char* did, std::size_t done, std::size_t tables, const std::string& table) {
    using namespace std::chrono_literals;
    if (!console_.MessagesToTerminal() || std::chrono::steady_clock::now() - start_ < 1s) return;
    Clear();
    std::string line = "kmcmp: " + std::string(did) + " " + std::to_string(done) + " of " +
                       Counted(tables, "table", "tables") + " (" + table + ")";
    console_.WriteMessage(line);
    shown_ = line.size();
  }
  // Before any other message, which would follow the line.
  void Clear() {
    if (shown_ == 0) return;
    console_.WriteMessage("\r" + std::string(shown_, ' ') + "\r");
    shown_ = 0;
  }

 private:
  TKmcmpConsole& console_;
  std::size_t shown_ = 0;
  std::chrono::steady_clock::time_point start_;
};

// The tables of the game's folder FILE; a folder without one is refused.
std::vector<TGameTable> TablesOf(const TRun& run) {
  std::vector<TGameTable> tables = GameTables(run.o.path);
  if (tables.empty()) {
    throw TCommandError{"the folder '" + run.o.path + "' holds no table (no file ending .cmp)"};
  }
  return tables;
}

// The options of one table of the folder: it is FILE, of the kind its own
// name tells, or every record when its name tells none (unless --kind or
// --count says otherwise for all).
TOptions TableOptions(const TOptions& folder, const TGameTable& table) {
  TOptions o = folder;
  o.path = table.path;
  o.report.clear();
  const bool fromName = !o.choice.count && FindKindRow(o.choice.kind)->rule == TKindRow::FromName;
  if (fromName && DetectKindFromName(table.name) == nullptr) o.choice.kind = "any";
  return o;
}

// The counts as a report on standard output, and as data where --report asks.
void WriteReport(TRun& run, const std::vector<TTableCounts>& rows) {
  if (rows.size() != 1 || run.o.report.empty()) run.console.WriteText(ReportText(rows));
  if (run.o.report.empty()) return;
  run.RefuseToOverwriteInputs(run.o.report);
  run.files.Write(run.o.report, ReportData(rows, *ReportFormatOfName(run.o.report)));
}

// Tells the files of `folder` that look like translations of no table of FILE.
void TellOfNoTable(TRun& run, const TTranslationFolder& folder,
                   const std::vector<TGameTable>& tables) {
  for (const std::string& path : folder.OfNoTable(tables)) {
    run.console.WriteMessage("kmcmp: note: '" + path + "' is the translation of no table of '" +
                             run.o.path + "', and is not read\n");
  }
}

// The folders --translation (and --translation-source) name, of the
// translations of tables, and the tables translated ones were made from.
class TTranslationFolders {
 public:
  explicit TTranslationFolders(const TOptions& o) {
    if (o.translation.empty()) return;
    if (!IsFolderArgument(o.translation)) {
      throw TUsageError{
          "--translation of a game's folder is a folder of translations, one per table"};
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
  std::string_view extension = ExtensionTelling(*FindFormat(format));
  std::map<std::string, std::string> written;  // each output, in lower case, and its table
  const std::vector<TGameTable> tables = TablesOf(run);
  if (translations.Translations()) TellOfNoTable(run, *translations.Translations(), tables);
  for (const TGameTable& table : tables) {
    TOptions to = TableOptions(o, table);
    to.format = format;
    to.output =
        PathIn(o.output, table.BaseName() + std::string(extension.empty() ? ".txt" : extension));
    translations.Take(to, table, run.console, "kmcmp: " + table.name + ": ");
    // Two tables named apart only by case (a.cmp, A.CMP) would write one file.
    auto [same, isNew] = written.emplace(AsciiLowered(to.output), table.name);
    if (!isNew) {
      throw TCommandError{"'" + same->second + "' and '" + table.name +
                          "' would both be written to '" + to.output + "': rename one"};
    }
    runs.emplace_back(to, run.console).plan.output = to.output;
  }
}

int ExportFolder(TRun& run) {
  std::deque<TTableRun> runs;
  ExportRuns(run, runs);
  TFolderProgress progress(run.console);
  std::vector<TTableCounts> rows;
  bool passed = true;
  for (TTableRun& table : runs) {
    progress.Clear();
    passed = PrepareExport(table.run, table.plan) && passed;
    rows.push_back(
        CountsOf(std::string(FileNameOf(table.o.path)), table.run.translation, table.run.findings));
    progress.Show("read", rows.size(), runs.size(), rows.back().table);
  }
  progress.Clear();
  if (!passed) {
    run.console.WriteText(ReportText(rows));
    return kKmcmpError;
  }
  platform::MakeFolder(run.o.output);
  std::size_t written = 0;
  for (TTableRun& table : runs) {
    table.run.translation.Export(table.plan.output, table.plan.format, table.plan.options);
    progress.Show("wrote", ++written, runs.size(), std::string(FileNameOf(table.o.path)));
  }
  progress.Clear();
  WriteReport(run, rows);
  return kKmcmpOk;
}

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

// Each table of FILE with its translation from the folder TEXTS, read (and
// for an import, made ready to write) as a table alone is; a table without
// one is only opened, and told. False when any table is refused.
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

int ImportFolder(TRun& run) {
  if (run.o.output == kStandard) {
    throw TUsageError{"import of a game's folder writes a table per table: -o names the folder"};
  }
  std::deque<TTableRun> runs;
  std::vector<TTableCounts> rows;
  TFolderProgress progress(run.console);
  if (!ReadFolderTexts(run, runs, rows, progress, true)) {
    run.console.WriteText(ReportText(rows));
    run.console.WriteMessage("kmcmp: nothing written: every table of '" + run.o.path +
                             "' must pass for any to be written\n");
    return kKmcmpError;
  }
  platform::MakeFolder(run.o.output);
  TNoProgress quiet;
  std::size_t written = 0;
  for (TTableRun& table : runs) {
    if (!table.o.textsPath.empty()) {
      table.run.translation.Save(table.o.output, quiet);
    } else if (!platform::IsSameFile(table.o.output, table.o.path)) {
      table.run.files.Write(table.o.output, table.run.translation.FileRecords.Bytes());
    }
    progress.Show("wrote", ++written, runs.size(), std::string(FileNameOf(table.o.path)));
  }
  progress.Clear();
  WriteReport(run, rows);
  return kKmcmpOk;
}

int CheckFolder(TRun& run) {
  std::deque<TTableRun> runs;
  std::vector<TTableCounts> rows;
  TFolderProgress progress(run.console);
  const bool passed = ReadFolderTexts(run, runs, rows, progress, false);
  WriteReport(run, rows);
  return passed ? kKmcmpOk : kKmcmpError;
}

// A count of bytes or records as the command line gives it: digits only, of a
// number the program can hold. "-1" would wrap round to the largest, and a
// number too large would be cut to it, so each is refused, as is "".
template <class TNumber>
CLI::Validator WholeNumber() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        TNumber number{};
        const char* end = value.data() + value.size();
        std::from_chars_result read = std::from_chars(value.data(), end, number);
        if (!value.empty() && read.ec == std::errc() && read.ptr == end) return {};
        return "'" + value + "' is no whole number from 0 to " +
               std::to_string(std::numeric_limits<TNumber>::max());
      },
      "");
}

// The options of the commands, as CLI11 takes them.
void AddKindOptions(CLI::App& command, TKindChoice& choice) {
  std::vector<std::string> kinds;
  for (const TKindRow& row : KindRows()) kinds.emplace_back(row.key);
  CLI::Option* kind =
      command
          .add_option("--kind", choice.kind,
                      "file kind; auto finds it from the file name; any reads every string "
                      "record to the end, for a table of no known kind")
          ->check(CLI::IsMember(kinds))
          ->default_str("auto");
  command.add_option("--count", choice.count, "look for this many string records")
      ->check(WholeNumber<std::uint32_t>())
      ->excludes(kind);
}

// "txt (the raw texts, one per line), utf8 (...), ..." and the extension rule.
std::string FormatHelp(bool forImport) {
  std::string help, extensions;
  for (const TTextFormatRow& row : TextFormats()) {
    if (forImport && row.ExportOnly()) continue;
    if (!help.empty()) help += ", ";
    help += std::string(row.key) + " (" + std::string(row.help) + ")";
    if (!row.extension.empty()) {
      extensions += (extensions.empty() ? "" : ", ") + std::string(row.extension);
    }
  }
  return help + "; default: from the file's extension (" + extensions + "; anything else is " +
         std::string(RowOf(TTextFormat::Plain).key) + ")";
}

void AddTextOptions(CLI::App& command, TOptions& o, bool forImport) {
  command.add_option("--format", o.format, FormatHelp(forImport))
      ->check(CLI::IsMember(FormatKeys(forImport)));
  command.add_option("--codepage", o.codePage, "the table's code page: 1250, 1251 or 1252")
      ->check(CLI::IsMember({1250, 1251, 1252}))
      ->default_str("1251");
}

void AddInputCodePage(CLI::App& command, TOptions& o) {
  command
      .add_option("--input-codepage", o.inputCodePage,
                  "read a UTF-8 text, CSV or PO file saved in this code page instead: 1250, "
                  "1251 or 1252 (over what a PO file's header says)")
      ->check(CLI::IsMember({1250, 1251, 1252}));
}

void AddVerbose(CLI::App& command, TOptions& o) {
  command.add_flag("--verbose", o.verbose,
                   "list each record whose translation moved with its text, not just how many");
}

void AddMaxLength(CLI::App& command, TOptions& o, const std::string& help) {
  command.add_option("--max-length", o.maxLength, help)->check(WholeNumber<std::size_t>());
}

void AddCheckOptions(CLI::App& command, TOptions& o) {
  AddMaxLength(command, o,
               "a translation longer than this many bytes is an error (the game's buffer)");
  command.add_option("--charset", o.charset,
                     "a UTF-8 file of the characters the game's font can draw; a character "
                     "outside it is a warning");
  command.add_option(
      "--glossary", o.glossary,
      "a CSV table of terms and their translations (a * ends a word that may "
      "vary: \xD0\xBC\xD0\xB5\xD1\x87*); a term of the source whose translation is missing is a "
      "warning");
}

void AddReport(CLI::App& command, TOptions& o) {
  command
      .add_option("--report", o.report,
                  "write the counts of each table and their total to this file, as CSV (.csv) "
                  "or JSON (.json)")
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            return ReportFormatOfName(value) ? "" : "'" + value + "' ends neither .csv nor .json";
          },
          "FILE.csv|FILE.json"));
}

void DefineInfo(CLI::App& command, TOptions& o) {
  command.add_option("FILE", o.path, ".cmp file (- for standard input)")->required();
  AddKindOptions(command, o.choice);
}

void DefineExport(CLI::App& command, TOptions& o) {
  command
      .add_option("FILE", o.path, ".cmp file (- for standard input), or a game's folder of them")
      ->required();
  AddKindOptions(command, o.choice);
  command
      .add_option("-o,--output", o.output,
                  "text file (default FILE.txt; - for standard output); for a folder, the folder "
                  "to write a file per table into (TABLE.po, or as --format says)")
      ->each([&o](const std::string&) { o.outputGiven = true; });
  AddTextOptions(command, o, false);
  command.add_option("--translation", o.translation,
                     "take the translations from this: a text, PO or CSV file, or a translated "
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
                   "(a PO or CSV file keeps them fuzzy)");
  command.add_option("--language", o.language, "the PO file's Language, such as ru");
  command.add_flag("--per-record", o.perRecord,
                   "give every PO entry a context, the occurrence of its text (#1, #2, ...)");
  AddMaxLength(command, o,
               "mark every PO entry with the longest translation the game holds, in bytes");
  command.add_flag("--strict", o.strict, "treat warnings as errors and write nothing");
  AddVerbose(command, o);
  AddReport(command, o);
}

std::string CheckKeys() {
  std::string keys;
  for (const TCheckRow& check : Checks())
    keys += (keys.empty() ? "" : ", ") + std::string(check.key);
  return keys;
}

void DefineTexts(CLI::App& command, TOptions& o) {
  command
      .add_option("FILE", o.path, ".cmp file (- for standard input), or a game's folder of them")
      ->required();
  command
      .add_option("TEXTS", o.textsPath,
                  "text, PO or CSV file (- for standard input); for a folder, a folder of them "
                  "named as the tables (TABLE.po, else TABLE.csv, else TABLE.txt)")
      ->required();
  AddKindOptions(command, o.choice);
  AddTextOptions(command, o, true);
  AddInputCodePage(command, o);
  command.add_flag("--use-fuzzy", o.useFuzzy,
                   "use the translations of fuzzy PO entries and CSV rows too (counted as fuzzy)");
  AddCheckOptions(command, o);
  AddVerbose(command, o);
  AddReport(command, o);
  command
      .add_option("--skip-check", o.skipChecks,
                  "do not run these checks, letting their errors through: " + CheckKeys())
      ->delimiter(',')
      ->check(CLI::IsMember([] {
        std::vector<std::string> keys;
        for (const TCheckRow& check : Checks()) keys.emplace_back(check.key);
        return keys;
      }()));
}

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

void DefineCheck(CLI::App& command, TOptions& o) { DefineTexts(command, o); }

void DefineDiff(CLI::App& command, TOptions& o) {
  command.add_option("OLD", o.path, "the table of one version (- for standard input)")->required();
  command.add_option("NEW", o.textsPath, "the same table of a later version")->required();
  AddKindOptions(command, o.choice);
  command.add_option("--format", o.format, "text (for a person; the default), csv or json")
      ->check(CLI::IsMember(DiffFormatKeys()));
  command.add_option("--codepage", o.codePage, "the tables' code page: 1250, 1251 or 1252")
      ->check(CLI::IsMember({1250, 1251, 1252}))
      ->default_str("1251");
}

// The texts of FILE, opened as `run` opens it, for the diff.
TDiffTable DiffSide(TRun& run) {
  run.OpenTable();
  TDiffTable side{run.files.Shown(run.o.path, true), {}};
  for (std::size_t i = 0; i < run.translation.RecordCount(); ++i) {
    side.texts.push_back(run.translation.Source(i));
  }
  return side;
}

// Exit 0 when the texts are the same, 1 when they differ (and 2 on trouble), as diff does.
int Diff(TRun& run) {
  if (run.o.path == kStandard && run.o.textsPath == kStandard) {
    throw TUsageError{"standard input can be OLD or NEW, not both"};
  }
  TOptions newOptions = run.o;
  newOptions.path = run.o.textsPath;
  TRun newer(newOptions, run.console);
  TDiffTable older = DiffSide(run), later = DiffSide(newer);
  run.Add(std::move(newer.findings));
  run.Tell();
  TDiffReport report =
      DiffTables(older, later, *FindDiffFormat(run.o.format.empty() ? "text" : run.o.format),
                 *TCodePage::Find(run.o.codePage));
  run.console.WriteText(report.output);
  return report.differ ? kKmcmpError : kKmcmpOk;
}

void DefineUpdate(CLI::App& command, TOptions& o) {
  command.add_option("OLD", o.path, "the table the translation was made for, or a game's folder")
      ->required();
  command.add_option("NEW", o.textsPath, "the same table (or folder) of the new version")
      ->required();
  command
      .add_option("TRANSLATION", o.translation,
                  "the PO or CSV translation of OLD, or a folder of them, one per table")
      ->required();
  AddKindOptions(command, o.choice);
  command
      .add_option("-o,--output", o.output,
                  "the translation of NEW to write (default: TRANSLATION, updated in place; - "
                  "for standard output)")
      ->each([&o](const std::string&) { o.outputGiven = true; });
  command
      .add_option("--similarity", o.similarity,
                  "a changed text gets the old translation of its old text as a suggestion "
                  "from this similarity on (0 to 1)")
      ->check(CLI::Range(0.0, 1.0))
      ->default_str("0.6");
  command.add_option("--format", o.format, "po or csv; default: as the output's name tells")
      ->check(CLI::IsMember({"po", "csv"}));
  command.add_option("--codepage", o.codePage, "the tables' code page: 1250, 1251 or 1252")
      ->check(CLI::IsMember({1250, 1251, 1252}))
      ->default_str("1251");
  AddInputCodePage(command, o);
  command.add_option("--language", o.language, "the PO file's Language, such as ru");
  AddCheckOptions(command, o);
  command.add_flag("--strict", o.strict, "treat warnings as errors and write nothing");
}

// The format update writes: --format's, else the one the output's name
// tells, else the translation's own; a catalog's in any case.
TTextFormat UpdateFormat(const TOptions& o, const std::string& output, TTextFormat read) {
  if (!o.format.empty()) return *FindFormat(o.format);
  if (IsTableName(output)) {
    throw TCommandError{"will not write over '" + output +
                        "': a name ending .cmp is a table's, and update writes a translation"};
  }
  std::optional<TTextFormat> told = output == kStandard ? std::nullopt : FormatToldByName(output);
  return told && RowOf(*told).ByText() && !RowOf(*told).ExportOnly() ? *told : read;
}

// An update made ready to write: NEW opened (its texts are views of it),
// the translation carried onto it, and where and how it is written.
struct TUpdatePlan {
  std::string output;
  TTextFormat format = TTextFormat::Po;
  TTextOptions options;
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
    throw TUsageError{"update carries a PO or CSV translation; '" + o.translation + "' is none"};
  }
  plan.format = UpdateFormat(o, plan.output, *read);
  run.RefuseToOverwriteInputs(plan.output, plan.format == *read ? &o.translation : nullptr);
  plan.options = run.TextOptions();
  if (WritesADate(plan.format)) plan.options.created = CreationTime();
  TUpdateOptions update{o.similarity, true, run.CheckOptions()};
  run.OpenTable();
  run.Add(
      run.translation.Import(o.translation, *read, plan.options, TCheckOptions::None()).findings);
  plan.newOptions = std::make_unique<TOptions>(o);
  plan.newOptions->path = o.textsPath;
  plan.newer = std::make_unique<TRun>(*plan.newOptions, run.console);
  plan.newer->OpenTable();
  run.Add(std::move(plan.newer->findings));
  for (std::size_t i = 0; i < plan.newer->translation.RecordCount(); ++i) {
    plan.sources.push_back(plan.newer->translation.Source(i));
  }
  plan.updated.emplace(UpdateTranslation(run.translation, plan.sources, update));
  return run.TellOrRefuse();
}

void WriteUpdate(TRun& run, const TUpdatePlan& plan) {
  const std::string catalog = UpdatedCatalog(plan.format, run.files.TableName(run.o.textsPath),
                                             plan.sources, *plan.updated, plan.options);
  platform::NamingTheFile("write", run.files.Shown(plan.output, false),
                          [&] { run.files.Write(plan.output, catalog); });
  run.console.WriteMessage(run.told + plan.updated->counts.Report() + "\n" + run.told +
                           UpdatedCatalogReport(*plan.updated) + "\n");
}

int UpdateFolder(TRun& run);

int Update(TRun& run) {
  if (run.o.outputGiven && run.o.output.empty()) throw TUsageError{"-o names no file"};
  if (IsFolderArgument(run.o.path)) return UpdateFolder(run);
  TUpdatePlan plan;
  if (!PrepareUpdate(run, plan)) return kKmcmpError;
  WriteUpdate(run, plan);
  return kKmcmpOk;
}

// The tables of NEW's folder, each with the table of its name in OLD's and
// that one's translation in TRANSLATION's: told and left out where either
// is missing, or the translation is no catalog.
std::deque<TTableRun> UpdateRuns(TRun& run, const std::string& outputFolder) {
  const TOptions& o = run.o;
  TTranslationFolder translations(o.translation, false);
  std::deque<TTableRun> runs;
  std::vector<TGameTable> tables = GameTables(o.textsPath);
  if (tables.empty()) {
    throw TCommandError{"the folder '" + o.textsPath + "' holds no table (no file ending .cmp)"};
  }
  for (const TGameTable& table : tables) {
    TGameTable old{table.name, PathIn(o.path, table.name)};
    std::string translation = translations.For(old);
    std::string told = "kmcmp: " + table.name + ": note: ";
    if (!platform::FileExists(old.path)) {
      run.console.WriteMessage(told + "a new table, not in '" + o.path + "': nothing carried\n");
    } else if (translation.empty() || !RowOf(FormatOfName(translation)).ByText()) {
      run.console.WriteMessage(told + "no PO or CSV translation (" + translations.Named(old) +
                               "): nothing carried\n");
    } else {
      TOptions to = TableOptions(o, old);
      to.textsPath = table.path;
      to.translation = translation;
      to.output = PathIn(outputFolder, FileNameOf(translation));
      runs.emplace_back(to, run.console);
    }
  }
  for (const TGameTable& old : GameTables(o.path)) {
    if (platform::FileExists(PathIn(o.textsPath, old.name))) continue;
    run.console.WriteMessage("kmcmp: " + old.name + ": note: not in '" + o.textsPath +
                             "': its translation is not carried\n");
  }
  return runs;
}

// Each table of the folder NEW updated as a table alone is, none written
// unless every one passes.
int UpdateFolder(TRun& run) {
  const TOptions& o = run.o;
  if (!IsFolderArgument(o.textsPath) || !IsFolderArgument(o.translation)) {
    throw TUsageError{
        "update of a game's folder takes the new version's folder and the folder "
        "of translations, one per table"};
  }
  const std::string outputFolder = o.output.empty() ? o.translation : o.output;
  std::deque<TTableRun> runs = UpdateRuns(run, outputFolder);
  std::deque<TUpdatePlan> plans;
  bool passed = true;
  for (TTableRun& table : runs) passed = PrepareUpdate(table.run, plans.emplace_back()) && passed;
  if (!passed) {
    run.console.WriteMessage("kmcmp: nothing written: every table of '" + o.textsPath +
                             "' must pass for any to be written\n");
    return kKmcmpError;
  }
  platform::MakeFolder(outputFolder);
  for (std::size_t k = 0; k < runs.size(); ++k) WriteUpdate(runs[k].run, plans[k]);
  return kKmcmpOk;
}

struct TCommand {
  const char* name;
  const char* help;
  void (*define)(CLI::App& command, TOptions& o);
  int (*run)(TRun& run);
  int failure = kKmcmpError;  // the exit status when a file cannot be read or written
};

constexpr TCommand kCommands[] = {
    {"info", "show what the reader finds in a .cmp file", DefineInfo, Info},
    {"export", "write the texts to a text file", DefineExport, Export},
    {"import", "replace the texts from a text file (line by line), PO or CSV", DefineImport,
     Import},
    {"check",
     "check a translation against its table: format codes, control bytes, spaces, "
     "length, characters, glossary terms, consistency",
     DefineCheck, Check},
    {"diff", "show the records added, removed, changed and moved between two versions of a table",
     DefineDiff, Diff, kKmcmpUsage},
    {"update", "carry a translation made for one version of a table onto the next", DefineUpdate,
     Update},
};

std::string CommandList() {
  std::string list;
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    list += i == 0 ? "" : i + 1 == std::size(kCommands) ? " and " : ", ";
    list += kCommands[i].name;
  }
  return list;
}

// Runs the command, turning whatever ends it early into a message and a status.
int RunCommand(const TCommand& command, const TOptions& o, TKmcmpConsole& console,
               const std::function<int(const std::string&)>& usage) {
  auto say = [&](const std::string& message) { console.WriteMessage("kmcmp: " + message + "\n"); };
  try {
    TRun run(o, console);
    return command.run(run);
  } catch (const TUsageError& error) {
    return usage(error.message);
  } catch (const TCommandError& error) {
    say(error.message);
  } catch (const TTextError& error) {
    for (const std::string& problem : error.Problems()) say(problem);
  } catch (const std::bad_alloc&) {
    say("out of memory");
  } catch (const std::exception& error) {  // platform::FileError among them
    say(error.what());
  }
  return command.failure;
}

// A CLI11 error about an argument that begins with '-' and is no option: most
// likely a file so named.
std::string Explained(const std::string& error, const std::vector<std::string>& args) {
  for (std::size_t i = 2; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-' && arg.find('.') != std::string::npos) {
      return error + "; '" + arg + "' was taken as an option: to name a file so, write ./" + arg +
             " or put -- before it";
    }
  }
  return error;
}

}  // namespace

int RunKmcmp(const std::vector<std::string>& args, TKmcmpConsole& console) {
  CLI::App app{"Reads, exports, imports and checks the texts of Kelmaris .cmp string tables.",
               "kmcmp"};
  app.set_version_flag("--version", "kmcmp " KMTOOLS_VERSION);
  app.require_subcommand(1);
  app.allow_windows_style_options(false);  // "/x" is a path, on Windows too

  TOptions o;
  std::vector<std::pair<CLI::App*, const TCommand*>> commands;
  for (const TCommand& command : kCommands) {
    CLI::App* sub = app.add_subcommand(command.name, command.help);
    command.define(*sub, o);
    commands.emplace_back(sub, &command);
  }
  auto usage = [&](const std::string& message) {
    console.WriteMessage("kmcmp: " + message + "\n" + app.help());
    return static_cast<int>(kKmcmpUsage);
  };
  // A first word that is no option and no command: say which, before anything else.
  if (args.size() > 1 && !args[1].starts_with("-") &&
      std::none_of(std::begin(kCommands), std::end(kCommands),
                   [&](const TCommand& command) { return args[1] == command.name; })) {
    return usage("unknown command '" + args[1] + "'; the commands are " + CommandList());
  }

  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() != static_cast<int>(CLI::ExitCodes::Success)) {
      return usage(Explained(e.what(), args));
    }
    std::ostringstream out, err;
    int status = app.exit(e, out, err);
    try {
      console.WriteText(out.str());  // --help, --version
    } catch (const std::exception& error) {
      console.WriteMessage(std::string("kmcmp: ") + error.what() + "\n");
      return kKmcmpError;
    }
    return status;
  }
  for (const auto& [sub, command] : commands) {
    if (*sub) return RunCommand(*command, o, console, usage);
  }
  return usage("a command is required");
}
