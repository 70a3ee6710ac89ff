#include "kmcmp/kmcmp.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_access.h"
#include "stringtable/reader.h"
#include "textfile/text_error.h"
#include "textfile/text_formats.h"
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

struct TKindChoice {
  std::string kind = "auto";
  std::optional<std::uint32_t> count;
};

// The options every command takes, and what each command adds.
struct TOptions {
  std::string path, textsPath, output, translation;
  TKindChoice choice;
  bool strict = false;
  std::string format, translationFormat;  // empty: from the file's extension
  int codePage = 1251;
  std::string language;
  bool perRecord = false, useFuzzy = false;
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
  bool IsSame(const std::string& a, const std::string& b) const override {
    return a != kStandard && b != kStandard && platform::IsSameFile(a, b);
  }

 private:
  TKmcmpConsole& console_;
};

// The format `key` asks for, or else the one the file's name asks for.
TTextFormat FormatFor(const std::string& key, const std::string& path) {
  if (!key.empty()) return *FindFormat(key);
  return path == kStandard ? TTextFormat::Plain : FormatOfName(path);
}

// When the PO header says the file was made: SOURCE_DATE_EPOCH, so that an
// export can be made again byte for byte, else now.
std::int64_t CreationTime() {
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    long long seconds = std::strtoll(epoch, &end, 10);
    if (end != epoch && *end == '\0') return seconds;
  }
  return static_cast<std::int64_t>(std::time(nullptr));
}

// One command being run: its options, its console and files, and the open
// translation it works on.
class TRun {
 public:
  TRun(const TOptions& options, TKmcmpConsole& streams)
      : o(options), console(streams), files(streams), translation(files) {}

  // Opens FILE, of the kind chosen for it, or `path` so.
  void OpenTable() { OpenTable(o.path); }
  void OpenTable(const std::string& path) {
    TNoProgress quiet;
    translation.Open(path, CountFor(path), quiet);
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
    TTextOptions options;
    options.codePage = TCodePage::Find(o.codePage);
    options.language = o.language;
    options.perRecord = o.perRecord;
    options.useFuzzy = o.useFuzzy;
    options.generator = "kmcmp " KMTOOLS_VERSION;
    options.created = CreationTime();
    return options;
  }

  // An output that is one of the inputs would lose it.
  void RefuseToOverwrite(const std::string& output, const std::string& input,
                         const char* what) const {
    if (files.IsSame(output, input)) {
      throw TCommandError{"will not write over '" + output + "': it is " + what +
                          "; choose another output with -o"};
    }
  }

  void Add(TFindings more) {
    for (TFinding& finding : more) findings.push_back(std::move(finding));
  }
  void Warn() {
    for (const TFinding& finding : findings) {
      console.WriteMessage("kmcmp: warning: " + finding.message + "\n");
    }
  }
  // Prints the warnings; false when --strict refuses to write because of them.
  bool WarnOrRefuse() {
    Warn();
    if (!o.strict || findings.empty()) return true;
    console.WriteMessage("kmcmp: nothing written: --strict and " +
                         Counted(findings.size(), "warning", "warnings") + "\n");
    return false;
  }

  const TOptions& o;
  TKmcmpConsole& console;
  TConsoleFiles files;
  TOpenTranslation translation;
  TFindings findings;
  std::string kindLabel;  // for info: "mono (from the name)", "given count"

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
  run.Warn();
  return kKmcmpOk;
}

int Export(TRun& run) {
  const TOptions& o = run.o;
  std::string output = o.output;
  if (output.empty()) output = o.path == kStandard ? kStandard : o.path + ".txt";
  run.RefuseToOverwrite(output, o.path, "the table the texts come from");
  const TTextFormat format = FormatFor(o.format, output);
  run.OpenTable();

  // The translations, when given: record i's from a translated table or a text file.
  if (!o.translation.empty()) {
    if (o.translationFormat.empty() && o.translation.ends_with(".cmp")) {
      run.translation.ImportTable(o.translation, run.translation.StringCount);
    } else {
      TImport carried = run.translation.Import(
          o.translation, FormatFor(o.translationFormat, o.translation), run.TextOptions());
      // The lines of another version's table need not match this one's in number.
      std::erase_if(carried.findings,
                    [](const TFinding& f) { return f.kind == TFindingKind::LineCount; });
      run.Add(std::move(carried.findings));
    }
  }
  if (!run.WarnOrRefuse()) return kKmcmpError;
  run.translation.Export(output, format, run.TextOptions());
  return kKmcmpOk;
}

