/*
 * Checks an import by its numbers, its texts and the encoded table made from them, and returns
 * what it finds as findings in that order. CheckImport does the first two itself and leaves the
 * third to FirstDifferentRecord, which scans the encoded bytes. A finding in one step does not
 * keep the later ones from running.
 */
#include "textfile/import_check.h"

#include <algorithm>

#include "platform/file_error.h"
#include "stringtable/reader.h"
#include "stringtable/record.h"

namespace {

// The record found first that does not carry the text meant for it, counted
// from 0, or the record count when all do.
std::size_t FirstDifferentRecord(std::string_view encoded, std::size_t count,
                                 const TTextOf& textOf) {
  // Both the index of the next text to compare and the result, so it must stay put once a record
  // differs.
  std::size_t same = 0;
  bool differs = false;
  TNoProgress quiet;
  ScanStringTable(encoded, static_cast<std::uint32_t>(count), quiet, "the new table",
                  [&](const tkmrec& record) {
                    // The callback cannot stop the scan, so later records are passed over here.
                    // Otherwise they would be compared with the text of the record that differed,
                    // and a chance match would move the result on.
                    if (differs) return;
                    if (TextOf(encoded, record) != textOf(same)) {
                      differs = true;
                    } else {
                      ++same;
                    }
                  });
  return same;
}

}  // namespace

TFindings CheckImport(const tkmfile& table, const std::string& textsPath, std::size_t lineCount,
                      const TTextOf& textOf, std::string_view encoded, bool positional) {
  auto textNumber = [&](std::size_t n) {
    return (positional ? "line " : "the translation of record ") + std::to_string(n);
  };
  TFindings findings;
  const std::size_t recordCount = table.Count();
  std::string counted = "'" + textsPath + "' has " + Counted(lineCount, "line", "lines") + " for " +
                        Counted(recordCount, "string record", "string records") + ": ";
  if (lineCount < recordCount) {
    // Taken inside the branch, so the unsigned difference cannot wrap: 10 lines for 12 records
    // leave 2 that keep their texts.
    std::size_t kept = recordCount - lineCount;
    findings.push_back(
        {TFindingKind::LineCount, 0,
         counted + (kept == 1 ? "the last record keeps its text"
                              : "the last " + std::to_string(kept) + " records keep their texts")});
  } else if (lineCount > recordCount) {
    std::size_t extra = lineCount - recordCount;
    findings.push_back(
        {TFindingKind::LineCount, 0,
         counted + (extra == 1 ? "the last line is not saved"
                               : "the last " + std::to_string(extra) + " lines are not saved")});
  }
  // Stops at the smaller number: lines past the last record are not saved, and records past the
  // last line get no new text.
  for (std::size_t i = 0; i < std::min(lineCount, recordCount); ++i) {
    std::string_view reason = UnreadableTextReason(textOf(i));
    if (!reason.empty()) {
      findings.push_back({TFindingKind::Unreadable, i + 1,
                          textNumber(i + 1) + " " + std::string(reason) +
                              ": its string record will not be found when the file is read "
                              "again"});
    }
  }

  // The last word: read the new table back exactly as the file will be read.
  try {
    // Covers the whole table, not just the imported lines, so textOf must also answer for records
    // past lineCount, with the text they keep.
    std::size_t same = FirstDifferentRecord(encoded, recordCount, textOf);
    if (same < recordCount) {
      findings.push_back({TFindingKind::ReadBack, same + 1,
                          std::string("reading the new table back gives other texts from ") +
                              (positional ? "line " : "record ") + std::to_string(same + 1) +
                              " on"});
    }
  } catch (const platform::FileError& error) {
    findings.push_back(
        {TFindingKind::ReadBack, 0, "reading the new table back fails: " + error.Reason()});
  }
  return findings;
}
