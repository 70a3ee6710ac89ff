/*
 * Carries out what the commands share: a TRun picks a table's record count, opens the table,
 * gathers findings and lets a verdict on them decide whether output may be written. TConsoleFiles
 * sends "-" to the console's streams and other names to the platform layer. Refusals are thrown as
 * TUsageError or TCommandError, which RunCommand turns into a message and an exit status. The
 * overwrite check has to come before the write it guards, and on a folder the progress line has to
 * be cleared before other text is printed.
 */
#include "kmcmp/run.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <regex>

#include "platform/files.h"
#include "stringtable/reader.h"
#include "translation/glossary.h"
#include "translation/kinds.h"
#include "translation/verdict.h"
#include "version.h"

namespace kmcmp {

namespace {

// A language tag as PO files name their Language: "ru", "pt_BR", "sr@latin".
bool IsLanguageTag(const std::string& language) {
  // Static, so the pattern is compiled once. regex_match must take the whole string: "zh_Hant_TW"
  // passes through the repeated group, while "ru_" and "russian" fail.
  static const std::regex tag("[A-Za-z]{2,3}([_-][A-Za-z0-9]{2,8})*(@[A-Za-z0-9]+)?");
  return std::regex_match(language, tag);
}

// Why a verdict keeps the output from being written, as the command line
// lets it through: "2 errors (--skip-check KEY lets a check's through)",
// "--strict and 1 warning".
std::string Refusal(const TVerdict& verdict) {
  // Called once the verdict refuses, so with no errors the cause left is --strict and the warnings
  // are what to count.
  if (verdict.errors == 0)
    return "--strict and " + Counted(verdict.warnings, "warning", "warnings");
  const bool check = verdict.checkErrors, readBack = verdict.readBackErrors;
  // Names just the options that apply to the errors found; when they are of neither kind, the
  // count stands alone.
  std::string ways = check && readBack ? " (--skip-check KEY lets a check's through, --force "
                                         "a table that would not read back)"
                     : check           ? " (--skip-check KEY lets a check's through)"
                     : readBack        ? " (--force writes a table that would not read back)"
                                       : "";
  return Counted(verdict.errors, "error", "errors") + ways;
}

}  // namespace

TBytes TConsoleFiles::Read(const std::string& path) {
  return path == kStandard ? console_.ReadInput() : platform::ReadWholeFile(path);
}
void TConsoleFiles::Write(const std::string& path, std::string_view bytes) {
  if (path == kStandard) {
    console_.WriteOutput(bytes);
  } else {
    platform::ReplaceFileContents(path, bytes);
  }
}
std::string TConsoleFiles::Shown(const std::string& path, bool reading) const {
  if (path != kStandard) return path;
  return reading ? "standard input" : "standard output";
}
std::string TConsoleFiles::TableName(const std::string& path) const {
  return path == kStandard ? "stdin" : TFileAccess::TableName(path);
}
bool TConsoleFiles::IsSame(const std::string& a, const std::string& b) const {
  // The arguments cannot be swapped. ("-", "a.cmp") asks whether standard output is open on a.cmp,
  // ("a.cmp", "-") whether standard input is, and ("-", "-") whether the two streams share one
  // file.
  if (a == kStandard) return b == kStandard ? console_.OutputIsInput() : console_.OutputIs(b);
  if (b == kStandard) return console_.InputIs(a);
  return platform::IsSameFile(a, b);
}
bool TConsoleFiles::WrittenInPlace(const std::string& path) const {
  // Bytes for standard output go into a stream that is already open, so no finished file takes the
  // old one's place.
  return path == kStandard || platform::IsWrittenInPlace(path);
}

TTextFormat FormatFor(const std::string& key, const std::string& path) {
  // Dereferenced without a test, so key must be one that FindFormat knows; the option's IsMember
  // check sees to that. Given a key, the file's name is not looked at.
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

std::string TranslationExtensions() {
  std::string extensions;
  for (const TTextFormatRow& row : TextFormats()) {
    // A format that no extension tells cannot be picked by name, so it is left out. Each entry
    // ends in ", ", which lets the closing "or .cmp" follow directly.
    if (row.ExportOnly() || ExtensionTelling(row.format).empty()) continue;
    extensions += std::string(ExtensionTelling(row.format)) + " (" + std::string(row.key) + "), ";
  }
  return extensions + "or .cmp (a translated table)";
}

std::int64_t CreationTime() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch == nullptr) return static_cast<std::int64_t>(std::time(nullptr));
  constexpr long long kYear10000 = 253402300800;
  std::string text(epoch);
  // The order matters: the first three tests leave one to twelve digits, which std::stoll can
  // neither reject nor overflow on. 253402300799 is the last value accepted and 253402300800 the
  // first refused. A variable that is set but empty is refused, not taken as unset.
  if (text.empty() || text.size() > 12 ||
      text.find_first_not_of("0123456789") != std::string::npos || std::stoll(text) >= kYear10000) {
    throw TCommandError{"SOURCE_DATE_EPOCH is '" + text +
                        "': it must be the seconds since 1970 of a moment before the year 10000"};
  }
  return std::stoll(text);
}

