/*
 * Chooses a text format from a file name, a key or a dialog filter, and runs exports and imports
 * through that format's row in kFormats. An export is one call of the row's write function. An
 * import first turns UTF-16 into UTF-8, then either reads plain lines, matched to records by
 * position, or reads a catalog and applies it to the records by their sources. The result keeps
 * the catalog and the file's bytes, so that PlaceOf can later find a text's line and column.
 */
#include "textfile/text_formats.h"

#include <algorithm>

#include "platform/paths.h"
#include "textfile/spreadsheet.h"

std::span<const TTextFormatRow> TextFormats() { return kFormats; }

const TTextFormatRow& RowOf(TTextFormat format) {
  // The format's value is the row's index, so the rows must stand in the enum's order.
  return kFormats.at(static_cast<std::size_t>(format));  // Count, no format, throws
}

namespace {

// The extension of a file's name as the system opens it (see OpenedFileName),
// lower-cased; "" for a name without one.
std::string ExtensionOf(std::string_view path) {
  std::string_view name = OpenedFileName(path);
  std::string_view::size_type dot = name.rfind('.');
  // The dot stays in the result: "a.b.TXT" gives ".txt".
  return dot == std::string_view::npos ? std::string() : AsciiLowered(name.substr(dot));
}

}  // namespace

std::string_view ExtensionTelling(TTextFormat format) {
  const TTextFormatRow& row = RowOf(format);
  // The strings text's dialog pattern, "*.txt" (which the UTF-8 text shares).
  return format == TTextFormat::Plain ? row.pattern.substr(1) : row.extension;
}

std::optional<TTextFormat> FormatToldByName(std::string_view path) {
  const std::string extension = ExtensionOf(path);
  if (extension.empty()) return std::nullopt;
  for (const TTextFormatRow& row : kFormats) {
    // Where rows share an extension, the first in kFormats wins.
    if (ExtensionTelling(row.format) == extension) return row.format;
  }
  return std::nullopt;
}

TTextFormat FormatOfName(std::string_view path) {
  return FormatToldByName(path).value_or(TTextFormat::Plain);
}

bool IsTableName(std::string_view path) { return ExtensionOf(path) == ".cmp"; }

std::optional<TTextFormat> FindFormat(std::string_view key) {
  for (const TTextFormatRow& row : kFormats) {
    if (row.key == key) return row.format;
  }
  return std::nullopt;
}

std::vector<TTextFormat> DialogFormats() {
  std::vector<TTextFormat> formats;
  for (const TTextFormatRow& row : kFormats) {
    // A row without a filter name is not offered, so a filter's index is no index into kFormats.
    // DialogFilter and FormatOfFilter both go by this list, which keeps their order the same.
    if (row.filterName != nullptr) formats.push_back(row.format);
  }
  return formats;
}

std::string DialogFilter() {
  std::string filter;
  for (TTextFormat format : DialogFormats()) {
    const TTextFormatRow& row = RowOf(format);
    if (!filter.empty()) filter += '|';
    filter += std::string(row.filterName) + "|" + std::string(row.pattern);
  }
  return filter;
}

TTextFormat FormatOfFilter(std::int32_t filterIndex) {
  std::vector<TTextFormat> formats = DialogFormats();
  // Filters count from 1: index 1 is formats[0], while 0 or an index past the last gives Plain.
  if (filterIndex < 1 || static_cast<std::size_t>(filterIndex) > formats.size()) {
    return TTextFormat::Plain;
  }
  return formats[static_cast<std::size_t>(filterIndex) - 1];
}

TCatalog TExportTexts::Catalog(bool perRecord) const {
  // Without stateOf, the catalog is built from the working texts of lineOf instead.
  TCatalog catalog = stateOf ? BuildCatalog(count, sourceOf, stateOf, perRecord)
                             : BuildCatalog(count, sourceOf, lineOf, perRecord);
  if (kept != nullptr) catalog.kept = *kept;
  return catalog;
}

TTextFormat FormatOfChosenFile(std::string_view path, std::int32_t filterIndex) {
  const TTextFormat filtered = FormatOfFilter(filterIndex);
  const std::optional<TTextFormat> told = FormatToldByName(path);
  // The filter decides when the name tells nothing or fits the filter's own pattern: "a.txt" under
  // the UTF-8 text filter stays UTF-8 text, though strings text uses "*.txt" too. Otherwise the
  // name's extension overrules the filter.
  if (!told || ExtensionOf(path) == RowOf(filtered).pattern.substr(1)) return filtered;
  return *told;
}

