// Writes the string-table model back as a .cmp file: for each record its words
// and a string record carrying that record's text, then the trailer words.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_access.h"
#include "stringtable/model.h"
#include "stringtable/progress.h"

// The bytes of the file: for each record of `table` the words before it as read
// and a string record carrying textOf(i), then the words of `trailer`. A record
// whose text is unchanged is written as it was read, length field and body,
// padding and all, so that a table saved without edits is the same file; a
// changed one is encoded anew: L = its size + 1, the text, one 0 byte. The
// progress runs from 0 to the number of records, one step per record, and
// goes back to 0. A large table's texts are compared in parts at once:
// textOf may be called from several threads together, and only reads.
std::string EncodeStringTable(const tkmfile& table, const tkmendrec& trailer, const TTextOf& textOf,
                              TProgress& progress);

// Encodes and replaces the file `fileName` as a whole through `files`
// (platform::ReplaceFileContents): on a platform::FileError the old file is untouched.
void SaveStringTable(const std::string& fileName, const tkmfile& table, const tkmendrec& trailer,
                     const TTextOf& textOf, TProgress& progress,
                     platform::TFileAccess& files = platform::NamedFiles());
