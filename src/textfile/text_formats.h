// The text formats a table's texts are written to and read from, as one table
// of rows (kFormats, below): what each is called, what it looks like, and the
// module that writes and reads it. kmcmp's --format choices and help, the
// window's dialog filters and their indexes, and the extension rule all come
// from the rows. A new format is its module in this folder (which includes
// textfile/format_io.h; CMake finds its .cpp) and three lines here: its
// module's header, its value in TTextFormat and its row.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stringtable/model.h"
#include "textfile/catalog.h"
#include "textfile/findings.h"
#include "textfile/format_io.h"
#include "textfile/lines.h"

// The formats' modules: each one's writer, reader and place of a byte.
#include "textfile/csv.h"
#include "textfile/po.h"
#include "textfile/strings_text.h"
#include "textfile/tmx.h"
#include "textfile/utf8_text.h"

// Each has its row in kFormats below, in this order: a value without one
// does not compile.
enum class TTextFormat {
  Plain,  // the strings text file: raw bytes, one line per record, CR LF
  Utf8,   // the same lines in UTF-8
  Po,     // gettext PO
  Pot,    // a PO template: every translation empty (export only)
  Csv,    // a spreadsheet table: location, source, target
  Tmx,    // a TMX translation memory
  Count   // no format: how many there are; a new one goes before it
};

// One text format.
struct TTextFormatRow {
  TTextFormat format;
  std::string_view key;        // kmcmp's name for it: "txt", "po"
  const char* filterName;      // the window's dialog filter, Windows-1251; nullptr: not offered
  std::string_view pattern;    // the dialog filter's pattern: "*.po"
  std::string_view extension;  // a name ending so asks for it ("" for none)
  std::string_view help;       // for kmcmp's help: "utf8 (the same in UTF-8)"

  // The file carrying `texts`.
  TWritten (*write)(const TExportTexts& texts, const TTextOptions& options);
  // A file of lines, line i for record i: its lines in the code page. nullptr
  // for a catalog format.
  TLines (*readLines)(TBytes bytes, const std::string& path, const TTextOptions& options,
                      TFindings& findings);
  // A catalog, keyed by source text: its entries. nullptr for a format of
  // lines, and for one that is written only (readLines too). It may put the
  // file's bytes in UTF-8 in place of `bytes`, which its entries' places are in.
  TCatalog (*readCatalog)(TBytes& bytes, const std::string& path, const TTextOptions& options,
                          TFindings& findings);
  // Where byte `offset` of `entry`'s translation stands in the catalog's bytes.
  TPlace (*placeOf)(std::string_view bytes, const TEntry& entry, std::size_t offset,
                    TPlaceCursor& cursor);

  bool ByText() const { return readCatalog != nullptr; }
  bool ExportOnly() const { return readLines == nullptr && readCatalog == nullptr; }
};

// A row per TTextFormat, in its order; the window's text dialogs offer the
// rows with a filter name, in this order. The array has a place for every
// format, so that a format without its row leaves one empty, which the
// static_assert below refuses.
inline constexpr std::array<TTextFormatRow, static_cast<std::size_t>(TTextFormat::Count)> kFormats{{
    // "Text documents (*.txt)"
    {TTextFormat::Plain, "txt",
     "\xD2\xE5\xEA\xF1\xF2\xEE\xE2\xFB\xE5 \xE4\xEE\xEA\xF3\xEC\xE5\xED\xF2\xFB (*.txt)", "*.txt",
     "", "the raw texts, one per line", WriteStringsText, ReadStringsText, nullptr, nullptr},
    // "UTF-8 text"
    {TTextFormat::Utf8, "utf8", "\xD2\xE5\xEA\xF1\xF2 UTF-8 (*.txt)", "*.txt", "",
     "the same in UTF-8", WriteUtf8Text, ReadUtf8Text, nullptr, nullptr},
    // "gettext translation"
    {TTextFormat::Po, "po", "\xCF\xE5\xF0\xE5\xE2\xEE\xE4 gettext (*.po)", "*.po", ".po",
     "a gettext catalog", WritePoFile, nullptr, ReadPoFile, PoPlaceOf},
    {TTextFormat::Pot, "pot", nullptr, "*.pot", ".pot", "a PO template, every translation empty",
     WritePotFile, nullptr, nullptr, nullptr},
    // "CSV table"
    {TTextFormat::Csv, "csv", "\xD2\xE0\xE1\xEB\xE8\xF6\xE0 CSV (*.csv)", "*.csv", ".csv",
     "a spreadsheet table", WriteCsvFile, nullptr, ReadCsvFile, CsvPlaceOf},
    // Not offered by the window, which names no language for the translations.
    {TTextFormat::Tmx, "tmx", nullptr, "*.tmx", ".tmx",
     "a TMX translation memory, a unit per translated record (--language names its language)",
     WriteTmxFile, nullptr, ReadTmxFile, TmxPlaceOf},
}};

