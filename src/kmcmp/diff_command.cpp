/*
 * Compares two versions of a table, or of a folder of tables, and writes the differences as text,
 * CSV or JSON. DiffTables aligns the records, derives changes and counts from the alignment and
 * hands them in a TDiffView to one of three writers. DiffGames runs it for each pair of tables and
 * joins the outputs, relying on their exact shape: the CSV's header line and the JSON's final
 * newline. The command's part opens the tables, pairs those of two folders by name and turns
 * "differs" into the exit code.
 */
#include "kmcmp/diff_command.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <deque>
#include <map>

#include "kmcmp/commands.h"
#include "kmcmp/options.h"
#include "platform/paths.h"
#include "textfile/csv.h"
#include "textfile/json.h"
#include "translation/version_changes.h"
#include "translation/word_diff.h"

namespace {

// Indexed by the number of a TChangeKind, as are the counts in TDiffCounts, so the order must stay
// that of the enumeration. Unchanged has no name here: the writers rely on no change in the list
// being of that kind.
constexpr std::array<const char*, 4> kChangeNames = {"changed", "added", "removed", "moved"};

constexpr std::uint32_t kNone = kNoRecord;

using TChange = TRecordChange;

// The changes give the four counts by kind, while unchanged records come from the matches, as the
// list of changes leaves them out. Aligned matches 0 to 1, 1 to 2 and 2 to 3, as after a record
// put in front, give 3 unchanged and 3 renumbered. The totals of records stay unset here;
// DiffTables fills them in.
TDiffCounts Summarize(const TAlignment& alignment, const std::vector<TChange>& changes) {
  TDiffCounts summary;
  for (const TChange& change : changes) ++summary.changes[static_cast<std::size_t>(change.kind)];
  for (const TRecordMatch& match : alignment.matches) {
    if (match.how != TMatchHow::Aligned) continue;
    ++summary.unchanged;
    if (match.oldRecord != match.newRecord) ++summary.renumbered;
  }
  return summary;
}

// Three decimals, so 0.5 becomes "0.500". std::to_chars takes no notice of the locale, so the
// point can't turn into a comma and split a CSV field; it writes no closing zero either, hence the
// string is made up to `end`.
std::string Score(double score) {
  char text[16];
  auto end = std::to_chars(text, text + sizeof text, score, std::chars_format::fixed, 3).ptr;
  return std::string(text, end);
}

// Records count from 0 in the code and from 1 in what is written: record 0 is "1". For kNone the
// result means nothing, so the CSV and JSON writers test for it first.
std::string Number(std::uint32_t record) { return std::to_string(record + 1); }

// What the writers need: both versions, their texts as UTF-8, and the changes.
struct TDiffView {
  // References, not copies: the view is made and used up inside DiffTables, whose arguments
  // outlast it.
  const TDiffTable& older;
  const TDiffTable& newer;
  const TCodePage& codePage;
  std::vector<TChange> changes;
  TDiffCounts summary;

