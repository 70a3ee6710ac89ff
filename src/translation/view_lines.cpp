/*
 * Keeps one byte per line of an open translation, the status in the low three bits and the worst
 * check result above them, with running totals made from those bytes. Connect reads every line and
 * then subscribes; from there a change goes through Take, which replaces the touched lines' bytes
 * and adjusts the totals, and only then on to the view's own listeners. Filters and the search for
 * the next line to translate read the stored bytes and run no checks.
 */
#include "translation/view_lines.h"

#include <algorithm>

#include "translation/text_search.h"

std::string GroupedCount(std::size_t count) {
  std::string digits = std::to_string(count);
  std::string grouped;
  // A space goes before a digit when the digits left are a multiple of three: 1234 has three left
  // at k = 1, giving "1 234".
  for (std::size_t k = 0; k < digits.size(); ++k) {
    if (k != 0 && (digits.size() - k) % 3 == 0) grouped += ' ';
    grouped += digits[k];
  }
  return grouped;
}

TViewLines::TViewLines(TOpenTranslation& translation, const TCheckOptions& checks)
    : translation_(&translation), checks_(checks) {
  Connect();
}

void TViewLines::Connect() {
  TakeEvery();
  connection_ = translation_->OnLinesChanged([this](const TLinesChanged& changed) {
    // The bytes and totals are brought up to date before the listeners hear of the change, so what
    // they read back is already the new state.
    Take(changed);
    changed_.Emit(changed);
  });
}

// Only a pointer is kept, so `translation` has to outlive its use here. A comparison stays and is
// aligned with the new table's texts.
void TViewLines::Follow(TOpenTranslation& translation) {
  translation_ = &translation;
  Connect();
  changed_.Emit(TLinesChanged::Every());
}

void TViewLines::SetCheckOptions(const TCheckOptions& checks) {
  checks_ = checks;
  TakeEvery();
  changed_.Emit(TLinesChanged::Every());
}

std::string_view TViewLines::TranslationOf(std::size_t i) const {
  if (i >= translation_->RecordCount()) return translation_->Line(i);
  return translation_->StateOf(i).translation;
}

// The order of the tests decides: a line edited by hand but still fuzzy is Fuzzy, and Edited goes
// only to a line that would otherwise be Translated.
TLineStatus TViewLines::StatusNow(std::size_t i) const {
  if (i >= translation_->RecordCount()) return TLineStatus::PastRecords;
  const TTranslationStatus status = translation_->StateOf(i).status;
  return status == TTranslationStatus::Untranslated ? TLineStatus::Untranslated
         : status == TTranslationStatus::Fuzzy      ? TLineStatus::Fuzzy
         : translation_->IsEdited(i)                ? TLineStatus::Edited
                                                    : TLineStatus::Translated;
}

// Replaces the low three bits only: an edited line with a warning is 3 | 1 << 3 = 11, and as a
// translated one becomes 1 | 8 = 9.
std::uint8_t TViewLines::Restated(std::size_t i) const {
  return static_cast<std::uint8_t>(static_cast<std::uint8_t>(StatusNow(i)) | (lines_[i] & ~7));
}

std::uint8_t TViewLines::Worked(std::size_t i) const {
  const TLineStatus status = StatusNow(i);
  TLineProblem problem = TLineProblem::None;
  if (status != TLineStatus::Untranslated && status != TLineStatus::PastRecords) {
    for (const TProblem& found : translation_->CheckText(i, TranslationOf(i), checks_)) {
      // max relies on the enum's order, None, Warning, Error: a warning found after an error does
      // not lower it.
      problem = std::max(problem, found.severity == TSeverity::Error ? TLineProblem::Error
                                                                     : TLineProblem::Warning);
    }
  }
  return static_cast<std::uint8_t>(static_cast<std::uint8_t>(status) |
                                   (static_cast<std::uint8_t>(problem) << 3));
}

// Adds a line's byte to the totals or takes it out, by the sign of `by`. An edited line with an
// error, 3 | 2 << 3 = 19, goes into records, translated, edited, withProblems and withErrors. The
// totals are unsigned, so only a byte counted before may be taken out.
void TViewLines::Count(std::uint8_t line, int by) {
  auto status = static_cast<TLineStatus>(line & 7);
  auto problem = static_cast<TLineProblem>(line >> 3);
  auto add = [by](std::size_t& count, bool when) {
    if (when) count = by > 0 ? count + 1 : count - 1;
  };
  if (status == TLineStatus::PastRecords) return;
  add(counts_.records, true);
  add(counts_.translated, status == TLineStatus::Translated || status == TLineStatus::Edited);
  add(counts_.fuzzy, status == TLineStatus::Fuzzy);
  add(counts_.untranslated, status == TLineStatus::Untranslated);
  add(counts_.edited, status == TLineStatus::Edited);
  add(counts_.withProblems, problem != TLineProblem::None);
  add(counts_.withErrors, problem == TLineProblem::Error);
}

std::vector<std::string_view> TViewLines::Sources() const {
  std::vector<std::string_view> sources(translation_->RecordCount());
  for (std::size_t i = 0; i < sources.size(); ++i) sources[i] = translation_->Source(i);
  return sources;
}

void TViewLines::CompareWith(std::string name, std::vector<std::string> older) {
  since_.emplace(std::move(name), std::move(older), Sources());
}

void TViewLines::CompareWith(TChangesSince since) {
  // The comparison may have been aligned with other texts, so it is brought in line before it is
  // stored. Listeners are not told: a list filtered by ChangedSince is the caller's to renew.
  since.Follow(Sources());
  since_ = std::move(since);
}

