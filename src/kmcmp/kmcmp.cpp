#include "kmcmp/kmcmp.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "stringtable/reader.h"
#include "stringtable/writer.h"
#include "textfile/import_check.h"
#include "textfile/text_formats.h"
#include "version.h"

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
  tkmfile file;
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
    const tkmkind* detected = DetectKindFromName(path);
    if (detected == nullptr) {
      throw CommandError{"cannot tell the kind of '" + path +
                         "' from its name; choose one with --kind: " + KindList() +
                         ", or give --count"};
    }
    table.count = static_cast<std::uint32_t>(detected->count);
    table.kindLabel = std::string(detected->key) + " (from the name)";
  } else {
    table.count = static_cast<std::uint32_t>(FindKind(choice.kind)->count);
    table.kindLabel = choice.kind;
  }
  TNoProgress quiet;
  table.file = ParseStringTable(platform::ReadWholeFile(path), table.count, quiet, path);
  return table;
}

void Info(const std::string& path, const KindChoice& choice, std::ostream& out) {
  Table table = ReadTable(path, choice);
  // Every byte up to the trailer is a record or a word before one.
  std::size_t recordBytes = 0;
  for (const tkmrec& record : table.file.Records()) recordBytes += 4 + std::size_t{record.length};
  std::size_t words =
      (table.file.Bytes().size() - table.file.Trailer().Bytes().size() - recordBytes) / 4;
  out << "file:                 " << path << "\n"
      << "size:                 " << table.file.Bytes().size() << " bytes\n"
      << "kind:                 " << table.kindLabel << "\n"
      << "records asked for:    " << table.count << "\n"
      << "records found:        " << table.file.Count() << "\n"
      << "words before records: " << words << "\n"
      << "trailer words:        " << table.file.Trailer().size() << "\n";
}

void Export(const std::string& path, const KindChoice& choice, std::string output,
            std::ostream& out) {
  Table table = ReadTable(path, choice);
  // A text and its line end never take more room than its string record.
  std::string text = ExportTexts(
      TTextFormat::Plain, {table.file.Count(), [&](std::size_t i) { return table.file.Text(i); },
                           table.file.Bytes().size()});
  if (output == "-") {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return;
  }
  if (output.empty()) output = path + ".txt";
  platform::ReplaceFileContents(output, text);
}

int Import(const std::string& path, const std::string& textsPath, const KindChoice& choice,
           const std::string& output, bool strict, std::ostream& err) {
  Table table = ReadTable(path, choice);
  TImportedTexts imported = ImportTexts(TTextFormat::Plain, platform::ReadWholeFile(textsPath));

  // Record i takes line i; records beyond the file's lines keep their texts.
  const TLines& lines = imported.lines;
  const tkmfile& file = table.file;
  TTextOf textOf = [&](std::size_t i) { return i < lines.size() ? lines[i] : file.Text(i); };
  TNoProgress quiet;
  std::string encoded = EncodeStringTable(file, file.Trailer(), textOf, quiet);

  TFindings findings = std::move(imported.findings);
  for (TFinding& finding : CheckImport(file, textsPath, lines.size(), textOf, encoded)) {
    findings.push_back(std::move(finding));
  }
  for (const TFinding& finding : findings) err << "kmcmp: warning: " << finding.message << "\n";
  if (strict && !findings.empty()) {
    err << "kmcmp: nothing written: --strict and " << findings.size()
        << (findings.size() == 1 ? " warning\n" : " warnings\n");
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