  // Precondition for Old and New: the change has a record on that side. An added record has no old
  // text and a removed one no new text, and kNone is no index into the texts.
  std::string Old(const TChange& c) const { return codePage.ToUtf8(older.texts[c.oldRecord]); }
  std::string New(const TChange& c) const { return codePage.ToUtf8(newer.texts[c.newRecord]); }
};

// "2 changed, 1 added, 3 removed, 1 moved, 4 unchanged (4 at another
// number); 10 records before, 8 after"
std::string CountsText(const TDiffCounts& s) {
  std::string counts;
  for (std::size_t k = 0; k < kChangeNames.size(); ++k) {
    counts += std::to_string(s.changes[k]) + " " + kChangeNames[k] + ", ";
  }
  counts += std::to_string(s.unchanged) + " unchanged";
  if (s.renumbered != 0) counts += " (" + std::to_string(s.renumbered) + " at another number)";
  return counts + "; " + std::to_string(s.oldRecords) + " records before, " +
         std::to_string(s.newRecords) + " after";
}

std::string SummaryLine(const TDiffView& view) {
  return view.newer.name + ": " + CountsText(view.summary) + "\n";
}

std::string TextLine(const TDiffView& view, const TChange& c) {
  // Worked out for each kind but used only for moved and changed records, which have both numbers:
  // old 4 and new 6 give " (was 5)", equal numbers give nothing.
  std::string was = c.oldRecord != c.newRecord ? " (was " + Number(c.oldRecord) + ")" : "";
  switch (c.kind) {
    case TChangeKind::Added:
      return "added    record " + Number(c.newRecord) + ": " + view.New(c) + "\n";
    case TChangeKind::Removed:
      return "removed  old record " + Number(c.oldRecord) + ": " + view.Old(c) + "\n";
    case TChangeKind::Moved:
      return "moved    record " + Number(c.newRecord) + was + ": " + view.New(c) + "\n";
    case TChangeKind::Changed:
    case TChangeKind::Unchanged:  // no change lists it
      break;
  }
  // A changed record takes three lines: the words' differences marked in one text, then both texts
  // whole, so that either version can be read without the marks.
  return "changed  record " + Number(c.newRecord) + was + ": " +
         MarkedWordDiff(view.Old(c), view.New(c)) + "\n    old: " + view.Old(c) +
         "\n    new: " + view.New(c) + "\n";
}

std::string TextReport(const TDiffView& view) {
  std::string out = "--- " + view.older.name + "\n+++ " + view.newer.name + "\n";
  for (const TChange& change : view.changes) out += TextLine(view, change);
  return out + SummaryLine(view);
}

constexpr const char* kCsvHeader =
    "table,change,old_record,new_record,similarity,old_text,new_text\r\n";

std::string CsvReport(const TDiffView& view) {
  std::string out = kCsvHeader;
  // A table gone from a game's folder is named as it was.
  const std::string& table = view.newer.name.empty() ? view.older.name : view.newer.name;
  for (const TChange& c : view.changes) {
    // A similarity needs two texts, so it is given only for a pair. A missing side leaves its
    // fields empty but keeps the commas, so that each row has seven columns: a third record added
    // to t.cmp gives t.cmp,added,,3,,,TEXT, quoting aside.
    bool paired = c.oldRecord != kNone && c.newRecord != kNone;
    out += CsvField(table) + "," + kChangeNames[static_cast<std::size_t>(c.kind)] + "," +
           (c.oldRecord != kNone ? Number(c.oldRecord) : "") + "," +
           (c.newRecord != kNone ? Number(c.newRecord) : "") + "," +
           (paired ? Score(c.score) : "") + "," +
           (c.oldRecord != kNone ? CsvField(view.Old(c)) : "") + "," +
           (c.newRecord != kNone ? CsvField(view.New(c)) : "") + "\r\n";
  }
  return out;
}

std::string JsonChange(const TDiffView& view, const TChange& c) {
  std::string out =
      "{\"change\": \"" + std::string(kChangeNames[static_cast<std::size_t>(c.kind)]) + "\"";
  // A side the change lacks has its keys left out, not set to null, so a reader must test for the
  // key.
  if (c.oldRecord != kNone) out += ", \"oldRecord\": " + Number(c.oldRecord);
  if (c.newRecord != kNone) out += ", \"newRecord\": " + Number(c.newRecord);
  if (c.oldRecord != kNone && c.newRecord != kNone) out += ", \"similarity\": " + Score(c.score);
  if (c.oldRecord != kNone) out += ", \"old\": " + JsonString(view.Old(c));
  if (c.newRecord != kNone) out += ", \"new\": " + JsonString(view.New(c));
  if (c.kind == TChangeKind::Changed) {
    out += ", \"words\": " + JsonString(MarkedWordDiff(view.Old(c), view.New(c)));
  }
  return out + "}";
}

// "\"changed\": 1, ..., \"newRecords\": 3"
std::string JsonCounts(const TDiffCounts& s) {
  // Only the members, without braces: JsonReport wraps them as they are, and GameJson puts its
  // counts of tables before them in the same object.
  std::string out;
  for (std::size_t k = 0; k < kChangeNames.size(); ++k) {
    out += "\"" + std::string(kChangeNames[k]) + "\": " + std::to_string(s.changes[k]) + ", ";
  }
  return out + "\"unchanged\": " + std::to_string(s.unchanged) +
         ", \"renumbered\": " + std::to_string(s.renumbered) +
         ", \"oldRecords\": " + std::to_string(s.oldRecords) +
         ", \"newRecords\": " + std::to_string(s.newRecords);
}

// A version's name; null for one a folder does not have.
std::string JsonName(const TDiffTable& table) {
  return table.name.empty() ? "null" : JsonString(table.name);
}

std::string JsonReport(const TDiffView& view) {
  std::string out = "{\"old\": " + JsonName(view.older) + ", \"new\": " + JsonName(view.newer) +
                    ",\n \"changes\": [";
  for (std::size_t i = 0; i < view.changes.size(); ++i) {
    out += (i == 0 ? "\n  " : ",\n  ") + JsonChange(view, view.changes[i]);
  }
  // Exactly one newline ends the report, and GameJson cuts off one character from each part:
  // change the two together.
  return out + "],\n \"summary\": {" + JsonCounts(view.summary) + "}}\n";
}

}  // namespace

