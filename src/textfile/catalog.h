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
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stringtable/model.h"
#include "textfile/findings.h"
#include "textfile/matching.h"

// What an entry carries beside its texts, as translators' tools leave it, kept
// from the file read to the file written. UTF-8, as the file has it: none of
// it goes into a table.
struct TEntryNotes {
  std::vector<std::string> comments;  // translator comments ("# text"), without the "# "
  // "#," flags other than fuzzy and the format flags, which are worked out
  // anew from the source ("no-wrap", "range: 1..5").
  std::vector<std::string> flags;
  // A fuzzy entry's previous source ("#| msgctxt", "#| msgid"): the text
  // its translation was made for.
  std::optional<std::string> previousContext, previousSource;

  bool Empty() const {
    return comments.empty() && flags.empty() && !previousContext && !previousSource;
  }
  bool operator==(const TEntryNotes&) const = default;
};

// A place a location names: record 12 of the table "itemgen.cmp" for
// "itemgen.cmp:12", of no table named for "12".
struct TLocation {
  std::string table;
  std::uint32_t record = 0;
  bool operator==(const TLocation&) const = default;
};

// One entry: a source text (a record's text), its translation, the records
// it is for. Texts are in the table's code page.
struct TEntry {
  std::optional<std::string> context;  // msgctxt, as the file has it
  std::string source;
  std::string translation;  // empty: not translated
  // 1-based numbers of the records it is for: written, its references; read
  // from a CSV table, the records its location names.
  std::vector<std::uint32_t> records;
  // Its translation is a guess that no translator approved yet: not used
  // unless asked for (PO's "#, fuzzy", a CSV's fuzzy column).
  bool fuzzy = false;
  std::size_t line = 0;  // where it begins in the file it was read from
  // Where its translation's text begins in that file: the byte, and its line
  // and column (the msgstr's first string, or the target cell).
  std::size_t translationByte = 0, translationLine = 0, translationColumn = 0;
  TEntryNotes notes = {};
  // Written only: what the checks found in a translation that is fuzzy for
  // it ("#." lines), UTF-8.
  std::vector<std::string> findings = {};
  // Read only: the places the file gives it, each with its table's name as
  // written (a CSV location, a TMX unit's tuid; of a PO entry's references
  // "#: itemgen.cmp:12", the first of each table). They tell which table of
  // a catalog of several it is for.
  std::vector<TLocation> locations = {};

  // The same entry, wherever its translation stands and the file places it.
  bool operator==(const TEntry& other) const {
    return context == other.context && source == other.source && translation == other.translation &&
           records == other.records && fuzzy == other.fuzzy && line == other.line &&
           notes == other.notes && findings == other.findings;
  }
};

// What a catalog file holds beside its entries for records, kept so that a
// carry to a new version drops none of it. UTF-8, as the file has it.
struct TCatalogKept {
  std::vector<std::string> headerComments;  // translator comments of the PO header
  // The header's fields other than those kmcmp writes of its own, in order:
  // {"Last-Translator", "Ivan <ivan@example.org>"}, {"Plural-Forms", ...}.
  std::vector<std::pair<std::string, std::string>> headerFields;
  // Entries for no record: the file's obsolete ones ("#~"), and those of an
  // older catalog whose source is in no record now. Texts in UTF-8.
  std::vector<TEntry> obsolete;

  bool operator==(const TCatalogKept&) const = default;
};

// The entries for records, in the file's order, and what the file keeps
// beside them. Compared as its entries are.
struct TCatalog : std::vector<TEntry> {
  using std::vector<TEntry>::vector;
  TCatalogKept kept;
};

// The state of a record's translation, as a catalog is written of it.
enum class TTranslationStatus : std::uint8_t { Untranslated, Translated, Fuzzy };
struct TRecordState {
  TTranslationStatus status = TTranslationStatus::Untranslated;
  std::string_view translation;        // translated or fuzzy: its text (it may equal the source)
  const TEntryNotes* notes = nullptr;  // what its entry carried; none: nullptr
  const std::vector<std::string>* findings = nullptr;  // why it is fuzzy, when checks said so
};
using TStateOf = std::function<TRecordState(std::size_t)>;