void TViewLines::TakeEvery() {
  if (since_) since_->Follow(Sources());
  counts_ = {};
  lines_.resize(translation_->LineCount());
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines_[i] = Worked(i);
    Count(lines_[i], +1);
  }
}

void TViewLines::Take(const TLinesChanged& changed) {
  if (changed.all || translation_->LineCount() != lines_.size()) {
    TakeEvery();
    return;
  }
  for (std::uint32_t i : changed.lines) {
    if (i >= lines_.size()) continue;
    // The old byte leaves the totals before it is overwritten, so a line listed twice still counts
    // once.
    Count(lines_[i], -1);
    lines_[i] = changed.texts ? Worked(i) : Restated(i);
    Count(lines_[i], +1);
  }
}

TFindings TViewLines::FindingsOf(std::size_t i, std::string_view text) const {
  TFindings findings;
  if (i >= translation_->RecordCount()) return findings;
  for (TProblem& problem : translation_->CheckText(i, text, checks_)) {
    findings.push_back(FindingOf(std::move(problem), i + 1));
  }
  return findings;
}

std::string CountsText(const TStatusCounts& counts) {
  return GroupedCount(counts.translated) + " of " + GroupedCount(counts.records) + " translated, " +
         GroupedCount(counts.fuzzy) + " fuzzy, " + GroupedCount(counts.withProblems) +
         " with problems";
}

std::string TViewLines::CountsText() const { return ::CountsText(counts_); }

// A maximum that was given wins, even one of 0; a longestSource of 0 counts as not given, and the
// table is asked.
TByteCount TViewLines::ByteCountOf(std::string_view text) const {
  TByteCount count;
  count.bytes = text.size();
  count.limitIsMaximum = checks_.maxLength.has_value();
  count.limit = checks_.maxLength       ? *checks_.maxLength
                : checks_.longestSource ? checks_.longestSource
                                        : translation_->LongestSource();
  return count;
}

std::string TViewLines::ByteCountText(std::string_view text) const {
  TByteCount count = ByteCountOf(text);
  return GroupedCount(count.bytes) + " of " + GroupedCount(count.limit) + " bytes";
}

namespace {

bool StatusPasses(TLineStatus status, TLineProblem problem, TLineFilter filter) {
  switch (filter) {
    case TLineFilter::ChangedSince:  // the comparison's, by the line's record
      return status != TLineStatus::PastRecords;
    case TLineFilter::All:
      return true;
    case TLineFilter::Untranslated:
      return status == TLineStatus::Untranslated;
    case TLineFilter::Fuzzy:
      return status == TLineStatus::Fuzzy;
    case TLineFilter::WithProblems:
      return problem != TLineProblem::None;
    case TLineFilter::Edited:
      return status == TLineStatus::Edited;
  }
  return false;
}

}  // namespace

bool TViewLines::Passes(std::size_t i, TLineFilter filter, std::string_view text) const {
  if (!StatusPasses(StatusOf(i), ProblemOf(i), filter)) return false;
  if (filter == TLineFilter::ChangedSince && !(since_ && since_->IsNew(i))) return false;
  if (text.empty()) return true;
  TTextSearch search(text, *checks_.codePage);
  return (i < translation_->RecordCount() && search.Holds(translation_->Source(i))) ||
         search.Holds(TranslationOf(i));
}

std::vector<std::uint32_t> TViewLines::Filtered(TLineFilter filter, std::string_view text) const {
  std::vector<std::uint32_t> shown;
  const TTextSearch search(text, *checks_.codePage);
  const std::size_t records = translation_->RecordCount();
  const bool since = filter == TLineFilter::ChangedSince;
  if (since && !since_) return shown;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (!StatusPasses(StatusOf(i), ProblemOf(i), filter)) continue;
    if (since && !since_->IsNew(i)) continue;
    // The text search comes last as the costly test. The index is tested before Source because a
    // line past the records has no original.
    if (!search.Empty() && !(i < records && search.Holds(translation_->Source(i))) &&
        !search.Holds(TranslationOf(i))) {
      continue;
    }
    shown.push_back(static_cast<std::uint32_t>(i));
  }
  return shown;
}

std::optional<std::size_t> NextShownLine(std::span<const std::uint32_t> shown, std::size_t after,
                                         bool forward,
                                         const std::function<bool(std::size_t)>& wanted) {
  const std::size_t count = shown.size();
  if (forward) {
    // With shown 2, 5, 9 and after 5, start is 2 and the lines are tried as 9, 2, 5. Past the last
    // line start equals count, which the remainder turns into 0.
    const auto start = static_cast<std::size_t>(
        std::upper_bound(shown.begin(), shown.end(), after) - shown.begin());
    for (std::size_t k = 0; k < count; ++k) {
      if (wanted(shown[(start + k) % count])) return shown[(start + k) % count];
    }
  } else {
    const auto end = static_cast<std::size_t>(std::lower_bound(shown.begin(), shown.end(), after) -
                                              shown.begin());
    for (std::size_t k = 1; k <= count; ++k) {
      if (wanted(shown[(end + count - k) % count])) return shown[(end + count - k) % count];
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> TViewLines::NextToTranslate(std::span<const std::uint32_t> shown,
                                                       std::size_t after) const {
  return NextShownLine(shown, after, true, [this](std::size_t line) {
    // `shown` may have been made before the line count shrank, so a number is held against lines_
    // before its byte is read.
    return line < lines_.size() && ToTranslate(line);
  });
}

std::optional<std::size_t> TViewLines::PreviousToTranslate(std::span<const std::uint32_t> shown,
                                                           std::size_t after) const {
  return NextShownLine(shown, after, false, [this](std::size_t line) {
    return line < lines_.size() && ToTranslate(line);
  });
}
