// The ways the records of a .cmp file are counted, as one table of rows: from
// the file's name, as one of the known kinds, or every record to the end.
// kmcmp's --kind choices and the window's Open filters and their indexes come
// from the rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "stringtable/model.h"

struct TKindRow {
  enum TRule { FromName, Known, Every };
  std::string_view key;  // kmcmp's --kind: "auto", "itemgen", "any"
  TRule rule;
  const char* filterName;  // the Open dialog's filter, Windows-1251
};

// In the order of the Open dialog's filters: auto, itemgen, treasure, mono, any.
std::span<const TKindRow> KindRows();
const TKindRow* FindKindRow(std::string_view key);
// The row of an Open dialog's FilterIndex, or nullptr for one no filter has.
const TKindRow* KindRowOfFilter(std::int32_t filterIndex);
// "name|*.cmp|name|*.cmp|...", the Open dialog's filters.
std::string OpenDialogFilter();

// The known kind `row` gives the file `path`: its name's, or the row's own;
// none for every record, or for a name that tells no kind.
const tkmkind* KindFor(const TKindRow& row, std::string_view path);
// How many records to look for in the file `path` under `row`: the kind's
// count, kEveryRecord, or none when the name tells no kind.
std::optional<std::uint32_t> CountFor(const TKindRow& row, std::string_view path);

// "itemgen (351 records), mono (842 records), treasure (5063 records)"
std::string KnownKindList();
