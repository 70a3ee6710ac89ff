// What an operation found worth telling the translator: a text that will not
// come out as it was meant, a file that was not read as it stands. kmcmp
// prints each on a line of its own; the window shows them together in one
// message. Both word them through this module.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What a finding is, where the code does something of its own with it.
enum class TFindingKind {
  Told,           // said, and nothing more is done with it
  LineCount,      // the file's lines and the table's records differ in number
  ByteOrderMark,  // the file begins with a UTF-8 byte order mark
  ReadBack,       // reading the new table back gives other texts
  Lost,           // a record a new text would lose: the file read again would not find it
  Check,          // what a check of a translation found (translation/checks.h)
  Moved,          // a record's translation followed its text to another record: one of a list
                  // told on request, the catalog's report counts them
};

// A note is told and stops nothing; a warning stops a --strict command; an
// error stops writing.
enum class TSeverity { Note, Warning, Error };

struct TFinding {
  TFindingKind kind;
  std::size_t line = 0;  // the 1-based line of the text file it concerns; 0 for none
  std::string message;   // a sentence for the translator, without "warning:"
  TSeverity severity = TSeverity::Warning;
  // A check's: its key, the record (from 1) and where the translation stands.
  std::string key = {};
  std::size_t record = 0;
  std::string file = {};
  std::size_t column = 0;  // 0: the line as a whole

  bool operator==(const TFinding&) const = default;
};

using TFindings = std::vector<TFinding>;

// "1 line", "2 lines": `count` and the word for it.
std::string Counted(std::size_t count, const char* one, const char* many);

// `text` as a sentence: its first letter capital (ASCII: the messages begin
// in English or with a path), a full stop at its end unless it ends in one
// or a question mark.
std::string Sentence(std::string text);

// Where a finding is, as every message names a place: "FILE:LINE[:COLUMN]",
// the file alone for a line of 0 (the file as a whole).
std::string PlaceNamed(const std::string& file, std::size_t line, std::size_t column = 0);

// A finding as one line: its message, after its place when it names a file
// ("FILE:LINE[:COLUMN]: message"), or for a check's
// "FILE:LINE[:COLUMN]: record N: error: [key] message".
std::string Worded(const TFinding& finding);

// `findings` with those of a record that moved told in one note, where the
// first stood: "113 records moved with their translations", then `more` (how
// to see the list).
TFindings MovesCounted(const TFindings& findings, const std::string& more = "");

// A report and findings as one message for a box: the report a paragraph,
// then each finding a sentence (first letter capital, a full stop) on a line
// of its own, at most `limit` of them and then "and N more", as kmcmp tells
// the problems of a file, so that the box fits the screen. Empty when there
// is nothing to say.
std::string FindingsMessage(const std::string& report, const TFindings& findings,
                            std::size_t limit = 20);
