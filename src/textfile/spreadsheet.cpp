/*
 * Finds table rows whose texts a spreadsheet rewrote as numbers, percentages, dates or times, and
 * refuses them. NumberIn and GroupsIn parse a text in these two shapes; SpreadsheetMade uses them
 * to compare a text with its saved form, and SpreadsheetWritten judges one text by its look alone.
 * RefuseSpreadsheetChanges applies both to each row and throws a single TTextError with all the
 * problems found.
 */
#include "textfile/spreadsheet.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "textfile/text_error.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A text a spreadsheet reads as a number: "-007", "1.50", "1,5", "100%", "100 %".
struct TNumber {
  // The magnitude: NumberIn skips a sign and does not keep it.
  long double value = 0;
  char decimal = 0;  // the decimal separator, 0 for none
  std::size_t decimals = 0;
  bool percent = false;
};

std::optional<TNumber> NumberIn(std::string_view text) {
  TNumber number;
  if (text.ends_with('%')) {
    number.percent = true;
    text.remove_suffix(1);
    if (text.ends_with(' ')) text.remove_suffix(1);
  }
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  // Stays 0 until a separator sets it to 1, then grows tenfold per digit: "1,50" gives value 150
  // and scale 100, so 1.5.
  long double scale = 0;
  std::size_t digits = 0;
  for (char c : text) {
    if (IsDigit(c)) {
      number.value = number.value * 10 + (c - '0');
      scale *= 10;
      ++digits;
      number.decimals += number.decimal != 0;
    } else if ((c == '.' || c == ',') && number.decimal == 0 && digits != 0) {
      number.decimal = c;
      scale = 1;
    } else {
      return std::nullopt;
    }
  }
  // A scale still at 1 means no digit followed the separator, so "5." is no number. An empty text
  // or a lone "%" fails on digits.
  if (digits == 0 || (number.decimal != 0 && scale == 1)) return std::nullopt;
  if (scale != 0) number.value /= scale;
  return number;
}

bool Same(long double a, long double b) {
  // Values come from divisions, so they are compared with a tolerance: relative above 1, absolute
  // below.
  return std::fabs(a - b) <= 1e-9L * std::max(1.0L, std::fabs(a));
}

// The digit groups of a date or a time, one separator between them: "1/2",
// "01.02.26", "2026-01-02", "12:30".
struct TGroups {
  std::vector<unsigned> values;
  // Digits per group, kept because "01" and "1" have the same value while IsDateWithYear goes by
  // length.
  std::vector<std::size_t> widths;
  char separator = 0;
};

std::optional<TGroups> GroupsIn(std::string_view text) {
  TGroups groups;
  std::size_t width = 0;
  unsigned value = 0;
  // Runs one step past the end so that the last group is closed like the others.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // A fifth digit in a group falls through and, being no separator, ends in nullopt; a value is
    // thus at most 9999.
    if (i < text.size() && IsDigit(text[i]) && width < 4) {
      value = value * 10 + static_cast<unsigned>(text[i] - '0');
      ++width;
      continue;
    }
    bool separator = i < text.size() &&
                     std::string_view("/.-:").find(text[i]) != std::string_view::npos &&
                     (groups.separator == 0 || groups.separator == text[i]);
    // A width of 0 is an empty group, which turns away "", "-5" and "1//2".
    if (width == 0 || (i < text.size() && !separator)) return std::nullopt;
    if (i < text.size()) groups.separator = text[i];
    groups.values.push_back(value);
    groups.widths.push_back(width);
    value = 0, width = 0;
  }
  if (groups.values.size() < 2 || groups.values.size() > 3) return std::nullopt;
  return groups;
}

// A date with its year, as spreadsheets write one: "01/02/26", "2026-01-02".
bool IsDateWithYear(const TGroups& date) {
  if (date.values.size() != 3 || date.separator == ':') return false;
  const std::vector<std::size_t>& w = date.widths;
  return (w[0] == 4 && w[1] <= 2 && w[2] <= 2) ||
         (w[0] <= 2 && w[1] <= 2 && (w[2] == 2 || w[2] == 4));
}

// The day and month of a date, in its order (the year left out).
std::pair<unsigned, unsigned> DayAndMonth(const TGroups& date) {
  if (date.widths[0] == 4) return {date.values[1], date.values[2]};
  return {date.values[0], date.values[1]};
}

