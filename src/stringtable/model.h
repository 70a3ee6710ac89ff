// The in-memory model of a .cmp string table and the table of known file kinds.
//
// A .cmp file holds length-prefixed string records among 32-bit words of other
// data, with no index and no count. The model keeps each string record together
// with the words that stand in front of it, and the words after the last one;
// every word is kept verbatim and never interpreted.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One string record and the words between the previous record (or the start of
// the file) and it, in file order.
struct tkmrec {
  std::vector<std::uint32_t> values;
  std::string text;  // the record's text as read: ANSI bytes, no terminator

  bool operator==(const tkmrec&) const = default;
};

// The string records of one file, in file order.
using tkmfile = std::vector<tkmrec>;

// The words after the last string record, up to the end of the file.
using tkmendrec = std::vector<std::uint32_t>;

// A known file kind: `key` is looked for in file names, `count` is the number
// of string records a file of this kind holds.
struct tkmkind {
  std::string_view key;
  std::int32_t count;
};

// The game's three string tables. The order matters to DetectKind: when a name
// holds several keys, the one latest in this table wins.
inline constexpr std::array<tkmkind, 3> KnownKinds{{
    {"itemgen", 351},
    {"mono", 842},
    {"treasure", 5063},
}};

// The texts of the records, in order.
std::vector<std::string> TextsOf(const tkmfile& records);

// The kind whose key is `key`, or nullptr.
const tkmkind* FindKind(std::string_view key);

// The record count of the kind whose key occurs in the file-name part of `path`
// (after the last ':' or '\', extension cut off, ANSI lower-cased), or -1 when
// no key occurs there.
std::int32_t DetectKindFromName(std::string_view path);

// The opened file, one of each for the whole run.
extern std::string OpenedFileName;  // full path last chosen to open; empty until then
extern std::uint32_t StringCount;   // record count the last Open asked the reader for
extern tkmfile FileRecords;         // string records of the last file read
extern tkmendrec TrailerWords;      // words after the last string record of that file

// DetectKindFromName on OpenedFileName.
std::int32_t DetectKind();
