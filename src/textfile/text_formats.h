// The one place that writes and reads the texts of a table as a text file,
// choosing the format by a value; kmcmp and the window both come through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "stringtable/model.h"
#include "textfile/codepage.h"
#include "textfile/findings.h"
#include "textfile/lines.h"

enum class TTextFormat {
  Plain,  // the strings text file: raw bytes, one line per record, CR LF
  Utf8,   // the same lines in UTF-8
  Po,     // gettext PO
  Pot,    // a PO template: every translation empty (export only)
  Csv,    // a spreadsheet table: location, source, target
};

// The format a file's name asks for: .po, .pot, .csv; any other name is Plain.
TTextFormat FormatOfName(std::string_view path);
// "txt", "utf8", "po", "pot", "csv" and back.
const char* FormatKey(TTextFormat format);
std::optional<TTextFormat> FindFormat(std::string_view key);

// The texts an export writes: for each of `count` records its source (the
// table's text) and its working text (a list's line, or a translation). The
// plain and UTF-8 texts carry the working texts; PO and CSV the sources, with
// each working text that differs from its source as its translation.
struct TExportTexts {
  std::string tableName;  // the table's file name, for references and headers
  std::size_t count = 0;
  TTextOf sourceOf;
  TTextOf lineOf;
  // When known, a size no plain export of these texts passes (for a table's
  // own texts, the table's size); it spares a pass over them.
  std::size_t sizeBound = 0;
};

struct TTextOptions {
  const TCodePage* codePage = &TCodePage::Default();
  std::string language;      // a PO file's Language
  bool perRecord = false;    // every PO entry with its record number as context
  bool useFuzzy = false;     // import fuzzy PO entries too
  std::string generator;     // a PO file's X-Generator: "kmcmp 1.0.0"
  std::int64_t created = 0;  // a PO file's dates, seconds since 1970
};

std::string ExportTexts(TTextFormat format, const TExportTexts& texts,
                        const TTextOptions& options = {});

// What a text file gives an import.
struct TImportedTexts {
  // Plain and UTF-8: line i is meant for record i, from the top.
  bool positional = true;
  TLines lines;
  // PO and CSV: the translation of each record, none where the file has none.
  std::vector<std::optional<std::string>> translations;
  std::string report;  // PO and CSV: what was translated, untranslated, fuzzy, stale
  TFindings findings;  // what reading the file found worth saying

  // The text record i gets, or `kept` when the file gives it none.
  std::string_view TextFor(std::size_t i, std::string_view kept) const;
};

// The texts that the file `path`, whose bytes are `bytes`, gives a table of
// `count` records whose texts are sourceOf(i). Throws TTextError for a file
// its format cannot read (syntax, UTF-8, characters the code page cannot hold).
TImportedTexts ImportTexts(TTextFormat format, TBytes bytes, const std::string& path,
                           std::size_t count, const TTextOf& sourceOf,
                           const TTextOptions& options = {});
