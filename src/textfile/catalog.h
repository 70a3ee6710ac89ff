// A catalog of translations, as PO and CSV files carry them, and the bridge
// between it and a table's texts: grouping equal texts into one entry, giving
// records with one text but different translations an entry each, and taking
// a catalog's translations back to the records they are for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stringtable/model.h"
#include "textfile/findings.h"

// One entry: a source text (a record's text), its translation, the records
// it is for. Texts are in the table's code page.
struct TEntry {
  std::optional<std::string> context;  // msgctxt; the catalogs we write give a record number
  std::string source;
  std::string translation;             // empty: not translated
  std::vector<std::uint32_t> records;  // 1-based numbers of the records it is used by
  bool fuzzy = false;
  std::size_t line = 0;  // where it begins in the file it was read from

  bool operator==(const TEntry&) const = default;
};

using TCatalog = std::vector<TEntry>;

// The catalog of `count` records with sources sourceOf(i) and working texts
// lineOf(i); a working text equal to its source is no translation. One entry
// per distinct source, in order of first record, listing every record that
// holds it; when records of one source differ in translation, each of them
// gets an entry of its own with its record number as context, as every
// record does with `perRecord`.
TCatalog BuildCatalog(std::size_t count, const TTextOf& sourceOf, const TTextOf& lineOf,
                      bool perRecord);

// What a catalog gives the records of a table.
struct TApplied {
  std::vector<std::optional<std::string>> translations;  // per record; none: keeps its text
  std::size_t translated = 0, untranslated = 0, fuzzyNotUsed = 0, stale = 0;
  TFindings findings;  // the stale entries

  // "translated T of M records; U untranslated; F fuzzy not used; S stale entries"
  std::string Report() const;
};

// Record N takes the translation of the entry with context "N" whose source is
// its text, else of the entry without context whose source is its text; an
// empty translation leaves it. Fuzzy entries count only with `useFuzzy`. An
// entry whose source fits no record is stale: reported, and not used.
TApplied ApplyCatalog(const TCatalog& catalog, std::size_t count, const TTextOf& sourceOf,
                      bool useFuzzy, const std::string& path);
