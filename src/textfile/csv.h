// Translation tables for spreadsheet programs, RFC 4180, with Translate
// Toolkit's columns:
//   "location","source","target","fuzzy","translator_comments"
//   "itemgen.cmp:1","Sword","Меч","False",""
// Written: every field quoted ("" for a quote inside), UTF-8 with a byte order
// mark (so spreadsheet programs show Cyrillic), CR LF. Read as spreadsheet
// programs and Translate Toolkit's po2csv save them: separated by commas,
// semicolons or tabs (or what an Excel "sep=" first line names), with or
// without the mark, CR LF or LF, fields quoted or not; the columns found by
// their names in the first row (location, source, target, fuzzy,
// translator_comments, context, in any order and case; others ignored); rows empty in
// every field skipped. A fuzzy row is PO's fuzzy entry: True (or TRUE, 1,
// yes, x, fuzzy, ИСТИНА) or False (FALSE, 0, no, ЛОЖЬ, empty). A location names
// a record, or several separated by spaces ("t.cmp:1 t.cmp:2"); a row is for
// the records it names while they hold its source, else for its source.
#pragma once

#include <string>
#include <string_view>

#include "textfile/catalog.h"
#include "textfile/codepage.h"
#include "textfile/format_io.h"

// A CSV field quoted as RFC 4180 quotes one ("" for a quote inside).
std::string CsvQuoted(std::string_view utf8);
// The same, quoted only where it must be: where it holds a separator the
// reader takes (a comma, a semicolon, a tab), a quote or a line end.
std::string CsvField(std::string_view utf8);

// One row per record: `table`:N, source, translation (empty when none),
// fuzzy (True or False), its entry's translator comments (one a line); then
// a row of no location for each kept obsolete entry the code page holds,
// fuzzy, with a context column when one has a context.
std::string WriteCsv(const std::string& table, const TCatalog& catalog, const TCodePage& codePage);

// The rows of `path` as entries for the records their locations name.
// Throws TTextError naming FILE:LINE(:COLUMN) for a first row that names no
// source and target columns, a row without them, a byte that is no UTF-8, or
// a target character the code page cannot hold.
TCatalog ReadCsv(std::string_view bytes, const std::string& path, const TCodePage& codePage);

// The rows of a table of two columns, source and target (a glossary): its
// first row names them as ReadCsv's does, or else is a row itself, its first
// field the source and its second the target. Throws TTextError as ReadCsv
// does, and for a source character the code page cannot hold too.
TCatalog ReadCsvPairs(std::string_view bytes, const std::string& path, const TCodePage& codePage);

// Where byte `offset` of `entry`'s translation stands in the table `bytes`.
TPlace CsvPlaceOf(std::string_view bytes, const TEntry& entry, std::size_t offset,
                  TPlaceCursor& cursor);

// The rows' functions: one row per record of `texts`, and the rows of a file.
TWritten WriteCsvFile(const TExportTexts& texts, const TTextOptions& options);
TCatalog ReadCsvFile(TBytes& bytes, const std::string& path, const TTextOptions& options,
                     TFindings& findings);
