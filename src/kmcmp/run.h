// One kmcmp command being run: the options of its command line, its console
// and files ("-" for standard input and output), the open translation it
// works on and what it found on the way, and the rules every command shares:
// which formats its files are read and written in, which of its files it may
// write over, and how its findings are told and whether they let it write.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kmcmp/kmcmp.h"
#include "platform/file_access.h"
#include "platform/paths.h"
#include "textfile/findings.h"
#include "textfile/text_formats.h"
#include "translation/alignment.h"
#include "translation/checks.h"
#include "translation/game.h"
#include "translation/open_translation.h"
#include "translation/translation_settings.h"

namespace kmcmp {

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

  TBytes Read(const std::string& path) override;
  void Write(const std::string& path, std::string_view bytes) override;
  std::string Shown(const std::string& path, bool reading) const override;
  std::string TableName(const std::string& path) const override;
  // An output, `a`, is standard output for "-"; an input, `b`, standard
  // input: each the file it was opened on, if it is one.
  bool IsSame(const std::string& a, const std::string& b) const override;
  // True when `path` is written where it stands, not replaced as a whole.
  bool WrittenInPlace(const std::string& path) const;

 private:
  TKmcmpConsole& console_;
};

// The format `key` asks for, or else the one the file's name asks for.
TTextFormat FormatFor(const std::string& key, const std::string& path);
// The keys of --format: every format's, or those an import reads.
std::vector<std::string> FormatKeys(bool forImport);
// The names --translation is read by: ".txt (txt), .po (po), .csv (csv) or
// .cmp (a translated table)".
std::string TranslationExtensions();
// When the PO header says the file was made: SOURCE_DATE_EPOCH, so that an
// export can be made again byte for byte, else now. A date gettext cannot
// write (before 1970, after 9999) is refused.
std::int64_t CreationTime();
// Only a PO file (or template) carries a date; no other command reads one.
bool WritesADate(TTextFormat format);
// A TMX memory names its translations' language: refused (a usage error)
// without --language.
void RefuseTmxWithoutLanguage(TTextFormat format, const TOptions& o);
// -o given as "": a usage error, not the default output.
void RefuseAnEmptyOutput(const TOptions& o);
// True when `path` is a game's folder: one that is there, or a name ending
// in a separator, which can name nothing else.
bool IsFolderArgument(const std::string& path);

// One command being run: its options, its console and files, the open
// translation it works on, and what it found on the way.
class TRun {
 public:
  // `table`: a workspace's table to work on, else one of its own.
  TRun(const TOptions& options, TKmcmpConsole& streams, TOpenTranslation* table = nullptr)
      : o(options),
        console(streams),
        files(streams),
        own_(table != nullptr ? nullptr : std::make_unique<TOpenTranslation>(files)),
        translation(table != nullptr ? *table : *own_) {}

  // Opens FILE, of the kind chosen for it.
  void OpenTable();
  // The record count the kind chosen gives `path`.
  std::uint32_t CountFor(const std::string& path);

  // The command line's settings, made when first asked for (a --language
  // that is no language tag is refused then), and the options they give.
  TTranslationSettings& Settings() const;
  TTextOptions TextOptions() const;
  // Reads --charset and --glossary, when given, the first time.
  TCheckOptions CheckOptions();

  // Every file a command reads: its argument, how the command line names
  // it, and what it is to the command.
  struct TInput {
    const std::string& path;
    const char* option;
    const char* what;
  };
  std::array<TInput, 6> Inputs() const;

  // An output that is one of the inputs would lose it: every file the
  // command reads but `replacedWhole`, which it has read to its end before
  // it writes (import's FILE, a catalog updated in place), when the output
  // replaces a file as a whole. By file identity, so that no other name for
  // one passes, standard output and descriptors named as files among them.
  void RefuseToOverwriteInputs(const std::string& output,
                               const std::string* replacedWhole = nullptr) const;
  // Standard input is read once: a second "-" would find it empty.
  void RefuseStandardInputTwice() const;

