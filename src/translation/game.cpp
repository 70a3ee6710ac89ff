/*
 * Works on a whole folder of tables at once: finds the .cmp files, matches each by name with its
 * translation, runs a job over them and tells the outcome. Names are matched with their ASCII
 * letters lowered, and table indexes follow the order GameTables sorts into or the order of the
 * caller's span. A job is prepared in full before its first write, and one refusal leaves the
 * output folder untouched. The counts taken per table are summed into a total, and one table of
 * columns drives the text, CSV and JSON reports alike.
 */
#include "translation/game.h"

#include <algorithm>
#include <array>
#include <map>

#include "platform/files.h"
#include "platform/paths.h"
#include "stringtable/reader.h"
#include "textfile/csv.h"
#include "textfile/json.h"
#include "textfile/text_formats.h"
#include "translation/checks.h"

std::vector<TGameTable> GameTables(const std::string& folder) {
  std::vector<TGameTable> tables;
  for (std::string& name : platform::FilesInFolder(folder)) {
    // A file called just ".cmp" is passed over, so BaseName, which cuts four characters, never
    // gives an empty base. The length test also has to come first, as the subtraction after it
    // would wrap around for a shorter name.
    if (name.size() <= 4 ||
        AsciiLowered(std::string_view(name).substr(name.size() - 4)) != ".cmp") {
      continue;
    }
    // The path is built before the name is moved away in the next statement.
    std::string path = PathIn(folder, name);
    tables.push_back({std::move(name), std::move(path)});
  }
  std::sort(tables.begin(), tables.end(),
            [](const TGameTable& a, const TGameTable& b) { return a.name < b.name; });
  return tables;
}

std::string PathIn(const std::string& folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  const char last = folder.back();
  // A bare drive such as "C:" gets no slash: "C:a.cmp" is relative to that drive's current folder,
  // while "C:/a.cmp" would be in its root. An empty folder likewise gives the name alone, not
  // "/a.cmp".
  const bool ended = last == '/' || last == '\\' || (last == ':' && folder.size() == 2);
  return folder + (ended ? "" : "/") + std::string(name);
}

std::optional<std::string> FileFor(std::string_view base,
                                   std::span<const std::string_view> extensions,
                                   const std::vector<std::string>& names) {
  // The order of the extensions outweighs that of the names: with a.csv and A.PO in the folder and
  // ".po" listed first, A.PO is taken. The extensions themselves are compared as given, so they
  // must be in lower case.
  for (std::string_view extension : extensions) {
    std::optional<std::string> found;
    for (const std::string& name : names) {
      if (AsciiLowered(name) != AsciiLowered(base) + std::string(extension)) continue;
      // Of two spellings (m.po and m.PO, on a system that tells them apart), the first by name.
      if (!found || name < *found) found = name;
    }
    if (found) return found;
  }
  return std::nullopt;
}

TTranslationFolder::TTranslationFolder(std::string folder, bool tables)
    : folder_(std::move(folder)), names_(platform::FilesInFolder(folder_)), tables_(tables) {}

std::string TTranslationFolder::For(const TGameTable& table) const {
  std::vector<std::string_view> extensions(std::begin(kTranslationExtensions),
                                           std::end(kTranslationExtensions));
  // Added last, so a translated table is taken only when none of the text formats is there.
  if (tables_) extensions.push_back(".cmp");
  std::optional<std::string> name = FileFor(table.BaseName(), extensions, names_);
  return name ? PathIn(folder_, *name) : std::string();
}

std::string TTranslationFolder::TableFor(const TGameTable& table) const {
  constexpr std::string_view kTable[] = {".cmp"};
  std::optional<std::string> name = FileFor(table.BaseName(), kTable, names_);
  return name ? PathIn(folder_, *name) : std::string();
}