// True when row i is the format i's, with its key and help.
constexpr bool EveryFormatHasItsRow() {
  for (std::size_t i = 0; i < kFormats.size(); ++i) {
    const TTextFormatRow& row = kFormats[i];
    if (static_cast<std::size_t>(row.format) != i || row.key.empty() || row.help.empty()) {
      return false;
    }
  }
  return true;
}
static_assert(
    EveryFormatHasItsRow(),
    "kFormats has a row for every TTextFormat, in its order, each with a key and its help");

// Every format, Plain first: the one any name without a known extension asks for.
std::span<const TTextFormatRow> TextFormats();
const TTextFormatRow& RowOf(TTextFormat format);

// The extension that tells `format`: its row's, or ".txt" for the strings
// text; "" for a format no name tells.
std::string_view ExtensionTelling(TTextFormat format);
// The format a file's name tells by its extension (any case), as the system
// opens the name (see OpenedFileName); none for a name whose extension tells
// no format, or that has none.
std::optional<TTextFormat> FormatToldByName(std::string_view path);
// The format a file's name asks for: the one it tells; Plain else.
TTextFormat FormatOfName(std::string_view path);
// True for a name ending ".cmp" (any case): a table, never a text file.
bool IsTableName(std::string_view path);
std::optional<TTextFormat> FindFormat(std::string_view key);

// The formats the window's text dialogs offer, in the order of their filters
// (FilterIndex 1 is the first), and the filter string "name|pattern|...".
std::vector<TTextFormat> DialogFormats();
std::string DialogFilter();
// The format of a dialog's FilterIndex; Plain for one no filter has.
TTextFormat FormatOfFilter(std::int32_t filterIndex);
// The format of the file `path` chosen in a text dialog with `filterIndex`:
// the one its name tells (as kmcmp chooses by the name) whatever the filter,
// but the filter's where the filter is one for the name's extension (".txt":
// the strings text or UTF-8) or the name tells none.
TTextFormat FormatOfChosenFile(std::string_view path, std::int32_t filterIndex);

TWritten ExportTexts(TTextFormat format, const TExportTexts& texts,
                     const TTextOptions& options = {});

// What a text file gives an import.
struct TImportedTexts {
  // A format of lines: line i is meant for record i, from the top.
  bool positional = true;
  TLines lines;
  // A catalog: the translation of each record, none where the file has none.
  std::vector<std::optional<std::string>> translations;
  std::string report;  // a catalog: what was translated, untranslated, fuzzy, stale
  TFindings findings;  // what reading the file found worth saying
  // A catalog: the file's bytes, its entries and the entry each record took
  // (-1: none; one whose translation is empty or not used too).
  TBytes bytes;
  TCatalog catalog;
  std::vector<std::int32_t> entryOf;
  // What the catalog keeps beside its entries for records, its entries for
  // no record among its obsolete ones (in UTF-8): what a catalog written
  // from it must hold.
  TCatalogKept kept;
  TPlace (*placeOf)(std::string_view bytes, const TEntry& entry, std::size_t offset,
                    TPlaceCursor& cursor) = nullptr;

  // Where byte `offset` of record i's new text stands in the file: line i + 1
  // of a file of lines, or within its entry's translation. The places of one
  // record asked in ascending order take one pass over its translation.
  TPlace PlaceOf(std::size_t i, std::size_t offset) const;
  mutable TPlaceCursor placeCursor;  // where PlaceOf's last walk stopped
  // The line record i's new text stands on; 0 when the file gives it none.
  std::size_t LineOf(std::size_t i) const;
};

// The texts that the file `path`, whose bytes are `bytes`, gives a table of
// `count` records whose texts are sourceOf(i). Throws TTextError for a file
// its format cannot read (syntax, UTF-8, characters the code page cannot
// hold). Precondition: the format is not export only.
TImportedTexts ImportTexts(TTextFormat format, TBytes bytes, const std::string& path,
                           std::size_t count, const TTextOf& sourceOf,
                           const TTextOptions& options = {});