TWritten ExportTexts(TTextFormat format, const TExportTexts& texts, const TTextOptions& options) {
  return RowOf(format).write(texts, options);
}

TPlace TImportedTexts::PlaceOf(std::size_t i, std::size_t offset) const {
  // A negative entryOf means that no entry gave the record its text. Offsets count from 0 and
  // columns from 1, hence the + 1.
  if (positional || i >= entryOf.size() || entryOf[i] < 0 || placeOf == nullptr) {
    return {LineOf(i), offset + 1};
  }
  return placeOf(bytes, catalog[static_cast<std::size_t>(entryOf[i])], offset, placeCursor);
}

std::size_t TImportedTexts::LineOf(std::size_t i) const {
  // Record i is line i + 1 here; 0 stands for no line.
  if (positional) return i < lines.size() ? i + 1 : 0;
  if (i >= entryOf.size() || entryOf[i] < 0) return 0;
  const TEntry& entry = catalog[static_cast<std::size_t>(entryOf[i])];
  return entry.translationLine != 0 ? entry.translationLine : entry.line;
}

namespace {

// What a catalog keeps, with its entries that no record took as obsolete
// ones (in UTF-8, as obsolete entries are), once each.
TCatalogKept KeptOf(const TCatalog& catalog, const std::vector<std::size_t>& unused,
                    const TCodePage& codePage) {
  TCatalogKept kept = catalog.kept;
  for (std::size_t e : unused) {
    if (catalog[e].source.empty()) continue;  // kept as the file has it already
    TEntry entry = catalog[e];
    // Converted before the comparison below, since the obsolete entries it is compared with are in
    // UTF-8.
    if (entry.context) entry.context = codePage.ToUtf8(*entry.context);
    entry.source = codePage.ToUtf8(entry.source);
    entry.translation = codePage.ToUtf8(entry.translation);
    entry.records.clear();
    auto same = [&](const TEntry& other) {
      return other.context == entry.context && other.source == entry.source &&
             other.translation == entry.translation;
    };
    // Entries added by this loop are searched too, so two equal unused entries leave one.
    if (std::none_of(kept.obsolete.begin(), kept.obsolete.end(), same)) {
      kept.obsolete.push_back(std::move(entry));
    }
  }
  return kept;
}

}  // namespace

TImportedTexts ImportTexts(TTextFormat format, TBytes bytes, const std::string& path,
                           std::size_t count, const TTextOf& sourceOf,
                           const TTextOptions& options) {
  // Notepad's "Unicode" is UTF-16 with a byte order mark: read as UTF-8 from then on.
  // The strings text file's bytes are the code page's, where FF FE is "яю".
  TTextOptions readAs = options;
  // This must come before the row is looked up, as it can change the format from Plain to Utf8.
  if (std::optional<TBytes> utf8 = FromUtf16(bytes, path, format == TTextFormat::Plain)) {
    bytes = std::move(*utf8);
    readAs.inputCodePage = nullptr;
    if (format == TTextFormat::Plain) format = TTextFormat::Utf8;
  }
  const TTextFormatRow& row = RowOf(format);
  TImportedTexts imported;
  if (!row.ByText()) {
    imported.lines = row.readLines(std::move(bytes), path, readAs, imported.findings);
    return imported;
  }
  // The bytes are not moved in, because placeOf needs them after the import.
  imported.catalog = row.readCatalog(bytes, path, readAs, imported.findings);
  // A spreadsheet's changes are the translator's to undo: no row of them is used.
  if (format == TTextFormat::Csv) RefuseSpreadsheetChanges(imported.catalog, count, sourceOf, path);
  TApplied applied =
      ApplyCatalog(imported.catalog, count, sourceOf, options.useFuzzy, path, options.tableName);
  imported.positional = false;
  // Taken while applied is still whole; the next lines move its parts out.
  imported.report = applied.Report();
  imported.translations = std::move(applied.translations);
  imported.entryOf = std::move(applied.matches).ReleaseEntryOf();
  // The unused indices refer to imported.catalog, and options.codePage must not be null for a
  // catalog format.
  imported.kept = KeptOf(imported.catalog, applied.unused, *options.codePage);
  imported.bytes = std::move(bytes);
  imported.placeOf = row.placeOf;
  for (TFinding& finding : applied.findings) imported.findings.push_back(std::move(finding));
  return imported;
}
