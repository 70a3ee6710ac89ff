// What a view of several open tables at once (a game's folder) shows: the
// lines of every table one after another, numbered across the game, each
// table's as its TViewLines has them (status, problems); which table a line
// is of; the counts of the whole game or of one table; the lines a filter
// shows, of every table or of one; the next and previous line to translate
// across the tables; and undo and redo across them, in the order their
// steps were done. One table open is a game of one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textfile/findings.h"
#include "translation/checks.h"
#include "translation/lines_changed.h"
#include "translation/open_translation.h"
#include "translation/view_lines.h"

// A line of one table: the table's index and the line in it.
struct TTableLine {
  std::size_t table = 0;
  std::size_t line = 0;

  bool operator==(const TTableLine&) const = default;
};

// A table the lines follow: its name, for a column, and its translation.
struct TFollowedTable {
  std::string name;  // "itemgen.cmp"
  TOpenTranslation* translation = nullptr;

  bool operator==(const TFollowedTable&) const = default;
};

class TGameLines {
 public:
  explicit TGameLines(const TCheckOptions& checks = {}) : checks_(checks) {}
  TGameLines(const TGameLines&) = delete;
  TGameLines& operator=(const TGameLines&) = delete;

  // Follows `tables` (until dropped or followed anew) in place of those
  // before, every line anew and told as every line changed; undo and redo
  // start from their steps as they stand.
  void Follow(std::vector<TFollowedTable> tables);
  const std::vector<TFollowedTable>& Followed() const { return followed_; }

  // Checks every translation again with other options.
  void SetCheckOptions(const TCheckOptions& checks);
  const TCheckOptions& CheckOptions() const { return checks_; }

  std::size_t TableCount() const { return tables_.size(); }
  // Preconditions for these: k < TableCount().
  const std::string& TableName(std::size_t k) const { return followed_[k].name; }
  TOpenTranslation& TableTranslation(std::size_t k) const { return *followed_[k].translation; }
  // The first of table k's lines among the game's (k == TableCount(): Count()).
  std::size_t FirstLineOf(std::size_t k) const { return firsts_[k]; }

  // Every table's lines.
  std::size_t Count() const { return firsts_.back(); }
  // Preconditions for these: i < Count(), and at.line below its table's count.
  TTableLine Locate(std::size_t i) const;
  std::size_t LineOf(TTableLine at) const { return firsts_[at.table] + at.line; }

  TLineStatus StatusOf(std::size_t i) const;
  TLineProblem ProblemOf(std::size_t i) const;
  // The translation shown (TViewLines::TranslationOf), and the original:
  // "" for a line past its table's records.
  std::string_view TranslationOf(std::size_t i) const;
  std::string_view SourceOf(std::size_t i) const;
  bool IsRecord(std::size_t i) const;
  // What the checks find in `text` as line i's translation, in kmcmp check's
  // words, numbered by the record of its table.
  TFindings FindingsOf(std::size_t i, std::string_view text) const;
  // `text` as line i's translation against its table's length limit.
  std::string ByteCountText(std::size_t i, std::string_view text) const;

  // The counts of the whole game, or of table `table`.
  TStatusCounts Counts(std::optional<std::size_t> table = std::nullopt) const;
  // "1 234 of 5 063 translated, 12 fuzzy, 3 with problems"
  std::string CountsText(std::optional<std::size_t> table = std::nullopt) const {
    return ::CountsText(Counts(table));
  }

  // The lines to show, ascending: those of every table (or of `table`
  // alone) that pass `filter` and hold `text` (TViewLines::Filtered).
  std::vector<std::uint32_t> Filtered(TLineFilter filter, std::string_view text = {},
                                      std::optional<std::size_t> table = std::nullopt) const;
  // As TViewLines has them, across the tables.
  std::optional<std::size_t> NextToTranslate(std::span<const std::uint32_t> shown,
                                             std::size_t after) const;
  std::optional<std::size_t> PreviousToTranslate(std::span<const std::uint32_t> shown,
                                                 std::size_t after) const;

  // Undo and redo across the tables: the last step done in any of them is
  // the first taken back, as the table's own undo would (an undo or redo
  // made in a table itself is followed too). Each returns the table it
  // stepped in; none when there was no step.
  bool CanUndo() const;
  bool CanRedo() const;
  std::optional<std::size_t> Undo();
  std::optional<std::size_t> Redo();
  // The steps done from BeginSteps to EndSteps (one Replace all over every
  // table) are taken back and made again as one.
  void BeginSteps();
  void EndSteps();

  // The filter ChangedSince: table `table`'s records against another
  // version of it (TViewLines::CompareWith), the other tables' lines passing
  // it not. The comparison stays with the table of that name (in any case of
  // its ASCII letters) when the tables are followed anew, and ends when none
  // has it. Precondition: table < TableCount().
  void CompareWith(std::size_t table, std::string name, std::vector<std::string> older);
  void StopComparing();
  // The table compared and its comparison; none.
  std::optional<std::size_t> ComparedTable() const;
  const TChangesSince* Comparison() const;

  // Told after the lines have taken a change of a table's, numbered across the game.
  [[nodiscard]] TConnection OnChanged(TLinesChangedListener listener) {
    return changed_.Connect(std::move(listener));
  }

 private:
  struct TTable {
    std::unique_ptr<TViewLines> lines;
    TConnection connection;
    std::size_t made = 0;  // the translation's StepsMade() as last seen
    std::size_t done = 0;  // its UndoCount()
  };
  // A step of undo across the tables: the tables stepped in, in order.
  using TSteps = std::vector<std::size_t>;

  void Number();
  void TakeChange(std::size_t k, const TLinesChanged& changed);
  // What table k's history did since last seen, into the order of steps.
  void FollowSteps(std::size_t k);
  // Moves table k's last step of `from` to `to` (an undo or redo made in the table itself).
  static void MoveStep(std::size_t k, std::vector<TSteps>& from, std::vector<TSteps>& to);
  bool ToTranslate(std::size_t i) const {
    return StatusOf(i) == TLineStatus::Untranslated || StatusOf(i) == TLineStatus::Fuzzy;
  }

  TCheckOptions checks_;
  std::vector<TFollowedTable> followed_;
  std::vector<TTable> tables_;
  std::vector<std::size_t> firsts_{0};  // each table's first line, then Count()
  std::vector<TSteps> undo_, redo_;     // the last done last
  std::optional<TSteps> grouped_;       // from BeginSteps on
  bool stepping_ = false;               // in Undo or Redo
  TLinesChangedSignal changed_;
};