// The command line accepts just these keys, and Diff uses what FindDiffFormat returns for one
// without testing it. A key added here therefore needs its case there too.
std::vector<std::string> DiffFormatKeys() { return {"text", "csv", "json"}; }

std::optional<TDiffFormat> FindDiffFormat(std::string_view key) {
  if (key == "text") return TDiffFormat::Text;
  if (key == "csv") return TDiffFormat::Csv;
  if (key == "json") return TDiffFormat::Json;
  return std::nullopt;
}

TDiffReport DiffTables(const TDiffTable& older, const TDiffTable& newer, TDiffFormat format,
                       const TCodePage& codePage, double similarity) {
  TAlignment alignment = AlignRecords(older.texts, newer.texts, similarity);
  TDiffView view{
      older, newer, codePage, RecordChanges(alignment, older.texts.size(), newer.texts.size()), {}};
  // Filled in after the view is made, since the counts are taken from the changes the view now
  // owns.
  view.summary = Summarize(alignment, view.changes);
  view.summary.oldRecords = older.texts.size();
  view.summary.newRecords = newer.texts.size();
  TDiffReport report;
  // Decided by the texts themselves, not by the list of changes: the same texts in another order
  // differ, while another file name alone does not.
  report.differ = older.texts != newer.texts;
  report.counts = view.summary;
  report.output = format == TDiffFormat::Csv    ? CsvReport(view)
                  : format == TDiffFormat::Json ? JsonReport(view)
                                                : TextReport(view);
  return report;
}

// DiffGames builds a game's totals with this, so a counter not added here would be missing from
// them.
TDiffCounts& TDiffCounts::operator+=(const TDiffCounts& other) {
  for (std::size_t k = 0; k < changes.size(); ++k) changes[k] += other.changes[k];
  unchanged += other.unchanged;
  renumbered += other.renumbered;
  oldRecords += other.oldRecords;
  newRecords += other.newRecords;
  return *this;
}

namespace {

// How many tables of a game's diff were added, removed, changed and the same.
struct TTableTally {
  std::size_t added = 0, removed = 0, changed = 0, same = 0;
};

// "added    table NEW/dialogs.cmp: 5 records", for a table in one folder only.
std::string TableLine(const TDiffPair& pair) {
  // Precondition: one of the two sides is there. With no older table the newer one is read without
  // a test.
  const bool added = !pair.older;
  const TDiffTable& table = added ? *pair.newer : *pair.older;
  return std::string(added ? "added    table " : "removed  table ") + table.name + ": " +
         Counted(table.texts.size(), "record", "records") + "\n";
}

std::string GameText(const std::vector<std::string>& parts, const TTableTally& tally,
                     const TDiffCounts& counts) {
  std::string out;
  for (const std::string& part : parts) out += part;
  // The number of parts is the sum of the four tallies, as DiffGames adds one part and one to a
  // tally for each pair.
  return out + "total: " + Counted(parts.size(), "table", "tables") + ", " +
         std::to_string(tally.added) + " added, " + std::to_string(tally.removed) + " removed, " +
         std::to_string(tally.changed) + " changed, " + std::to_string(tally.same) + " the same; " +
         CountsText(counts) + "\n";
}

std::string GameCsv(const std::vector<std::string>& parts) {
  std::string out = kCsvHeader;
  // Each part begins with kCsvHeader, whose only line break is at its end, so what follows the
  // first '\n' is the rows alone. A table without changes adds nothing.
  for (const std::string& part : parts) out += part.substr(part.find('\n') + 1);
  return out;
}

std::string GameJson(const std::vector<std::string>& parts, const TTableTally& tally,
                     const TDiffCounts& counts) {
  std::string out = "{\"tables\": [";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The part's final newline is dropped so that the comma, or the closing bracket, follows its
    // brace directly.
    out += (i == 0 ? "\n " : ",\n ") + parts[i].substr(0, parts[i].size() - 1);
  }
  return out + "],\n \"summary\": {\"tables\": " + std::to_string(parts.size()) +
         ", \"addedTables\": " + std::to_string(tally.added) +
         ", \"removedTables\": " + std::to_string(tally.removed) +
         ", \"changedTables\": " + std::to_string(tally.changed) +
         ", \"sameTables\": " + std::to_string(tally.same) + ", " + JsonCounts(counts) + "}}\n";
}

}  // namespace

