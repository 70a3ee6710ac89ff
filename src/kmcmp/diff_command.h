// kmcmp diff: what a translator must look at between two versions of a table
// or of a game's folder (records added, removed, changed, and moved to
// another place; tables added and removed), as text for a person or as CSV
// or JSON data, from the alignment of their records.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textfile/codepage.h"
#include "translation/alignment.h"

// One version: its name as the report shows it and its records' texts, in
// the table's code page.
struct TDiffTable {
  std::string name;
  std::vector<std::string_view> texts;
};

enum class TDiffFormat { Text, Csv, Json };

// The keys of --format: "text", "csv", "json".
std::vector<std::string> DiffFormatKeys();
std::optional<TDiffFormat> FindDiffFormat(std::string_view key);

// How many records a diff found of each kind, and how many each version has.
struct TDiffCounts {
  std::array<std::size_t, 4> changes{};  // changed, added, removed, moved
  std::size_t unchanged = 0, renumbered = 0, oldRecords = 0, newRecords = 0;

  TDiffCounts& operator+=(const TDiffCounts& other);
};

struct TDiffReport {
  std::string output;   // UTF-8
  bool differ = false;  // the texts are not the same, record for record
  TDiffCounts counts;
};

// What changed from `older` to `newer`. Text: a line per added, removed and
// moved record, a changed one with the words that differ marked and both
// versions below it, then a summary line. Records are numbered from 1.
TDiffReport DiffTables(const TDiffTable& older, const TDiffTable& newer, TDiffFormat format,
                       const TCodePage& codePage, double similarity = kDefaultSimilarity);

// One table of two versions of a game's folder: its version in each folder,
// none where that folder has no table of its name.
struct TDiffPair {
  std::optional<TDiffTable> older, newer;
};

// What changed from one version of a game's folder to the next, table by
// table as DiffTables tells it, a table in one folder only as added or
// removed (text: a line; data: each of its records), then a summary of the
// tables and their records: text a line "total: ...", CSV one header for
// all, JSON {"tables": [...], "summary": {...}} (a table's missing version
// named null).
TDiffReport DiffGames(std::span<const TDiffPair> tables, TDiffFormat format,
                      const TCodePage& codePage, double similarity = kDefaultSimilarity);
