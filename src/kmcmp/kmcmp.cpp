#include "kmcmp/kmcmp.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "stringtable/reader.h"
#include "stringtable/writer.h"
#include "textfile/import_check.h"
#include "textfile/text_error.h"
#include "textfile/text_formats.h"
#include "version.h"

namespace {

// An error that ends the command: printed as "kmcmp: <message>".
struct CommandError {
  std::string message;
};
// A command line that cannot be run as it stands: printed with the usage.
struct UsageError {
  std::string message;
};

// "-" for a file means standard input or output.
constexpr const char* kStandard = "-";

std::string Shown(const std::string& path, const char* standard) {
  return path == kStandard ? standard : path;
}

// The kind of a table of no known count: every record to the end of the file.
constexpr const char* kAnyKind = "any";

struct KindChoice {
  std::string kind = "auto";
  std::optional<std::uint32_t> count;
};

struct Table {
  std::uint32_t count = 0;
  std::string kindLabel;  // for info: "mono (from the name)", "given count"
  std::string askedFor;   // for the warning: "of mono", "asked for"
  tkmfile file;
};

// The options every command takes, and what each command adds.
struct Options {
  std::string path, textsPath, output, translation;
  KindChoice choice;
  bool strict = false;
  std::string format, translationFormat;  // empty: from the file's extension
  int codePage = 1251;
  std::string language;
  bool perRecord = false, useFuzzy = false;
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

// The table's name, as references name it.
std::string TableName(const std::string& path) {
  return path == kStandard ? "stdin" : std::string(FileNameOf(path));
}

void AddKindOptions(CLI::App& command, KindChoice& choice) {
  std::vector<std::string> kinds{"auto"};
  for (const tkmkind& kind : KnownKinds) kinds.emplace_back(kind.key);
  kinds.emplace_back(kAnyKind);
  CLI::Option* kind =
      command
          .add_option("--kind", choice.kind,
                      "file kind; auto finds it from the file name; any reads every string "
                      "record to the end, for a table of no known kind")
          ->check(CLI::IsMember(kinds))
          ->default_str("auto");
  command.add_option("--count", choice.count, "look for this many string records")->excludes(kind);
}

std::string KindList() {
  std::string list;
  for (const tkmkind& kind : KnownKinds) {
    if (!list.empty()) list += ", ";
    list += std::string(kind.key) + " (" + std::to_string(kind.count) + " records)";
  }
  return list;
}

class Kmcmp {
 public:
  Kmcmp(const Options& options, TKmcmpConsole& console) : o_(options), console_(console) {}

  int Info() {
    Table table = ReadTable();
    const tkmfile& file = table.file;
    // Every byte before the trailer is a record or a word before one.
    std::size_t recordBytes = 0;
    for (const tkmrec& record : file.Records()) recordBytes += 4 + std::size_t{record.length};
    std::size_t words = (file.Bytes().size() - file.Trailer().Bytes().size() - recordBytes) / 4;
    std::ostringstream out;
    out << "file:                 " << Shown(o_.path, "standard input") << "\n"
        << "size:                 " << file.Bytes().size() << " bytes\n"
        << "kind:                 " << table.kindLabel << "\n"
        << "records asked for:    "
        << (table.count == kEveryRecord ? std::string("all") : std::to_string(table.count)) << "\n"
        << "records found:        " << file.Count() << "\n"
        << "words before records: " << words << "\n"
        << "trailer words:        " << file.Trailer().size() << "\n";
    console_.WriteText(out.str());
    Warn(CountFindings(table));
    return kKmcmpOk;
  }

