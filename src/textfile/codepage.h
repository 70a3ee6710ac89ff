// The single-byte code pages a table's texts may be in, and conversion between
// them and UTF-8, by tables of our own taken from the WHATWG encoding index:
// the same on every system, and every byte 0x80 to 0xFF is one character and
// back (Windows-1251's 0x98 is U+0098, its 0x88 the euro sign). Two more
// Cyrillic ones, KOI8-R (RFC 1489) and ISO-8859-5, are read from: PO files
// name them in their headers.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "textfile/text_error.h"

class TCodePage {
 public:
  // 1250, 1251 or 1252; nullptr for any other.
  static const TCodePage* Find(int number);
  static const TCodePage& Default();  // 1251, the game's
  // The code page a charset's name names, in any case: "CP1251",
  // "windows-1251", "KOI8-R", "ISO-8859-5"; nullptr for any other.
  static const TCodePage* OfCharset(std::string_view charset);

  int Number() const { return number_; }
  std::string Name() const { return name_; }

  // The UTF-8 of the code page's `bytes`.
  std::string ToUtf8(std::string_view bytes) const;

  // A character of UTF-8 text that could not be converted, and where it stands.
  struct TBad {
    std::size_t offset;  // of its first byte in the UTF-8 text
    char32_t character;  // kNotUtf8 for a byte that begins no UTF-8 character
  };
  static constexpr char32_t kNotUtf8 = 0xFFFFFFFF;

  // Appends the code page's bytes for `utf8` to `out`. Each character the code
  // page cannot hold, and each byte that is no UTF-8 (decoding is strict), is
  // added to `bad` instead.
  void FromUtf8(std::string_view utf8, std::string& out, std::vector<TBad>& bad) const;
  // The same, each character that cannot be told to `onBad` as it is met.
  void FromUtf8(std::string_view utf8, std::string& out,
                const std::function<void(const TBad&)>& onBad) const;

  // The byte of the lower-case letter of the letter `byte` stands for ('А'
  // and 'а', 'Ё' and 'ё'), or `byte` itself: for matching without case.
  unsigned char Lower(unsigned char c) const { return lower_[c]; }

  TCodePage(int number, const char* name, const char16_t* high);

 private:
  int number_;
  const char* name_;
  const char16_t* high_;  // the characters of bytes 0x80 to 0xFF
  std::array<unsigned char, 256> lower_;
};

// Where a byte of a text stood in its file: 1-based line and column.
struct TPlace {
  std::size_t line, column;
};

// The places of the bytes of UTF-8 text as the file has them: columns in
// characters (a letter and a combining mark after it are two), a line at each
// LF. Counted on from the last place asked, so that places asked in ascending
// order cost one pass over the text, however many there are.
class TColumns {
 public:
  explicit TColumns(std::string_view text = {}, TPlace start = {1, 1})
      : text_(text), start_(start), place_(start) {}

  // The place of byte `offset` of the text.
  TPlace PlaceOf(std::size_t offset);

 private:
  std::string_view text_;
  TPlace start_, place_;
  std::size_t counted_ = 0;  // the byte place_ is of
};

// Where the bytes of a text taken from a file (unquoted, unescaped) stood in
// it. A place is kept only where a run of the file's own bytes begins (after
// an escape, at a line's start), so the places cost little beside the text;
// asked in ascending order, they are found in one pass.
class TTextPlaces {
 public:
  // Byte `offset` of the text is `c`, taken from the file's byte `from`, which
  // stands at `place` (computed only where a run begins).
  template <std::invocable TPlaceOf>
  void Add(std::size_t offset, char c, const char* from, TPlaceOf&& place) {
    if (c != *from || from != next_) runs_.push_back({offset, place()});
    next_ = c == *from ? from + 1 : nullptr;
    run_ = kNone;
  }

  // The place of byte `offset` of `text`, the text the places were added for.
  TPlace PlaceOf(std::string_view text, std::size_t offset) const;

 private:
  static constexpr std::size_t kNone = ~std::size_t{0};
  struct TRun {
    std::size_t offset;
    TPlace place;
  };
  std::vector<TRun> runs_;
  const char* next_ = nullptr;       // the file's byte that would go on the last run
  mutable std::size_t run_ = kNone;  // the run `columns_` counts in
  mutable TColumns columns_;
};

// The code page's bytes for `utf8`, text of the file `path` whose byte i stood
// at placeOf(i). Each byte that is no UTF-8 (`format` says what the file must
// be: "a PO file"), and with `strict` each character the code page cannot
// hold, adds a problem "FILE:LINE:COLUMN: ..." to `problems`. Not strict, a
// text with such a character gives the empty string: it can match no record.
// placeOf is asked for places in ascending order.
std::string ConvertNamingPlaces(std::string_view utf8, const TCodePage& codePage, bool strict,
                                const std::string& path, const char* format,
                                const std::function<TPlace(std::size_t)>& placeOf,
                                TProblems& problems);

// The byte order mark a text file begins with, by one rule for every format.
// A file of UTF-8 (UTF-8 text, PO, CSV, a charset file) may begin with UTF-8's
// or with UTF-16's (either byte order, as Notepad saves "Unicode"). The
// strings text file holds the code page's own bytes, where FF FE is "яю": with
// `codePageText` UTF-16's is one only in a file that holds a 0 byte, which no
// text of a table does and UTF-16's line ends do. UTF-8's is one anywhere (a
// text beginning "п»ї" is none of a game's).
enum class TByteOrderMark { None, Utf8, Utf16Little, Utf16Big };
TByteOrderMark ByteOrderMarkOf(std::string_view bytes, bool codePageText = false);

// The UTF-8 of a file in UTF-16 with a byte order mark (ByteOrderMarkOf),
// without the mark; none for a file without one. Throws TTextError naming the
// byte of a broken character.
std::optional<TBytes> FromUtf16(std::string_view bytes, const std::string& path,
                                bool codePageText = false);

// `bytes`, a text file of kind `what` ("a CSV table"), as UTF-8: converted
// from the code page `from`, or, when it is nullptr, as they are once it is
// clear they are UTF-8. A file that is not gets one error, at the first byte
// that is no UTF-8, saying how to save or read it instead.
TBytes InUtf8(TBytes bytes, const TCodePage* from, const std::string& path, const char* what);

// Decodes the UTF-8 character at `text[i]` strictly (no overlong forms, no
// surrogates, nothing past U+10FFFF), moving `i` past it; kNotUtf8 moves it by one.
char32_t NextUtf8(std::string_view text, std::size_t& i);

// NextUtf8, and with the character a combining mark after it that composes
// with it (NFC, as the code pages' letters are): "и" and a breve give "й".
char32_t NextComposed(std::string_view text, std::size_t& i);

// Appends the UTF-8 of `c`.
void AppendUtf8(std::string& out, char32_t c);

// "'ä' (U+00E4)": a character as a message names it.
std::string DescribeCharacter(char32_t c);
