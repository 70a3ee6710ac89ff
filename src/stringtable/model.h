// The in-memory model of a .cmp string table and the table of known file kinds.
//
// A .cmp file holds length-prefixed string records among 32-bit words of other
// data, with no index and no count. The model keeps the file's bytes as read and,
// for each string record found in them, where it lies: the words before record i
// are the bytes from the end of record i-1 (or the start of the file) to record
// i's length field, and the trailer is the bytes after the last record. So every
// word is kept verbatim, never interpreted, and costs no memory of its own.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/paths.h"
#include "stringtable/coding.h"

// A run of whole little-endian 32-bit words in a file's bytes; a view, valid
// while those bytes live.
class TWords {
 public:
  TWords() = default;
  // Precondition: bytes.size() is a multiple of 4.
  explicit TWords(std::string_view bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size() / 4; }
  bool empty() const { return bytes_.empty(); }
  std::uint32_t operator[](std::size_t i) const { return LoadWord(bytes_.data() + 4 * i); }
  std::string_view Bytes() const { return bytes_; }

  friend bool operator==(TWords a, TWords b) { return a.bytes_ == b.bytes_; }

 private:
  std::string_view bytes_;
};

// Where one string record lies in its file's bytes. Eight bytes, so that a
// table of a million records costs 8 MB beside its bytes.
struct tkmrec {
  std::uint32_t start;   // offset of its length field
  std::uint32_t length;  // the length field L: the body's size (text, its 0, any padding)

  std::uint32_t End() const { return start + 4 + length; }
  bool operator==(const tkmrec&) const = default;
};

// The text of `record` in `bytes`: its body's bytes before the first 0 (a
// recognised body always holds one, at the latest as its last byte).
inline std::string_view TextOf(std::string_view bytes, const tkmrec& record) {
  const char* body = bytes.data() + record.start + 4;
  const void* zero = std::memchr(body, 0, record.length);
  return {body, static_cast<std::size_t>(static_cast<const char*>(zero) - body)};
}

// The string table of one file: its bytes and its string records, in file order.
class tkmfile {
 public:
  tkmfile() = default;
  // Precondition: the records lie in `bytes` in order without overlapping, and
  // what stands before, between and after them is whole words.
  tkmfile(TBytes bytes, std::vector<tkmrec> records)
      : bytes_(std::move(bytes)), records_(std::move(records)) {}

  std::size_t Count() const { return records_.size(); }
  const std::vector<tkmrec>& Records() const { return records_; }
  std::string_view Bytes() const { return bytes_; }

  // Record i's text as read: Windows-1251 (or other single-byte) text, no terminator.
  std::string_view Text(std::size_t i) const;
  // The words between record i-1 (or the start) and record i.
  TWords WordsBefore(std::size_t i) const;
  // The words after the last record, up to the end of the file.
  TWords Trailer() const;
  // Record i as stored: its length field and its whole body.
  std::string_view RecordBytes(std::size_t i) const;

  bool operator==(const tkmfile&) const = default;

 private:
  TBytes bytes_;
  std::vector<tkmrec> records_;
};

// Gives the text of record i: a table's own, a list's line or a translation. It
// may be asked more than once for the same record and gives the same text each time.
using TTextOf = std::function<std::string_view(std::size_t)>;

// The words after the last string record: a view of its table's trailer.
using tkmendrec = TWords;

// A known file kind: `key` is looked for in file names, `count` is the number
// of string records a file of this kind holds.
struct tkmkind {
  std::string_view key;
  std::int32_t count;
};

// The game's three string tables. The order matters to DetectKindFromName: when
// a name holds several keys, the one latest in this table wins.
inline constexpr std::array<tkmkind, 3> KnownKinds{{
    {"itemgen", 351},
    {"mono", 842},
    {"treasure", 5063},
}};

// The kind whose key is `key`, or nullptr.
const tkmkind* FindKind(std::string_view key);

// The known kind whose key occurs in the file-name part of `path` (after the
// last '/', '\' or ':', extension cut off, lower-cased), or nullptr.
const tkmkind* DetectKindFromName(std::string_view path);
