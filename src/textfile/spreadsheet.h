// What spreadsheet programs make of a CSV table's texts when they open it with
// columns of the standard type instead of text, and save it again: "007"
// becomes "7", "100%" "1" or "100.00%", "1/2" a date, "01/02/26". A row so
// changed is not used: its source no longer names its record, or its
// translation is not what the translator wrote.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "stringtable/model.h"
#include "textfile/catalog.h"

// Whether `saved` is what a spreadsheet writes for the text `original` it read
// as a number, a percentage or a date (and not the text itself).
bool SpreadsheetMade(std::string_view original, std::string_view saved);

// Whether `text` has a form that spreadsheets write and translators do not: a
// date with its year ("01/02/26", "2026-01-02"), a percentage with two
// decimals ("100.00%").
bool SpreadsheetWritten(std::string_view text);

// Throws TTextError naming each row of the CSV table `path` that a spreadsheet
// changed, in either column: a source other than that of the record its
// location names (of `count`, whose texts are sourceOf(i)), or a target, as
// above; each with how to open the file with text columns.
void RefuseSpreadsheetChanges(const TCatalog& rows, std::size_t count, const TTextOf& sourceOf,
                              const std::string& path);