bool WritesADate(TTextFormat format) {
  return format == TTextFormat::Po || format == TTextFormat::Pot;
}

void RefuseTmxWithoutLanguage(TTextFormat format, const TOptions& o) {
  if (format == TTextFormat::Tmx && o.language.empty()) {
    throw TUsageError{
        "a TMX memory names the language of its translations: give --language, "
        "such as ru"};
  }
}

void TRun::OpenTable() {
  TNoProgress quiet;
  // CountFor runs first, as an argument, and may set the askedFor_ wording that MissingRecords
  // takes next. Missing records become a finding and not an exception, so the verdict decides
  // later whether they stop the output.
  translation.Open(o.path, CountFor(o.path), quiet);
  if (std::optional<TFinding> missing = translation.MissingRecords(askedFor_)) {
    findings.push_back(*missing);
  }
}
// Besides returning the count, this sets kindLabel and, except for a kind that reads every record,
// askedFor_; a call for another path therefore changes how the run describes its table. A given
// count wins before the kind is looked at.
std::uint32_t TRun::CountFor(const std::string& path) {
  if (o.choice.count) {
    kindLabel = "given count";
    askedFor_ = "asked for";
    return *o.choice.count;
  }
  const TKindRow& row = *FindKindRow(o.choice.kind);
  // The leading :: reaches the free function; without it the name would find this member. Standard
  // input passes an empty name, since "-" tells nothing about a kind.
  std::optional<std::uint32_t> count =
      ::CountFor(row, path == kStandard ? std::string_view() : std::string_view(path));
  // For a file that is not there, Read is called just for the error it raises, and its bytes are
  // dropped. Should it return after all, the message about the kind follows.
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
    const tkmkind* kind = KindFor(row, path);
    kindLabel = std::string(kind->key) + (row.rule == TKindRow::FromName ? " (from the name)" : "");
    askedFor_ = "of " + std::string(kind->key);
  }
  return *count;
}

TTranslationSettings CommandLineSettings(const TOptions& o) {
  if (!o.language.empty() && !IsLanguageTag(o.language)) {
    throw TUsageError{"--language '" + o.language +
                      "' is no language tag, such as ru, pt_BR or sr@latin"};
  }
  TTranslationSettings settings;
  settings.codePage = TCodePage::Find(o.codePage);
  // 0 means the option was not given, so it must not be looked up as a page number.
  settings.inputCodePage = o.inputCodePage != 0 ? TCodePage::Find(o.inputCodePage) : nullptr;
  settings.maxLength = o.maxLength;
  settings.language = o.language;
  settings.perRecord = o.perRecord;
  settings.useFuzzy = o.useFuzzy;
  settings.generator = "kmcmp " KMTOOLS_VERSION;
  settings.charsetFile = o.charset;
  settings.glossaryFile = o.glossary;
  settings.skipChecks.insert(o.skipChecks.begin(), o.skipChecks.end());
  return settings;
}

TTranslationSettings& TRun::Settings() const {
  // Const callers can fill settings_ because it is mutable. Later calls return the same object, so
  // what CheckOptions loads into it stays, and a change to o after the first call has no effect.
  // If CommandLineSettings throws, nothing is stored and the next call tries again.
  if (!settings_) settings_ = CommandLineSettings(o);
  return *settings_;
}