bool SameDate(std::string_view original, std::string_view saved) {
  std::optional<TGroups> from = GroupsIn(original), to = GroupsIn(saved);
  if (!from || !to) return false;
  if (from->separator == ':') {  // a time, "12:30" saved "12:30:00"
    // GroupsIn gives at least two groups, so begin() + 2 stays in range.
    return to->separator == ':' && to->values.size() == 3 && to->values[2] == 0 &&
           std::equal(from->values.begin(), from->values.begin() + 2, to->values.begin());
  }
  if (!IsDateWithYear(*to)) return false;
  auto [p, q] = DayAndMonth(*from);
  auto [x, y] = DayAndMonth(*to);
  // Both orders are accepted, since day and month depend on the locale: "1/2" matches "01.02.26"
  // as well as "2026-02-01".
  return (p == x && q == y) || (p == y && q == x);
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Begins with a comma because it is appended to each message.
const char* const kOpenAsText =
    ", so the row is not used: open the file with every column as text (LibreOffice: the "
    "column type Text in the Text Import dialog; Excel: Data, From Text/CSV, then Text for "
    "each column) and write the row's texts as they were";

}  // namespace

bool SpreadsheetMade(std::string_view original, std::string_view saved) {
  // An emptied cell is not taken for a spreadsheet's change.
  if (original == saved || saved.empty()) return false;
  std::optional<TNumber> a = NumberIn(original), b = NumberIn(saved);
  if (a && b) {
    // A percentage is a fraction, or gets decimals; a space before its sign is a translator's.
    if (a->percent && b->percent) return Same(a->value, b->value) && b->decimals > a->decimals;
    // "50%" saved as "0.5" is caught here; above, "50%" to "50.00%" is caught by its added
    // decimals.
    if (a->percent) return Same(a->value / 100, b->value);
    // "007" to "7" and "7" to "7,00" count as changes; "1.5" to "1,5" does not, as the separator
    // differs.
    return !b->percent && Same(a->value, b->value) && (a->decimal == 0 || a->decimal == b->decimal);
  }
  return SameDate(original, saved);
}

bool SpreadsheetWritten(std::string_view text) {
  // A text of digit groups is settled here: "01.02.26" is true, while "12.50" has two groups and
  // no year, so false.
  if (std::optional<TGroups> date = GroupsIn(text)) return IsDateWithYear(*date);
  std::optional<TNumber> number = NumberIn(text);
  if (!number || !number->percent || number->decimal == 0) return false;
  std::string_view digits = text.substr(0, text.find_last_of("0123456789") + 1);
  // Wants exactly two decimals: in "50.00%" the third character from the end of "50.00" is the
  // separator; "12.5%" fails. The size test also keeps the index from going below 0.
  return digits.size() > 3 && digits[digits.size() - 3] == number->decimal;
}

void RefuseSpreadsheetChanges(const TCatalog& rows, std::size_t count, const TTextOf& sourceOf,
                              const std::string& path) {
  // Problems are gathered over all rows before the throw, at most one for each row.
  TFindings problems;
  for (const TEntry& row : rows) {
    auto at = [&](std::string message) {
      return TextProblem(path, row.line, 0, std::move(message));
    };
    auto changed = std::find_if(row.records.begin(), row.records.end(), [&](std::uint32_t n) {
      // Record numbers count from 1 and sourceOf from 0; a number outside 1 to count is passed
      // over and never looked up.
      return n >= 1 && n <= count && SpreadsheetMade(sourceOf(n - 1), row.source);
    });
    if (changed != row.records.end()) {
      problems.push_back(at("a spreadsheet changed this row's source: record " +
                            std::to_string(*changed) + " holds " + Quoted(sourceOf(*changed - 1)) +
                            ", and the row " + Quoted(row.source) + kOpenAsText));
    } else if (SpreadsheetMade(row.source, row.translation)) {
      problems.push_back(at("a spreadsheet changed this row's target: " + Quoted(row.translation) +
                            " is what it writes for " + Quoted(row.source) + kOpenAsText));
    } else if (SpreadsheetWritten(row.translation) && !SpreadsheetWritten(row.source)) {
      // Here the target does not match the source's value, so only its look counts; a source that
      // itself looks so, such as "50.00%", lets it through.
      problems.push_back(at("a spreadsheet changed this row's target: " + Quoted(row.translation) +
                            " is a number or a date as it writes one" + kOpenAsText));
    }
  }
  if (!problems.empty()) throw TTextError(problems);
}
