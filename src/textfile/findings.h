// What an operation found worth telling the translator: a text that will not
// come out as it was meant, a file that was not read as it stands. kmcmp
// prints each on a line of its own; the window shows them together in one
// message. Both word them through this module.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class TFindingKind {
  LineCount,          // the file's lines and the table's records differ in number
  RecordCount,        // the table has fewer records than its kind holds
  Unreadable,         // a text whose string record the reader will not find again
  ReadBack,           // reading the new table back gives other texts
  ZeroByte,           // a 0 byte cut a line short
  ByteOrderMark,      // the file begins with a UTF-8 byte order mark
  EndOfText,          // a line began with byte 26, which ended the text early
  OldMacLines,        // lines ended by CR alone, read as one
  Stale,              // a catalog entry whose source is in no record
  Moved,              // a catalog entry whose record now has another number
  Spreadsheet,        // a CSV source a spreadsheet program changed ("100%" to "1")
  AlreadyTranslated,  // most entries match the table by translation: it is translated
  Undoubled,          // sources written with doubled backslashes, read with single ones
  Skipped,            // a catalog entry of a kind that is not used (plural forms)
  Check,              // what a check of a translation found (translation/checks.h)
};

enum class TSeverity { Warning, Error };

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

// A finding as one line: its message, or for a check's
// "FILE:LINE[:COLUMN]: record N: error: [key] message".
std::string Worded(const TFinding& finding);

// A report and findings as one message for a box: each a sentence of its own
// (first letter capital, a full stop), a blank line between them; after
// `limit` findings, "And N more." Empty when there is nothing to say.
std::string FindingsMessage(const std::string& report, const TFindings& findings,
                            std::size_t limit = 20);

// True when one of `findings` is an error.
bool HasErrors(const TFindings& findings);
