// How test failures show the program's own values.
#pragma once

#include <ostream>

#include "textfile/catalog.h"
#include "textfile/findings.h"

inline void PrintTo(const TEntry& e, std::ostream* os) {
  *os << "line " << e.line << ": " << (e.context ? "[" + *e.context + "] " : "") << e.source
      << " -> " << e.translation << (e.fuzzy ? " (fuzzy)" : "");
}

inline void PrintTo(const TFinding& f, std::ostream* os) { *os << f.line << ": " << f.message; }
