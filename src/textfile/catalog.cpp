#include "textfile/catalog.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "textfile/text_error.h"

namespace {

std::string Occurrence(std::size_t k) { return "#" + std::to_string(k); }

bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 9 &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

// What an entry's context or CSV location names: the k-th record that holds
// its text, or records by number (1-based). Neither: it is for its text.
struct TWhere {
  std::uint32_t occurrence = 0;
  std::vector<std::uint32_t> numbers;
};

TWhere WhereOf(const TEntry& entry) {
  TWhere where;
  if (!entry.records.empty()) {
    where.numbers = entry.records;
    return where;
  }
  if (!entry.context) return where;
  std::string_view context = *entry.context;
  if (context.starts_with('#') && AllDigits(context.substr(1))) {
    where.occurrence = static_cast<std::uint32_t>(std::stoul(std::string(context.substr(1))));
    return where;
  }
  where.numbers = RecordNumbersIn(context);
  return where;
}

// What a spreadsheet program makes of a text that looks like a number or a
// date when the column is not text: "100%" becomes "1", "007" "7", "1/2" a date.
bool LooksNumeric(std::string_view text) {
  return !text.empty() && text.find_first_of("0123456789") != std::string_view::npos &&
         text.find_first_not_of("0123456789.,-+/:% ") == std::string_view::npos;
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

// Two entries for one source and context: msgfmt refuses the file, and one
// of them would be lost.
void RefuseDuplicates(const TCatalog& catalog, const std::string& path) {
  std::map<std::tuple<std::string, std::string, std::vector<std::uint32_t>>, std::size_t> seen;
  std::vector<std::string> problems;
  for (const TEntry& entry : catalog) {
    auto key = std::tuple(entry.context.value_or(std::string("\x04")), entry.source, entry.records);
    auto [first, added] = seen.emplace(std::move(key), entry.line);
    if (!added) {
      problems.push_back(At(path, entry.line) + "this entry has the source" +
                         (entry.context || !entry.records.empty() ? " and the context" : "") +
                         " of the one at line " + std::to_string(first->second) +
                         "; one of them would be lost: keep one");
    }
  }
  if (!problems.empty()) throw TTextError(problems);
}

// A table whose records hold most of the catalog's translations, where their
// sources should stand, was made from it: taking it again would change
// nothing, and a translation changed since would be lost as stale. Only
// entries with a translation the import uses count (a fuzzy one only with
// `useFuzzy`), so that a catalog translated in part is
// taken again and again into the table it was made from, whose untranslated
// records still hold their sources.
void RefuseTranslatedAlready(const TCatalog& catalog, bool useFuzzy, std::size_t alreadyThere,
                             const std::string& path) {
  std::size_t translated = static_cast<std::size_t>(
      std::count_if(catalog.begin(), catalog.end(), [useFuzzy](const TEntry& entry) {
        return !entry.translation.empty() && (!entry.fuzzy || useFuzzy);
      }));
  if (alreadyThere == 0 || 2 * alreadyThere <= translated) return;
  throw TTextError({"'" + path + "': the table already holds " + std::to_string(alreadyThere) +
                    " of its " + Counted(translated, "translation", "translations") +
                    " in place of their sources: it is translated already, and a translation "
                    "changed since would not reach it; import into the original table, the one '" +
                    path + "' was made from"});
}

}  // namespace

std::vector<std::uint32_t> RecordNumbersIn(std::string_view locations) {
  std::vector<std::uint32_t> numbers;
  for (std::size_t at = 0; at < locations.size();) {
    std::size_t end = locations.find(' ', at);
    if (end == std::string_view::npos) end = locations.size();
    std::string_view token = locations.substr(at, end - at);
    std::string_view number = token.substr(token.rfind(':') + 1);
    if (AllDigits(number) && std::stoul(std::string(number)) != 0) {
      numbers.push_back(static_cast<std::uint32_t>(std::stoul(std::string(number))));
    }
    at = end + 1;
  }
  return numbers;
}

TCatalog BuildCatalog(std::size_t count, const TTextOf& sourceOf, const TTextOf& lineOf,
                      bool perRecord) {
  auto translationOf = [&](std::size_t i) {
    std::string_view line = lineOf(i);
    return line == sourceOf(i) ? std::string_view() : line;
  };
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
    return TEntry{Occurrence(k), std::string(sourceOf(i)), std::string(translationOf(i)), {i + 1}};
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
    bool agree = true;
    for (std::uint32_t i : group) agree = agree && translationOf(i) == translationOf(group[0]);
    if (agree) {
      TEntry& entry = catalog.emplace_back();
      entry.source = sourceOf(group[0]);
      entry.translation = translationOf(group[0]);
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
         " untranslated; " + std::to_string(fuzzyNotUsed) + " fuzzy not used; " +
         Counted(stale, "stale entry", "stale entries") +
         (moved != 0 ? "; " + std::to_string(moved) + " moved" : std::string());
}

TApplied ApplyCatalog(const TCatalog& catalog, std::size_t count, const TTextOf& sourceOf,
                      bool useFuzzy, const std::string& path) {
  RefuseDuplicates(catalog, path);
  // The records that hold each text, in order.
  std::unordered_map<std::string_view, std::vector<std::uint32_t>> recordsOf;
  for (std::size_t i = 0; i < count; ++i) {
    recordsOf[sourceOf(i)].push_back(static_cast<std::uint32_t>(i));
  }

  TApplied applied;
  applied.translations.resize(count);
  applied.entryOf.assign(count, -1);
  std::vector<std::string> undoubledTexts(catalog.size());  // a po2csv source, read singly
  std::vector<const std::string*> translationOf(catalog.size());
  bool readUndoubled = false;

  // The entries of each text in the table; the rest are for no record.
  std::map<std::string_view, std::vector<std::size_t>> entriesOf;
  std::vector<std::size_t> unmatched;
  std::set<std::uint32_t> fuzzyRecords;
  for (std::size_t e = 0; e < catalog.size(); ++e) {
    const TEntry& entry = catalog[e];
    std::string_view source = entry.source;
    translationOf[e] = &entry.translation;
    if (!recordsOf.contains(source) && entry.source.find("\\\\") != std::string::npos &&
        recordsOf.contains(Undoubled(entry.source))) {
      undoubledTexts[e] = Undoubled(entry.translation);
      translationOf[e] = &undoubledTexts[e];
      source = recordsOf.find(Undoubled(entry.source))->first;
      readUndoubled = true;
    }
    auto holders = recordsOf.find(source);
    if (holders == recordsOf.end()) {
      unmatched.push_back(e);
      continue;
    }
    if (entry.fuzzy && !useFuzzy) {
      if (!entry.translation.empty()) {
        fuzzyRecords.insert(holders->second.begin(), holders->second.end());
      }
      continue;
    }
    entriesOf[holders->first].push_back(e);
  }

  // Within one text: the records a context names first, then the entries whose
  // record moved, in their old order, then an entry for the text as a whole.
  for (const auto& [source, entries] : entriesOf) {
    const std::vector<std::uint32_t>& holders = recordsOf[source];
    std::vector<std::int32_t> taken(holders.size(), -1);
    std::vector<std::pair<std::uint32_t, std::size_t>> moved;  // old place, entry
    std::optional<std::size_t> whole;
    for (std::size_t e : entries) {
      TWhere where = WhereOf(catalog[e]);
      if (where.occurrence != 0) {
        if (where.occurrence <= holders.size() && taken[where.occurrence - 1] < 0) {
          taken[where.occurrence - 1] = static_cast<std::int32_t>(e);
        } else {
          moved.emplace_back(where.occurrence, e);
        }
        continue;
      }
      if (where.numbers.empty()) {
        if (!whole) whole = e;
        continue;
      }
      bool found = false;
      for (std::uint32_t n : where.numbers) {
        auto at = std::lower_bound(holders.begin(), holders.end(), n - 1);
        if (at != holders.end() && *at == n - 1 && taken[at - holders.begin()] < 0) {
          taken[at - holders.begin()] = static_cast<std::int32_t>(e);
          found = true;
        }
      }
      if (!found) moved.emplace_back(where.numbers.front(), e);
    }
    std::stable_sort(moved.begin(), moved.end());
    std::size_t next = 0;
    for (std::size_t k = 0; k < holders.size(); ++k) {
      if (taken[k] >= 0) continue;
      if (next < moved.size()) {
        auto [old, e] = moved[next++];
        taken[k] = static_cast<std::int32_t>(e);
        ++applied.moved;
        const std::string was = WhereOf(catalog[e]).occurrence != 0
                                    ? "the " + Occurrence(old) + " record of its text"
                                    : "record " + std::to_string(old);
        applied.findings.push_back({TFindingKind::Told, catalog[e].line,
                                    At(path, catalog[e].line) + "moved: " + was +
                                        " is now record " + std::to_string(holders[k] + 1) +
                                        ", and its translation goes with it",
                                    TSeverity::Note});
      } else if (whole) {
        taken[k] = static_cast<std::int32_t>(*whole);
      }
    }
    // A record of the text past those the entries were for takes the last one's.
    if (!whole) {
      std::int32_t last = -1;
      for (std::size_t k = 0; k < holders.size(); ++k) {
        if (taken[k] >= 0) {
          last = taken[k];
        } else if (last >= 0) {
          taken[k] = last;
        }
      }
    }
    for (; next < moved.size(); ++next) {
      std::size_t e = moved[next].second;
      ++applied.stale;
      applied.findings.push_back({TFindingKind::Told, catalog[e].line,
                                  At(path, catalog[e].line) +
                                      "stale entry: fewer records hold its text than it was " +
                                      "made for, so it is not used"});
    }
    for (std::size_t k = 0; k < holders.size(); ++k) {
      if (taken[k] >= 0) applied.entryOf[holders[k]] = taken[k];
    }
  }

  // Entries for no record: the table may already hold their translations, or
  // a spreadsheet changed their sources; else they are stale.
  std::unordered_multimap<std::string_view, std::uint32_t> holderOfText;
  if (!unmatched.empty()) {
    for (std::size_t i = 0; i < count; ++i) {
      holderOfText.emplace(sourceOf(i), static_cast<std::uint32_t>(i));
    }
  }
  std::size_t alreadyThere = 0;
  for (std::size_t e : unmatched) {
    const TEntry& entry = catalog[e];
    if (!entry.translation.empty() && holderOfText.contains(entry.translation)) {
      alreadyThere += !entry.fuzzy || useFuzzy;
      auto [from, to] = holderOfText.equal_range(entry.translation);
      for (auto it = from; it != to; ++it) {
        if (applied.entryOf[it->second] < 0)
          applied.entryOf[it->second] = static_cast<std::int32_t>(e);
      }
      continue;
    }
    bool changedBySpreadsheet = false;
    for (std::uint32_t n : WhereOf(entry).numbers) {
      if (n == 0 || n > count || applied.entryOf[n - 1] >= 0) continue;
      std::string_view held = sourceOf(n - 1);
      if (LooksNumeric(held) && LooksNumeric(entry.source)) {
        applied.entryOf[n - 1] = static_cast<std::int32_t>(e);
        changedBySpreadsheet = true;
        applied.findings.push_back(
            {TFindingKind::Told, entry.line,
             At(path, entry.line) + "a spreadsheet changed the source of record " +
                 std::to_string(n) + ": '" + std::string(held) + "' became '" + entry.source +
                 "'; its translation is used for it (open the table with every column as text "
                 "to keep such texts)"});
      }
    }
    if (changedBySpreadsheet) continue;
    ++applied.stale;
    applied.findings.push_back({TFindingKind::Told, entry.line,
                                At(path, entry.line) +
                                    "stale entry: its source text is in no record, so it is not "
                                    "used"});
  }
  RefuseTranslatedAlready(catalog, useFuzzy, alreadyThere, path);
  if (readUndoubled) {
    applied.findings.push_back(
        {TFindingKind::Told, 0,
         "'" + path +
             "' writes a backslash as two (as po2csv does): its sources and translations were "
             "read with one",
         TSeverity::Note});
  }

  for (std::size_t i = 0; i < count; ++i) {
    std::int32_t e = applied.entryOf[i];
    if (e < 0 || translationOf[static_cast<std::size_t>(e)]->empty()) {
      applied.entryOf[i] = -1;
      continue;
    }
    applied.translations[i] = *translationOf[static_cast<std::size_t>(e)];
    ++applied.translated;
  }
  applied.untranslated = count - applied.translated;
  for (std::uint32_t i : fuzzyRecords) applied.fuzzyNotUsed += !applied.translations[i];
  return applied;
}
