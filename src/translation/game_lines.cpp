/*
 * Joins the lines of several open tables into one numbered run and keeps one order of undo over
 * them. Questions about a game line go through Locate, which finds the table in firsts_, and are
 * answered by that table's TViewLines or translation. A table's change arrives at TakeChange,
 * which updates the step order, renumbers if needed and passes it on in game numbers. The undo and
 * redo lists hold only table indexes; the steps themselves stay in the translations.
 */
#include "translation/game_lines.h"

#include <algorithm>
#include <utility>

#include "platform/paths.h"

void TGameLines::Follow(std::vector<TFollowedTable> tables) {
  // The comparison goes on with the table of its name, if one is followed.
  std::optional<TChangesSince> since;
  std::string comparedName;
  if (std::optional<std::size_t> compared = ComparedTable()) {
    // Taken out before the tables are cleared, since the comparison lives in the old TViewLines;
    // the name is copied because followed_ is about to be replaced.
    since = tables_[*compared].lines->TakeComparison();
    comparedName = AsciiLowered(followed_[*compared].name);
  }
  tables_.clear();  // their connections first, to the translations of before
  followed_ = std::move(tables);
  undo_.clear();
  redo_.clear();
  grouped_.reset();
  for (std::size_t k = 0; k < followed_.size(); ++k) {
    TTable table;
    table.lines = std::make_unique<TViewLines>(*followed_[k].translation, checks_);
    table.connection =
        table.lines->OnChanged([this, k](const TLinesChanged& changed) { TakeChange(k, changed); });
    // The counts start from the history as it stands, so steps made earlier are not taken for new
    // ones at the first change.
    table.made = followed_[k].translation->StepsMade();
    table.done = followed_[k].translation->UndoCount();
    if (since && AsciiLowered(followed_[k].name) == comparedName) {
      table.lines->CompareWith(*std::exchange(since, std::nullopt));
    }
    tables_.push_back(std::move(table));
  }
  Number();
  changed_.Emit(TLinesChanged::Every());
}

void TGameLines::CompareWith(std::size_t table, std::string name, std::vector<std::string> older) {
  StopComparing();
  tables_[table].lines->CompareWith(std::move(name), std::move(older));
}

void TGameLines::StopComparing() {
  for (TTable& table : tables_) table.lines->StopComparing();
}

std::optional<std::size_t> TGameLines::ComparedTable() const {
  for (std::size_t k = 0; k < tables_.size(); ++k) {
    if (tables_[k].lines->Comparison() != nullptr) return k;
  }
  return std::nullopt;
}

const TChangesSince* TGameLines::Comparison() const {
  std::optional<std::size_t> table = ComparedTable();
  return table ? tables_[*table].lines->Comparison() : nullptr;
}

void TGameLines::SetCheckOptions(const TCheckOptions& checks) {
  checks_ = checks;
  for (TTable& table : tables_) {
    table.connection.Disconnect();  // told once, below
    table.lines->SetCheckOptions(checks);
  }
  for (std::size_t k = 0; k < tables_.size(); ++k) {
    tables_[k].connection = tables_[k].lines->OnChanged(
        [this, k](const TLinesChanged& changed) { TakeChange(k, changed); });
  }
  changed_.Emit(TLinesChanged::Every());
}

void TGameLines::Number() {
  // One entry more than there are tables: tables of 3, 0 and 5 lines give 0, 3, 3, 8. With no
  // table the single 0 remains, so Count() can still read the last entry.
  firsts_.assign(1, 0);
  for (const TTable& table : tables_) firsts_.push_back(firsts_.back() + table.lines->Count());
}

TTableLine TGameLines::Locate(std::size_t i) const {
  // The last table starting at or before i: an empty one starts where the next does.
  const auto after = std::upper_bound(firsts_.begin(), firsts_.end() - 1, i);
  const auto table = static_cast<std::size_t>(after - firsts_.begin()) - 1;
  return {table, i - firsts_[table]};
}

TLineStatus TGameLines::StatusOf(std::size_t i) const {
  const TTableLine at = Locate(i);
  return tables_[at.table].lines->StatusOf(at.line);
}

