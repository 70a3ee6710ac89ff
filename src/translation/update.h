// A translation carried from one version of a table to the next: the old
// table's records, each with the state of its translation, lined up with the
// new table's records (alignment.h), so that every new record takes what its
// old record had. An unchanged text keeps its translation, state and notes on
// its own record; a changed one gets its old text's translation as a fuzzy
// suggestion, with the old text as its previous source and what the checks
// find in it as comments; a brand-new text may get near texts of the whole old
// catalog as comments (a translation memory), never as its translation; and an
// old translation that no new record takes is kept as an obsolete entry.
#pragma once

#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textfile/catalog.h"
#include "translation/alignment.h"
#include "translation/checks.h"

class TOpenTranslation;

struct TUpdateOptions {
  double similarity = kDefaultSimilarity;  // a changed text's pairing with its old one
  bool memory = true;                      // look new texts up in the whole old catalog
  TCheckOptions checks;                    // run on the suggestions (length: the new table's)
};

// How the new records came by what they hold.
struct TUpdateCounts {
  std::size_t kept = 0;           // the same text, lined up with its own old record
  std::size_t realigned = 0;      // the same text found out of order (moved)
  std::size_t suggested = 0;      // a changed text given its old text's translation, fuzzy
  std::size_t fresh = 0;          // no old record: a new text, or a changed one of no translation
  std::size_t obsolete = 0;       // old translations no new record takes, kept as obsolete entries
  std::size_t remembered = 0;     // new records given near texts of the old catalog as comments
  double lowestSimilarity = 1.0;  // of the suggestions

  // "kept 340, realigned 3, suggested 12 (similarity 0.71 or more), new 5, obsolete 4"
  std::string Report() const;
};

// The new table's records with what the old translation gives them. Its
// states hold views of the old translation's texts, which must outlive it.
class TUpdatedTranslation {
 public:
  std::size_t Count() const { return states_.size(); }
  TRecordState StateOf(std::size_t i) const { return states_[i]; }
  TStateOf States() const {
    return [this](std::size_t i) { return StateOf(i); };
  }
  // The old catalog's header and obsolete entries, with the new obsolete ones.
  const TCatalogKept& Kept() const { return kept_; }
  // How each new record found what it holds: its entry an old record, or
  // past them the old catalog's obsolete entry it revived.
  const TMatches& Matches() const { return matches_; }

  TUpdateCounts counts;

 private:
  friend class TUpdater;
  std::vector<TRecordState> states_;
  std::deque<TEntryNotes> notes_;                  // notes made anew (a previous source added)
  std::deque<std::vector<std::string>> comments_;  // "#." lines made anew
  std::deque<std::string> texts_;                  // translations in UTF-8 converted back, kept
  TCatalogKept kept_;
  TMatches matches_;
};

// Carries the translation `old` holds (a table opened and its catalog
// imported) onto a new version whose records' texts are `newSources` (in the
// same code page).
TUpdatedTranslation UpdateTranslation(const TOpenTranslation& old,
                                      std::span<const std::string_view> newSources,
                                      const TUpdateOptions& options = {});