  int Export() {
    std::string output = o_.output;
    if (output.empty()) output = o_.path == kStandard ? kStandard : o_.path + ".txt";
    RefuseToOverwrite(output, o_.path, "the table the texts come from");
    const TTextFormat format = FormatFor(o_.format, output);
    Table table = ReadTable();
    const tkmfile& file = table.file;
    TFindings findings = CountFindings(table);

    // The translations, when given: record i's from a translated table or text file.
    std::optional<Table> translatedTable;
    std::optional<TImportedTexts> translated;
    if (!o_.translation.empty()) {
      if (o_.translationFormat.empty() && o_.translation.ends_with(".cmp")) {
        translatedTable = ReadTable(o_.translation);
      } else {
        translated = ReadTexts(o_.translation, FormatFor(o_.translationFormat, o_.translation),
                               file, findings);
      }
    }
    TTextOf lineOf = [&](std::size_t i) -> std::string_view {
      if (translatedTable) {
        return i < translatedTable->file.Count() ? translatedTable->file.Text(i) : file.Text(i);
      }
      return translated ? translated->TextFor(i, file.Text(i)) : file.Text(i);
    };
    // A text and its line end never take more room than its string record.
    std::size_t bound = translated || translatedTable ? 0 : file.Bytes().size();
    std::string text = platform::NamingTheFile("write", Shown(output, "standard output"), [&] {
      return ExportTexts(format,
                         {TableName(o_.path), file.Count(),
                          [&](std::size_t i) { return file.Text(i); }, lineOf, bound},
                         TextOptions());
    });
    if (!WarnOrRefuse(findings)) return kKmcmpError;
    Write(output, text);
    return kKmcmpOk;
  }

  int Import() {
    if (o_.path == kStandard && o_.textsPath == kStandard) {
      throw UsageError{"standard input can be FILE or TEXTS, not both"};
    }
    RefuseToOverwrite(o_.output, o_.textsPath, "the texts being imported");
    const TTextFormat format = FormatFor(o_.format, o_.textsPath);
    if (format == TTextFormat::Pot) {
      throw UsageError{
          "a PO template (.pot) holds no translations to import; translate it into "
          "a .po file first"};
    }
    Table table = ReadTable();
    const tkmfile& file = table.file;
    TFindings findings = CountFindings(table);
    TImportedTexts imported = ReadTexts(o_.textsPath, format, file, findings);
    if (!imported.positional) console_.WriteMessage("kmcmp: " + imported.report + "\n");

    // Record i takes line i, or its translation; the others keep their texts.
    TTextOf textOf = [&](std::size_t i) { return imported.TextFor(i, file.Text(i)); };
    const std::string outputName = Shown(o_.output, "standard output");
    std::string encoded = platform::NamingTheFile("write", outputName, [&] {
      TNoProgress quiet;
      return EncodeStringTable(file, file.Trailer(), textOf, quiet);
    });

    std::size_t lineCount = imported.positional ? imported.lines.size() : file.Count();
    for (TFinding& finding : CheckImport(file, Shown(o_.textsPath, "standard input"), lineCount,
                                         textOf, encoded, imported.positional)) {
      findings.push_back(std::move(finding));
    }
    if (!WarnOrRefuse(findings)) return kKmcmpError;
    Write(o_.output, encoded);
    return kKmcmpOk;
  }

 private:
  TTextOptions TextOptions() const {
    TTextOptions options;
    options.codePage = TCodePage::Find(o_.codePage);
    options.language = o_.language;
    options.perRecord = o_.perRecord;
    options.useFuzzy = o_.useFuzzy;
    options.generator = "kmcmp " KMTOOLS_VERSION;
    options.created = CreationTime();
    return options;
  }

  // The texts the file `path` gives `file`'s records; what reading it found
  // joins `findings`.
  TImportedTexts ReadTexts(const std::string& path, TTextFormat format, const tkmfile& file,
                           TFindings& findings) {
    const std::string name = Shown(path, "standard input");
    TImportedTexts imported = platform::NamingTheFile("read", name, [&] {
      return ImportTexts(
          format, Read(path), name, file.Count(), [&](std::size_t i) { return file.Text(i); },
          TextOptions());
    });
    for (TFinding& finding : imported.findings) findings.push_back(std::move(finding));
    imported.findings.clear();
    return imported;
  }

  TBytes Read(const std::string& path) {
    return path == kStandard ? console_.ReadInput() : platform::ReadWholeFile(path);
  }