TDiffReport DiffGames(std::span<const TDiffPair> tables, TDiffFormat format,
                      const TCodePage& codePage, double similarity) {
  // Stands in for the side a pair lacks: with no texts, it leaves the other table's records
  // nothing to match. Its empty name is what makes CsvReport take the older name and JsonName
  // write null.
  static const TDiffTable kNoTable;
  TDiffReport game;
  TTableTally tally;
  std::vector<std::string> parts;
  for (const TDiffPair& pair : tables) {
    TDiffReport one = DiffTables(pair.older ? *pair.older : kNoTable,
                                 pair.newer ? *pair.newer : kNoTable, format, codePage, similarity);
    // A table in one folder only is a difference even when it has no records: its texts then equal
    // kNoTable's, and one.differ is false.
    const bool whole = !pair.older || !pair.newer;
    game.differ = game.differ || one.differ || whole;
    game.counts += one.counts;
    (!pair.older   ? tally.added
     : !pair.newer ? tally.removed
     : one.differ  ? tally.changed
                   : tally.same) += 1;
    // As text, such a table is one line instead of a line for each record; CSV and JSON still list
    // its records. The output is moved out last, once the counts and the flag have been read.
    parts.push_back(whole && format == TDiffFormat::Text ? TableLine(pair) : std::move(one.output));
  }
  game.output = format == TDiffFormat::Csv    ? GameCsv(parts)
                : format == TDiffFormat::Json ? GameJson(parts, tally, game.counts)
                                              : GameText(parts, tally, game.counts);
  return game;
}