int Import(TRun& run) {
  const TOptions& o = run.o;
  if (o.path == kStandard && o.textsPath == kStandard) {
    throw TUsageError{"standard input can be FILE or TEXTS, not both"};
  }
  run.RefuseToOverwrite(o.output, o.textsPath, "the texts being imported");
  const TTextFormat format = FormatFor(o.format, o.textsPath);
  if (RowOf(format).ExportOnly()) {
    throw TUsageError{
        "a PO template (.pot) holds no translations to import; translate it into "
        "a .po file first"};
  }
  run.OpenTable();
  TImport imported = run.translation.Import(o.textsPath, format, run.TextOptions());
  if (!imported.report.empty()) run.console.WriteMessage("kmcmp: " + imported.report + "\n");
  run.Add(std::move(imported.findings));
  TNoProgress quiet;
  run.Add(run.translation.SaveLosses(quiet));
  if (!run.WarnOrRefuse()) return kKmcmpError;
  run.translation.Save(o.output, quiet);
  return kKmcmpOk;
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
  command.add_option("--count", choice.count, "look for this many string records")->excludes(kind);
}

// "txt (the raw texts, one per line), utf8 (...), ..." and the extension rule.
std::string FormatHelp(bool forImport) {
  std::string help, extensions;
  for (const TTextFormatRow& row : TextFormats()) {
    if (forImport && row.ExportOnly()) continue;
    if (!help.empty()) help += ", ";
    help += std::string(row.key) + " (" + std::string(row.help) + ")";
    if (!row.extension.empty())
      extensions += std::string(extensions.empty() ? "" : ", ") + std::string(row.extension);
  }
  return help + "; default: from the file's extension (" + extensions + "; anything else is " +
         std::string(RowOf(TTextFormat::Plain).key) + ")";
}

std::vector<std::string> FormatKeys(bool forImport) {
  std::vector<std::string> keys;
  for (const TTextFormatRow& row : TextFormats()) {
    if (!forImport || !row.ExportOnly()) keys.emplace_back(row.key);
  }
  return keys;
}

void AddTextOptions(CLI::App& command, TOptions& o, bool forImport) {
  command.add_option("--format", o.format, FormatHelp(forImport))
      ->check(CLI::IsMember(FormatKeys(forImport)));
  command.add_option("--codepage", o.codePage, "the texts' code page: 1250, 1251 or 1252")
      ->check(CLI::IsMember({1250, 1251, 1252}))
      ->default_str("1251");
}

void DefineInfo(CLI::App& command, TOptions& o) {
  command.add_option("FILE", o.path, ".cmp file (- for standard input)")->required();
  AddKindOptions(command, o.choice);
}

void DefineExport(CLI::App& command, TOptions& o) {
  command.add_option("FILE", o.path, ".cmp file (- for standard input)")->required();
  AddKindOptions(command, o.choice);
  command.add_option("-o,--output", o.output,
                     "text file (default FILE.txt; - for standard output)");
  AddTextOptions(command, o, false);
  command.add_option("--translation", o.translation,
                     "take the translations from this: a translated .cmp of the same kind, "
                     "or a text, PO or CSV file");
  command
      .add_option("--translation-format", o.translationFormat,
                  "read --translation as one of " + CLI::detail::join(FormatKeys(true), ", ") +
                      "; default: from its extension")
      ->check(CLI::IsMember(FormatKeys(true)));
  command.add_option("--language", o.language, "the PO file's Language, such as ru");
  command.add_flag("--per-record", o.perRecord, "give every PO entry its record number as context");
  command.add_flag("--strict", o.strict, "treat warnings as errors and write nothing");
}

void DefineImport(CLI::App& command, TOptions& o) {
  command.add_option("FILE", o.path, ".cmp file (- for standard input)")->required();
  command.add_option("TEXTS", o.textsPath, "text, PO or CSV file (- for standard input)")
      ->required();
  AddKindOptions(command, o.choice);
  AddTextOptions(command, o, true);
  command.add_flag("--use-fuzzy", o.useFuzzy, "use the translations of fuzzy PO entries too");
  command
      .add_option("-o,--output", o.output,
                  ".cmp file to write (may be FILE; - for standard output)")
      ->required();
  command.add_flag("--strict", o.strict, "treat warnings as errors and write nothing");
}

struct TCommand {
  const char* name;
  const char* help;
  void (*define)(CLI::App& command, TOptions& o);
  int (*run)(TRun& run);
};

constexpr TCommand kCommands[] = {
    {"info", "show what the reader finds in a .cmp file", DefineInfo, Info},
    {"export", "write the texts to a text file", DefineExport, Export},
    {"import", "replace the texts from a text file (line by line), PO or CSV", DefineImport,
     Import},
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
  return kKmcmpError;
}

}  // namespace

int RunKmcmp(const std::vector<std::string>& args, TKmcmpConsole& console) {
  CLI::App app{"Reads, exports and imports the texts of Kelmaris .cmp string tables.", "kmcmp"};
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
    if (e.get_exit_code() != static_cast<int>(CLI::ExitCodes::Success)) return usage(e.what());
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
