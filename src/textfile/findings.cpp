/*
 * Words findings for the command line and for a message box, with no state kept between calls.
 * FindingsMessage builds on Worded for the text of a finding and on Sentence for its capital and
 * full stop. MovesCounted runs apart from them: it gives back a shortened copy of a list, which
 * can then be worded like any other.
 */
#include "textfile/findings.h"

#include <algorithm>

std::string Sentence(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  }
  // A question keeps its own mark: "...of another kind?", not "kind?.".
  const bool ended = !text.empty() && (text.back() == '?' || text.back() == '.');
  // Empty text comes back as a lone full stop, so FindingsMessage tests the report for emptiness
  // before calling this.
  return ended ? text : text + ".";
}

std::string Counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string PlaceNamed(const std::string& file, std::size_t line, std::size_t column) {
  // With no line the column is dropped too, whatever it holds.
  if (line == 0) return file;
  return file + ":" + std::to_string(line) +
         (column != 0 ? ":" + std::to_string(column) : std::string());
}

std::string Worded(const TFinding& finding) {
  if (finding.kind != TFindingKind::Check) {
    // A problem of a text file names its place; other findings say theirs in their message.
    if (finding.file.empty()) return finding.message;
    return PlaceNamed(finding.file, finding.line, finding.column) + ": " + finding.message;
  }
  std::string place;
  if (!finding.file.empty() && finding.line != 0) {
    place = PlaceNamed(finding.file, finding.line, finding.column) + ": ";
  }
  return place + "record " + std::to_string(finding.record) + ": " +
         (finding.severity == TSeverity::Error ? "error" : "warning") + ": [" + finding.key + "] " +
         finding.message;
}

TFindings MovesCounted(const TFindings& findings, const std::string& more) {
  auto moved = [](const TFinding& finding) { return finding.kind == TFindingKind::Moved; };
  // Counted before the copying loop, because the note stands where the first move stood and must
  // already give the total. Told, Moved, Check, Moved becomes Told, "2 records moved with their
  // translations", Check.
  const auto count =
      static_cast<std::size_t>(std::count_if(findings.begin(), findings.end(), moved));
  TFindings counted;
  bool told = false;
  for (const TFinding& finding : findings) {
    if (!moved(finding)) {
      counted.push_back(finding);
    } else if (!told) {
      told = true;
      counted.push_back(
          {TFindingKind::Told, 0,
           (count == 1 ? std::string("1 record moved with its translation")
                       : std::to_string(count) + " records moved with their translations") +
               more,
           TSeverity::Note});
    }
  }
  return counted;
}

std::string FindingsMessage(const std::string& report, const TFindings& findings,
                            std::size_t limit) {
  std::string text = report.empty() ? std::string() : Sentence(report);
  // This line break and the one the loop puts before each finding make the blank line after the
  // report. Without a report the first finding gets neither.
  if (!text.empty() && !findings.empty()) text += "\n";
  const std::size_t shown = std::min(findings.size(), limit);
  for (std::size_t i = 0; i < shown; ++i) {
    if (!text.empty()) text += "\n";
    // A place begins with the file's name, which keeps its case.
    const bool placed = !findings[i].file.empty();
    text += placed ? Worded(findings[i]) + "." : Sentence(Worded(findings[i]));
  }
  // 25 findings with a limit of 20 give 20 lines and "and 5 more".
  if (findings.size() > shown) text += "\nand " + std::to_string(findings.size() - shown) + " more";
  return text;
}
