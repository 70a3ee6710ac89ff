#include "textfile/catalog.h"

#include <map>
#include <unordered_map>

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

  TCatalog catalog;
  if (perRecord) {
    for (std::size_t i = 0; i < count; ++i) {
      auto n = static_cast<std::uint32_t>(i + 1);
      catalog.push_back({std::to_string(n),
                         std::string(sourceOf(i)),
                         std::string(translationOf(i)),
                         {n},
                         false,
                         0});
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
    for (std::uint32_t i : group) {
      catalog.push_back({std::to_string(i + 1),
                         std::string(sourceOf(i)),
                         std::string(translationOf(i)),
                         {i + 1},
                         false,
                         0});
    }
  }
  return catalog;
}

std::string TApplied::Report() const {
  return "translated " + std::to_string(translated) + " of " +
         Counted(translations.size(), "record", "records") + "; " + std::to_string(untranslated) +
         " untranslated; " + std::to_string(fuzzyNotUsed) + " fuzzy not used; " +
         Counted(stale, "stale entry", "stale entries");
}

TApplied ApplyCatalog(const TCatalog& catalog, std::size_t count, const TTextOf& sourceOf,
                      bool useFuzzy, const std::string& path) {
  // Where each source stands among the records, and which record numbers it has.
  std::unordered_map<std::string_view, std::vector<std::uint32_t>> recordsOf;
  for (std::size_t i = 0; i < count; ++i) {
    recordsOf[sourceOf(i)].push_back(static_cast<std::uint32_t>(i));
  }
  auto recordOfContext = [&](const TEntry& entry) -> std::optional<std::uint32_t> {
    const std::string& context = *entry.context;
    if (context.empty() || context.size() > 9 ||
        context.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    std::uint32_t n = static_cast<std::uint32_t>(std::stoul(context));
    if (n == 0 || n > count || sourceOf(n - 1) != entry.source) return std::nullopt;
    return n - 1;
  };

  TApplied applied;
  applied.translations.resize(count);
  std::vector<const TEntry*> byContext(count, nullptr), bySource(count, nullptr);
  for (const TEntry& entry : catalog) {
    std::vector<std::uint32_t> fits;
    if (entry.context) {
      if (auto record = recordOfContext(entry)) fits.push_back(*record);
    } else if (auto found = recordsOf.find(entry.source); found != recordsOf.end()) {
      fits = found->second;
    }
    if (fits.empty()) {
      ++applied.stale;
      applied.findings.push_back(
          {TFindingKind::Stale, entry.line,
           path + ":" + std::to_string(entry.line) +
               ": stale entry: its source text is in no record" +
               (entry.context ? " numbered " + *entry.context : std::string()) +
               ", so it is not used"});
      continue;
    }
    if (entry.fuzzy && !useFuzzy) {
      if (!entry.translation.empty()) ++applied.fuzzyNotUsed;
      continue;
    }
    for (std::uint32_t i : fits) (entry.context ? byContext : bySource)[i] = &entry;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const TEntry* entry = byContext[i] != nullptr ? byContext[i] : bySource[i];
    if (entry != nullptr && !entry->translation.empty()) {
      applied.translations[i] = entry->translation;
      ++applied.translated;
    }
  }
  applied.untranslated = count - applied.translated;
  return applied;
}