// The record numbers (from 1) that a location or context names: "12", or
// "itemgen.cmp:12", or several such separated by spaces, however often the
// name repeats. A token of no number names none.
std::vector<std::uint32_t> RecordNumbersIn(std::string_view locations);
// The same places with the table each names ("" where it names none).
std::vector<TLocation> LocationsIn(std::string_view locations);

// The catalog of `count` records with sources sourceOf(i) and working texts
// lineOf(i); a working text equal to its source is no translation. One entry
// per distinct source, in order of first record, listing every record that
// holds it; when records of one source differ in translation, each of them
// gets an entry of its own with the occurrence of its text as context ("#2"),
// as every record does with `perRecord`.
TCatalog BuildCatalog(std::size_t count, const TTextOf& sourceOf, const TTextOf& lineOf,
                      bool perRecord);
// The same, each record's translation as stateOf(i) tells it: the records
// of one source share an entry while their states agree.
TCatalog BuildCatalog(std::size_t count, const TTextOf& sourceOf, const TStateOf& stateOf,
                      bool perRecord);

// What a catalog gives the records of a table.
struct TApplied {
  std::vector<std::optional<std::string>> translations;  // per record; none: keeps its text
  // Per record, the entry it took and how (matching.h), even one whose
  // translation is empty or fuzzy and not used: its notes go with the record.
  TMatches matches;
  // Records: translated (by an entry that is not fuzzy; a translation equal
  // to its source is one), fuzzy (by a fuzzy entry, used when `fuzzyUsed`),
  // untranslated (the rest). Entries: stale, moved, and those of other
  // tables (a catalog of several), which are kept and not used.
  std::size_t translated = 0, untranslated = 0, fuzzy = 0, stale = 0, moved = 0;
  std::size_t ofOtherTables = 0;
  bool fuzzyUsed = false;
  std::vector<std::size_t>
      unused;          // the stale entries and those of other tables, which no record took
  TFindings findings;  // stale and moved entries, and what else was worth saying

  // "translated T of M records; U untranslated; F fuzzy not used (or: used);
  // S stale entries", "; N moved" when some were, and "; K of other tables"
  // when the catalog held some.
  std::string Report() const;
};

// The records of a table whose texts are sourceOf(i) take the translations
// of `catalog`, which was read from `path`. By text: each entry is for the
// records that hold its source, matched (matching.h) in this order: an entry
// whose context names a record (its occurrence, "#2", or its number) that
// still holds the text takes it (Occurrence); those whose record moved keep
// their order, the k-th record of the text left taking the k-th one's
// (InOrder, each a finding of kind Moved); the records left take the entry
// for the text as a whole (ForText), or else a record past the last the last
// one's (PastTheLast); and a record that holds the translation of an entry
// whose source is in no record takes it (Translated). The entries for a text
// as a whole must agree, else the one without a context is taken, or none;
// the others are told by line. An empty translation leaves a record; fuzzy
// entries are used only with `useFuzzy`. An entry whose source is in no record
// is stale, unless the record already holds its translation (then it counts
// as applied). Identical entries for one source and the same records are one;
// throws TTextError naming both lines for two that differ, which msgfmt
// refuses too, and naming `path` for a table that holds most of the
// translations already: it was made from the catalog, which belongs with the
// original table.
//
// A catalog may hold the entries of several tables, each placed by its
// context or locations ("itemgen.cmp:12", "#: mono.cmp:3"; a table is named
// by a ".cmp" file's name, its folder not counting). When its entries name
// more than one table, `table` among them (the table's file name, matched in
// any case of its Latin letters, as a game's folder pairs names), those that
// name tables but not `table` are of other tables: no record takes them, and
// they are kept as the stale ones are; of those that name it, only the
// places in it count. A catalog that names one table, or none, or not
// `table`, and any with an empty `table`, is taken whole, as it names.
TApplied ApplyCatalog(const TCatalog& catalog, std::size_t count, const TTextOf& sourceOf,
                      bool useFuzzy, const std::string& path, std::string_view table = {});
