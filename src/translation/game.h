// A game's folder: its .cmp tables keyed by file name, each paired with the
// file of its translation in another folder; a job on all of them, all or
// nothing; the checks across the whole game; and what the work on each table
// came to (the report kmcmp prints per table and in total, as text or data).
// Each table is translated as a table alone is (TOpenTranslation); this
// module knows which files belong together, in which order the tables are
// done, what keeps them from being written and how the results are told.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "textfile/codepage.h"
#include "textfile/findings.h"
#include "translation/kinds.h"
#include "translation/open_translation.h"

// One table of a game's folder.
struct TGameTable {
  std::string name;  // "itemgen.cmp", as the folder lists it
  std::string path;  // the folder's path and the name

  // The name without its extension: "itemgen", which names its translation.
  std::string BaseName() const { return name.substr(0, name.size() - 4); }
};

// The tables of `folder`: every file whose name ends ".cmp" in any case,
// sorted by name (bytes of UTF-8). Throws platform::FileError naming the
// folder when it cannot be read.
std::vector<TGameTable> GameTables(const std::string& folder);

// `name` in `folder`, joined by one separator.
std::string PathIn(const std::string& folder, std::string_view name);

// The extensions a table's translation may have in a folder of translations,
// in the order they are looked for: a PO file first, then CSV, then text.
inline constexpr std::string_view kTranslationExtensions[] = {".po", ".csv", ".tmx", ".txt"};

// The file of `names` (a folder's files) that is `base` with one of
// `extensions`, the first of those the folder holds, its Latin letters in
// any case (ITEMGEN.PO for itemgen, as Windows opens it); none when it
// holds none.
std::optional<std::string> FileFor(std::string_view base,
                                   std::span<const std::string_view> extensions,
                                   const std::vector<std::string>& names);

// A folder of translations, one per table, each named as its table with the
// extension of its format: itemgen.po, else itemgen.csv, else itemgen.txt.
class TTranslationFolder {
 public:
  // Lists `folder` (throws platform::FileError naming it when it cannot be
  // read). With `tables`, a translated table (itemgen.cmp) counts as a
  // translation too, after the others.
  TTranslationFolder(std::string folder, bool tables);
  // The path of `table`'s translation; "" when the folder holds none.
  std::string For(const TGameTable& table) const;
  // The path of the folder's table of `table`'s name (in any case), as the
  // table a translated one was made from; "" when it holds none.
  std::string TableFor(const TGameTable& table) const;
  // The paths of the folder's files that look like translations (by their
  // extensions) and are of none of `tables`: a name mistyped, say.
  std::vector<std::string> OfNoTable(std::span<const TGameTable> tables) const;
  // What was looked for: "itemgen.po, itemgen.csv, itemgen.tmx or itemgen.txt in 'ru/'".
  std::string Named(const TGameTable& table) const;

 private:
  std::string folder_;
  std::vector<std::string> names_;
  bool tables_;
};

// How a table of a game's folder is read: as `chosen` says, but every record
// to the end where `chosen` takes the kind from the name and `name` tells none.
const TKindRow& GameTableKindRow(const TKindRow& chosen, std::string_view name);

// A table of a new version's folder as an update pairs it: with the table of
// its name in the old version's folder, and that one's translation.
struct TUpdatePairing {
  enum TCarry { Carried, NewTable, NoCatalog };
  TGameTable newer, older;  // older: the path of its name in the old folder, there or not
  std::string translation;  // older's in the folder of translations; "" for none
  TCarry carry = Carried;   // NewTable: older is not there; NoCatalog: no catalog to carry
};
// Every table of `newFolder`, paired; a translation is carried only where
// the old table is there and its translation is a catalog (PO, CSV, ...).
// Throws platform::FileError naming a folder that cannot be read.
std::vector<TUpdatePairing> UpdatePairings(const std::string& oldFolder,
                                           const std::string& newFolder,
                                           const TTranslationFolder& translations);
