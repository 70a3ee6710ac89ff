#include "textfile/catalog.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/paths.h"
#include "textfile/text_error.h"

namespace {

std::string Occurrence(std::size_t k) { return "#" + std::to_string(k); }

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 9 &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The places a context names when each of its words is one ("12",
// "t.cmp:3 t.cmp:9"); none else ("menu", "#2").
std::vector<TLocation> ContextLocations(std::string_view context) {
  std::vector<TLocation> places = LocationsIn(context);
  if (places.size() !=
      1 + static_cast<std::size_t>(std::count(context.begin(), context.end(), ' '))) {
    places.clear();
  }
  return places;
}

// The file name of the table a location names ("itemgen.cmp" of
// "game/itemgen.cmp"), or "" when it names none: a table is a ".cmp" file,
// and a name such as "menu" or "t.cmp:1t.cmp" is another context's.
std::string_view TableFileName(std::string_view named) {
  if (named.size() > 2 && named[1] == ':') named.remove_prefix(2);  // a drive, "C:"
  if (named.find(':') != std::string_view::npos) return {};
  named = FileNameOf(named);
  if (named.size() <= 4 || AsciiLowered(named.substr(named.size() - 4)) != ".cmp") return {};
  return named;
}

// True when `named`, a table a location names, is the table whose file name
// is `table` (already lowered): by file name, Latin letters in any case.
bool NamesTable(std::string_view named, std::string_view table) {
  named = TableFileName(named);
  return !named.empty() && AsciiLowered(named) == table;
}

// The numbers of `places` in the table `table` (lowered) or in no table
// named; with no `table`, every one.
std::vector<std::uint32_t> NumbersIn(const std::vector<TLocation>& places, std::string_view table) {
  std::vector<std::uint32_t> numbers;
  for (const TLocation& place : places) {
    if (table.empty() || TableFileName(place.table).empty() || NamesTable(place.table, table)) {
      numbers.push_back(place.record);
    }
  }
  return numbers;
}

// What an entry's context or CSV location names: the k-th record that holds
// its text, or records by number (1-based, ascending, each once), of the
// table `table` (lowered; none: of any). Neither (no context, or one such as
// "menu" that names no record): it is for its text as a whole, and `free` is
// its context.
struct TWhere {
  std::uint32_t occurrence = 0;
  std::vector<std::uint32_t> numbers;
  std::optional<std::string> free;

  bool ForText() const { return occurrence == 0 && numbers.empty(); }
};

TWhere WhereOf(const TEntry& entry, std::string_view table) {
  TWhere where;
  if (!entry.records.empty()) {
    where.numbers = table.empty() || entry.locations.empty() ? entry.records
                                                             : NumbersIn(entry.locations, table);
  } else if (entry.context) {
    std::string_view context = *entry.context;
    if (context.starts_with('#') && AllDigits(context.substr(1))) {
      where.occurrence = static_cast<std::uint32_t>(std::stoul(std::string(context.substr(1))));
    } else {
      where.numbers = NumbersIn(ContextLocations(context), table);
    }
    if (where.ForText()) where.free = entry.context;  // "#0", "", "shop"
  }
  std::sort(where.numbers.begin(), where.numbers.end());
  where.numbers.erase(std::unique(where.numbers.begin(), where.numbers.end()), where.numbers.end());
  return where;
}

// The tables an entry's places name (each as written, maybe more than once):
// its locations' and its context's.
std::vector<std::string_view> TablesNamedBy(const TEntry& entry,
                                            std::vector<TLocation>& contextPlaces) {
  contextPlaces.clear();
  if (entry.context) contextPlaces = ContextLocations(*entry.context);
  std::vector<std::string_view> tables;
  for (const std::vector<TLocation>* places : {&entry.locations, &std::as_const(contextPlaces)}) {
    for (const TLocation& place : *places) {
      if (std::string_view name = TableFileName(place.table); !name.empty()) tables.push_back(name);
    }
  }
  return tables;
}

// The file names of the tables `catalog`'s entries name, lowered, each once, in order.
std::vector<std::string> TablesNamedIn(const TCatalog& catalog) {
  std::vector<std::string> names;
  std::vector<TLocation> contextPlaces;
  for (const TEntry& entry : catalog) {
    for (std::string_view table : TablesNamedBy(entry, contextPlaces)) {
      if (!names.empty() && NamesTable(table, names.back())) continue;
      std::string name = AsciiLowered(table);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// True when `entry` names tables, `table` (lowered) not among them.
bool OfAnotherTable(const TEntry& entry, std::string_view table) {
  std::vector<TLocation> contextPlaces;
  std::vector<std::string_view> named = TablesNamedBy(entry, contextPlaces);
  return !named.empty() && std::none_of(named.begin(), named.end(), [&](std::string_view one) {
    return NamesTable(one, table);
  });
}

// `text` with each doubled backslash single, as po2csv doubles them.
std::string Undoubled(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\\') ++i;
  }
  return out;
}

std::string At(const std::string& path, std::size_t line) {
  return path + ":" + std::to_string(line) + ": ";
}

// Two entries for one source and the same records (a context, or a CSV
// location however ordered or spelled): msgfmt refuses the file when they
// differ, and one of them would be lost. Identical ones are one entry: the
// indexes of the repeats, to be left out.
// Entries of other tables (`skipped`) are none of them, and the records
// named are those of `table`.
std::set<std::size_t> RefuseDuplicates(const TCatalog& catalog, const std::string& path,
                                       std::string_view table, const std::vector<bool>& skipped) {
  using TKey = std::tuple<std::string, std::uint32_t, std::vector<std::uint32_t>,
                          std::optional<std::string>>;
  std::map<TKey, std::size_t> seen;
  std::set<std::size_t> repeats;
  TFindings problems;
  for (std::size_t e = 0; e < catalog.size(); ++e) {
    if (skipped[e]) continue;
    const TEntry& entry = catalog[e];
    TWhere where = WhereOf(entry, table);
    auto [first, added] =
        seen.emplace(TKey(entry.source, where.occurrence, where.numbers, where.free), e);
    if (added) continue;
    const TEntry& earlier = catalog[first->second];
    if (earlier.translation == entry.translation && earlier.fuzzy == entry.fuzzy) {
      repeats.insert(e);
      continue;
    }
    problems.push_back(
        TextProblem(path, entry.line, 0,
                    std::string("this entry has the source") +
                        (entry.context || !entry.records.empty() ? " and the context" : "") +
                        " of the one at line " + std::to_string(earlier.line) +
                        "; one of them would be lost: keep one"));
  }
  if (!problems.empty()) throw TTextError(problems);
  return repeats;
}

// The table a PO header names as its project ("itemgen.cmp"), or "".
std::string TableNamedIn(const TCatalogKept& kept) {
  for (const auto& [field, value] : kept.headerFields) {
    if (AsciiLowered(field) == "project-id-version" && AsciiLowered(value).ends_with(".cmp")) {
      return value;
    }
  }
  return "";
}

// A table whose records hold most of the catalog's translations, where their
// sources should stand, was made from it: taking it again would change
// nothing, and a translation changed since would be lost as stale. Only
// entries with a translation the import uses count (a fuzzy one only with
// `useFuzzy`), so that a catalog translated in part is
// taken again and again into the table it was made from, whose untranslated
// records still hold their sources; and a translation equal to its source
// tells nothing, as it stands in either table.
// Entries of other tables (`skipped`) do not count.
void RefuseTranslatedAlready(const TCatalog& catalog, bool useFuzzy, std::size_t alreadyThere,
                             const std::string& path, const std::vector<bool>& skipped) {
  std::size_t translated = 0;
  for (std::size_t e = 0; e < catalog.size(); ++e) {
    const TEntry& entry = catalog[e];
    translated += !skipped[e] && !entry.translation.empty() && entry.translation != entry.source &&
                  (!entry.fuzzy || useFuzzy);
  }
  if (alreadyThere == 0 || 2 * alreadyThere <= translated) return;
  const std::string table = TableNamedIn(catalog.kept);
  throw TTextError(TextProblem(
      "", 0, 0,
      "'" + path + "': the table already holds " + std::to_string(alreadyThere) + " of its " +
          Counted(translated, "translation", "translations") +
          " in place of their sources: it is translated already, and a translation "
          "changed since would not reach it; import into the original table" +
          (table.empty() ? "" : " '" + table + "'") + ", the one '" + path + "' was made from"));
}

constexpr std::uint32_t kNoText = 0xFFFFFFFF;

// Items grouped by key as runs of one array: those of key k are
// items[begin[k], begin[k + 1]), in their order.
struct TRuns {
  std::vector<std::uint32_t> begin, items;

  // The runs of the items i with keyOf[i] below `keys` (kNoText: none).
  TRuns(const std::vector<std::uint32_t>& keyOf, std::size_t keys) : begin(keys + 1, 0) {
    for (std::uint32_t key : keyOf) begin[key == kNoText ? keys : key] += key != kNoText;
    std::uint32_t sum = 0;
    for (std::uint32_t& at : begin) sum += std::exchange(at, sum);
    items.resize(sum);
    std::vector<std::uint32_t> next(begin.begin(), begin.end() - 1);
    for (std::size_t i = 0; i < keyOf.size(); ++i) {
      if (keyOf[i] != kNoText) items[next[keyOf[i]]++] = static_cast<std::uint32_t>(i);
    }
  }
  TRuns() = default;
  std::span<const std::uint32_t> Of(std::uint32_t key) const {
    return {items.data() + begin[key], items.data() + begin[key + 1]};
  }
};

// Carries a catalog onto the records of a table: the index of its texts (the
// records and the entries of each), the matchers in order (catalog.h tells
// what each does), what the matches give each record and what is told of them.
class TApplier {
 public:
  TApplier(const TCatalog& catalog, std::size_t count, const TTextOf& sourceOf, bool useFuzzy,
           const std::string& path, std::string_view table)
      : catalog_(catalog),
        count_(count),
        sourceOf_(sourceOf),
        useFuzzy_(useFuzzy),
        path_(path),
        translationOf_(catalog.size()),
        undoubled_(catalog.size()),
        otherTable_(catalog.size(), false) {
    if (!table.empty()) table_ = AsciiLowered(FileNameOf(table));
    applied_.translations.resize(count);
    applied_.fuzzyUsed = useFuzzy;
  }

  TApplied Run() {
    SetAsideOtherTables();
    Index(RefuseDuplicates(catalog_, path_, table_, otherTable_));
    const TMatcher matchers[] = {
        [this](TMatches& m) { MatchOccurrences(m); }, [this](TMatches& m) { MatchInOrder(m); },
        [this](TMatches& m) { MatchForText(m); },     [this](TMatches& m) { MatchPastTheLast(m); },
        [this](TMatches& m) { MatchTranslated(m); },
    };
    applied_.matches = RunMatchers(count_, catalog_.size(), matchers);
    RefuseTranslatedAlready(catalog_, useFuzzy_, alreadyThere_, path_, otherTable_);
    Tell();
    Count();
    return std::move(applied_);
  }

 private:
  // What is told of a text, in this order: entries for it as a whole that
  // another translates, records taken by entries whose record moved, entries
  // left past its last record, and those every record of it took another's.
  enum class TWhy : std::uint8_t { Conflicting, Moved, Fewer, OwnContexts };
  struct TTold {
    std::uint32_t text;
    TWhy why;
    std::uint32_t item;  // the entry; the record for Moved
  };

  // A catalog whose entries name several tables, this one among them,
  // gives it only those that name it or none; the others are kept, not
  // used. One that names a single table, or not this one, is taken whole,
  // whatever it names: a table renamed still takes the catalog made of it.
  void SetAsideOtherTables() {
    std::vector<std::string> named;
    if (!table_.empty()) named = TablesNamedIn(catalog_);
    if (named.size() < 2 || std::find(named.begin(), named.end(), table_) == named.end()) {
      table_.clear();
      return;
    }
    for (std::size_t e = 0; e < catalog_.size(); ++e) {
      if (!OfAnotherTable(catalog_[e], table_)) continue;
      otherTable_[e] = true;
      ++applied_.ofOtherTables;
      applied_.unused.push_back(e);
    }
    std::string list;
    for (const std::string& name : named) list += (list.empty() ? "" : ", ") + name;
    applied_.findings.push_back({TFindingKind::Told, 0,
                                 "'" + path_ + "' holds the entries of the tables " + list +
                                     ": those of " + table_ + " and of no table are used, " +
                                     Counted(applied_.ofOtherTables, "entry", "entries") +
                                     " of the others kept as they are",
                                 TSeverity::Note});
  }

  // Each distinct text of the table a number, with its records and its
  // entries (but for the repeats and those of other tables).
  void Index(const std::set<std::size_t>& repeats) {
    textOfRecord_.resize(count_);
    for (std::size_t i = 0; i < count_; ++i) {
      auto [at, added] =
          textIds_.try_emplace(sourceOf_(i), static_cast<std::uint32_t>(texts_.size()));
      if (added) texts_.push_back(at->first);
      textOfRecord_[i] = at->second;
    }
    holders_ = TRuns(textOfRecord_, texts_.size());
    std::vector<std::uint32_t> textOfEntry(catalog_.size(), kNoText);
    forText_.assign(catalog_.size(), false);
    for (std::size_t e = 0; e < catalog_.size(); ++e) {
      if (!repeats.contains(e) && !otherTable_[e]) textOfEntry[e] = Sort(e);
    }
    entries_ = TRuns(textOfEntry, texts_.size());
    whole_.assign(texts_.size(), -1);
  }

  // The text entry e is for (a fuzzy one too: its record takes it, and uses
  // it only with `useFuzzy`), or none: then it is for no record.
  std::uint32_t Sort(std::size_t e) {
    const TEntry& entry = catalog_[e];
    translationOf_[e] = &entry.translation;
    auto text = textIds_.find(entry.source);
    if (text == textIds_.end() && entry.source.find("\\\\") != std::string::npos) {
      text = textIds_.find(Undoubled(entry.source));
      if (text != textIds_.end()) {
        undoubled_[e] = Undoubled(entry.translation);
        translationOf_[e] = &undoubled_[e];
        readUndoubled_ = true;
      }
    }
    if (text == textIds_.end()) {
      unmatched_.push_back(e);
      return kNoText;
    }
    forText_[e] = WhereOf(entry, table_).ForText();
    return text->second;
  }

  static void Add(TMatches& m, std::uint32_t record, std::size_t e, TMatchHow how) {
    m.Add({record, static_cast<std::uint32_t>(e), how});
  }

  // An entry naming the k-th record of its text, or records by number, takes
  // those that still hold the text, unless an earlier entry took them.
  void MatchOccurrences(TMatches& m) const {
    for (std::uint32_t t = 0; t < texts_.size(); ++t) {
      std::span<const std::uint32_t> holders = holders_.Of(t);
      for (std::uint32_t e : entries_.Of(t)) {
        if (forText_[e]) continue;
        TWhere where = WhereOf(catalog_[e], table_);
        if (where.occurrence != 0 && where.occurrence <= holders.size() &&
            !m.IsMatched(holders[where.occurrence - 1])) {
          Add(m, holders[where.occurrence - 1], e, TMatchHow::Occurrence);
        }
        for (std::uint32_t n : where.numbers) {
          auto at = std::lower_bound(holders.begin(), holders.end(), n - 1);
          if (at != holders.end() && *at == n - 1 && !m.IsMatched(*at)) {
            Add(m, *at, e, TMatchHow::Occurrence);
          }
        }
      }
    }
  }

  // The place an entry names: its occurrence, or its first record number.
  std::uint32_t PlaceNamed(std::size_t e) const {
    TWhere where = WhereOf(catalog_[e], table_);
    return where.occurrence != 0 ? where.occurrence : where.numbers.front();
  }

  // The entries whose record moved keep their order: in the order of the
  // places they named, onto the records of their text left; those past the
  // last record are left.
  void MatchInOrder(TMatches& m) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> moved;  // old place, entry
    for (std::uint32_t t = 0; t < texts_.size(); ++t) {
      moved.clear();
      for (std::uint32_t e : entries_.Of(t)) {
        if (!forText_[e] && !m.IsTaken(e)) moved.emplace_back(PlaceNamed(e), e);
      }
      if (moved.empty()) continue;
      std::stable_sort(moved.begin(), moved.end());
      std::size_t next = 0;
      for (std::uint32_t record : holders_.Of(t)) {
        if (next < moved.size() && !m.IsMatched(record)) {
          Add(m, record, moved[next++].second, TMatchHow::InOrder);
        }
      }
      for (; next < moved.size(); ++next) told_.push_back({t, TWhy::Fewer, moved[next].second});
    }
  }

  // The records of a text still free take its entry for the text as a whole.
  void MatchForText(TMatches& m) {
    for (std::uint32_t t = 0; t < texts_.size(); ++t) {
      std::optional<std::size_t> whole = WholeOf(t);
      if (!whole) continue;
      whole_[t] = static_cast<std::int32_t>(*whole);
      bool took = false;
      for (std::uint32_t record : holders_.Of(t)) {
        if (m.IsMatched(record)) continue;
        Add(m, record, *whole, TMatchHow::ForText);
        took = true;
      }
      if (took || translationOf_[*whole]->empty()) continue;
      for (std::uint32_t e : entries_.Of(t)) {
        if (forText_[e] && *translationOf_[e] == *translationOf_[*whole]) {
          told_.push_back({t, TWhy::OwnContexts, e});
        }
      }
    }
  }

  // Of the entries for text t as a whole (no context, or one that names no
  // record), the one its records take: they must agree, else the one without
  // a context is taken; those of another translation are left.
  std::optional<std::size_t> WholeOf(std::uint32_t t) {
    std::optional<std::size_t> whole;
    for (std::uint32_t e : entries_.Of(t)) {
      if (!forText_[e]) continue;
      bool better = !whole || (translationOf_[*whole]->empty() && !translationOf_[e]->empty()) ||
                    (!catalog_[e].context && catalog_[*whole].context);
      if (better) whole = e;
    }
    if (!whole) return whole;
    const std::size_t told = told_.size();
    for (std::uint32_t e : entries_.Of(t)) {
      if (forText_[e] && !translationOf_[e]->empty() &&
          *translationOf_[e] != *translationOf_[*whole]) {
        told_.push_back({t, TWhy::Conflicting, e});
      }
    }
    if (told_.size() == told || !catalog_[*whole].context) return whole;
    // None is without a context to decide: all of them are told, the chosen one in its place.
    told_.push_back({t, TWhy::Conflicting, static_cast<std::uint32_t>(*whole)});
    std::sort(told_.begin() + static_cast<std::ptrdiff_t>(told), told_.end(),
              [](const TTold& a, const TTold& b) { return a.item < b.item; });
    return std::nullopt;
  }

  // A record of a text past those its entries were for takes the last one's.
  void MatchPastTheLast(TMatches& m) const {
    for (std::uint32_t t = 0; t < texts_.size(); ++t) {
      std::optional<std::uint32_t> last;
      for (std::uint32_t record : holders_.Of(t)) {
        if (std::optional<TEntryMatch> match = m.Of(record)) {
          last = match->entry;
        } else if (last) {
          Add(m, record, *last, TMatchHow::PastTheLast);
        }
      }
    }
  }

  // True when a record holds entry e's translation as its text.
  bool TranslationHeld(std::size_t e) const {
    const std::string& translation = catalog_[e].translation;
    return !translation.empty() && textIds_.contains(translation);
  }

  // An entry whose source is in no record may have its translation there
  // already: the records that hold it take it (and the table may be made
  // from the catalog, which is refused).
  void MatchTranslated(TMatches& m) {
    for (std::size_t e : unmatched_) {
      if (!TranslationHeld(e)) continue;
      alreadyThere_ += !catalog_[e].fuzzy || useFuzzy_;
      for (std::uint32_t record : holders_.Of(textIds_.find(catalog_[e].translation)->second)) {
        if (!m.IsMatched(record)) Add(m, record, e, TMatchHow::Translated);
      }
    }
  }

  // What the carry tells, worded from the matches and the entries the
  // matchers left: text by text, in the order of their sources, as TWhy
  // orders; then the entries for no record.
  void Tell() {
    for (std::uint32_t i = 0; i < count_; ++i) {
      std::optional<TEntryMatch> match = applied_.matches.Of(i);
      if (match && match->how == TMatchHow::InOrder) {
        told_.push_back({textOfRecord_[i], TWhy::Moved, i});
      }
    }
    std::stable_sort(told_.begin(), told_.end(), [this](const TTold& a, const TTold& b) {
      return a.text != b.text ? texts_[a.text] < texts_[b.text] : a.why < b.why;
    });
    for (const TTold& told : told_) {
      switch (told.why) {
        case TWhy::Conflicting:
          TellUnused(
              told.item,
              whole_[told.text] < 0
                  ? "its text has other translations under other contexts, and none "
                    "tells which record each is for"
                  : "the entry without a context at line " +
                        std::to_string(catalog_[static_cast<std::size_t>(whole_[told.text])].line) +
                        " translates its text");
          break;
        case TWhy::Moved:
          TellMoved(*applied_.matches.Of(told.item));
          break;
        case TWhy::Fewer:
          Stale(told.item, "fewer records hold its text than it was made for");
          break;
        case TWhy::OwnContexts:
          TellUnused(told.item,
                     "every record of its text has a translation under a context of its own");
          break;
      }
    }
    for (std::size_t e : unmatched_) {
      if (!TranslationHeld(e)) Stale(e, "its source text is in no record");
    }
  }

  void TellMoved(const TEntryMatch& match) {
    const TEntry& entry = catalog_[match.entry];
    ++applied_.moved;
    TWhere where = WhereOf(entry, table_);
    const std::string was = where.occurrence != 0
                                ? "the " + Occurrence(where.occurrence) + " record of its text"
                                : "record " + std::to_string(where.numbers.front());
    applied_.findings.push_back({TFindingKind::Moved, entry.line,
                                 At(path_, entry.line) + "moved: " + was + " is now record " +
                                     std::to_string(match.record + 1) +
                                     ", and its translation goes with it",
                                 TSeverity::Note});
  }

  // An entry for a text that no record takes, named by its line.
  void TellUnused(std::size_t e, const std::string& why) {
    const std::optional<std::string>& context = catalog_[e].context;
    Unused(e, (context ? "its context '" + *context + "' names no record, and " : std::string()) +
                  why + ", so it is not used");
  }

  void Stale(std::size_t e, const std::string& why) {
    ++applied_.stale;
    Unused(e, "stale entry: " + why + ", so it is not used");
  }

  // The translations the records took, counted.
  void Count() {
    if (readUndoubled_) {
      applied_.findings.push_back(
          {TFindingKind::Told, 0,
           "'" + path_ +
               "' writes a backslash as two (as po2csv does): its sources and translations were "
               "read with one",
           TSeverity::Note});
    }
    // Each record's translation: its entry's, unless empty, or fuzzy and not asked for.
    const std::vector<std::int32_t>& entryOf = applied_.matches.EntryOf();
    for (std::size_t i = 0; i < count_; ++i) {
      std::int32_t e = entryOf[i];
      if (e < 0) continue;
      const std::string& translation = *translationOf_[static_cast<std::size_t>(e)];
      if (translation.empty()) continue;
      const bool fuzzy = catalog_[static_cast<std::size_t>(e)].fuzzy;
      applied_.fuzzy += fuzzy;
      if (fuzzy && !useFuzzy_) continue;
      applied_.translations[i] = translation;
      applied_.translated += !fuzzy;
    }
    applied_.untranslated = count_ - applied_.translated - (useFuzzy_ ? applied_.fuzzy : 0);
  }

  // Entry e, which no record takes: told, and kept for the catalogs written.
  void Unused(std::size_t e, const std::string& message) {
    applied_.findings.push_back(
        {TFindingKind::Told, catalog_[e].line, At(path_, catalog_[e].line) + message});
    applied_.unused.push_back(e);
  }

  const TCatalog& catalog_;
  const std::size_t count_;
  const TTextOf& sourceOf_;
  const bool useFuzzy_;
  const std::string& path_;
  TApplied applied_;
  // The index: each distinct text of the table by number, the text of each
  // record, the records of each text in order, its entries in the catalog's.
  std::unordered_map<std::string_view, std::uint32_t> textIds_;
  std::vector<std::string_view> texts_;
  std::vector<std::uint32_t> textOfRecord_;
  TRuns holders_, entries_;
  std::vector<bool> forText_;           // per entry: for its text as a whole (no place named)
  std::vector<std::size_t> unmatched_;  // the entries whose source is in no record
  // Each entry's translation: its own, or read singly from a po2csv source.
  std::vector<const std::string*> translationOf_;
  std::vector<std::string> undoubled_;
  bool readUndoubled_ = false;
  // What the matchers leave: per text, the entry its records take as a
  // whole (-1: none), and what is to be told.
  std::vector<std::int32_t> whole_;
  std::vector<TTold> told_;
  std::size_t alreadyThere_ = 0;  // entries for no record whose translations records hold
  // The table's file name, lowered, while the catalog names several; else empty.
  std::string table_;
  std::vector<bool> otherTable_;  // per entry: of another table, set aside
};

}  // namespace

std::vector<TLocation> LocationsIn(std::string_view locations) {
  std::vector<TLocation> places;
  for (std::size_t at = 0; at < locations.size();) {
    std::size_t end = locations.find(' ', at);
    if (end == std::string_view::npos) end = locations.size();
    std::string_view token = locations.substr(at, end - at);
    const std::size_t colon = token.rfind(':');
    std::string_view number = token.substr(colon + 1);
    if (AllDigits(number) && std::stoul(std::string(number)) != 0) {
      std::string_view table = colon == std::string_view::npos ? "" : token.substr(0, colon);
      // csv2po joins the places of one cell with '+': "t.cmp:2+t.cmp:5" is of t.cmp.
      if (std::size_t plus = table.rfind('+'); plus != std::string_view::npos) {
        table.remove_prefix(plus + 1);
      }
      places.push_back(
          {std::string(table), static_cast<std::uint32_t>(std::stoul(std::string(number)))});
    }
    at = end + 1;
  }
  return places;
}

std::vector<std::uint32_t> RecordNumbersIn(std::string_view locations) {
  std::vector<std::uint32_t> numbers;
  for (const TLocation& place : LocationsIn(locations)) numbers.push_back(place.record);
  return numbers;
}

TCatalog BuildCatalog(std::size_t count, const TTextOf& sourceOf, const TTextOf& lineOf,
                      bool perRecord) {
  auto stateOf = [&](std::size_t i) {
    std::string_view line = lineOf(i);
    return line == sourceOf(i) ? TRecordState{}
                               : TRecordState{TTranslationStatus::Translated, line};
  };
  return BuildCatalog(count, sourceOf, stateOf, perRecord);
}

namespace {

bool SameState(const TRecordState& a, const TRecordState& b) {
  static const TEntryNotes kNone;
  static const std::vector<std::string> kNoFindings;
  return a.status == b.status && a.translation == b.translation &&
         *(a.notes ? a.notes : &kNone) == *(b.notes ? b.notes : &kNone) &&
         *(a.findings ? a.findings : &kNoFindings) == *(b.findings ? b.findings : &kNoFindings);
}

// The entry of `source` for records in state `state`.
TEntry EntryOf(std::string_view source, const TRecordState& state) {
  TEntry entry;
  entry.source = source;
  if (state.status != TTranslationStatus::Untranslated) entry.translation = state.translation;
  entry.fuzzy = state.status == TTranslationStatus::Fuzzy && !entry.translation.empty();
  if (state.notes != nullptr) entry.notes = *state.notes;
  if (state.findings != nullptr) entry.findings = *state.findings;
  return entry;
}

}  // namespace

TCatalog BuildCatalog(std::size_t count, const TTextOf& sourceOf, const TStateOf& stateOf,
                      bool perRecord) {
  // The records of each distinct source, in order of first record.
  std::vector<std::vector<std::uint32_t>> groups;
  std::unordered_map<std::string_view, std::size_t> groupOf;
  for (std::size_t i = 0; i < count; ++i) {
    auto [found, added] = groupOf.try_emplace(sourceOf(i), groups.size());
    if (added) groups.emplace_back();
    groups[found->second].push_back(static_cast<std::uint32_t>(i));
  }
  // An entry of its own for record i, the k-th (from 1) of those that hold its text.
  auto ownEntry = [&](std::uint32_t i, std::size_t k) {
    TEntry entry = EntryOf(sourceOf(i), stateOf(i));
    entry.context = Occurrence(k);
    entry.records = {i + 1};
    return entry;
  };

  TCatalog catalog;
  if (perRecord) {
    std::vector<std::size_t> seen(groups.size(), 0);
    for (std::size_t i = 0; i < count; ++i) {
      std::size_t& k = seen[groupOf[sourceOf(i)]];
      catalog.push_back(ownEntry(static_cast<std::uint32_t>(i), ++k));
    }
    return catalog;
  }
  for (const std::vector<std::uint32_t>& group : groups) {
    const TRecordState first = stateOf(group[0]);
    bool agree = true;
    for (std::uint32_t i : group) agree = agree && SameState(stateOf(i), first);
    if (agree) {
      TEntry& entry = catalog.emplace_back(EntryOf(sourceOf(group[0]), first));
      for (std::uint32_t i : group) entry.records.push_back(i + 1);
      continue;
    }
    for (std::size_t k = 0; k < group.size(); ++k) catalog.push_back(ownEntry(group[k], k + 1));
  }
  return catalog;
}

std::string TApplied::Report() const {
  return "translated " + std::to_string(translated) + " of " +
         Counted(translations.size(), "record", "records") + "; " + std::to_string(untranslated) +
         " untranslated; " + std::to_string(fuzzy) +
         (fuzzyUsed ? " fuzzy used; " : " fuzzy not used; ") +
         Counted(stale, "stale entry", "stale entries") +
         (moved != 0 ? "; " + std::to_string(moved) + " moved" : std::string()) +
         (ofOtherTables != 0 ? "; " + std::to_string(ofOtherTables) + " of other tables"
                             : std::string());
}

TApplied ApplyCatalog(const TCatalog& catalog, std::size_t count, const TTextOf& sourceOf,
                      bool useFuzzy, const std::string& path, std::string_view table) {
  return TApplier(catalog, count, sourceOf, useFuzzy, path, table).Run();
}
