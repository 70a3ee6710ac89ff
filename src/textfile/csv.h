// Translation tables for spreadsheet programs, RFC 4180:
//   "location","source","target"
//   "itemgen.cmp:1","Sword","Меч"
// Written: every field quoted ("" for a quote inside), UTF-8 with a byte order
// mark (so spreadsheet programs show Cyrillic), CR LF. Read: comma or
// semicolon separated, with or without the mark, CR LF or LF, fields quoted or
// not. A row is for the record its location numbers, and only while that
// record's text is its source.
#pragma once

#include <string>
#include <string_view>

#include "textfile/catalog.h"
#include "textfile/codepage.h"
#include "textfile/text_formats.h"

// One row per record: `table`:N, source, translation (empty when none).
std::string WriteCsv(const std::string& table, const TCatalog& catalog, const TCodePage& codePage);

// The rows of `path` as entries whose context is the location's record number.
// Throws TTextError naming FILE:LINE(:COLUMN) for a row that is not three
// fields, a byte that is no UTF-8, or a target character the code page cannot
// hold (all of them).
TCatalog ReadCsv(std::string_view bytes, const std::string& path, const TCodePage& codePage);

// The rows' functions: one row per record of `texts`, and the rows of a file.
std::string WriteCsvFile(const TExportTexts& texts, const TTextOptions& options);
TCatalog ReadCsvFile(std::string_view bytes, const std::string& path, const TTextOptions& options,
                     TFindings& findings);