  void Write(const std::string& path, std::string_view bytes) {
    if (path == kStandard) {
      console_.WriteOutput(bytes);
    } else {
      platform::ReplaceFileContents(path, bytes);
    }
  }

  // An output that is one of the inputs would lose it.
  static void RefuseToOverwrite(const std::string& output, const std::string& input,
                                const char* what) {
    if (output != kStandard && input != kStandard && platform::IsSameFile(output, input)) {
      throw CommandError{"will not write over '" + output + "': it is " + what +
                         "; choose another output with -o"};
    }
  }

  Table ReadTable() { return ReadTable(o_.path); }
  // The table `path`, of the kind chosen for FILE.
  Table ReadTable(const std::string& path) {
    const std::string name = Shown(path, "standard input");
    Table table;
    if (o_.choice.count) {
      table.count = *o_.choice.count;
      table.kindLabel = "given count";
      table.askedFor = "asked for";
    } else if (o_.choice.kind == "auto") {
      const tkmkind* detected = path == kStandard ? nullptr : DetectKindFromName(path);
      if (detected == nullptr) {
        throw CommandError{"cannot tell the kind of '" + name +
                           "' from its name; choose one with --kind: " + KindList() +
                           ", or any (every record, to the end of the file); or give --count"};
      }
      table.count = static_cast<std::uint32_t>(detected->count);
      table.kindLabel = std::string(detected->key) + " (from the name)";
      table.askedFor = "of " + std::string(detected->key);
    } else if (o_.choice.kind == kAnyKind) {
      table.count = kEveryRecord;
      table.kindLabel = "any (every record to the end of the file)";
    } else {
      table.count = static_cast<std::uint32_t>(FindKind(o_.choice.kind)->count);
      table.kindLabel = o_.choice.kind;
      table.askedFor = "of " + o_.choice.kind;
    }
    TNoProgress quiet;
    table.file = platform::NamingTheFile(
        "read", name, [&] { return ParseStringTable(Read(path), table.count, quiet, name); });
    return table;
  }

  // Fewer records than the kind holds: most likely the wrong kind.
  static TFindings CountFindings(const Table& table) {
    if (table.count == kEveryRecord || table.file.Count() >= table.count) return {};
    return {{TFindingKind::RecordCount, 0,
             "found " + std::to_string(table.file.Count()) + " of the " +
                 Counted(table.count, "record", "records") + " " + table.askedFor +
                 ": is this file of another kind?"}};
  }

  void Warn(const TFindings& findings) {
    for (const TFinding& finding : findings) {
      console_.WriteMessage("kmcmp: warning: " + finding.message + "\n");
    }
  }

  // Prints the warnings; false when --strict refuses to write because of them.
  bool WarnOrRefuse(const TFindings& findings) {
    Warn(findings);
    if (!o_.strict || findings.empty()) return true;
    console_.WriteMessage("kmcmp: nothing written: --strict and " +
                          Counted(findings.size(), "warning", "warnings") + "\n");
    return false;
  }

