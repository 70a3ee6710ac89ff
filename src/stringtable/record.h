// One string record of a .cmp file: its layout, the test that recognises it
// among other data, and its encoding.
//
// String record, all numbers little-endian:
//   offset 0, 4 bytes: L, unsigned 32-bit, the number of bytes that follow
//   offset 4, L bytes: the body: the text bytes, then a 0 byte
//
// The file has no index, so a record is recognised by its bytes. A record at
// position P is accepted when
//   - L >= 3 and P + 4 + L does not pass the end of the file;
//   - no byte of body bytes 1..L-1 lies in 0x01..0x1F, and fewer than 3 are 0;
//   - body byte L is 0;
//   - the text (body bytes 1..L-1 before the first 0) is not empty and is not
//     one of twenty short texts that occur as data rather than as strings.
// Bytes after the text's 0 byte and before the final 0 are allowed and are not
// part of the text. Records written anew are exactly the text and one 0 byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "stringtable/coding.h"
#include "stringtable/model.h"

// The bytes of a .cmp file and a read position in them. Positions may stand at
// any byte offset: words follow on from the end of a string record.
class TCmpStream {
 public:
  explicit TCmpStream(std::string_view bytes) : bytes_(bytes) {}

  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }
  void Seek(std::size_t position) { position_ = position; }
  std::string_view Bytes() const { return bytes_; }

  // The little-endian 32-bit word at the position. Precondition: Remaining() >= 4.
  std::uint32_t PeekWord() const { return LoadWord(bytes_.data() + position_); }
  // Reads that word and moves past it.
  std::uint32_t ReadWord() {
    std::uint32_t word = PeekWord();
    position_ += 4;
    return word;
  }

  // The k-th (from 0) byte at or after `from` and before `limit` that is 0 or
  // lies in 0x01..0x1F, or npos. `from` must never decrease from one string
  // record to the next, which keeps the whole scan of a file linear in its size.
  std::size_t NthSpecialByte(std::size_t from, std::size_t k, std::size_t limit);

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  // Every special byte in [scanStart_, frontier_), in order; a record needs at
  // most four of them (three 0 bytes or one control byte), so few are ever held.
  std::array<std::size_t, 4> specials_{};
  std::size_t specialCount_ = 0;
  std::size_t scanStart_ = 0;
  std::size_t frontier_ = 0;
};

// True for the bytes a record body may hold: 0, and 0x20 to 0xFF.
bool IsStringChar(std::uint8_t c);

// The twenty texts that are never taken as strings, byte for byte.
bool IsExcludedText(std::string_view text);

// Bodies up to this long are checked byte by byte; longer ones through the
// stream's memory of special bytes, so that bodies claimed across the same
// bytes by many length fields are not read again and again.
inline constexpr std::uint32_t kShortBody = 64;

// The body checks of ReadStringRecord below, for a record whose length field
// at the stream's position says at least 3 and ends inside the file.
bool ReadStringRecordBody(TCmpStream& file, std::uint32_t length, tkmrec& record);

// Tries to read a string record at the stream's position. On acceptance stores
// where it lies in `record`, moves past it and returns true. On rejection leaves
// `record` and the position as they were and returns false; when no byte at all
// is left it also sets `atEnd` (it never clears it).
// Inline because the reader tries it once per word of the file, and most words
// are no possible length.
inline bool ReadStringRecord(TCmpStream& file, tkmrec& record, bool& atEnd) {
  if (file.Remaining() == 0) {
    atEnd = true;
    return false;
  }
  if (file.Remaining() < 4) return false;  // a length field cut short by the end of the file
  std::uint32_t length = file.PeekWord();
  // 64-bit sum: a length near 2^32 must not wrap round to a small end.
  if (length < 3 || std::uint64_t{file.Remaining()} < std::uint64_t{length} + 4) return false;
  return ReadStringRecordBody(file, length, record);
}

// Why a record written with `text` would not be recognised when the file is
// read again ("is empty", "is a single byte", ...), or an empty view when it
// would be.
std::string_view UnreadableTextReason(std::string_view text);

// Appends a string record carrying `text`: L = its length + 1, the text, a 0 byte.
void AppendStringRecord(std::string& out, std::string_view text);
