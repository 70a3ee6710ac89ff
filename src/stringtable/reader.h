// Reads a whole .cmp file into the string-table model.
//
// Layout of a file: for each of its N string records, zero or more 32-bit
// little-endian words and then the record; then zero or more trailer words up
// to the end of the file. Nothing in the file gives N or says where records lie:
// N comes from the file's kind, and records are found by trying the recognizer
// at each position and taking one word whenever it says no.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_access.h"
#include "stringtable/model.h"
#include "stringtable/progress.h"

// The count that asks for every string record to the end of the file, for a
// table of no known kind. Its progress runs against the words of the file.
inline constexpr std::uint32_t kEveryRecord = 0xFFFFFFFF;

// Finds up to `count` string records in `bytes` and calls `found` with each, in
// order. The progress advances by one per word read between records, against a
// range of `count`. When the bytes end before `count` records were found, the
// words read since the last record belong to the trailer. Throws
// platform::FileError, naming `path`, when a word is cut short by the end of the
// bytes, there or in the trailer.
void ScanStringTable(std::string_view bytes, std::uint32_t count, TProgress& progress,
                     const std::string& path, const std::function<void(const tkmrec&)>& found);

// The table of `bytes`, with up to `count` string records; as ScanStringTable.
tkmfile ParseStringTable(TBytes bytes, std::uint32_t count, TProgress& progress,
                         const std::string& path);

// The records ScanStringTable finds with no progress shown, found by scanning
// `parts` stretches of the bytes at once, each without knowing the records
// before it, and joining them where the scan from the start meets a record a
// stretch found (from there, both go on alike). ParseStringTable scans large
// files so on a processor of several cores.
std::vector<tkmrec> ScanInParts(std::string_view bytes, std::uint32_t count, unsigned parts,
                                const std::string& path);

// Reads the file `fileName` through `files` with one read and parses it.
// `records` and `trailer` are replaced only when the whole file was read; on a
// platform::FileError (running out of memory included) they are as they were.
// `trailer` is a view of `records`.
void LoadStringTable(const std::string& fileName, std::uint32_t count, tkmfile& records,
                     tkmendrec& trailer, TProgress& progress,
                     platform::TFileAccess& files = platform::NamedFiles());
