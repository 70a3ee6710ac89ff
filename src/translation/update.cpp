#include "translation/update.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "translation/open_translation.h"
#include "translation/similarity.h"

namespace {

bool HasTranslation(const TRecordState& state) {
  return state.status != TTranslationStatus::Untranslated;
}

// The old records of one text, and its different translations in the order of those records.
struct TOldText {
  std::vector<std::uint32_t> records;
  std::vector<std::string_view> translations;
  std::unordered_set<std::string_view> seen;  // the translations, to find one quickly
};

// Other translations named beside a guess, at most.
constexpr std::size_t kOthersNamed = 5;

// The numbers (runs of digits) of `text`, each once.
std::vector<std::string_view> NumbersIn(std::string_view text) {
  std::vector<std::string_view> numbers;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] < '0' || text[i] > '9') {
      ++i;
      continue;
    }
    std::size_t end = text.find_first_not_of("0123456789", i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view number = text.substr(i, end - i);
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
      numbers.push_back(number);
    }
    i = end;
  }
  return numbers;
}

std::string Ratio(double score) {
  char text[16];
  auto end = std::to_chars(text, text + sizeof text, score, std::chars_format::fixed, 2).ptr;
  return std::string(text, end);
}

std::string Quoted(const std::string& utf8) { return "\"" + utf8 + "\""; }

}  // namespace

std::string TUpdateCounts::Report() const {
  std::string report = "kept " + std::to_string(kept) + ", realigned " + std::to_string(realigned) +
                       ", suggested " + std::to_string(suggested);
  if (suggested != 0) report += " (lowest similarity " + Ratio(lowestSimilarity) + ")";
  report += ", new " + std::to_string(fresh);
  if (remembered != 0) {
    report += " (" + std::to_string(remembered) + " with near texts of the old catalog)";
  }
  return report + ", obsolete " + std::to_string(obsolete);
}

// Carries one translation onto a new version, record by record.
class TUpdater {
 public:
  TUpdater(const TOpenTranslation& old, std::span<const std::string_view> news,
           const TUpdateOptions& options)
      : old_(old), news_(news), options_(options), codePage_(*options.checks.codePage) {
    result_.states_.resize(news.size());
    result_.kept_ = old.Kept();
    if (options_.checks.longestSource == 0) {
      for (std::string_view text : news) {
        options_.checks.longestSource = std::max(options_.checks.longestSource, text.size());
      }
    }
  }

  TUpdatedTranslation Run() {
    GatherOld();
    std::vector<std::string_view> olds(old_.RecordCount());
    for (std::size_t o = 0; o < olds.size(); ++o) olds[o] = old_.Source(o);
    // The entries carried: the old records, then the old catalog's obsolete entries.
    const TMatcher matchers[] = {
        MatchAligned(olds, news_, options_.similarity),
        [this](TMatches& m) { MatchSameText(m); },
        [this](TMatches& m) { MatchRevived(m); },
    };
    result_.matches_ =
        RunMatchers(news_.size(), olds.size() + result_.kept_.obsolete.size(), matchers);
    for (std::uint32_t n = 0; n < news_.size(); ++n) {
      if (std::optional<TEntryMatch> match = result_.matches_.Of(n)) {
        Take(*match);
      } else {
        ++result_.counts.fresh;
        Remember(n);
      }
    }
    KeepObsolete();
    return std::move(result_);
  }

 private:
  // The old records of each text, and how often each text stands in the new version.
  void GatherOld() {
    for (std::uint32_t o = 0; o < old_.RecordCount(); ++o) {
      TOldText& text = oldTexts_[old_.Source(o)];
      text.records.push_back(o);
      TRecordState state = old_.StateOf(o);
      if (HasTranslation(state) && text.seen.insert(state.translation).second) {
        text.translations.push_back(state.translation);
      }
    }
    for (std::string_view text : news_) ++newCount_[text];
  }

  TRecordState& StateOf(std::uint32_t n) { return result_.states_[n]; }

