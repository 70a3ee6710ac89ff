#include "kmcmp/kmcmp.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "stringtable/reader.h"
#include "stringtable/record.h"
#include "stringtable/writer.h"
#include "textfile/strings_text.h"

#ifndef KMTOOLS_VERSION
#define KMTOOLS_VERSION "unknown"
#endif

namespace {

// An error that ends the command: printed as "kmcmp: <message>".
struct CommandError {
  std::string message;
};

struct KindChoice {
  std::string kind = "auto";
  std::optional<std::uint32_t> count;
};

struct Table {
  std::uint32_t count = 0;
  std::string kindLabel;
  std::size_t fileSize = 0;
  TStringTable strings;
};

void AddKindOptions(CLI::App& command, KindChoice& choice) {
  std::vector<std::string> kinds{"auto"};
  for (const tkmkind& kind : KnownKinds) kinds.emplace_back(kind.key);
  CLI::Option* kind =
      command.add_option("--kind", choice.kind, "file kind; auto finds it from the file name")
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

Table ReadTable(const std::string& path, const KindChoice& choice) {
  Table table;
  if (choice.count) {
    table.count = *choice.count;
    table.kindLabel = "given count";
  } else if (choice.kind == "auto") {
    std::int32_t detected = DetectKindFromName(path);
    if (detected < 0) {
      throw CommandError{"cannot tell the kind of '" + path +
                         "' from its name; choose one with --kind: " + KindList() +
                         ", or give --count"};
    }
    table.count = static_cast<std::uint32_t>(detected);
    for (const tkmkind& kind : KnownKinds) {
      if (kind.count == detected) table.kindLabel = std::string(kind.key) + " (from the name)";
    }
  } else {
    const tkmkind* kind = FindKind(choice.kind);
    table.count = static_cast<std::uint32_t>(kind->count);
    table.kindLabel = choice.kind;
  }
  std::string bytes = platform::ReadWholeFile(path);
  table.fileSize = bytes.size();
  TNoProgress quiet;
  table.strings = ParseStringTable(bytes, table.count, quiet, path);
  return table;
}

void Info(const std::string& path, const KindChoice& choice, std::ostream& out) {
  Table table = ReadTable(path, choice);
  std::size_t words = 0;
  for (const tkmrec& record : table.strings.records) words += record.values.size();
  out << "file:                 " << path << "\n"
      << "size:                 " << table.fileSize << " bytes\n"
      << "kind:                 " << table.kindLabel << "\n"
      << "records asked for:    " << table.count << "\n"
      << "records found:        " << table.strings.records.size() << "\n"
      << "words before records: " << words << "\n"
      << "trailer words:        " << table.strings.trailer.size() << "\n";
}

void Export(const std::string& path, const KindChoice& choice, std::string output,
            std::ostream& out) {
  Table table = ReadTable(path, choice);
  std::string text = EncodeStringsText(TextsOf(table.strings.records));
  if (output == "-") {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return;
  }
  if (output.empty()) output = path + ".txt";
  platform::ReplaceFileContents(output, text);
}

// The warnings an import earns: what will not come out as the translator meant.
std::vector<std::string> ImportWarnings(const std::string& textsPath, std::size_t lineCount,
                                        const std::vector<std::string>& lines,
                                        std::size_t recordCount, const std::string& encoded) {
  std::vector<std::string> warnings;
  std::string counted = "'" + textsPath + "' has " + std::to_string(lineCount) + " lines for " +
                        std::to_string(recordCount) + " string records: ";
  if (lineCount < recordCount) {
    warnings.push_back(counted + "the last " + std::to_string(recordCount - lineCount) +
                       " records keep their texts");
  } else if (lineCount > recordCount) {
    warnings.push_back(counted + "the last " + std::to_string(lineCount - recordCount) +
                       " lines are not saved");
  }
  for (std::size_t i = 0; i < std::min(lineCount, recordCount); ++i) {
    std::string_view reason = UnreadableTextReason(lines[i]);
    if (!reason.empty()) {
      warnings.push_back("line " + std::to_string(i + 1) + " " + std::string(reason) +
                         ": its string record will not be found when the file is read again");
    }
  }

  // The last word: read the new table back exactly as the file will be read.
  TNoProgress quiet;
  try {
    TStringTable back =
        ParseStringTable(encoded, static_cast<std::uint32_t>(recordCount), quiet, "the new table");
    std::size_t same = 0;
    while (same < recordCount && same < back.records.size() &&
           back.records[same].text == lines[same]) {
      ++same;
    }
    if (same < recordCount) {
      warnings.push_back("reading the new table back gives other texts from line " +
                         std::to_string(same + 1) + " on");
    }
  } catch (const platform::FileError& error) {
    warnings.push_back("reading the new table back fails: " + error.Reason());
  }
  return warnings;
}

int Import(const std::string& path, const std::string& textsPath, const KindChoice& choice,
           const std::string& output, bool strict, std::ostream& err) {
  Table table = ReadTable(path, choice);
  std::vector<std::string> imported = DecodeStringsText(platform::ReadWholeFile(textsPath));

  const tkmfile& records = table.strings.records;
  std::vector<std::string> lines = TextsOf(records);
  std::copy_n(imported.begin(), std::min(imported.size(), lines.size()), lines.begin());
  TNoProgress quiet;
  std::string encoded = EncodeStringTable(records, table.strings.trailer, lines, quiet);

  std::vector<std::string> warnings =
      ImportWarnings(textsPath, imported.size(), lines, records.size(), encoded);
  for (const std::string& warning : warnings) err << "kmcmp: warning: " << warning << "\n";
  if (strict && !warnings.empty()) {
    err << "kmcmp: nothing written: --strict and " << warnings.size()
        << (warnings.size() == 1 ? " warning\n" : " warnings\n");
    return kKmcmpError;
  }
  platform::ReplaceFileContents(output, encoded);
  return kKmcmpOk;
}

}  // namespace

int RunKmcmp(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Reads, exports and imports the texts of Kelmaris .cmp string tables.", "kmcmp"};
  app.set_version_flag("--version", "kmcmp " KMTOOLS_VERSION);
  app.require_subcommand(1);

  std::string path, textsPath, output;
  KindChoice choice;
  bool strict = false;

  CLI::App* info = app.add_subcommand("info", "show what the reader finds in a .cmp file");
  info->add_option("FILE", path, ".cmp file")->required();
  AddKindOptions(*info, choice);

  CLI::App* exporting = app.add_subcommand("export", "write the texts to a strings text file");
  exporting->add_option("FILE", path, ".cmp file")->required();
  AddKindOptions(*exporting, choice);
  exporting->add_option("-o,--output", output, "text file (default FILE.txt; - for stdout)");

  CLI::App* importing =
      app.add_subcommand("import", "replace the texts from a strings text file, line by line");
  importing->add_option("FILE", path, ".cmp file")->required();
  importing->add_option("TEXTS", textsPath, "strings text file")->required();
  AddKindOptions(*importing, choice);
  importing->add_option("-o,--output", output, ".cmp file to write (may be FILE)")->required();
  importing->add_flag("--strict", strict, "treat warnings as errors and write nothing");

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e, out, err);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e, out, err);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e, out, err);
  } catch (const CLI::ParseError& e) {
    err << "kmcmp: " << e.what() << "\n" << app.help();
    return kKmcmpUsage;
  }

  try {
    if (*info) Info(path, choice, out);
    if (*exporting) Export(path, choice, output, out);
    if (*importing) return Import(path, textsPath, choice, output, strict, err);
    return kKmcmpOk;
  } catch (const CommandError& error) {
    err << "kmcmp: " << error.message << "\n";
  } catch (const platform::FileError& error) {
    err << "kmcmp: " << error.what() << "\n";
  }
  return kKmcmpError;
}
