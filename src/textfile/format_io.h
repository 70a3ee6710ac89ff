// What a text format's module is given and gives: the texts an export
// writes, the options files are written and read with, the bytes a writer
// makes, and the walk to a place in a catalog's file. A module includes this,
// never text_formats.h, which includes the modules for their rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "stringtable/model.h"
#include "textfile/catalog.h"
#include "textfile/codepage.h"
#include "textfile/findings.h"
#include "textfile/lines.h"
#include "textfile/written.h"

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
