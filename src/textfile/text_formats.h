// The text formats a table's texts are written to and read from, as one table
// of rows: what each is called, what it looks like, and the module that
// writes and reads it. kmcmp's --format choices and help, the window's dialog
// filters and their indexes, and the extension rule all come from the rows,
// so that a new format is one module and one row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "stringtable/model.h"
#include "textfile/catalog.h"
#include "textfile/codepage.h"
#include "textfile/findings.h"
#include "textfile/lines.h"
#include "textfile/written.h"

// Each has its row in kFormats (text_formats.cpp), in this order: a value
// without one does not compile.
enum class TTextFormat {
  Plain,  // the strings text file: raw bytes, one line per record, CR LF
  Utf8,   // the same lines in UTF-8
  Po,     // gettext PO
  Pot,    // a PO template: every translation empty (export only)
  Csv,    // a spreadsheet table: location, source, target
  Tmx,    // a TMX translation memory
  Count   // no format: how many there are; a new one goes before it
};

// The texts an export writes: for each of `count` records its source (the
// table's text) and its working text (a list's line, or a translation). The
// plain and UTF-8 texts carry the working texts; PO and CSV the sources, with
// each working text that differs from its source as its translation.
struct TExportTexts {
  std::string tableName;  // the table's file name, for references and headers
  std::size_t count = 0;
  TTextOf sourceOf;
  TTextOf lineOf;  // may be called from several threads together: it only reads
  // When known, a size no plain export of these texts passes (for a table's
  // own texts, the table's size); it spares a pass over them.
  std::size_t sizeBound = 0;
  // For PO and CSV, when given: each record's translation with its state
  // (a translation equal to its source, a fuzzy one, what its entry carried),
  // and what a catalog read before kept beside its entries (a PO header's
  // fields, obsolete entries). Without, a working text that differs from its
  // source is its translation.
  TStateOf stateOf;
  const TCatalogKept* kept = nullptr;

  // The catalog of the texts, an entry per record with `perRecord`.
  TCatalog Catalog(bool perRecord) const;
};

struct TTextOptions {
  const TCodePage* codePage = &TCodePage::Default();
  // The code page a UTF-8 text, CSV or PO file was saved in instead of UTF-8
  // (a PO file's header may name its own); nullptr: UTF-8.
  const TCodePage* inputCodePage = nullptr;
  std::string language;                  // a PO file's Language
  bool perRecord = false;                // every PO entry with its record number as context
  bool useFuzzy = false;                 // import fuzzy PO entries too
  std::optional<std::size_t> maxLength;  // a PO file's entries say the game holds this many bytes
  std::string generator;                 // a PO file's X-Generator: "kmcmp 1.0.0"
  std::int64_t created = 0;              // a PO file's dates, seconds since 1970
  // The file name of the table a catalog is imported into ("itemgen.cmp"):
  // of a catalog of several tables it takes that one's entries. "": any.
  std::string tableName;
};

// Where a walk through an entry's translation in its file stands: a format's
// placeOf goes on from it when asked for a later byte of the same entry.
struct TPlaceCursor {
  const TEntry* entry = nullptr;
  std::size_t produced = 0;  // the translation's bytes passed
  std::size_t byte = 0;      // the file's byte the walk stands at
  TPlace place{0, 0};

  // Ready to walk to byte `offset` of `of`'s translation: on from here, or
  // from its start.
  void StartFor(const TEntry& of, std::size_t offset) {
    if (entry == &of && produced <= offset) return;
    *this = {&of, 0, of.translationByte, {of.translationLine, of.translationColumn}};
  }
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
