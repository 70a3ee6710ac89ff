// kmcmp diff: what a translator must look at between two versions of a table
// (records added, removed, changed, and moved to another place), as text for
// a person or as CSV or JSON data, from the alignment of their records.
#pragma once

#include <optional>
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

struct TDiffReport {
  std::string output;   // UTF-8
  bool differ = false;  // the texts are not the same, record for record
};

// What changed from `older` to `newer`. Text: a line per added, removed and
// moved record, a changed one with the words that differ marked and both
// versions below it, then a summary line. Records are numbered from 1.
TDiffReport DiffTables(const TDiffTable& older, const TDiffTable& newer, TDiffFormat format,
                       const TCodePage& codePage, double similarity = kDefaultSimilarity);
