// The checks of an import: what will not come out of the saved table as the
// translator meant it.
#pragma once

#include <string>
#include <string_view>

#include "stringtable/model.h"
#include "textfile/findings.h"

// The findings of importing `textsPath`, a file of `lineCount` lines, into
// `table` so that record i gets textOf(i): a line count other than the record
// count, each text whose record the reader would not find again, and whether
// reading `encoded`, the new table's bytes, back gives other texts.
// `positional` says that the file's lines are for the records in order (a
// text file); otherwise its entries are (a catalog), and findings name records.
TFindings CheckImport(const tkmfile& table, const std::string& textsPath, std::size_t lineCount,
                      const TTextOf& textOf, std::string_view encoded, bool positional = true);