// The tables of `oldFolder` of whose names `newFolder` holds none: their
// translations are carried nowhere.
std::vector<TGameTable> TablesGone(const std::string& oldFolder, const std::string& newFolder);

// Where export writes `table` of a game in `folder`: its base name with
// `extension` ("itemgen.po"), ".txt" for a format of no extension.
std::string ExportPathIn(const std::string& folder, const TGameTable& table,
                         std::string_view extension);
// Two of `paths` that name one file on a system that does not tell case
// apart (a.po, A.PO), each an index into `paths`, the earlier first; none
// when every one is a file of its own.
std::optional<std::pair<std::size_t, std::size_t>> OneFileTwice(std::span<const std::string> paths);

// A job on every table of a game's folder: an export, an import, a check or
// an update of each. Each table's steps are the program's, done as for a
// table alone, told as it tells them; the order and the verdict are the
// game's (PrepareEveryTable, WriteEveryTableOrNone).
class TGameJob {
 public:
  virtual ~TGameJob() = default;
  virtual std::size_t TableCount() const = 0;
  // Reads table k and makes it ready to write; false when what it found
  // keeps it from being written.
  virtual bool Prepare(std::size_t k) = 0;
  // Once every table is read: false when what they found together keeps
  // them all from being written.
  virtual bool PrepareTogether() { return true; }
  virtual void Write(std::size_t k) = 0;
  // Writes every table once all passed: `outputFolder` made, then each
  // table in turn (Write, Done), or as the job writes them all at once.
  virtual void WriteEvery(const std::string& outputFolder);
  // Table k is `did` ("read", "wrote"): for a line telling how far the job has come.
  virtual void Done(const char* /*did*/, std::size_t /*k*/) {}
};

// Every table read and made ready in turn, one refused stopping none after
// it (so that everything is told at once), then what they found together.
// True when every one passed.
bool PrepareEveryTable(TGameJob& job);
// All or nothing: PrepareEveryTable, and only when every table passed,
// the job's tables written (WriteEvery). False, with nothing
// written and no folder made, when any was refused.
bool WriteEveryTableOrNone(TGameJob& job, const std::string& outputFolder);

// One table's translation among a game's, for the checks across the game.
struct TGameTranslation {
  std::string table;                              // "itemgen.cmp"
  const TOpenTranslation* translation = nullptr;  // none: no texts were read for it
  std::string file;                               // the texts' file, as it is shown
  std::span<const std::uint32_t> lines;  // the line of `file` each record's translation is on
};
// A finding of the whole game, and the table (an index) it is told at.
struct TGameFinding {
  std::size_t table;
  TFinding finding;
};
// The consistency of the whole game across `tables` (each read without it,
// so that none is told twice): each a warning told at the first record it
// names, on its line of its table's texts.
std::vector<TGameFinding> GameConsistency(std::span<const TGameTranslation> tables,
                                          const TCodePage& codePage);

// What the work on one table came to, or the total of several.
struct TTableCounts {
  std::string table;  // "itemgen.cmp"; "total" for the sum
  std::size_t records = 0, translated = 0, fuzzy = 0, untranslated = 0;
  std::size_t errors = 0, warnings = 0;
};

// The counts of `translation` as a catalog written now holds it, with the
// errors and warnings among `findings`.
TTableCounts CountsOf(std::string table, const TOpenTranslation& translation,
                      const TFindings& findings);
// The sum of `rows`, named "total".
TTableCounts TotalOf(std::span<const TTableCounts> rows);

// A line per row and one for the total, the columns aligned:
// "itemgen.cmp  351 records  340 translated  6 fuzzy  5 untranslated  0 errors  2 warnings".
std::string ReportText(std::span<const TTableCounts> rows);

enum class TReportFormat { Csv, Json };
// The format a report file's name asks for by its extension (.csv, .json in
// any case); none for another.
std::optional<TReportFormat> ReportFormatOfName(std::string_view path);
// The rows and their total as data: CSV with a header row and the total as
// its last row; JSON as {"tables": [...], "total": {...}}.
std::string ReportData(std::span<const TTableCounts> rows, TReportFormat format);
