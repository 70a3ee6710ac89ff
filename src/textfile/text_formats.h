// The one place that writes and reads the texts of a table as a text file,
// choosing the format by a value; kmcmp and the window both come through here.
#pragma once

#include <cstddef>
#include <string>

#include "stringtable/model.h"
#include "textfile/findings.h"
#include "textfile/lines.h"

enum class TTextFormat {
  Plain,  // the strings text file: raw bytes, one line per record, CR LF
};

// The texts an export writes: lineOf(i) for i below count, in order.
struct TExportTexts {
  std::size_t count = 0;
  TTextOf lineOf;
  // When known, a size no export of these texts passes (for a table's own
  // texts, the table's size); it spares a pass over them.
  std::size_t sizeBound = 0;
};

std::string ExportTexts(TTextFormat format, const TExportTexts& texts);

// What a text file gives an import: line i is meant for record i.
struct TImportedTexts {
  TLines lines;
  TFindings findings;  // what reading the file found worth saying
};

// The texts of the file `path`, whose bytes are `bytes`.
TImportedTexts ImportTexts(TTextFormat format, TBytes bytes, const std::string& path);
