/*
 * Tests how a text rewritten by a spreadsheet is told from one a translator typed. A saved text is
 * judged first beside its original, then by its form alone, and last a catalog's rows are checked
 * against their records' sources. That check reports by throwing one TTextError, so the outcome is
 * read from the exception.
 */
#include "textfile/spreadsheet.h"

#include <gtest/gtest.h>

#include "textfile/text_error.h"

namespace {

// A date form alone does not settle it: "1/2" may come back as 01/02/26 or 02.01.2026, which hold
// a 1 and a 2 in either order, but 03/04/26 cannot come from it.
TEST(SpreadsheetMade, KnowsWhatASpreadsheetWritesForANumberAPercentageOrADate) {
  struct Case {
    const char* original;
    const char* saved;
    bool made;
  } cases[] = {
      {"007", "7", true},
      {"100%", "1", true},
      {"100%", "100.00%", true},
      {"50 %", "0.5", true},
      {"1.50", "1.5", true},
      {"1/2", "01/02/26", true},
      {"1/2", "2026-01-02", true},
      {"1/2", "02.01.2026", true},
      {"1.2", "01.02.26", true},
      {"12:30", "12:30:00", true},
      // What translators write.
      {"007", "007", false},
      {"100%", "100 %", false},
      {"1.5", "1,5", false},  // a decimal comma
      {"1/2", "1/2", false},
      {"1/2", "\xEF\xEE\xEB", false},
      {"Sword", "7", false},
      {"12", "7", false},
      {"1/2", "03/04/26", false},
      {"1/2", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpreadsheetMade(c.original, c.saved), c.made) << c.original << " -> " << c.saved;
  }
}

// With no original to compare, forms that people type too must answer false: "100.00%" is told by
// its two decimals, while "1.5%" and "12:30" pass as typed.
TEST(SpreadsheetWritten, KnowsTheFormsOnlySpreadsheetsWrite) {
  for (const char* text : {"01/02/26", "2026-01-02", "1.2.2026", "100.00%", "5,50 %"}) {
    EXPECT_TRUE(SpreadsheetWritten(text)) << text;
  }
  for (const char* text : {"1/2", "100%", "1.5%", "007", "12:30", "v1.2.3a", "Sword", ""}) {
    EXPECT_FALSE(SpreadsheetWritten(text)) << text;
  }
}

TEST(RefuseSpreadsheetChanges, NamesEveryRowChangedInEitherColumnAndHowToOpenTheFile) {
  std::vector<std::string> sources{"1/2", "100%", "007", "Half", "Sword", "100%"};
  // Indexes start at 0 and record numbers at 1, so record 1 is sources[0].
  TTextOf sourceOf = [&](std::size_t i) -> std::string_view { return sources[i]; };
  const std::string way =
      ", so the row is not used: open the file with every column as text (LibreOffice: the "
      "column type Text in the Text Import dialog; Excel: Data, From Text/CSV, then Text for "
      "each column) and write the row's texts as they were";
  // The last number of a row is the line its problem names. Row 4 has its source intact, so its
  // target is caught by form alone.
  TCatalog rows{
      {std::nullopt, "01/02/26", "01/02/26", {1}, false, 2},  // both columns
      {std::nullopt, "100.00%", "100.00%", {2}, false, 3},
      {std::nullopt, "007", "7", {3}, false, 4},          // the target only
      {std::nullopt, "Half", "01/02/26", {4}, false, 5},  // typed "1/2" into the target
      {std::nullopt, "Sword", "\xCC\xE5\xF7", {5}, false, 6},
      {std::nullopt, "100%", "100 %", {6}, false, 7},
  };
  try {
    RefuseSpreadsheetChanges(rows, sources.size(), sourceOf, "t.csv");
    // Without this, a call that refuses nothing would pass.
    FAIL();
  } catch (const TTextError& error) {
    EXPECT_EQ(error.Problems(),
              (std::vector<std::string>{
                  "t.csv:2: a spreadsheet changed this row's source: record 1 holds '1/2', and "
                  "the row '01/02/26'" +
                      way,
                  "t.csv:3: a spreadsheet changed this row's source: record 2 holds '100%', and "
                  "the row '100.00%'" +
                      way,
                  "t.csv:4: a spreadsheet changed this row's target: '7' is what it writes for "
                  "'007'" +
                      way,
                  "t.csv:5: a spreadsheet changed this row's target: '01/02/26' is a number or a "
                  "date as it writes one" +
                      way,
              }));
  }
  // Leaves records 5 and 6, whose targets are a translator's own.
  rows.erase(rows.begin(), rows.begin() + 4);
  EXPECT_NO_THROW(RefuseSpreadsheetChanges(rows, sources.size(), sourceOf, "t.csv"));
}

}  // namespace