std::vector<std::string> TTranslationFolder::OfNoTable(std::span<const TGameTable> tables) const {
  std::vector<std::string> bases, left;
  for (const TGameTable& table : tables) bases.push_back(AsciiLowered(table.BaseName()));
  for (const std::string& name : names_) {
    const std::string lowered = AsciiLowered(name);
    // No extension here is the ending of another, so a name is listed at most once without a
    // break. A stray .cmp is not reported, even when the folder was opened with tables counting as
    // translations.
    for (std::string_view extension : kTranslationExtensions) {
      if (!lowered.ends_with(extension)) continue;
      std::string base = lowered.substr(0, lowered.size() - extension.size());
      if (std::find(bases.begin(), bases.end(), base) == bases.end()) {
        left.push_back(PathIn(folder_, name));
      }
    }
  }
  std::sort(left.begin(), left.end());
  return left;
}

std::string TTranslationFolder::Named(const TGameTable& table) const {
  constexpr std::size_t kCount = std::size(kTranslationExtensions);
  std::string names;
  for (std::size_t i = 0; i < kCount; ++i) {
    names += (i == 0            ? ""
              : i + 1 == kCount ? " or "
                                : ", ") +
             table.BaseName() + std::string(kTranslationExtensions[i]);
  }
  return names + " in '" + folder_ + "'";
}

const TKindRow& GameTableKindRow(const TKindRow& chosen, std::string_view name) {
  // May return `chosen` itself, so the result must not outlive the row passed in.
  if (chosen.rule != TKindRow::FromName || DetectKindFromName(name) != nullptr) return chosen;
  return *FindKindRow("any");
}

std::vector<TUpdatePairing> UpdatePairings(const std::string& oldFolder,
                                           const std::string& newFolder,
                                           const TTranslationFolder& translations) {
  std::vector<TUpdatePairing> pairings;
  for (TGameTable& table : GameTables(newFolder)) {
    // The older table takes the newer one's spelling of the name; whether such a file exists is
    // tested below.
    TGameTable old{table.name, PathIn(oldFolder, table.name)};
    std::string translation = translations.For(old);
    // The order of the tests matters: a table absent from the old folder is NewTable even if a
    // translation of its name exists, and the empty path is ruled out before its format is asked
    // for. The translation's path is kept in the pairing whatever the outcome.
    TUpdatePairing::TCarry carry =
        !platform::FileExists(old.path) ? TUpdatePairing::NewTable
        : translation.empty() || !RowOf(FormatOfName(translation)).ByText()
            ? TUpdatePairing::NoCatalog
            : TUpdatePairing::Carried;
    pairings.push_back({std::move(table), std::move(old), std::move(translation), carry});
  }
  return pairings;
}

std::vector<TGameTable> TablesGone(const std::string& oldFolder, const std::string& newFolder) {
  std::vector<TGameTable> gone;
  for (TGameTable& old : GameTables(oldFolder)) {
    if (!platform::FileExists(PathIn(newFolder, old.name))) gone.push_back(std::move(old));
  }
  return gone;
}

std::string ExportPathIn(const std::string& folder, const TGameTable& table,
                         std::string_view extension) {
  return PathIn(folder, table.BaseName() + std::string(extension.empty() ? ".txt" : extension));
}

std::optional<std::pair<std::size_t, std::size_t>> OneFileTwice(
    std::span<const std::string> paths) {
  std::map<std::string, std::size_t> first;  // each path in lower case, and its index
  for (std::size_t k = 0; k < paths.size(); ++k) {
    // emplace leaves an existing entry alone, so `same` still holds the earlier index: a.po, b.po,
    // A.PO gives {0, 2}. The search stops at the first repeat.
    auto [same, isNew] = first.emplace(AsciiLowered(paths[k]), k);
    if (!isNew) return std::pair{same->second, k};
  }
  return std::nullopt;
}

bool PrepareEveryTable(TGameJob& job) {
  bool passed = true;
  for (std::size_t k = 0; k < job.TableCount(); ++k) {
    // Prepare stands before `passed`, or the short circuit would skip the tables after a refused
    // one and their findings would go untold. PrepareTogether comes first below for the same
    // reason.
    passed = job.Prepare(k) && passed;
    job.Done("read", k);
  }
  return job.PrepareTogether() && passed;
}

