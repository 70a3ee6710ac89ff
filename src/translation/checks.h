// The checks that keep a translation from breaking the game, as one table of
// rows: each compares a record's translation (its new text) with its source
// (its text as the table holds it), has a short stable key, and finds errors
// (the game would crash or lose the text) or warnings (it would show wrongly).
// kmcmp's check and import, and the window, all run them through here.
//
//   format   error    printf conversions other than the source's (see printf_format.h)
//   control  error    a byte below 0x20, which no string record can hold
//   spaces   warning  leading or trailing spaces other than the source's
//   length   error    longer than the game's buffer, with a maximum given;
//            warning  else longer than the longest text of the table as read
//   charset  warning  a character the game's font cannot draw, with its characters given
//   glossary warning  a term of the source whose translation, with a glossary given
//                     (glossary.h), the translation lacks
//   consistency warning  of the whole table (or game) at once: one text translated
//                     two ways, or two texts given one translation
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textfile/codepage.h"
#include "textfile/findings.h"

class TGlossary;

struct TCheckOptions {
  const TCodePage* codePage = &TCodePage::Default();
  std::optional<std::size_t> maxLength;  // bytes in the code page
  std::size_t longestSource = 0;         // of the table's texts as read
  std::optional<std::set<char32_t>> charset;
  std::string charsetName;                    // the file the characters came from, for messages
  std::shared_ptr<const TGlossary> glossary;  // in the code page above
  std::set<std::string> skip;                 // the keys of checks not to run

  // No check at all.
  static TCheckOptions None();
};

// What one check found in one translation.
struct TProblem {
  std::string_view key;
  TSeverity severity;
  std::string message;
  std::size_t offset = 0;  // the translation's byte it concerns, for its place in a file
};

// The checks, in the order they run and are listed. Each has its row in
// kChecks (checks.cpp), in this order: a value without one does not compile.
enum class TCheck {
  Format,
  Control,
  Spaces,
  Length,
  Charset,
  Glossary,
  Consistency,
  Count  // no check: how many there are; a new one goes before it
};

// A check's key, as findings and kmcmp's --skip-check name it: "format".
std::string_view KeyOf(TCheck check);

struct TCheckRow {
  TCheck check;
  std::string_view key;
  std::string_view what;  // for help texts
  // Null for a check of the whole table, which CheckConsistency runs.
  void (*run)(std::string_view source, std::string_view translation, const TCheckOptions& options,
              std::vector<TProblem>& problems);
};

std::span<const TCheckRow> Checks();

// `problem`, found in the translation of record `record` (from 1), as the
// finding kmcmp check words: "record 5: error: [format] ...".
TFinding FindingOf(TProblem problem, std::size_t record);

// Every problem of `translation` against `source`, check by check.
std::vector<TProblem> CheckTranslation(std::string_view source, std::string_view translation,
                                       const TCheckOptions& options);

// One translation of those the consistency check compares, in the code page.
struct TTranslationOf {
  std::string_view source, translation;
  std::size_t record;      // from 1
  std::string table = {};  // which, among the tables of a game; empty for one table
};

// One text translated two ways, or one translation given two texts: its
// message names each record concerned once; `first` is the index in the
// translations compared of the first of them, where it is told.
struct TInconsistency {
  std::size_t first;
  std::string message;
};

// The inconsistencies of `translations` (of one table, or of a game's),
// one for each text translated more than one way and one for each
// translation given more than one text, in the order their first records
// come. Texts are quoted in UTF-8 from `codePage`.
std::vector<TInconsistency> CheckConsistency(std::span<const TTranslationOf> translations,
                                             const TCodePage& codePage);

// The characters of a charset file (UTF-8, or UTF-16 with its byte order mark;
// letters written decomposed are composed; line ends not counted). Throws
// TTextError naming the place of a byte that is no UTF-8.
std::set<char32_t> ReadCharset(std::string_view bytes, const std::string& path);

// "a line break (\n)", "a tab (\t)", "byte 0x1F": a control byte as messages name it.
std::string DescribeControlByte(unsigned char byte);
