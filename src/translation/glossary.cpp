/*
 * Turns the rows of a glossary into patterns of lower-case words and the gaps between them, and
 * tells which terms of a source text have no counterpart in its translation. Read makes two
 * patterns of a row and hands them to Add, which files the term under its first word. Misses
 * splits both texts by the same rules, finds the source's terms through that index and looks for
 * their translations. The index holds positions in terms_, so a term must keep its place.
 */
#include "translation/glossary.h"

#include <algorithm>
#include <optional>

#include "textfile/csv.h"
#include "textfile/text_error.h"

namespace {

std::string_view Trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Keeps the address of codePage, which must outlive the glossary.
TGlossary::TGlossary(const TCodePage& codePage) : codePage_(&codePage) {
  // A letter is a byte with a case (every letter of the game's languages has
  // one); digits count as letters, so "sword2" is one word.
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned char lower = codePage.Lower(static_cast<unsigned char>(byte));
    // Both are marked at the capital, since a small letter is its own lower case and would not
    // pass the test by itself.
    if (lower != byte) letter_[byte] = letter_[lower] = true;
  }
  for (char digit = '0'; digit <= '9'; ++digit) letter_[static_cast<unsigned char>(digit)] = true;
}

TGlossary TGlossary::Read(std::string_view bytes, const std::string& path,
                          const TCodePage& codePage) {
  std::optional<TBytes> wide = FromUtf16(bytes, path);
  TBytes utf8 = InUtf8(wide ? std::move(*wide) : TBytes(bytes), nullptr, path, "a glossary");
  TCatalog rows = ReadCsvPairs(utf8, path, codePage);
  TGlossary glossary(codePage);
  TProblems problems;
  for (const TEntry& row : rows) {
    auto problem = [&](const std::string& what) {
      // Problems are gathered over all rows and thrown together after the last.
      problems.Add(path, row.line, 0, [&] { return what; });
    };
    TPattern source = glossary.Pattern(row.source), translation = glossary.Pattern(row.translation);
    // Tested before the words, since an empty text has no words either and would get the wrong
    // message.
    if (Trimmed(row.source).empty() || Trimmed(row.translation).empty()) {
      problem(std::string(Trimmed(row.source).empty() ? "the source term" : "the translation") +
              " is empty: a row is a term and its translation");
    } else if (source.words.words.empty() || translation.words.words.empty()) {
      problem("\"" + (source.words.words.empty() ? source.written : translation.written) +
              "\" holds no letter or digit: a term is made of words");
    } else {
      glossary.Add(std::move(source), std::move(translation));
    }
  }
  if (!problems.Empty()) throw TTextError(problems);
  return glossary;
}

TGlossary::TWords TGlossary::Split(std::string_view text, std::vector<bool>* open) const {
  TWords split;
  std::string gap;
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (!letter_[byte]) {
      if (byte != ' ' || !gap.ends_with(' '))
        gap.push_back(static_cast<char>(codePage_->Lower(byte)));
      ++i;
      continue;
    }
    // What stands before the first word or after the last is dropped, so there is one gap fewer
    // than words: "Health  Potion!" gives health, potion and a gap of one space.
    if (!split.words.empty()) split.gaps.push_back(gap);
    gap.clear();
    std::string& word = split.words.emplace_back();
    for (; i < text.size() && letter_[static_cast<unsigned char>(text[i])]; ++i) {
      word.push_back(static_cast<char>(codePage_->Lower(static_cast<unsigned char>(text[i]))));
    }
    if (open == nullptr) continue;
    // A `*` right after a word is its ending, not a character between words.
    const bool star = i < text.size() && text[i] == '*';
    open->push_back(star);
    // Steps over the star to keep it out of the next gap: in "potion* red" the gap is a single
    // space.
    i += star;
  }
  return split;
}

TGlossary::TPattern TGlossary::Pattern(std::string_view text) const {
  TPattern pattern;
  text = Trimmed(text);
  pattern.words = Split(text, &pattern.open);
  pattern.written = codePage_->ToUtf8(text);
  return pattern;
}

void TGlossary::Add(TPattern source, TPattern translation) {
  // One term, however its rows write its case: its translations together.
  std::string key;
  for (std::size_t i = 0; i < source.words.words.size(); ++i) {
    // Gaps and stars are part of the key, so sword and sword* are two terms; "Health potion*"
    // becomes health, a space and potion* joined by newlines.
    key += (i == 0 ? "" : "\n" + source.words.gaps[i - 1] + "\n") + source.words.words[i] +
           (source.open[i] ? "*" : "");
  }
  auto [at, added] = bySource_.try_emplace(key, terms_.size());
  if (added) {
    // terms_.size() is the place the new term is about to take; the index is filled first because
    // source is moved away after.
    const std::string& first = source.words.words.front();
    (source.open.front() ? byStem_ : byWord_)[first].push_back(terms_.size());
    terms_.push_back({std::move(source), {}});
  }
  std::vector<TPattern>& translations = terms_[at->second].translations;
  if (std::none_of(translations.begin(), translations.end(),
                   [&](const TPattern& known) { return known.written == translation.written; })) {
    translations.push_back(std::move(translation));
  }
}

bool TGlossary::MatchesAt(const TPattern& pattern, const TWords& text, std::size_t at) {
  const std::vector<std::string>& words = pattern.words.words;
  // The whole term has to fit: two words at place 2 of a three-word text would need four, and
  // fail.
  if (at + words.size() > text.words.size()) return false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = text.words[at + i];
    if (pattern.open[i] ? !word.starts_with(words[i]) : word != words[i]) return false;
    if (i > 0 && text.gaps[at + i - 1] != pattern.words.gaps[i - 1]) return false;
  }
  return true;
}

bool TGlossary::Holds(const TWords& text, const TPattern& pattern) {
  for (std::size_t at = 0; at < text.words.size(); ++at) {
    if (MatchesAt(pattern, text, at)) return true;
  }
  return false;
}

void TGlossary::Candidates(const TWords& text, std::size_t at,
                           std::vector<std::size_t>& found) const {
  const std::string& word = text.words[at];
  auto add = [&](const auto& index, const std::string& key) {
    auto terms = index.find(key);
    if (terms == index.end()) return;
    for (std::size_t term : terms->second) {
      if (MatchesAt(terms_[term].source, text, at)) found.push_back(term);
    }
  };
  add(byWord_, word);
  // The star may stand for no ending, so the stems tried run up to the whole word: for swords,
  // from s to swords.
  for (std::size_t length = 1; length <= word.size() && !byStem_.empty(); ++length) {
    add(byStem_, word.substr(0, length));
  }
}

std::vector<TGlossary::TMiss> TGlossary::Misses(std::string_view source,
                                                std::string_view translation) const {
  std::vector<TMiss> misses;
  const TWords words = Split(source);
  std::vector<std::size_t> found;
  for (std::size_t at = 0; at < words.words.size(); ++at) Candidates(words, at, found);
  if (found.empty()) return misses;
  // Positions in terms_ follow the glossary's order, and unique needs them sorted; a term met
  // twice in the source is then reported once.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  const TWords translated = Split(translation);
  for (std::size_t term : found) {
    const std::vector<TPattern>& translations = terms_[term].translations;
    // One translation found anywhere is enough; how often it occurs is not counted.
    if (std::any_of(translations.begin(), translations.end(),
                    [&](const TPattern& pattern) { return Holds(translated, pattern); })) {
      continue;
    }
    TMiss& miss = misses.emplace_back();
    miss.term = terms_[term].source.written;
    for (const TPattern& pattern : translations) miss.translations.push_back(pattern.written);
  }
  return misses;
}