  void Add(TFindings more);
  // The findings as they are told: the records that moved one line, unless
  // --verbose lists them.
  TFindings Told() const { return Told(findings); }
  TFindings Told(const TFindings& some) const;
  // Each finding on a line of its own: a check's with its place, the others
  // as warnings or errors.
  void Tell() { Tell(findings); }
  void Tell(const TFindings& some);
  // Tells the findings by their verdict (translation/verdict.h); false when
  // it keeps the output from being written: an error (--skip-check lets a
  // check's through, --force a read-back's), or with --strict a warning.
  bool TellOrRefuse();

  const TOptions& o;
  TKmcmpConsole& console;
  TConsoleFiles files;

 private:
  std::unique_ptr<TOpenTranslation> own_;  // none for a workspace's table

 public:
  TOpenTranslation& translation;
  TFindings findings;
  std::vector<std::uint32_t> textLines;  // the line of TEXTS each record's translation stands on
  std::string kindLabel;                 // for info: "mono (from the name)", "given count"
  std::string told = "kmcmp: ";  // how its messages begin: "kmcmp: itemgen.cmp: " in a folder

 private:
  std::string askedFor_;  // for the warning: "of mono", "asked for"
  mutable std::optional<TTranslationSettings> settings_;
};

// The settings of a translation as the command line gives them; throws
// TUsageError for a --language that is no language tag.
TTranslationSettings CommandLineSettings(const TOptions& o);

// The format --translation is read in: --translation-format's, or the one its
// name tells; none for a translated table. A name that tells none is refused:
// read as lines, an XML or a backup file would become the translation.
std::optional<TTextFormat> TranslationFormat(TRun& run);

// The counts as a report on standard output, and as data where --report asks.
void WriteReport(TRun& run, const std::vector<TTableCounts>& rows);
// The report of FILE alone, when --report asks for it.
void WriteTableReport(TRun& run);

// One table of a game's folder, run as a table alone is, with options of its own.
struct TTableRun {
  TTableRun(const TOptions& options, TKmcmpConsole& console, TOpenTranslation* table = nullptr)
      : o(options), run(o, console, table) {
    run.told = "kmcmp: " + std::string(FileNameOf(o.path)) + ": ";
  }
  TOptions o;
  TRun run;
};

// A line on standard error telling how far the work on a folder has come,
// for a person at a terminal, once the work has taken a second.
class TFolderProgress {
 public:
  explicit TFolderProgress(TKmcmpConsole& console)
      : console_(console), start_(std::chrono::steady_clock::now()) {}
  ~TFolderProgress() { Clear(); }
  // `done` tables of the folder `did` ("read", "wrote"), the last `table`.
  void Show(const char* did, std::size_t done, std::size_t tables, const std::string& table);
  // Before any other message, which would follow the line.
  void Clear();

 private:
  TKmcmpConsole& console_;
  std::size_t shown_ = 0;
  std::chrono::steady_clock::time_point start_;
};

// A job on a game's folder as kmcmp tells it: a line of how far it has come,
// and a row of counts per table read, for the report.
class TToldGameJob : public TGameJob {
 public:
  explicit TToldGameJob(TKmcmpConsole& console) : progress(console) {}

  TFolderProgress progress;
  std::vector<TTableCounts> rows;
};

// Every table of `job` written into `outputFolder`, or none: the report is
// told either way, and on a refusal, with `sayNothingWritten`, that every
// table of FILE must pass. The exit status.
int WriteGameOrNone(TRun& run, TToldGameJob& job, const std::string& outputFolder,
                    bool sayNothingWritten);
// Tells that nothing was written, as every table of `folder` must pass for any to be.
void TellNothingWritten(TRun& run, const std::string& folder);

// The tables of the game's folder FILE; a folder without one is refused.
std::vector<TGameTable> TablesOf(const TRun& run);
// The options of one table of the folder: it is FILE, of the kind its own
// name tells, or every record when its name tells none (unless --kind or
// --count says otherwise for all).
TOptions TableOptions(const TOptions& folder, const TGameTable& table);
// Tells the files of `folder` that look like translations of no table of FILE.
void TellOfNoTable(TRun& run, const TTranslationFolder& folder,
                   const std::vector<TGameTable>& tables);

}  // namespace kmcmp