TLineProblem TGameLines::ProblemOf(std::size_t i) const {
  const TTableLine at = Locate(i);
  return tables_[at.table].lines->ProblemOf(at.line);
}

std::string_view TGameLines::TranslationOf(std::size_t i) const {
  const TTableLine at = Locate(i);
  return tables_[at.table].lines->TranslationOf(at.line);
}

bool TGameLines::IsRecord(std::size_t i) const {
  const TTableLine at = Locate(i);
  return at.line < TableTranslation(at.table).RecordCount();
}

std::string_view TGameLines::SourceOf(std::size_t i) const {
  const TTableLine at = Locate(i);
  const TOpenTranslation& translation = TableTranslation(at.table);
  return at.line < translation.RecordCount() ? translation.Source(at.line) : std::string_view();
}

TFindings TGameLines::FindingsOf(std::size_t i, std::string_view text) const {
  const TTableLine at = Locate(i);
  return tables_[at.table].lines->FindingsOf(at.line, text);
}

std::string TGameLines::ByteCountText(std::size_t i, std::string_view text) const {
  return tables_[Locate(i).table].lines->ByteCountText(text);
}

TStatusCounts TGameLines::Counts(std::optional<std::size_t> table) const {
  if (table) return tables_[*table].lines->Counts();
  TStatusCounts sum;
  for (const TTable& each : tables_) {
    const TStatusCounts& counts = each.lines->Counts();
    sum.records += counts.records;
    sum.translated += counts.translated;
    sum.fuzzy += counts.fuzzy;
    sum.untranslated += counts.untranslated;
    sum.edited += counts.edited;
    sum.withProblems += counts.withProblems;
    sum.withErrors += counts.withErrors;
  }
  return sum;
}

std::vector<std::uint32_t> TGameLines::Filtered(TLineFilter filter, std::string_view text,
                                                std::optional<std::size_t> table) const {
  std::vector<std::uint32_t> shown;
  for (std::size_t k = 0; k < tables_.size(); ++k) {
    if (table && *table != k) continue;
    const auto first = static_cast<std::uint32_t>(firsts_[k]);
    for (std::uint32_t line : tables_[k].lines->Filtered(filter, text)) {
      // Tables are walked in order, so the result ascends if each table's own list does.
      shown.push_back(first + line);
    }
  }
  return shown;
}

std::optional<std::size_t> TGameLines::NextToTranslate(std::span<const std::uint32_t> shown,
                                                       std::size_t after) const {
  return NextShownLine(shown, after, true,
                       [this](std::size_t line) { return line < Count() && ToTranslate(line); });
}

std::optional<std::size_t> TGameLines::PreviousToTranslate(std::span<const std::uint32_t> shown,
                                                           std::size_t after) const {
  return NextShownLine(shown, after, false,
                       [this](std::size_t line) { return line < Count() && ToTranslate(line); });
}

void TGameLines::TakeChange(std::size_t k, const TLinesChanged& changed) {
  FollowSteps(k);
  // firsts_ still has the old numbering here. A changed line count shifts every later table, so
  // all is renumbered and told as changed; otherwise adding the table's first line is enough.
  if (changed.all || firsts_[k + 1] - firsts_[k] != tables_[k].lines->Count()) {
    Number();
    changed_.Emit(TLinesChanged::Every());
    return;
  }
  TLinesChanged across;
  across.texts = changed.texts;
  across.lines.reserve(changed.lines.size());
  const auto first = static_cast<std::uint32_t>(firsts_[k]);
  for (std::uint32_t line : changed.lines) across.lines.push_back(first + line);
  changed_.Emit(across);
}

// ---- Undo and redo across the tables

void TGameLines::FollowSteps(std::size_t k) {
  // Two counts tell what happened: a changed StepsMade() is a new step, an unchanged one with a
  // lower or higher UndoCount() an undo or a redo. While stepping_ is set the last two are passed
  // over, since Undo and Redo move the step themselves.
  const TOpenTranslation& translation = TableTranslation(k);
  TTable& table = tables_[k];
  if (translation.StepsMade() != table.made) {
    // A step done: what was undone can no longer be made again.
    if (grouped_) {
      grouped_->push_back(k);
    } else {
      undo_.push_back({k});
    }
    redo_.clear();
  } else if (!stepping_ && translation.UndoCount() < table.done) {
    MoveStep(k, undo_, redo_);  // the table's own undo (the main window's Ctrl+Z)
  } else if (!stepping_ && translation.UndoCount() > table.done) {
    MoveStep(k, redo_, undo_);
  }
  // Kept up to date during Undo and Redo too, or the next change would be measured against old
  // counts.
  table.made = translation.StepsMade();
  table.done = translation.UndoCount();
}

