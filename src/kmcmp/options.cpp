/*
 * Declares options on a CLI11 command and binds each to a field of the TOptions or TKindChoice
 * passed in. The parse fills those fields later, so the object must outlive it; RunKmcmp hands the
 * same TOptions to every command it defines. The checks run during the parse: an empty string
 * accepts the value, and a message refuses it and ends as a usage error. Kinds, formats and check
 * keys are taken from their own tables, so a row added there reaches both the help and the
 * accepted values.
 */
#include "kmcmp/options.h"

#include <charconv>
#include <limits>
#include <vector>

#include "textfile/text_formats.h"
#include "translation/checks.h"
#include "translation/game.h"
#include "translation/kinds.h"

namespace kmcmp {

namespace {

// The code pages the command line takes, as TCodePage::Find knows them.
const std::vector<int> kCodePages = {1250, 1251, 1252};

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
        // Success alone is not enough: "12x" reads as 12 but stops before the x, so ptr is not
        // end. For a 32-bit TNumber, 4294967296 is read to its last digit, yet ec reports it out
        // of range.
        if (!value.empty() && read.ec == std::errc() && read.ptr == end) return {};
        return "'" + value + "' is no whole number from 0 to " +
               std::to_string(std::numeric_limits<TNumber>::max());
      },
      "");
}

// A similarity as the command line gives it: a decimal number above 0 and at
// most 1, digits and a point alone ("0.6", "1", ".75"); 0 would pair any two
// texts, and a sign, an exponent or a space is refused as a count's is.
CLI::Validator Similarity() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        const std::size_t point = value.find('.');
        // "0.6.1" fails the second test, whose search resumes after the first point, and a lone
        // "." fails the third. Without a point the search starts at npos and finds nothing, so "1"
        // passes.
        const bool digits =
            value.find_first_not_of("0123456789.") == std::string::npos &&
            value.find('.', point == std::string::npos ? point : point + 1) == std::string::npos &&
            value.find_first_of("0123456789") != std::string::npos;
        // The starting 0 matters: from_chars leaves ratio alone when the number is out of range,
        // and ec is not looked at, so a value too small for a double is refused by ratio > 0.
        double ratio = 0;
        const char* end = value.data() + value.size();
        if (digits && std::from_chars(value.data(), end, ratio).ptr == end && ratio > 0 &&
            ratio <= 1) {
          return {};
        }
        return "'" + value + "' is no similarity above 0 and at most 1, such as 0.6";
      },
      "");
}