void TGameJob::WriteEvery(const std::string& outputFolder) {
  // The folder is made here and not during preparation, so that a refused job leaves none behind.
  platform::MakeFolder(outputFolder);
  for (std::size_t k = 0; k < TableCount(); ++k) {
    Write(k);
    Done("wrote", k);
  }
}

bool WriteEveryTableOrNone(TGameJob& job, const std::string& outputFolder) {
  if (!PrepareEveryTable(job)) return false;
  job.WriteEvery(outputFolder);
  return true;
}

std::vector<TGameFinding> GameConsistency(std::span<const TGameTranslation> tables,
                                          const TCodePage& codePage) {
  std::vector<TTranslationOf> translations;
  // Runs parallel to `translations`: entry n is the index of the table that text n came from. The
  // two must grow together, since an inconsistency gives only an index into the joined list.
  std::vector<std::size_t> tableOf;
  for (std::size_t k = 0; k < tables.size(); ++k) {
    const TOpenTranslation* table = tables[k].translation;
    // A table with no translation adds no texts but keeps its place, so the indexes returned still
    // fit the caller's span.
    for (std::size_t i = 0; table != nullptr && i < table->RecordCount(); ++i) {
      if (!table->IsSet(i)) continue;
      translations.push_back({table->Source(i), table->Line(i), i + 1, tables[k].table});
      tableOf.push_back(k);
    }
  }
  std::vector<TGameFinding> found;
  for (TInconsistency& one : CheckConsistency(translations, codePage)) {
    const TGameTranslation& table = tables[tableOf[one.first]];
    TFinding finding{TFindingKind::Check, 0, std::move(one.message)};
    finding.key = KeyOf(TCheck::Consistency);
    finding.record = translations[one.first].record;
    finding.file = table.file;
    // Records count from 1 and `lines` from 0. Where the table has no line for the record, 0 is
    // given instead of reading past the end.
    finding.line = finding.record <= table.lines.size() ? table.lines[finding.record - 1] : 0;
    found.push_back({tableOf[one.first], std::move(finding)});
  }
  return found;
}

TTableCounts CountsOf(std::string table, const TOpenTranslation& translation,
                      const TFindings& findings) {
  TTableCounts counts;
  counts.table = std::move(table);
  counts.records = translation.RecordCount();
  for (std::size_t i = 0; i < counts.records; ++i) {
    TTranslationStatus status = translation.StateOf(i).status;
    counts.translated += status == TTranslationStatus::Translated;
    counts.fuzzy += status == TTranslationStatus::Fuzzy;
  }
  // Whatever is neither translated nor fuzzy counts here, so the three add up to the records: 10
  // with 6 translated and 1 fuzzy leave 3.
  counts.untranslated = counts.records - counts.translated - counts.fuzzy;
  for (const TFinding& finding : findings) {
    counts.errors += finding.severity == TSeverity::Error;
    counts.warnings += finding.severity == TSeverity::Warning;
  }
  return counts;
}

TTableCounts TotalOf(std::span<const TTableCounts> rows) {
  TTableCounts total;
  total.table = "total";
  for (const TTableCounts& row : rows) {
    total.records += row.records;
    total.translated += row.translated;
    total.fuzzy += row.fuzzy;
    total.untranslated += row.untranslated;
    total.errors += row.errors;
    total.warnings += row.warnings;
  }
  return total;
}

namespace {

// The numbered columns, in the order they are told, with their words.
struct TColumn {
  const char* one;
  const char* many;
  std::size_t TTableCounts::*count;
};
// `many` is also the CSV heading and the JSON key, so rewording it changes the data reports too.
// JsonObject writes it unescaped, so it must hold no quote or backslash.
constexpr std::array<TColumn, 6> kColumns{{
    {"record", "records", &TTableCounts::records},
    {"translated", "translated", &TTableCounts::translated},
    {"fuzzy", "fuzzy", &TTableCounts::fuzzy},
    {"untranslated", "untranslated", &TTableCounts::untranslated},
    {"error", "errors", &TTableCounts::errors},
    {"warning", "warnings", &TTableCounts::warnings},
}};

// The width of a name as a terminal shows it: a letter per UTF-8 lead byte.
std::size_t ShownWidth(std::string_view text) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are left out, so "é", two bytes long,
  // counts as one.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string Padded(std::string text, std::size_t width, bool right) {
  const std::size_t shown = ShownWidth(text);
  // Text already wide enough is returned whole, never cut; this also keeps the subtraction below
  // from wrapping around.
  if (shown >= width) return text;
  std::string pad(width - shown, ' ');
  return right ? pad + text : text + pad;
}

}  // namespace