namespace kmcmp {

namespace {

// The texts of FILE, opened as `run` opens it, for the diff.
TDiffTable DiffSide(TRun& run) {
  // Opening comes first, as the loop below reads the records from run.translation.
  run.OpenTable();
  TDiffTable side{run.files.Shown(run.o.path, true), {}};
  for (std::size_t i = 0; i < run.translation.RecordCount(); ++i) {
    side.texts.push_back(run.translation.Source(i));
  }
  return side;
}

// The tables of the two folders paired by name (in any case, as the system
// may name them), in the order of their names; a name twice in one folder,
// in two cases, is two tables, paired in their order.
std::vector<std::pair<std::optional<TGameTable>, std::optional<TGameTable>>> TablesByName(
    const std::vector<TGameTable>& olds, const std::vector<TGameTable>& news) {
  // Keyed by the lowered name. Looking a key up makes its entry when there is none, with both
  // sides empty, so the loops need no separate insertion.
  std::map<std::string, std::pair<std::optional<TGameTable>, std::optional<TGameTable>>> byName;
  for (const TGameTable& table : olds) {
    // A second spelling goes on after a '/', which no file's name holds.
    std::string key = AsciiLowered(table.name);
    while (byName[key].first) key += '/';
    // With A.cmp and a.cmp both in the old folder the keys are "a.cmp" and "a.cmp/"; a lone A.cmp
    // in the new one then pairs with whichever was listed first.
    byName[key].first = table;
  }
  for (const TGameTable& table : news) {
    std::string key = AsciiLowered(table.name);
    while (byName[key].second) key += '/';
    // Only the new side was tested, so a table with an old partner joins its entry, and one
    // without gets an entry whose first stays empty.
    byName[key].second = table;
  }
  std::vector<std::pair<std::optional<TGameTable>, std::optional<TGameTable>>> paired;
  for (auto& [name, tables] : byName) paired.push_back(std::move(tables));
  auto nameOf = [](const auto& tables) {
    // The newer spelling is preferred. One side is there in each entry, because an entry is only
    // made to be given a table.
    return (tables.second ? tables.second : tables.first)->name;
  };
  // Here capitals count, unlike in the keys: B.cmp comes before a.cmp. Pairs of equal names keep
  // the order the map gave them.
  std::stable_sort(paired.begin(), paired.end(),
                   [&](const auto& a, const auto& b) { return nameOf(a) < nameOf(b); });
  return paired;
}

// One table of a folder, opened as it is alone, of the kind its name tells;
// what opening it found is told with its path.
TDiffTable FolderSide(TRun& run, std::deque<TTableRun>& runs, const TGameTable& table) {
  TTableRun& side = runs.emplace_back(TableOptions(run.o, table), run.console);
  TDiffTable texts = DiffSide(side.run);
  // Set between opening and telling: the name comes from DiffSide, and Tell needs the prefix so
  // that a message shows which table it is about.
  side.run.told = "kmcmp: " + texts.name + ": ";
  side.run.Tell();
  return texts;
}

// Two game's folders, table by table.
int DiffFolders(TRun& run, TDiffFormat format) {
  const TOptions& o = run.o;
  // Diff comes here when either argument is a folder, so a folder against a single file is turned
  // down at this point.
  if (!IsFolderArgument(o.path) || !IsFolderArgument(o.textsPath)) {
    throw TUsageError{"diff of a game's folder takes the folders of both versions"};
  }
  const std::vector<TGameTable> olds = GameTables(o.path), news = GameTables(o.textsPath);
  // One folder without tables is no error: the other's tables are then all added or all removed.
  if (olds.empty() && news.empty()) {
    throw TCommandError{"neither '" + o.path + "' nor '" + o.textsPath +
                        "' holds a table (a file ending .cmp)"};
  }
  std::deque<TTableRun> runs;
  std::vector<TDiffPair> pairs;
  for (const auto& [old, next] : TablesByName(olds, news)) {
    TDiffPair& pair = pairs.emplace_back();
    // The older table is opened before the newer, so their messages come in that order. `pair`
    // refers into the vector and holds only until the next emplace_back, at the start of the next
    // round.
    if (old) pair.older = FolderSide(run, runs, *old);
    if (next) pair.newer = FolderSide(run, runs, *next);
  }
  TDiffReport report = DiffGames(pairs, format, *TCodePage::Find(o.codePage), o.similarity);
  run.console.WriteText(report.output);
  return report.differ ? kKmcmpError : kKmcmpOk;
}

}  // namespace

void DefineDiff(CLI::App& command, TOptions& o) {
  command
      .add_option("OLD", o.path,
                  "the table of one version (- for standard input), or the game's folder")
      ->required();
  command.add_option("NEW", o.textsPath, "the same table (or folder) of a later version")
      ->required();
  AddKindOptions(command, o.choice);
  command.add_option("--format", o.format, "text (for a person; the default), csv or json")
      ->check(CLI::IsMember(DiffFormatKeys()));
  AddCodePage(command, o, "the tables'");
  AddSimilarity(command, o,
                "a new text is a changed old one from this similarity on (above 0, at most 1)");
}

// Exit 0 when the texts are the same, 1 when they differ (and 2 on trouble), as diff does.
int Diff(TRun& run) {
  // Standard input can be read through only once, so it cannot give both versions.
  if (run.o.path == kStandard && run.o.textsPath == kStandard) {
    throw TUsageError{"standard input can be OLD or NEW, not both"};
  }
  const TDiffFormat format = *FindDiffFormat(run.o.format.empty() ? "text" : run.o.format);
  if (IsFolderArgument(run.o.path) || IsFolderArgument(run.o.textsPath)) {
    return DiffFolders(run, format);
  }
  // A copy with only the path changed, so that NEW is opened with the same kind and code page as
  // OLD. It is declared before `newer` and so outlives it.
  TOptions newOptions = run.o;
  newOptions.path = run.o.textsPath;
  TRun newer(newOptions, run.console);
  TDiffTable older = DiffSide(run), later = DiffSide(newer);
  // The newer table's findings join the older's, so that one Tell tells both, before the report is
  // written.
  run.Add(std::move(newer.findings));
  run.Tell();
  TDiffReport report =
      DiffTables(older, later, format, *TCodePage::Find(run.o.codePage), run.o.similarity);
  run.console.WriteText(report.output);
  return report.differ ? kKmcmpError : kKmcmpOk;
}

}  // namespace kmcmp