  const Options& o_;
  TKmcmpConsole& console_;
};

const char* const kCommands[] = {"info", "export", "import"};

}  // namespace

int RunKmcmp(const std::vector<std::string>& args, TKmcmpConsole& console) {
  CLI::App app{"Reads, exports and imports the texts of Kelmaris .cmp string tables.", "kmcmp"};
  app.set_version_flag("--version", "kmcmp " KMTOOLS_VERSION);
  app.require_subcommand(1);
  app.allow_windows_style_options(false);  // "/x" is a path, on Windows too

  Options o;
  CLI::App* info = app.add_subcommand("info", "show what the reader finds in a .cmp file");
  info->add_option("FILE", o.path, ".cmp file (- for standard input)")->required();
  AddKindOptions(*info, o.choice);

  std::vector<std::string> formats, importFormats;
  for (TTextFormat format : {TTextFormat::Plain, TTextFormat::Utf8, TTextFormat::Po,
                             TTextFormat::Pot, TTextFormat::Csv}) {
    formats.emplace_back(FormatKey(format));
    if (format != TTextFormat::Pot) importFormats.emplace_back(FormatKey(format));
  }
  auto addTextOptions = [&](CLI::App& command, const std::vector<std::string>& choices) {
    command
        .add_option("--format", o.format,
                    "txt (the raw texts), utf8, po, pot or csv; default: from the file's "
                    "extension (.po, .pot, .csv; anything else is txt)")
        ->check(CLI::IsMember(choices));
    command.add_option("--codepage", o.codePage, "the texts' code page: 1250, 1251 or 1252")
        ->check(CLI::IsMember({1250, 1251, 1252}))
        ->default_str("1251");
  };

  CLI::App* exporting = app.add_subcommand("export", "write the texts to a text file");
  exporting->add_option("FILE", o.path, ".cmp file (- for standard input)")->required();
  AddKindOptions(*exporting, o.choice);
  exporting->add_option("-o,--output", o.output,
                        "text file (default FILE.txt; - for standard output)");
  addTextOptions(*exporting, formats);
  exporting->add_option("--translation", o.translation,
                        "take the translations from this: a translated .cmp of the same kind, "
                        "or a text, PO or CSV file");
  exporting
      ->add_option("--translation-format", o.translationFormat,
                   "read --translation as txt, utf8, po or csv; default: from its extension")
      ->check(CLI::IsMember(importFormats));
  exporting->add_option("--language", o.language, "the PO file's Language, such as ru");
  exporting->add_flag("--per-record", o.perRecord,
                      "give every PO entry its record number as context");
  exporting->add_flag("--strict", o.strict, "treat warnings as errors and write nothing");

  CLI::App* importing =
      app.add_subcommand("import", "replace the texts from a text file (line by line), PO or CSV");
  importing->add_option("FILE", o.path, ".cmp file (- for standard input)")->required();
  importing->add_option("TEXTS", o.textsPath, "text, PO or CSV file (- for standard input)")
      ->required();
  AddKindOptions(*importing, o.choice);
  addTextOptions(*importing, importFormats);
  importing->add_flag("--use-fuzzy", o.useFuzzy, "use the translations of fuzzy PO entries too");
  importing
      ->add_option("-o,--output", o.output,
                   ".cmp file to write (may be FILE; - for standard output)")
      ->required();
  importing->add_flag("--strict", o.strict, "treat warnings as errors and write nothing");

  auto usage = [&](const std::string& message) {
    console.WriteMessage("kmcmp: " + message + "\n" + app.help());
    return kKmcmpUsage;
  };
  // A first word that is no option and no command: say which, before anything else.
  if (args.size() > 1 && !args[1].starts_with("-") &&
      std::find(std::begin(kCommands), std::end(kCommands), args[1]) == std::end(kCommands)) {
    return usage("unknown command '" + args[1] + "'; the commands are info, export and import");
  }

  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    int status = app.exit(e, out, err);
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
      try {
        console.WriteText(out.str());  // --help, --version
      } catch (const platform::FileError& error) {
        console.WriteMessage(std::string("kmcmp: ") + error.what() + "\n");
        return kKmcmpError;
      }
      return status;
    }
    return usage(e.what());
  }

  Kmcmp kmcmp(o, console);
  try {
    if (*info) return kmcmp.Info();
    if (*exporting) return kmcmp.Export();
    return kmcmp.Import();
  } catch (const UsageError& error) {
    return usage(error.message);
  } catch (const CommandError& error) {
    console.WriteMessage("kmcmp: " + error.message + "\n");
  } catch (const platform::FileError& error) {
    console.WriteMessage(std::string("kmcmp: ") + error.what() + "\n");
  } catch (const TTextError& error) {
    for (const std::string& problem : error.Problems()) {
      console.WriteMessage("kmcmp: " + problem + "\n");
    }
  } catch (const std::bad_alloc&) {
    console.WriteMessage("kmcmp: out of memory\n");
  }
  return kKmcmpError;
}