std::string ReportText(std::span<const TTableCounts> rows) {
  std::vector<TTableCounts> all(rows.begin(), rows.end());
  all.push_back(TotalOf(rows));
  // Each cell is "N words": the numbers right-aligned, then the cells of a
  // column padded to its widest, so that "1 error" and "2 errors" line up.
  std::vector<std::vector<std::string>> cells(all.size());
  std::vector<std::size_t> widths(kColumns.size() + 1, 0);
  // Goes column by column, because a cell's padding depends on the whole column. Column 0 is the
  // table's name, hence the `c - 1` into kColumns.
  for (std::size_t c = 0; c <= kColumns.size(); ++c) {
    std::size_t digits = 0;
    for (const TTableCounts& row : all) {
      if (c != 0) digits = std::max(digits, std::to_string(row.*kColumns[c - 1].count).size());
    }
    for (std::size_t r = 0; r < all.size(); ++r) {
      std::string cell = all[r].table;
      if (c != 0) {
        const std::size_t count = all[r].*kColumns[c - 1].count;
        // With counts 1 and 12, `digits` is 2 and the cells are " 1 error" and "12 errors"; the
        // first is later padded from 8 to 9.
        cell = Padded(std::to_string(count), digits, true) + " " +
               (count == 1 ? kColumns[c - 1].one : kColumns[c - 1].many);
      }
      widths[c] = std::max(widths[c], ShownWidth(cell));
      cells[r].push_back(std::move(cell));
    }
  }
  std::string text;
  for (const std::vector<std::string>& line : cells) {
    std::string joined;
    for (std::size_t c = 0; c < line.size(); ++c) {
      if (c != 0) joined += "  ";
      joined += Padded(line[c], widths[c], false);
    }
    // Drops the padding after the last column, which nothing follows.
    joined.erase(joined.find_last_not_of(' ') + 1);
    text += joined + "\n";
  }
  return text;
}

std::optional<TReportFormat> ReportFormatOfName(std::string_view path) {
  const std::string name = AsciiLowered(OpenedFileName(path));
  if (name.ends_with(".csv")) return TReportFormat::Csv;
  if (name.ends_with(".json")) return TReportFormat::Json;
  return std::nullopt;
}

namespace {

std::string JsonObject(const TTableCounts& row) {
  std::string object = "{\"table\": " + JsonString(row.table);
  for (const TColumn& column : kColumns) {
    object += ", \"" + std::string(column.many) + "\": " + std::to_string(row.*column.count);
  }
  return object + "}";
}

}  // namespace

std::string ReportData(std::span<const TTableCounts> rows, TReportFormat format) {
  const TTableCounts total = TotalOf(rows);
  if (format == TReportFormat::Json) {
    std::string json = "{\"tables\": [";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The line break belongs to the separator, so no comma trails the last object; with no rows
      // the list closes at once as [].
      json += (i == 0 ? "\n  " : ",\n  ") + JsonObject(rows[i]);
    }
    return json + (rows.empty() ? "" : "\n") + "],\n\"total\": " + JsonObject(total) + "}\n";
  }
  std::string csv = "table";
  for (const TColumn& column : kColumns) csv += "," + std::string(column.many);
  csv += "\r\n";
  std::vector<TTableCounts> all(rows.begin(), rows.end());
  // The total is an ordinary last row, so a reader summing a column must leave it out.
  all.push_back(total);
  for (const TTableCounts& row : all) {
    csv += CsvField(row.table);
    for (const TColumn& column : kColumns) csv += "," + std::to_string(row.*column.count);
    csv += "\r\n";
  }
  return csv;
}