void TGameLines::MoveStep(std::size_t k, std::vector<TSteps>& from, std::vector<TSteps>& to) {
  // Finds the latest step with table k and takes one mention of it out, leaving the rest of a
  // group. With from as {0}, {0, 1} and k = 1, from becomes {0}, {0} and to gains {1}. A step
  // older than Follow is in no list, yet still enters to.
  for (auto steps = from.rbegin(); steps != from.rend(); ++steps) {
    auto at = std::find(steps->rbegin(), steps->rend(), k);
    if (at == steps->rend()) continue;
    steps->erase(std::next(at).base());
    if (steps->empty()) from.erase(std::next(steps).base());
    break;
  }
  to.push_back({k});
}

bool TGameLines::CanUndo() const {
  // Asks the translations rather than undo_, because Undo also takes back steps made before
  // Follow, which undo_ lacks.
  return std::any_of(followed_.begin(), followed_.end(),
                     [](const TFollowedTable& table) { return table.translation->CanUndo(); });
}

bool TGameLines::CanRedo() const {
  for (const TSteps& steps : redo_) {
    for (std::size_t k : steps) {
      if (TableTranslation(k).CanRedo()) return true;
    }
  }
  // One table needs no order among tables, so what was undone before Follow can be redone too;
  // with several, only steps in redo_ count.
  return tables_.size() == 1 && TableTranslation(0).CanRedo();
}

namespace {

// Marks an undo or redo of the lines' own while it runs.
struct TStepping {
  explicit TStepping(bool& flag) : flag_(flag) { flag_ = true; }
  // Runs on every way out of Undo and Redo, exceptions included.
  ~TStepping() { flag_ = false; }
  bool& flag_;
};

}  // namespace

std::optional<std::size_t> TGameLines::Undo() {
  TStepping stepping(stepping_);
  while (!undo_.empty()) {
    TSteps steps = std::move(undo_.back());
    undo_.pop_back();
    TSteps undone;  // the last done first
    // A group is taken back from its end, then stored in its done order again for Redo to run
    // forward. Steps 0, 1, 2 with nothing to undo in table 1 give 2, 0, stored as 0, 2; table 0 is
    // returned.
    for (auto k = steps.rbegin(); k != steps.rend(); ++k) {
      if (TableTranslation(*k).Undo()) undone.push_back(*k);
    }
    if (undone.empty()) continue;  // steps the tables no longer hold
    std::reverse(undone.begin(), undone.end());
    redo_.push_back(undone);
    return undone.front();
  }
  // Steps done before the lines followed the tables: the first table's that has one.
  for (std::size_t k = 0; k < tables_.size(); ++k) {
    if (!TableTranslation(k).Undo()) continue;
    redo_.push_back({k});
    return k;
  }
  return std::nullopt;
}

std::optional<std::size_t> TGameLines::Redo() {
  TStepping stepping(stepping_);
  while (!redo_.empty()) {
    TSteps steps = std::move(redo_.back());
    redo_.pop_back();
    TSteps redone;
    for (std::size_t k : steps) {
      if (TableTranslation(k).Redo()) redone.push_back(k);
    }
    if (redone.empty()) continue;
    undo_.push_back(redone);
    return redone.front();
  }
  if (tables_.size() == 1 && TableTranslation(0).Redo()) {
    undo_.push_back({0});
    return 0;
  }
  return std::nullopt;
}

// Pairs do not nest: a second call before EndSteps starts the group empty again.
void TGameLines::BeginSteps() { grouped_.emplace(); }

void TGameLines::EndSteps() {
  // A group in which nothing changed leaves no entry; without BeginSteps this does nothing.
  if (grouped_ && !grouped_->empty()) undo_.push_back(std::move(*grouped_));
  grouped_.reset();
}
