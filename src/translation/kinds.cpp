/*
 * Decides how many records a file should have from one table of rows, which also supplies the Open
 * dialog's filters. A row's place gives its filter number, and its rule decides in KindFor and
 * CountFor whether the file's name, the row's key or neither fixes the kind.
 */
#include "translation/kinds.h"

#include <array>

#include "stringtable/reader.h"

namespace {

// The order is the filters' order, and a Known row's key must be one FindKind knows, or CountFor
// has no count for it.
constexpr std::array<TKindRow, 5> kKindRows{{
    // "Automatic detection of the file type"
    {"auto", TKindRow::FromName,
     "\xC0\xE2\xF2\xEE\xEE\xEF\xF0\xE5\xE4\xE5\xEB\xE5\xED\xE8\xE5 \xF2\xE8\xEF\xE0 "
     "\xF4\xE0\xE9\xEB\xE0"},
    {"itemgen", TKindRow::Known, "Kelmaris \"itemgen.cmp\""},
    {"treasure", TKindRow::Known, "Kelmaris \"treasure.cmp\""},
    {"mono", TKindRow::Known, "Kelmaris \"mono.cmp\""},
    // "Kelmaris: all strings": a table of no known kind, every record to the end.
    {"any", TKindRow::Every, "Kelmaris: \xE2\xF1\xE5 \xF1\xF2\xF0\xEE\xEA\xE8 (*.cmp)"},
}};

}  // namespace

std::span<const TKindRow> KindRows() { return kKindRows; }

const TKindRow* FindKindRow(std::string_view key) {
  for (const TKindRow& row : kKindRows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

const TKindRow* KindRowOfFilter(std::int32_t filterIndex) {
  // Indexes start at 1: 1 is auto, 5 is any, 0 and 6 give nullptr. Refusing 0 keeps the
  // subtraction below from wrapping.
  if (filterIndex < 1 || static_cast<std::size_t>(filterIndex) > kKindRows.size()) return nullptr;
  return &kKindRows[static_cast<std::size_t>(filterIndex) - 1];
}

std::string OpenDialogFilter() {
  std::string filter;
  for (const TKindRow& row : kKindRows) {
    if (!filter.empty()) filter += '|';
    filter += std::string(row.filterName) + "|*.cmp";
  }
  return filter;
}

const tkmkind* KindFor(const TKindRow& row, std::string_view path) {
  switch (row.rule) {
    case TKindRow::FromName:
      return DetectKindFromName(path);
    case TKindRow::Known:
      return FindKind(row.key);
    case TKindRow::Every:
      break;
  }
  return nullptr;
}

std::optional<std::uint32_t> CountFor(const TKindRow& row, std::string_view path) {
  // Tested first, because KindFor gives nullptr both for this rule and for a name that tells no
  // kind.
  if (row.rule == TKindRow::Every) return kEveryRecord;
  const tkmkind* kind = KindFor(row, path);
  if (kind == nullptr) return std::nullopt;
  return static_cast<std::uint32_t>(kind->count);
}

std::string KnownKindList() {
  std::string list;
  for (const tkmkind& kind : KnownKinds) {
    if (!list.empty()) list += ", ";
    list += std::string(kind.key) + " (" + std::to_string(kind.count) + " records)";
  }
  return list;
}