  void Take(const TEntryMatch& match) {
    const std::uint32_t o = match.entry, n = match.record;
    switch (match.how) {
      case TMatchHow::Aligned:
        StateOf(n) = old_.StateOf(o);
        ++result_.counts.kept;
        return;
      case TMatchHow::Ambiguous:
        if (oldTexts_[news_[n]].translations.size() > 1) {
          Uncertain(n, old_.StateOf(o));
          ++result_.counts.realigned;
          return;
        }
        [[fallthrough]];
      case TMatchHow::Moved:
        StateOf(n) = old_.StateOf(o);
        ++result_.counts.realigned;
        return;
      case TMatchHow::Near:
        Suggest(o, n, match.score);
        return;
      case TMatchHow::SameText:
        TakeSameText(n, o);
        return;
      case TMatchHow::Revived:
        TakeRevived(n, o - old_.RecordCount());
        return;
      default:
        return;  // the others are a catalog's matches, none of an older version
    }
  }

  // A new record of a text whose old translations differ, where alignment
  // cannot tell which is its own: `preferred`'s translation (else the
  // first), fuzzy, with the others named beside it.
  void Uncertain(std::uint32_t n, TRecordState preferred) {
    const TOldText& text = oldTexts_[news_[n]];
    if (!HasTranslation(preferred))
      preferred = old_.StateOf(OldRecordOf(text, text.translations[0]));
    preferred.status = TTranslationStatus::Fuzzy;
    std::string others;
    std::size_t named = 0;
    for (std::string_view translation : text.translations) {
      if (translation == preferred.translation || named++ >= kOthersNamed) continue;
      others += (others.empty() ? "" : ", ") + Quoted(codePage_.ToUtf8(translation));
    }
    if (named > kOthersNamed) others += " and " + std::to_string(named - kOthersNamed) + " more";
    preferred.findings =
        &result_.comments_.emplace_back(1, "this text has other translations too: " + others);
    StateOf(n) = preferred;
  }

  // The first old record of `text` translated as `translation`, else its first.
  std::uint32_t OldRecordOf(const TOldText& text, std::string_view translation) const {
    for (std::uint32_t o : text.records) {
      TRecordState state = old_.StateOf(o);
      if (HasTranslation(state) && state.translation == translation) return o;
    }
    return text.records[0];
  }

  // A changed text takes its old text's translation as a fuzzy suggestion,
  // the old text as its previous source, and what the checks find in it.
  void Suggest(std::uint32_t o, std::uint32_t n, double score) {
    TRecordState state = old_.StateOf(o);
    TEntryNotes& notes = result_.notes_.emplace_back(state.notes ? *state.notes : TEntryNotes{});
    if (!HasTranslation(state)) {
      // Nothing to suggest; what the translator noted stays with the text.
      notes.previousContext.reset();
      notes.previousSource.reset();
      StateOf(n) = {TTranslationStatus::Untranslated, {}, &notes, nullptr};
      ++result_.counts.fresh;
      return;
    }
    // A guess already keeps the text it was made for; else it is the old text.
    if (state.status != TTranslationStatus::Fuzzy || !notes.previousSource) {
      notes.previousContext.reset();
      notes.previousSource = codePage_.ToUtf8(old_.Source(o));
    }
    std::vector<std::string>& found = result_.comments_.emplace_back();
    for (const TProblem& problem : CheckTranslation(news_[n], state.translation, options_.checks)) {
      found.push_back("[" + std::string(problem.key) + "] " + problem.message);
    }
    std::string missing;
    for (std::string_view number : NumbersIn(news_[n])) {
      if (state.translation.find(number) == std::string_view::npos) {
        missing += (missing.empty() ? "" : ", ") + std::string(number);
      }
    }
    if (!missing.empty())
      found.push_back("the source's numbers not in this translation: " + missing);
    StateOf(n) = {TTranslationStatus::Fuzzy, state.translation, &notes, &found};
    ++result_.counts.suggested;
    result_.counts.lowestSimilarity = std::min(result_.counts.lowestSimilarity, score);
  }

