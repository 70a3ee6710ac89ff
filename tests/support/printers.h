// How test failures show the program's own values.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "textfile/catalog.h"
#include "textfile/findings.h"

inline void PrintTo(const TEntry& e, std::ostream* os) {
  *os << "line " << e.line << ": " << (e.context ? "[" + *e.context + "] " : "") << e.source
      << " -> " << e.translation << (e.fuzzy ? " (fuzzy)" : "");
}

inline void PrintTo(const TFinding& f, std::ostream* os) { *os << f.line << ": " << f.message; }

// Each record's match as "how ENTRY" ("near 3"), "-" for none.
inline std::vector<std::string> ShownMatches(const TMatches& matches) {
  // Indexed by the number of `how`, so the names must keep the order of that enum's values, and a
  // new value needs its name at the same place.
  static const char* kHow[] = {"aligned",    "moved",    "ambiguous", "near",
                               "occurrence", "in order", "for text",  "past the last",
                               "translated", "number",   "same text", "revived"};
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < matches.RecordCount(); ++i) {
    std::optional<TEntryMatch> match = matches.Of(i);
    shown.push_back(match ? std::string(kHow[static_cast<int>(match->how)]) + " " +
                                std::to_string(match->entry)
                          : "-");
  }
  return shown;
}
