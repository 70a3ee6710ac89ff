// A catalog of translations, as PO and CSV files carry them, and the bridge
// between it and a table's texts: grouping equal texts into one entry, giving
// records with one text but different translations an entry each, and taking
// a catalog's translations back to the records they are for.
//
// The key of a translation is its source text. A context only chooses between
// translations of one text: "#2" names the second record that holds it (what
// we write: records inserted or removed elsewhere do not change it), "12" or
// "itemgen.cmp:12" a record by number (what we wrote before, and what
// csv2po and xliff2po write), as does a CSV location. When the record named no
// longer holds the text, the text still decides. Any other context ("menu",
// "", "#0") names no record: such an entry is for its text as a whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stringtable/model.h"
#include "textfile/findings.h"

// One entry: a source text (a record's text), its translation, the records
// it is for. Texts are in the table's code page.
struct TEntry {
  std::optional<std::string> context;  // msgctxt, as the file has it
  std::string source;
  std::string translation;  // empty: not translated
  // 1-based numbers of the records it is for: written, its references; read
  // from a CSV table, the records its location names.
  std::vector<std::uint32_t> records;
  bool fuzzy = false;
  std::size_t line = 0;  // where it begins in the file it was read from
  // Where its translation's text begins in that file: the byte, and its line
  // and column (the msgstr's first string, or the target cell).
  std::size_t translationByte = 0, translationLine = 0, translationColumn = 0;

  // The same entry, wherever its translation stands.
  bool operator==(const TEntry& other) const {
    return context == other.context && source == other.source && translation == other.translation &&
           records == other.records && fuzzy == other.fuzzy && line == other.line;
  }
};

using TCatalog = std::vector<TEntry>;

// The record numbers (from 1) that a location or context names: "12", or
// "itemgen.cmp:12", or several such separated by spaces, however often the
// name repeats. A token of no number names none.
std::vector<std::uint32_t> RecordNumbersIn(std::string_view locations);

// The catalog of `count` records with sources sourceOf(i) and working texts
// lineOf(i); a working text equal to its source is no translation. One entry
// per distinct source, in order of first record, listing every record that
// holds it; when records of one source differ in translation, each of them
// gets an entry of its own with the occurrence of its text as context ("#2"),
// as every record does with `perRecord`.
TCatalog BuildCatalog(std::size_t count, const TTextOf& sourceOf, const TTextOf& lineOf,
                      bool perRecord);

// What a catalog gives the records of a table.
struct TApplied {
  std::vector<std::optional<std::string>> translations;  // per record; none: keeps its text
  std::vector<std::int32_t> entryOf;                     // per record, the entry it took (-1: none)
  std::size_t translated = 0, untranslated = 0, fuzzyNotUsed = 0, stale = 0, moved = 0;
  TFindings findings;  // stale and moved entries, and what else was worth saying

  // "translated T of M records; U untranslated; F fuzzy not used; S stale
  // entries", and "; N moved" when some were.
  std::string Report() const;
};

// The records of a table whose texts are sourceOf(i) take the translations
// of `catalog`, which was read from `path`. By text: each entry is for the
// records that hold its source; among several translations of one text, a
// context picks its record, and those whose record moved keep their order
// (the k-th record holding the text takes the k-th one's, a record past the
// last the last one's; each a finding of kind Moved). The entries for a text
// as a whole must agree, else the one without a context is taken, or none;
// the others are told by line. An empty translation leaves a record; fuzzy
// entries count only with `useFuzzy`. An entry whose source is in no record
// is stale, unless the record already holds its translation (then it counts
// as applied). Identical entries for one source and the same records are one;
// throws TTextError naming both lines for two that differ, which msgfmt
// refuses too, and naming `path` for a table that holds most of the
// translations already: it was made from the catalog, which belongs with the
// original table.
TApplied ApplyCatalog(const TCatalog& catalog, std::size_t count, const TTextOf& sourceOf,
                      bool useFuzzy, const std::string& path);