  // A new record alignment left, of a text the old version holds: a new
  // occurrence of it, which takes the first old record of its first
  // translation (or of none).
  void MatchSameText(TMatches& m) const {
    for (std::uint32_t n = 0; n < news_.size(); ++n) {
      auto found = oldTexts_.find(news_[n]);
      if (m.IsMatched(n) || found == oldTexts_.end()) continue;
      const TOldText& text = found->second;
      m.Add({n, OldRecordOf(text, text.translations.empty() ? "" : text.translations[0]),
             TMatchHow::SameText});
    }
  }

  // A new occurrence of an old text takes its translation, fuzzy where the
  // text had several.
  void TakeSameText(std::uint32_t n, std::uint32_t o) {
    ++result_.counts.kept;
    const TOldText& text = oldTexts_.find(news_[n])->second;
    if (text.translations.size() > 1) {
      Uncertain(n, old_.StateOf(o));
    } else if (text.translations.size() == 1) {
      StateOf(n) = old_.StateOf(o);
    }
  }

  // An obsolete entry of the old catalog whose text a new record left
  // alone holds (a text the old version lacks): the first such record's.
  void MatchRevived(TMatches& m) const {
    if (result_.kept_.obsolete.empty()) return;
    std::unordered_map<std::string, std::size_t> obsoleteOf;  // by source, in the code page
    for (std::size_t k = 0; k < result_.kept_.obsolete.size(); ++k) {
      std::string source;
      std::vector<TCodePage::TBad> bad;
      codePage_.FromUtf8(result_.kept_.obsolete[k].source, source, bad);
      if (bad.empty()) obsoleteOf.try_emplace(std::move(source), k);
    }
    const std::size_t first = old_.RecordCount();
    for (std::uint32_t n = 0; n < news_.size(); ++n) {
      auto found = m.IsMatched(n) ? obsoleteOf.end() : obsoleteOf.find(std::string(news_[n]));
      if (found == obsoleteOf.end() || m.IsTaken(first + found->second)) continue;
      if (!RevivedTranslation(result_.kept_.obsolete[found->second])) continue;
      m.Add({n, static_cast<std::uint32_t>(first + found->second), TMatchHow::Revived});
    }
  }

  // An obsolete entry's translation in the code page; none when empty or
  // when the code page cannot hold it.
  std::optional<std::string> RevivedTranslation(const TEntry& entry) const {
    std::string translation;
    std::vector<TCodePage::TBad> bad;
    codePage_.FromUtf8(entry.translation, translation, bad);
    if (!bad.empty() || translation.empty()) return std::nullopt;
    return translation;
  }

  // The obsolete entry `k` whose text is back: its record's fuzzy translation.
  void TakeRevived(std::uint32_t n, std::size_t k) {
    ++result_.counts.fresh;
    const TEntry& entry = result_.kept_.obsolete[k];
    const std::string& translation = result_.texts_.emplace_back(*RevivedTranslation(entry));
    StateOf(n) = {TTranslationStatus::Fuzzy, translation, &result_.notes_.emplace_back(entry.notes),
                  nullptr};
  }

  // Near texts of the whole old catalog, as comments beside a new text.
  void Remember(std::uint32_t n);
  void KeepObsolete();
  void MakeMemory();

  const TOpenTranslation& old_;
  std::span<const std::string_view> news_;
  TUpdateOptions options_;
  const TCodePage& codePage_;
  TUpdatedTranslation result_;
  std::unordered_map<std::string_view, TOldText> oldTexts_;
  std::unordered_map<std::string_view, std::uint32_t> newCount_;
  // The translation memory: the old texts translated, each once, and a record of each.
  std::optional<TSimilarIndex> memory_;
  std::vector<std::string_view> memoryTexts_;
  std::vector<std::uint32_t> memoryRecords_;
  std::size_t lookups_ = 0, mostLookups_ = 0;
};

