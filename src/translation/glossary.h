// A glossary: the terms of a game's texts and how each is translated, so
// that the check `glossary` can tell a translation that lost one. Read from a
// CSV table of two columns, the source term and its translation (UTF-8; a
// first row "source,target" optional):
//   sword,меч*
//   health potion,зелье* здоровья
// Terms are whole words, matched without case in the table's code page
// (Cyrillic too); a term of several words matches them with the same
// characters between them (spaces counting as one). A `*` ending a word stands
// for any ending of it: "меч*" accepts "меч", "меча", "мечом". Rows of one
// source term give it several translations, any of which will do.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "textfile/codepage.h"

class TGlossary {
 public:
  // The glossary file `bytes` (UTF-8, or UTF-16 with its byte order mark) of
  // `path`. Throws TTextError naming FILE:LINE for a row without two fields,
  // an empty term or translation, one with no letter or digit, or a
  // character the code page cannot hold.
  static TGlossary Read(std::string_view bytes, const std::string& path, const TCodePage& codePage);

  // A term the source holds whose translations the translation lacks, as
  // the glossary writes them (UTF-8).
  struct TMiss {
    std::string term;
    std::vector<std::string> translations;
  };
  // The terms of `source` whose translations `translation` holds none of,
  // in the glossary's order; both texts in the code page.
  std::vector<TMiss> Misses(std::string_view source, std::string_view translation) const;

  std::size_t TermCount() const { return terms_.size(); }

 private:
  explicit TGlossary(const TCodePage& codePage);

  // A text as a glossary compares it: its words, lower case, and what
  // stands between each two (spaces counting as one).
  struct TWords {
    std::vector<std::string> words, gaps;
  };
  // A term or a translation: its words, which of them end in `*`.
  struct TPattern {
    TWords words;
    std::vector<bool> open;
    std::string written;  // UTF-8, as the glossary has it
  };
  struct TTerm {
    TPattern source;
    std::vector<TPattern> translations;
  };

  TWords Split(std::string_view text, std::vector<bool>* open = nullptr) const;
  TPattern Pattern(std::string_view text) const;
  static bool MatchesAt(const TPattern& pattern, const TWords& text, std::size_t at);
  static bool Holds(const TWords& text, const TPattern& pattern);
  // The terms whose first word may be text's word `at`.
  void Candidates(const TWords& text, std::size_t at, std::vector<std::size_t>& found) const;
  void Add(TPattern source, TPattern translation);

  const TCodePage* codePage_;
  std::array<bool, 256> letter_{};  // the bytes that are letters or digits
  std::vector<TTerm> terms_;
  // The terms by their first word, lower case: as it stands, and the stem of one ending in `*`.
  std::unordered_map<std::string, std::vector<std::size_t>> byWord_, byStem_;
  std::unordered_map<std::string, std::size_t> bySource_;  // by the term's words and gaps
};
