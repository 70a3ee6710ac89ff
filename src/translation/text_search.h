// Looking for a text in the texts of a table, in its code page: with or
// without case (by the code page's letters, 'Ж' and 'ж'), as a whole word or
// anywhere, and with ё and е as one letter when asked. The text filter of the
// translation view, its Find and its Replace all look through here.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "textfile/codepage.h"

struct TSearchOptions {
  bool matchCase = false;
  bool wholeWord = false;  // the text found neither begins nor ends inside a word
  bool yoIsYe = false;     // ё matches е, Ё matches Е (in a code page that has them)
};

class TTextSearch {
 public:
  // `what` in `codePage`'s bytes.
  TTextSearch(std::string_view what, const TCodePage& codePage, const TSearchOptions& options = {});

  bool Empty() const { return what_.empty(); }
  std::size_t Length() const { return what_.size(); }
  // The offset of the first match in `text` at `from` or after; none when there is none.
  std::optional<std::size_t> Find(std::string_view text, std::size_t from = 0) const;
  bool Holds(std::string_view text) const { return Find(text).has_value(); }

 private:
  bool IsWordByte(char c) const { return word_[static_cast<unsigned char>(c)]; }
  bool WholeWordAt(std::string_view text, std::size_t at) const;

  std::string what_;                     // folded
  std::array<unsigned char, 256> fold_;  // each byte as it is compared
  std::array<std::size_t, 256> shift_;   // how far a byte under the end lets the search skip
  std::array<bool, 256> word_;           // letters, digits and '_'
  bool wholeWord_;
};