TTextOptions TRun::TextOptions() const { return Settings().TextOptions(); }

TCheckOptions TRun::CheckOptions() {
  // Has to come before the options are taken from the settings, as they depend on the files read
  // here.
  Settings().ReadCheckFiles(files);
  return Settings().CheckOptions();
}

// Each entry refers to the field in o itself, because RefuseToOverwriteInputs compares addresses.
// A new option that names a file to read needs a row here, or neither the overwrite check nor the
// standard input check will see it.
std::array<TRun::TInput, 6> TRun::Inputs() const {
  return {{
      {o.path, "FILE", "the table the texts come from"},
      {o.textsPath, "TEXTS", "the texts being imported"},
      {o.translation, "--translation", "the translation being carried"},
      {o.translationSource, "--translation-source", "the table the translation was made from"},
      {o.charset, "--charset", "the --charset file"},
      {o.glossary, "--glossary", "the --glossary file"},
  }};
}

void TRun::RefuseToOverwriteInputs(const std::string& output,
                                   const std::string* replacedWhole) const {
  for (const TInput& input : Inputs()) {
    // Compared by address and not by text, so replacedWhole must point at a field of o; a copy of
    // the string would exempt nothing. If FILE and --translation both name a.cmp, exempting FILE
    // still leaves --translation to be tested.
    const bool replaced = &input.path == replacedWhole;
    // An empty path is an option not given. The exempt input is passed over only when the output
    // replaces a file as a whole; when it is written in place, it is tested like the others.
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

void TRun::RefuseStandardInputTwice() const {
  const char* first = nullptr;
  // Remembers the first input given as "-" and throws at the second: with both FILE and TEXTS so
  // given, the message reads "standard input can be FILE or TEXTS, not both".
  for (const TInput& input : Inputs()) {
    if (input.path != kStandard) continue;
    if (first != nullptr) {
      throw TUsageError{"standard input can be " + std::string(first) + " or " + input.option +
                        ", not both"};
    }
    first = input.option;
  }
}

void TRun::Add(TFindings more) {
  for (TFinding& finding : more) findings.push_back(std::move(finding));
}
TFindings TRun::Told(const TFindings& some) const {
  // Shortens only what is printed; findings keeps every record, so a verdict drawn from it does
  // not depend on --verbose.
  return o.verbose ? some : MovesCounted(some, " (--verbose lists them)");
}
void TRun::Tell(const TFindings& some) {
  for (const TFinding& finding : Told(some)) {
    // The kind is tested before the severity, so a check's finding gets no "error: " or "warning:
    // " in front, however severe it is.
    std::string kind = finding.kind == TFindingKind::Check      ? ""
                       : finding.severity == TSeverity::Error   ? "error: "
                       : finding.severity == TSeverity::Warning ? "warning: "
                                                                : "note: ";
    console.WriteMessage(told + kind + Worded(finding) + "\n");
  }
}
bool TRun::TellOrRefuse() {
  const TVerdict verdict = VerdictOn(findings, {o.strict, o.force});
  // Findings are told before the refusal is decided, so warnings appear even when the output goes
  // on to be written.
  Tell(verdict.tellsEvery ? findings : verdict.told);
  if (!verdict.Refuses()) return true;
  console.WriteMessage(told + "nothing written: " + Refusal(verdict) + "\n");
  return false;
}

std::optional<TTextFormat> TranslationFormat(TRun& run) {
  const TOptions& o = run.o;
  // An explicit format wins even over a name ending in .cmp. After that, an empty result is an
  // answer, meaning a translated table, and not a failure. Standard input has no name to go by, so
  // without --translation-format it ends at the throw below.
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

void RefuseAnEmptyOutput(const TOptions& o) {
  if (o.outputGiven && o.output.empty()) throw TUsageError{"-o names no file"};
}

bool IsFolderArgument(const std::string& path) {
  // The test for empty guards back(), which is undefined on an empty string. A trailing separator
  // is enough, so "new/" counts as a folder before it exists.
  return path != kStandard && !path.empty() &&
         (path.back() == '/' || path.back() == '\\' || platform::IsFolder(path));
}

void WriteTableReport(TRun& run) {
  // Without this return, WriteReport would print the single row on standard output, as it does
  // whenever --report is absent.
  if (run.o.report.empty()) return;
  WriteReport(run, {CountsOf(std::string(FileNameOf(run.files.Shown(run.o.path, true))),
                             run.translation, run.findings)});
}

void WriteReport(TRun& run, const std::vector<TTableCounts>& rows) {
  // A single table with --report goes to the file alone; any other number of rows is printed as
  // well. The text comes out first, so it stands even if the file is then refused.
  if (rows.size() != 1 || run.o.report.empty()) run.console.WriteText(ReportText(rows));
  if (run.o.report.empty()) return;
  // No input is exempted here, so a report may not replace FILE either.
  run.RefuseToOverwriteInputs(run.o.report);
  run.files.Write(run.o.report, ReportData(rows, *ReportFormatOfName(run.o.report)));
}

void TellOfNoTable(TRun& run, const TTranslationFolder& folder,
                   const std::vector<TGameTable>& tables) {
  // Written straight to the console and not added to findings, so these notes cannot make --strict
  // refuse.
  for (const std::string& path : folder.OfNoTable(tables)) {
    run.console.WriteMessage("kmcmp: note: '" + path + "' is the translation of no table of '" +
                             run.o.path + "', and is not read\n");
  }
}

int WriteGameOrNone(TRun& run, TToldGameJob& job, const std::string& outputFolder,
                    bool sayNothingWritten) {
  // On a refusal the counts are still printed, but WriteReport is not reached and no --report file
  // is made.
  if (!WriteEveryTableOrNone(job, outputFolder)) {
    run.console.WriteText(ReportText(job.rows));
    if (sayNothingWritten) TellNothingWritten(run, run.o.path);
    return kKmcmpError;
  }
  // The progress line has no line break, so the report would otherwise start at its end.
  job.progress.Clear();
  WriteReport(run, job.rows);
  return kKmcmpOk;
}

void TellNothingWritten(TRun& run, const std::string& folder) {
  run.console.WriteMessage("kmcmp: nothing written: every table of '" + folder +
                           "' must pass for any to be written\n");
}

std::vector<TGameTable> TablesOf(const TRun& run) {
  std::vector<TGameTable> tables = GameTables(run.o.path);
  if (tables.empty()) {
    throw TCommandError{"the folder '" + run.o.path + "' holds no table (no file ending .cmp)"};
  }
  return tables;
}

TOptions TableOptions(const TOptions& folder, const TGameTable& table) {
  // A copy, so the folder's options stay as they were for the next table. Its report name is
  // cleared to keep a table's own run from writing the folder's report.
  TOptions o = folder;
  o.path = table.path;
  o.report.clear();
  // With a given count the kind is left alone, as CountFor returns before reading it.
  if (!o.choice.count)
    o.choice.kind = GameTableKindRow(*FindKindRow(o.choice.kind), table.name).key;
  return o;
}

void TFolderProgress::Show(const char* did, std::size_t done, std::size_t tables,
                           const std::string& table) {
  using namespace std::chrono_literals;
  if (!console_.MessagesToTerminal() || std::chrono::steady_clock::now() - start_ < 1s) return;
  Clear();
  // Ends without a line break, so that Clear can return to the start of the same line; shown_
  // keeps how much there is to blank out.
  std::string line = "kmcmp: " + std::string(did) + " " + std::to_string(done) + " of " +
                     Counted(tables, "table", "tables") + " (" + table + ")";
  console_.WriteMessage(line);
  shown_ = line.size();
}

void TFolderProgress::Clear() {
  if (shown_ == 0) return;
  // The first return goes back to the line's start, the spaces cover the old text, and the second
  // return puts the next message at the left edge. With shown_ back at 0, a repeated call, such as
  // the destructor's, writes nothing.
  console_.WriteMessage("\r" + std::string(shown_, ' ') + "\r");
  shown_ = 0;
}

}  // namespace kmcmp