namespace {

// Lookups in the old catalog of one update, at most: a lookup costs about
// a microsecond for every hundred texts of the catalog, so that past 500
// lookups in one of 100 000 texts (an update of such a table within two
// seconds) new texts get no near texts; a smaller catalog takes more.
std::size_t MostLookups(std::size_t catalogTexts) {
  constexpr std::size_t kFewest = 500, kTextsLookedAt = 50'000'000;
  return std::max(kFewest, kTextsLookedAt / std::max<std::size_t>(catalogTexts, 1));
}

}  // namespace

void TUpdater::MakeMemory() {
  // In the old table's order, so that of equal near texts the same comes first everywhere.
  std::unordered_set<std::string_view> indexed;
  for (std::uint32_t o = 0; o < old_.RecordCount(); ++o) {
    if (old_.StateOf(o).status != TTranslationStatus::Translated) continue;
    if (!indexed.insert(old_.Source(o)).second) continue;
    memoryTexts_.push_back(old_.Source(o));
    memoryRecords_.push_back(o);
  }
  memory_.emplace(memoryTexts_);
  mostLookups_ = MostLookups(memoryTexts_.size());
}

void TUpdater::Remember(std::uint32_t n) {
  if (!options_.memory) return;
  if (!memory_) MakeMemory();
  if (lookups_ == mostLookups_) return;
  ++lookups_;
  std::vector<TSimilarText> near =
      memory_->Nearest(news_[n], kMemorySimilarity, kMemorySuggestions);
  if (near.empty()) return;
  std::vector<std::string>& lines = result_.comments_.emplace_back();
  for (const TSimilarText& text : near) {
    std::uint32_t o = memoryRecords_[text.index];
    lines.push_back("near text (" + Ratio(text.score) +
                    "): " + Quoted(codePage_.ToUtf8(old_.Source(o))) + " = " +
                    Quoted(codePage_.ToUtf8(old_.StateOf(o).translation)));
  }
  StateOf(n).findings = &lines;
  ++result_.counts.remembered;
}

// Each old translation no new record took and none was suggested from:
// an obsolete entry, once for its text and translation. One whose text
// stands in the new version is given an occurrence past its new records,
// so that its context is none of theirs.
void TUpdater::KeepObsolete() {
  // Per text, the translations new records took or obsolete entries keep.
  std::unordered_map<std::string_view, std::unordered_set<std::string_view>> takenOf;
  for (std::uint32_t n = 0; n < news_.size(); ++n) {
    if (HasTranslation(StateOf(n))) takenOf[news_[n]].insert(StateOf(n).translation);
  }
  std::unordered_map<std::string_view, std::size_t> keptOf;
  std::vector<TEntry> added;
  for (std::uint32_t o = 0; o < old_.RecordCount(); ++o) {
    TRecordState state = old_.StateOf(o);
    if (result_.matches_.IsTaken(o) || !HasTranslation(state)) continue;
    std::string_view source = old_.Source(o);
    if (!takenOf[source].insert(state.translation).second) continue;
    const std::size_t kept = ++keptOf[source];
    TEntry& entry = added.emplace_back();
    auto inNew = newCount_.find(source);
    if (inNew != newCount_.end()) entry.context = "#" + std::to_string(inNew->second + kept);
    entry.source = codePage_.ToUtf8(source);
    entry.translation = codePage_.ToUtf8(state.translation);
    entry.fuzzy = state.status == TTranslationStatus::Fuzzy;
    if (state.notes != nullptr) entry.notes = *state.notes;
  }
  std::vector<TEntry>& obsolete = result_.kept_.obsolete;
  std::vector<TEntry> still;
  for (std::size_t k = 0; k < obsolete.size(); ++k) {
    if (!result_.matches_.IsTaken(old_.RecordCount() + k)) still.push_back(std::move(obsolete[k]));
  }
  result_.counts.obsolete = added.size();
  obsolete = std::move(added);
  obsolete.insert(obsolete.end(), std::make_move_iterator(still.begin()),
                  std::make_move_iterator(still.end()));
}

TUpdatedTranslation UpdateTranslation(const TOpenTranslation& old,
                                      std::span<const std::string_view> newSources,
                                      const TUpdateOptions& options) {
  return TUpdater(old, newSources, options).Run();
}
