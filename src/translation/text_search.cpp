#include "translation/text_search.h"

#include <cctype>
#include <utility>
#include <vector>

namespace {

// The byte of `c` (one UTF-8 character) in `codePage`, or none when it has none.
std::optional<unsigned char> ByteOf(const TCodePage& codePage, std::string_view c) {
  std::string out;
  std::vector<TCodePage::TBad> bad;
  codePage.FromUtf8(c, out, bad);
  if (!bad.empty() || out.size() != 1) return std::nullopt;
  return static_cast<unsigned char>(out[0]);
}

}  // namespace

TTextSearch::TTextSearch(std::string_view what, const TCodePage& codePage,
                         const TSearchOptions& options)
    : wholeWord_(options.wholeWord) {
  for (std::size_t b = 0; b < 256; ++b) {
    auto byte = static_cast<unsigned char>(b);
    fold_[b] = options.matchCase ? byte : codePage.Lower(byte);
    // A byte with a case of its own, or the other case of one, is a letter.
    word_[b] = (b < 0x80 && (std::isalnum(static_cast<int>(b)) != 0 || b == '_'));
    if (b >= 0x80 && codePage.Lower(byte) != byte) word_[b] = word_[codePage.Lower(byte)] = true;
  }
  if (options.yoIsYe) {
    for (auto [yo, ye] : {std::pair{"\xD1\x91", "\xD0\xB5"}, std::pair{"\xD0\x81", "\xD0\x95"}}) {
      std::optional<unsigned char> from = ByteOf(codePage, yo), to = ByteOf(codePage, ye);
      if (from && to) fold_[*from] = fold_[*to];
    }
  }
  for (char c : what) what_.push_back(static_cast<char>(fold_[static_cast<unsigned char>(c)]));
  shift_.fill(what_.empty() ? 1 : what_.size());
  for (std::size_t k = 0; k + 1 < what_.size(); ++k) {
    shift_[static_cast<unsigned char>(what_[k])] = what_.size() - 1 - k;
  }
}

bool TTextSearch::WholeWordAt(std::string_view text, std::size_t at) const {
  if (!wholeWord_) return true;
  const std::size_t end = at + what_.size();
  return (at == 0 || !IsWordByte(text[at - 1])) && (end == text.size() || !IsWordByte(text[end]));
}

std::optional<std::size_t> TTextSearch::Find(std::string_view text, std::size_t from) const {
  const std::size_t m = what_.size();
  if (m == 0) return std::nullopt;
  // Compared from the end, skipping by the byte under the end (Horspool).
  for (std::size_t at = from; at + m <= text.size() && at >= from;) {
    std::size_t k = m;
    while (k > 0 && fold_[static_cast<unsigned char>(text[at + k - 1])] ==
                        static_cast<unsigned char>(what_[k - 1])) {
      --k;
    }
    if (k == 0 && WholeWordAt(text, at)) return at;
    at += shift_[fold_[static_cast<unsigned char>(text[at + m - 1])]];
  }
  return std::nullopt;
}
