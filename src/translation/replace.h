// Find and replace in an open translation: find a text in the originals, the
// translations or both, from a place on, going round past the last line; and
// replace it in the translations, one match or every one at once, each new
// text through the checks first. Texts are in the table's code page.
//
// Originals are never changed. A match in an original is found (scope
// Originals or Both) but not replaced: ReplaceMatch refuses it, saying so,
// and ReplaceAll replaces in the translations whatever the scope asks.
// The translations searched are those in use: a record's that an edit or
// an import set (a fuzzy guess kept aside is none), not lines past the records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textfile/codepage.h"
#include "textfile/findings.h"
#include "translation/checks.h"
#include "translation/open_translation.h"
#include "translation/text_search.h"

enum class TFindScope : std::uint8_t { Translations, Originals, Both };

struct TFindOptions {
  std::string what;  // in the code page
  TFindScope scope = TFindScope::Translations;
  TSearchOptions search = {};  // match case, whole word, ё = е
  const TCodePage* codePage = &TCodePage::Default();
};

// Which text of a line.
enum class TTextField : std::uint8_t { Original, Translation };

// A place in the texts, in reading order: line by line, in each its
// original and then its translation.
struct TTextPlace {
  std::size_t line = 0;
  TTextField field = TTextField::Original;
  std::size_t offset = 0;  // a byte of that text

  bool operator==(const TTextPlace&) const = default;
};

struct TMatch {
  TTextPlace place;
  std::size_t length = 0;
  bool wrapped = false;  // found only after going round past the last line

  bool operator==(const TMatch&) const = default;
};

// The first match at `from` or after it, going round past the last line to
// just before `from`; none when the texts searched hold none.
std::optional<TMatch> FindNext(const TOpenTranslation& translation, const TFindOptions& options,
                               const TTextPlace& from = {});

// A match in one of several tables (a game's folder): the table's index and the match in it.
struct TTableMatch {
  std::size_t table = 0;
  TMatch match;  // wrapped: found only after going round past the last line of the last table

  bool operator==(const TTableMatch&) const = default;
};

// The first match at `from` in table `table` or after it, then in the
// tables after it in turn, going round past the last table to the first and
// up to just before `from`; none when no table holds one. With one table,
// FindNext. Precondition: table < tables.size(), or no tables.
std::optional<TTableMatch> FindNextAcross(std::span<const TOpenTranslation* const> tables,
                                          const TFindOptions& options, std::size_t table,
                                          const TTextPlace& from = {});

// What a replace did.
struct TReplaced {
  std::size_t lines = 0;         // translations changed
  std::size_t replacements = 0;  // matches replaced in them
  // A finding for each line not changed, saying why: the first error the
  // checks find, in the words of kmcmp check ("record 5: error: [format]
  // ..."), or that its record would not be found again; or that a match in
  // an original is not replaced.
  TFindings refused;
  TFindings warnings;  // what the checks warn of in the lines changed
};

// Replaces `match` (from FindNext) with `with` in its translation, one step
// of undo; refuses a match in an original, one its text no longer holds,
// and a new text the checks find an error in (then nothing changes).
TReplaced ReplaceMatch(TOpenTranslation& translation, const TFindOptions& options,
                       std::string_view with, const TMatch& match, const TCheckOptions& checks);

// Replaces every match in every translation with `with`, as one step of undo;
// a line whose new text the checks find an error in keeps its text and is
// listed. Linear in the texts.
TReplaced ReplaceAll(TOpenTranslation& translation, const TFindOptions& options,
                     std::string_view with, const TCheckOptions& checks);
