// What a view of an open translation shows of each line, kept up to date as
// lines change: its status (untranslated, translated, fuzzy, edited by hand
// and not written since) and whether the checks warn or fail on its
// translation; the counts of each for a status bar; the lines a filter
// shows (among them those changed since another version of the table); the
// next and previous line to translate. Only the lines a change
// touches are checked again, so a table of a million and a half records
// costs one pass when opened or imported, and one line per edit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "textfile/findings.h"
#include "translation/checks.h"
#include "translation/lines_changed.h"
#include "translation/open_translation.h"
#include "translation/version_changes.h"

enum class TLineStatus : std::uint8_t {
  Untranslated,
  Translated,
  Fuzzy,       // used in the table or kept aside: its translation is a guess
  Edited,      // translated by hand, and no Save or Export has written it since
  PastRecords  // a line past the table's records (of a longer file imported): Save drops it
};

// The worst the checks find in a line's translation.
enum class TLineProblem : std::uint8_t { None, Warning, Error };

struct TStatusCounts {
  std::size_t records = 0;     // the table's; lines past them are not counted
  std::size_t translated = 0;  // edited ones too
  std::size_t fuzzy = 0;
  std::size_t untranslated = 0;
  std::size_t edited = 0;
  std::size_t withProblems = 0;  // warnings or errors
  std::size_t withErrors = 0;

  bool operator==(const TStatusCounts&) const = default;
};

// The filters of the view, in the order of its drop-down (Ctrl+1..Ctrl+6).
// ChangedSince passes the records changed or added since the version
// compared with (CompareWith), and nothing while there is none.
enum class TLineFilter : std::uint8_t {
  All,
  Untranslated,
  Fuzzy,
  WithProblems,
  Edited,
  ChangedSince
};

// A line's byte count against the length check's limit.
struct TByteCount {
  std::size_t bytes = 0;
  std::size_t limit = 0;        // the maximum given, or else the table's longest text
  bool limitIsMaximum = false;  // the maximum given (--max-length): longer is an error
};

// "1 234": a count with its thousands set apart by spaces.
std::string GroupedCount(std::size_t count);
// "1 234 of 5 063 translated, 12 fuzzy, 3 with problems"
std::string CountsText(const TStatusCounts& counts);

// The first line of `shown` (ascending) after line `after` for which
// `wanted` holds, going round past the end (`after` itself last of all), or
// with `forward` false the last before it, going round past the start; none
// when there is none. `after` need not be among them.
std::optional<std::size_t> NextShownLine(std::span<const std::uint32_t> shown, std::size_t after,
                                         bool forward,
                                         const std::function<bool(std::size_t)>& wanted);

class TViewLines {
 public:
  // Follows `translation` until dropped; `checks` with the table's code page.
  explicit TViewLines(TOpenTranslation& translation, const TCheckOptions& checks = {});
  TViewLines(const TViewLines&) = delete;
  TViewLines& operator=(const TViewLines&) = delete;

  // Follows `translation` instead, every line anew (the window shows another table).
  void Follow(TOpenTranslation& translation);
  const TOpenTranslation& Translation() const { return *translation_; }

  // Checks every translation again with other options (a glossary, a maximum length).
  void SetCheckOptions(const TCheckOptions& checks);
  const TCheckOptions& CheckOptions() const { return checks_; }

  // The lines the view has: the translation's LineCount().
  std::size_t Count() const { return lines_.size(); }
  // Preconditions for these: i < Count().
  TLineStatus StatusOf(std::size_t i) const { return static_cast<TLineStatus>(lines_[i] & 7); }
  TLineProblem ProblemOf(std::size_t i) const { return static_cast<TLineProblem>(lines_[i] >> 3); }
  // The translation the view shows: empty for an untranslated line, the
  // guess for a fuzzy one (even one not used in the table).
  std::string_view TranslationOf(std::size_t i) const;
  // What the checks find in `text` as line i's translation, each worded as
  // kmcmp check words it ("record 5: error: [format] ..."): for the pane, as
  // the text is typed. None for a line past the records.
  TFindings FindingsOf(std::size_t i, std::string_view text) const;

  const TStatusCounts& Counts() const { return counts_; }
  // "1 234 of 5 063 translated, 12 fuzzy, 3 with problems"
  std::string CountsText() const;
  // `text` as line i's translation against the length limit; "37 of 120 bytes".
  TByteCount ByteCountOf(std::string_view text) const;
  std::string ByteCountText(std::string_view text) const;

  // True when line i passes `filter` and, with a text given, its original or
  // its translation holds `text` (code page bytes, in either case).
  bool Passes(std::size_t i, TLineFilter filter, std::string_view text = {}) const;
  // The lines to show, ascending: one pass over the lines.
  std::vector<std::uint32_t> Filtered(TLineFilter filter, std::string_view text = {}) const;
  // The first line of `shown` after line `after` that is untranslated or
  // fuzzy, going round past the end (`after` itself last of all); none when
  // there is none. `after` need not be among them.
  std::optional<std::size_t> NextToTranslate(std::span<const std::uint32_t> shown,
                                             std::size_t after) const;
  // The same before `after`, going round past the start.
  std::optional<std::size_t> PreviousToTranslate(std::span<const std::uint32_t> shown,
                                                 std::size_t after) const;

  // The table's records against another version of it, `older` its texts
  // and `name` its name as shown, for the filter ChangedSince; aligned again
  // whenever the table's texts change (another table opened). None before.
  void CompareWith(std::string name, std::vector<std::string> older);
  // The same with a comparison made before (of a view of this table's name, dropped).
  void CompareWith(TChangesSince since);
  void StopComparing() { since_.reset(); }
  // The comparison, taken out: none left.
  std::optional<TChangesSince> TakeComparison() { return std::exchange(since_, std::nullopt); }
  const TChangesSince* Comparison() const { return since_ ? &*since_ : nullptr; }

  // Told after the view's lines have taken a change of the translation's.
  [[nodiscard]] TConnection OnChanged(TLinesChangedListener listener) {
    return changed_.Connect(std::move(listener));
  }

 private:
  // Every line as the translation has it now, and its changes from now on.
  void Connect();
  TLineStatus StatusNow(std::size_t i) const;
  std::uint8_t Worked(std::size_t i) const;  // status | problem << 3
  // Line i's status anew, its problems as they were: its text has not changed.
  std::uint8_t Restated(std::size_t i) const;
  void Count(std::uint8_t line, int by);
  void TakeEvery();
  void Take(const TLinesChanged& changed);
  bool ToTranslate(std::size_t i) const {
    return StatusOf(i) == TLineStatus::Untranslated || StatusOf(i) == TLineStatus::Fuzzy;
  }

  std::vector<std::string_view> Sources() const;

  TOpenTranslation* translation_;
  TCheckOptions checks_;
  std::optional<TChangesSince> since_;
  std::vector<std::uint8_t> lines_;
  TStatusCounts counts_;
  TLinesChangedSignal changed_;
  TConnection connection_;
};
