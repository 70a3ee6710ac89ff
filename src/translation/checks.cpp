/*
 * Judges translations against their sources and words what it finds as problems with a key, a
 * severity and mostly a byte offset. The checks of a single text share one signature and stand in
 * kChecks, which CheckTranslation walks in order, passing over the keys in options.skip.
 * Consistency needs all the translations at once, so its row has no function and CheckConsistency
 * does that work, without looking at any skip set. Texts are compared as bytes of the code page
 * and become UTF-8 for messages and for the charset.
 */
#include "translation/checks.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>

#include "textfile/printf_format.h"
#include "textfile/text_error.h"
#include "translation/glossary.h"

namespace {

void CheckFormat(std::string_view source, std::string_view translation, const TCheckOptions&,
                 std::vector<TProblem>& problems) {
  TFormatMismatch differs = CompareFormats(source, translation);
  if (!differs.why.empty()) {
    problems.push_back({KeyOf(TCheck::Format), TSeverity::Error, differs.why, differs.offset});
    // Sizes are compared only where the conversions agree, so a text gets one format problem at
    // most: the error or the warning.
    return;
  }
  std::string sizes = CompareSizes(source, translation);
  if (!sizes.empty()) problems.push_back({KeyOf(TCheck::Format), TSeverity::Warning, sizes});
}

// A problem per distinct byte of the translation that `bad` picks, at its
// first place, worded by describe(byte, ", 3 times,") when it stands there
// more than once: a translation full of tabs is one finding, not one per tab.
template <typename Bad, typename Describe>
void ProblemPerByte(std::string_view translation, std::string_view key, TSeverity severity, Bad bad,
                    Describe describe, std::vector<TProblem>& problems) {
  // An entry of first means something only where the count of that byte is not 0. For "a\tb\t" the
  // tab has count 2 and first 1, which gives one problem at offset 1, worded with ", 2 times,".
  std::array<std::size_t, 256> count{}, first{};
  for (std::size_t i = 0; i < translation.size(); ++i) {
    auto byte = static_cast<unsigned char>(translation[i]);
    if (count[byte]++ == 0) first[byte] = i;
  }
  std::vector<std::pair<std::size_t, unsigned char>> found;  // by first place
  for (std::size_t byte = 0; byte < 256; ++byte) {
    if (count[byte] != 0 && bad(static_cast<unsigned char>(byte))) {
      found.emplace_back(first[byte], static_cast<unsigned char>(byte));
    }
  }
  // The loop above went by byte value, so the pairs are put in the order of the text here. No two
  // bytes share a first place, so the byte never decides the order.
  std::sort(found.begin(), found.end());
  for (const auto& [at, byte] : found) {
    std::string times = count[byte] > 1 ? ", " + std::to_string(count[byte]) + " times," : "";
    problems.push_back({key, severity, describe(byte, times), at});
  }
}

// The source plays no part: a tab in the translation is an error even where the source has one
// too.
void CheckControl(std::string_view, std::string_view translation, const TCheckOptions&,
                  std::vector<TProblem>& problems) {
  ProblemPerByte(
      translation, KeyOf(TCheck::Control), TSeverity::Error,
      [](unsigned char byte) { return byte < 0x20; },
      [](unsigned char byte, const std::string& times) {
        return DescribeControlByte(byte) + times +
               " cannot be stored: a string record holds no byte below 0x20, and its record would "
               "not be found again";
      },
      problems);
}

// A text of nothing but spaces counts whole, here and in Trailing: three spaces give 3 at both
// ends, and an empty text gives 0.
std::size_t Leading(std::string_view text) {
  std::size_t n = text.find_first_not_of(' ');
  return n == std::string_view::npos ? text.size() : n;
}

std::size_t Trailing(std::string_view text) {
  std::size_t n = text.find_last_not_of(' ');
  return n == std::string_view::npos ? text.size() : text.size() - n - 1;
}

std::string Spaces(std::size_t n) { return n == 0 ? "none" : Counted(n, "space", "spaces"); }

void CheckSpaces(std::string_view source, std::string_view translation, const TCheckOptions&,
                 std::vector<TProblem>& problems) {
  if (Leading(source) != Leading(translation)) {
    problems.push_back({KeyOf(TCheck::Spaces), TSeverity::Warning,
                        "the source begins with " + Spaces(Leading(source)) +
                            "; the translation with " + Spaces(Leading(translation))});
  }
  // In an empty or all-space translation both ends are the same spaces, so it is judged by the
  // leading ones alone and not reported twice.
  if (Trailing(source) != Trailing(translation) &&
      translation.find_first_not_of(' ') != std::string_view::npos) {
    problems.push_back({KeyOf(TCheck::Spaces), TSeverity::Warning,
                        "the source ends in " + Spaces(Trailing(source)) + "; the translation in " +
                            Spaces(Trailing(translation)),
                        translation.size()});
  }
}

void CheckLength(std::string_view, std::string_view translation, const TCheckOptions& options,
                 std::vector<TProblem>& problems) {
  // A limit that is set replaces the comparison with the table's longest text and makes the
  // problem an error instead of a warning. A translation of exactly the limit passes in both
  // cases. The offset is that of the first byte too many: with a limit of 10, a text of 12 bytes
  // is marked at offset 10, its eleventh byte.
  if (options.maxLength) {
    if (translation.size() > *options.maxLength) {
      problems.push_back({KeyOf(TCheck::Length), TSeverity::Error,
                          "the translation is " + Counted(translation.size(), "byte", "bytes") +
                              ", more than the " + std::to_string(*options.maxLength) +
                              " the game holds",
                          *options.maxLength});
    }
  } else if (translation.size() > options.longestSource) {
    problems.push_back({KeyOf(TCheck::Length), TSeverity::Warning,
                        "the translation is " + Counted(translation.size(), "byte", "bytes") +
                            ", longer than the longest text of the table (" +
                            std::to_string(options.longestSource) + ")",
                        options.longestSource});
  }
}

void CheckCharset(std::string_view, std::string_view translation, const TCheckOptions& options,
                  std::vector<TProblem>& problems) {
  // Leaves before the code page is touched, so options.codePage must be set only when a charset
  // is.
  if (!options.charset) return;
  // Decodes one byte on its own, which takes each character of the code page to be a single byte.
  // The charset holds code points, so the byte has to pass through UTF-8 before it can be looked
  // up.
  auto character = [&](unsigned char byte) {
    std::string utf8 =
        options.codePage->ToUtf8(std::string_view(reinterpret_cast<char*>(&byte), 1));
    std::size_t at = 0;
    return NextUtf8(utf8, at);
  };
  ProblemPerByte(
      translation, KeyOf(TCheck::Charset), TSeverity::Warning,
      [&](unsigned char byte) {
        // Characters below 0x20 are left to the control check, so a tab missing from the charset
        // does not become two problems.
        char32_t c = character(byte);
        return !options.charset->contains(c) && c >= 0x20;
      },
      [&](unsigned char byte, const std::string& times) {
        return DescribeCharacter(character(byte)) + times + " is not among the characters of '" +
               options.charsetName + "'";
      },
      problems);
}

// "text" in a message, cut after 60 characters: the records it names tell the rest.
std::string Quoted(std::string_view utf8) {
  constexpr std::size_t kShown = 60;
  // Whole characters are counted, since a cut at a fixed byte could split one and leave broken
  // UTF-8 in the message. Sixty Cyrillic letters take 120 bytes and are still shown whole; the
  // dots appear from the 61st character on.
  std::size_t end = 0, characters = 0;
  while (end < utf8.size() && characters < kShown) {
    NextUtf8(utf8, end);
    ++characters;
  }
  return "\"" + std::string(utf8.substr(0, end)) + (end < utf8.size() ? "...\"" : "\"");
}

void CheckGlossary(std::string_view source, std::string_view translation,
                   const TCheckOptions& options, std::vector<TProblem>& problems) {
  if (!options.glossary) return;
  // Each missed term is a problem of its own, and its message lists every translation that would
  // have satisfied the glossary, so the translator can pick one.
  for (const TGlossary::TMiss& miss : options.glossary->Misses(source, translation)) {
    std::string wanted;
    for (const std::string& term : miss.translations) {
      if (!wanted.empty()) wanted += ", ";
      wanted += Quoted(term);
    }
    problems.push_back(
        {KeyOf(TCheck::Glossary), TSeverity::Warning,
         "the source has " + Quoted(miss.term) + "; the translation has none of " + wanted});
  }
}

// A row per TCheck, in its order. The array has a place for every check, so
// that a check without its row leaves one empty, which the static_assert
// below refuses.
constexpr std::array<TCheckRow, static_cast<std::size_t>(TCheck::Count)> kChecks{{
    {TCheck::Format, "format", "printf conversions that differ from the source's", CheckFormat},
    {TCheck::Control, "control", "bytes below 0x20 (line breaks, tabs)", CheckControl},
    {TCheck::Spaces, "spaces", "leading or trailing spaces that differ from the source's",
     CheckSpaces},
    {TCheck::Length, "length", "longer than --max-length, or than the table's longest text",
     CheckLength},
    {TCheck::Charset, "charset", "characters outside --charset", CheckCharset},
    {TCheck::Glossary, "glossary", "a term of --glossary whose translation is missing",
     CheckGlossary},
    {TCheck::Consistency, "consistency",
     "one text translated two ways, or two texts given one translation", nullptr},
}};

// True when row i is the check i's, with its key and what it finds.
constexpr bool EveryCheckHasItsRow() {
  for (std::size_t i = 0; i < kChecks.size(); ++i) {
    const TCheckRow& row = kChecks[i];
    if (static_cast<std::size_t>(row.check) != i || row.key.empty() || row.what.empty()) {
      return false;
    }
  }
  return true;
}
// KeyOf uses a check's number as the index of its row, so rows in another order would report
// problems under the wrong key. This stops such a table from building.
static_assert(
    EveryCheckHasItsRow(),
    "kChecks has a row for every TCheck, in its order, each with a key and what it finds");

using TIndices = std::vector<std::size_t>;

// "record 3", "records 3, 9", "itemgen.cmp: records 3, 9; mono.cmp: record 2".
std::string RecordsNamed(std::span<const TTranslationOf> translations, const TIndices& indices) {
  std::string named;
  for (std::size_t k = 0; k < indices.size();) {
    const std::string& table = translations[indices[k]].table;
    // Takes the run of neighbouring indices that share a table, at least the one at k, so the
    // outer loop moves on each time. Only neighbours are joined: a table that comes back after
    // another one is named again.
    std::size_t end = k;
    while (end < indices.size() && translations[indices[end]].table == table) ++end;
    if (!named.empty()) named += "; ";
    if (!table.empty()) named += table + ": ";
    named += end - k == 1 ? "record " : "records ";
    for (std::size_t i = k; i < end; ++i) {
      if (i != k) named += ", ";
      named += std::to_string(translations[indices[i]].record);
    }
    k = end;
  }
  return named;
}

// The indices of `translations` grouped by the text `side` gives each, in
// the order of their first.
template <class TSide>
std::vector<TIndices> GroupedBy(std::span<const TTranslationOf> translations,
                                const TIndices& indices, TSide side) {
  // The keys are views, so the texts that side gives must outlive the map. The map holds only each
  // group's number, given as its text first appears, so its own unordered sequence never reaches
  // the result.
  std::unordered_map<std::string_view, std::size_t> groupOf;
  std::vector<TIndices> groups;
  for (std::size_t i : indices) {
    auto [at, added] = groupOf.try_emplace(side(translations[i]), groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(i);
  }
  return groups;
}

// One inconsistency for each group of one `side` holding more than one of
// `other`: "TEXT <saying> N <what>: "a" (records 1, 4), "b" (record 7)".
template <class TSide, class TOther>
void Inconsistent(std::span<const TTranslationOf> translations, const TIndices& all, TSide side,
                  TOther other, const char* saying, const char* what, const TCodePage& codePage,
                  std::vector<TInconsistency>& found) {
  // Groups by one side, then each group by the other. If records 1 and 4 turn "a" into "x" and
  // record 7 turns it into "y", the group of "a" splits into two, and the message names "x" with
  // records 1, 4 and "y" with record 7. Groups are never empty, so front() always has an element.
  for (const TIndices& group : GroupedBy(translations, all, side)) {
    std::vector<TIndices> others = GroupedBy(translations, group, other);
    if (others.size() < 2) continue;
    std::string message = Quoted(codePage.ToUtf8(side(translations[group.front()]))) + saying +
                          std::to_string(others.size()) + what + ":";
    for (std::size_t k = 0; k < others.size(); ++k) {
      message += std::string(k == 0 ? " " : ", ") +
                 Quoted(codePage.ToUtf8(other(translations[others[k].front()]))) + " (" +
                 RecordsNamed(translations, others[k]) + ")";
    }
    // The group's first index goes along as the place of the finding, by which CheckConsistency
    // sorts.
    found.push_back({group.front(), std::move(message)});
  }
}

}  // namespace

std::span<const TCheckRow> Checks() { return kChecks; }

// The bounds check of at() makes TCheck::Count throw rather than read past the table.
std::string_view KeyOf(TCheck check) { return kChecks.at(static_cast<std::size_t>(check)).key; }

// Skips every key of kChecks, consistency's too, so a check added to the table is covered without
// a change here.
TCheckOptions TCheckOptions::None() {
  TCheckOptions options;
  for (const TCheckRow& check : kChecks) options.skip.emplace(check.key);
  return options;
}

std::vector<TProblem> CheckTranslation(std::string_view source, std::string_view translation,
                                       const TCheckOptions& options) {
  std::vector<TProblem> problems;
  for (const TCheckRow& check : kChecks) {
    // The row of consistency has no function and must be passed over here, whether it is skipped
    // or not.
    if (check.run != nullptr && !options.skip.contains(std::string(check.key))) {
      check.run(source, translation, options, problems);
    }
  }
  return problems;
}

std::vector<TInconsistency> CheckConsistency(std::span<const TTranslationOf> translations,
                                             const TCodePage& codePage) {
  auto source = [](const TTranslationOf& t) { return t.source; };
  auto translation = [](const TTranslationOf& t) { return t.translation; };
  // The second pass leaves out empty translations; otherwise all untranslated texts would seem to
  // share one translation. The first pass takes every record, and there an empty translation
  // counts as a way of its own.
  TIndices all, translated;
  for (std::size_t i = 0; i < translations.size(); ++i) {
    all.push_back(i);
    if (!translations[i].translation.empty()) translated.push_back(i);
  }
  std::vector<TInconsistency> found;
  Inconsistent(translations, all, source, translation, " is translated ", " ways", codePage, found);
  Inconsistent(translations, translated, translation, source, " is the translation of ", " texts",
               codePage, found);
  // Merges the findings of both passes by their first record. Being stable, the sort keeps a text
  // translated several ways ahead of a shared translation that begins at the same record.
  std::stable_sort(
      found.begin(), found.end(),
      [](const TInconsistency& a, const TInconsistency& b) { return a.first < b.first; });
  return found;
}

std::set<char32_t> ReadCharset(std::string_view bytes, const std::string& path) {
  // Read as the other text files are: UTF-16 with its mark, letters composed.
  std::optional<TBytes> wide = FromUtf16(bytes, path);
  // The view may point into wide, which therefore has to live until the loop is done.
  std::string_view utf8 = wide ? wide->View() : bytes;
  // The mark is three bytes in UTF-8; left in, it would be read as a character of the set.
  if (ByteOrderMarkOf(utf8) == TByteOrderMark::Utf8) utf8.remove_prefix(3);
  std::set<char32_t> characters;
  for (std::size_t i = 0; i < utf8.size();) {
    // NextComposed moves i on, so the start is kept for naming the place of a bad byte.
    std::size_t at = i;
    char32_t c = NextComposed(utf8, i);
    if (c == TCodePage::kNotUtf8) {
      TPlace place = TColumns(utf8).PlaceOf(at);
      throw TTextError(TextProblem(path, place.line, place.column,
                                   "this is no UTF-8, as a charset file must be"));
    }
    // Only line ends are left out. A space counts as a character like the rest, so a charset file
    // without one makes CheckCharset warn of every translation that has a space.
    if (c != '\n' && c != '\r') characters.insert(c);
  }
  return characters;
}

std::string DescribeControlByte(unsigned char byte) {
  switch (byte) {
    case '\n':
      return "a line break (\\n)";
    case '\r':
      return "a carriage return (\\r)";
    case '\t':
      return "a tab (\\t)";
    case 0:
      return "a 0 byte";
    default: {
      // The longest text, such as "byte 0x1F", is 9 characters and a closing zero, so 16 bytes
      // hold any value.
      char text[16];
      std::snprintf(text, sizeof text, "byte 0x%02X", byte);
      return text;
    }
  }
}

TFinding FindingOf(TProblem problem, std::size_t record) {
  TFinding finding{TFindingKind::Check, 0, std::move(problem.message), problem.severity};
  // Only the message has been moved out of the problem, so its key can still be read. The
  // problem's byte offset is not carried over; a caller that wants the place must take it from the
  // problem before handing it in.
  finding.key = problem.key;
  finding.record = record;
  return finding;
}
