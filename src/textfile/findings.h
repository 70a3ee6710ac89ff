// What an import found worth telling the translator: a text that will not come
// out as it was meant. kmcmp prints each as a warning; the window shows them
// together in one message.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class TFindingKind {
  LineCount,      // the file's lines and the table's records differ in number
  RecordCount,    // the table has fewer records than its kind holds
  Unreadable,     // a text whose string record the reader will not find again
  ReadBack,       // reading the new table back gives other texts
  ZeroByte,       // a 0 byte cut a line short
  ByteOrderMark,  // the file begins with a UTF-8 byte order mark
  EndOfText,      // a line began with byte 26, which ended the text early
  OldMacLines,    // lines ended by CR alone, read as one
  Stale,          // a catalog entry whose source is in no record
  Skipped,        // a catalog entry of a kind that is not used (plural forms)
};

struct TFinding {
  TFindingKind kind;
  std::size_t line = 0;  // the 1-based line of the text file it concerns; 0 for none
  std::string message;   // a sentence for the translator, without "warning:"

  bool operator==(const TFinding&) const = default;
};

using TFindings = std::vector<TFinding>;

// "1 line", "2 lines": `count` and the word for it.
std::string Counted(std::size_t count, const char* one, const char* many);