// "txt (the raw texts, one per line), utf8 (...), ..." and the extension rule.
std::string FormatHelp(bool forImport) {
  std::string help, extensions;
  for (const TTextFormatRow& row : TextFormats()) {
    // The skip comes before either list grows, so an export-only format loses its extension from
    // an import's help too.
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

// Feeds the help of --skip-check; DefineTexts accepts keys from the same Checks() table, so the
// two agree.
std::string CheckKeys() {
  std::string keys;
  for (const TCheckRow& check : Checks())
    keys += (keys.empty() ? "" : ", ") + std::string(check.key);
  return keys;
}

}  // namespace

void AddKindOptions(CLI::App& command, TKindChoice& choice) {
  std::vector<std::string> kinds;
  for (const TKindRow& row : KindRows()) kinds.emplace_back(row.key);
  // default_str sets only what the help shows. The value itself is the "auto" in TKindChoice, and
  // the two must be changed together. IsMember lets in KindRows() keys alone, which TRun::CountFor
  // relies on when it dereferences FindKindRow.
  CLI::Option* kind =
      command
          .add_option("--kind", choice.kind,
                      "file kind; auto finds it from the file name; any reads every string "
                      "record to the end, for a table of no known kind")
          ->check(CLI::IsMember(kinds))
          ->default_str("auto");
  // The optional stays empty unless the option is given, so a count of 0 still differs from none.
  // Giving --kind beside it is refused even when the kind is auto.
  command.add_option("--count", choice.count, "look for this many string records")
      ->check(WholeNumber<std::uint32_t>())
      ->excludes(kind);
}

void AddTextOptions(CLI::App& command, TOptions& o, bool forImport) {
  // Help and check take the same forImport, so an import refuses an export-only key during the
  // parse, before FormatFor looks it up.
  command.add_option("--format", o.format, FormatHelp(forImport))
      ->check(CLI::IsMember(FormatKeys(forImport)));
  AddCodePage(command, o, "the table's");
}

void AddCodePage(CLI::App& command, TOptions& o, const std::string& whose) {
  // The "1251" here is help text; the value in force comes from TOptions::codePage.
  command.add_option("--codepage", o.codePage, whose + " code page: 1250, 1251 or 1252")
      ->check(CLI::IsMember(kCodePages))
      ->default_str("1251");
}

void AddInputCodePage(CLI::App& command, TOptions& o) {
  // No default is shown, because the field stays 0 when the option is absent and
  // CommandLineSettings turns 0 into no input code page.
  command
      .add_option("--input-codepage", o.inputCodePage,
                  "read a UTF-8 text, CSV or PO file saved in this code page instead: 1250, "
                  "1251 or 1252 (over what a PO file's header says)")
      ->check(CLI::IsMember(kCodePages));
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
  // Only the names of the charset and glossary files are stored here. They are read when
  // TRun::CheckOptions is called, so an unreadable file ends the command then and not the parse.
  command.add_option("--charset", o.charset,
                     "a UTF-8 file of the characters the game's font can draw; a character "
                     "outside it is a warning");
  command.add_option(
      "--glossary", o.glossary,
      "a CSV table of terms and their translations (a * ends a word that may "
      "vary: \xD0\xBC\xD0\xB5\xD1\x87*); a term of the source whose translation is missing is a "
      "warning");
}

void AddOutput(CLI::App& command, TOptions& o, const std::string& help) {
  // An empty o.output cannot tell -o "" from no -o at all, so the callback records that the option
  // was seen.
  command.add_option("-o,--output", o.output, help)->each([&o](const std::string&) {
    o.outputGiven = true;
  });
}

void AddReport(CLI::App& command, TOptions& o) {
  // WriteReport dereferences ReportFormatOfName for this name without a test of its own, and this
  // check is what makes that hold.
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

void AddSimilarity(CLI::App& command, TOptions& o, const std::string& help) {
  // As with the other defaults, "0.6" is only shown; kDefaultSimilarity is the value used, so a
  // change to one needs the other.
  command.add_option("--similarity", o.similarity, help)->check(Similarity())->default_str("0.6");
}

void DefineTexts(CLI::App& command, TOptions& o) {
  // CLI11 fills positional arguments in the order they were added, so FILE has to be added before
  // TEXTS.
  command
      .add_option("FILE", o.path, ".cmp file (- for standard input), or a game's folder of them")
      ->required();
  command
      .add_option("TEXTS", o.textsPath,
                  "text, PO, CSV or TMX file (- for standard input); for a folder, a folder of "
                  "them named as the tables (TABLE.po, else TABLE.csv, TABLE.tmx, TABLE.txt)")
      ->required();
  AddKindOptions(command, o.choice);
  AddTextOptions(command, o, true);
  AddInputCodePage(command, o);
  command.add_flag("--use-fuzzy", o.useFuzzy,
                   "use the translations of fuzzy PO entries and CSV rows too (counted as fuzzy)");
  command.add_option("--language", o.language,
                     "the language of a TMX memory's translations to read, such as ru (needed "
                     "when it holds several)");
  AddCheckOptions(command, o);
  AddVerbose(command, o);
  AddReport(command, o);
  // The delimiter splits "a,b" into two values and IsMember tests each by itself, so one unknown
  // key refuses the command line. The lambda is called on the spot, which gathers the keys when
  // the command is defined.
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

}  // namespace kmcmp
