// Writes the string-table model back as a .cmp file: for each record its words
// and a string record carrying that record's line, then the trailer words.
#pragma once

#include <string>
#include <vector>

#include "stringtable/model.h"
#include "stringtable/progress.h"

// The bytes of the file. Record i carries lines[i] as its text, whatever its own
// `text` holds; lines beyond the records are not written. The progress runs
// from 0 to the number of records, one step per record, and goes back to 0.
// Precondition: lines.size() >= records.size() (checked: std::invalid_argument).
std::string EncodeStringTable(const tkmfile& records, const tkmendrec& trailer,
                              const std::vector<std::string>& lines, TProgress& progress);

// Encodes and replaces the file `fileName` as a whole (platform::ReplaceFileContents):
// on a platform::FileError the old file is untouched.
void SaveStringTable(const std::string& fileName, const tkmfile& records, const tkmendrec& trailer,
                     const std::vector<std::string>& lines, TProgress& progress);
