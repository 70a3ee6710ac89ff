// Synthetic .cmp string tables: random words and texts that the recognizer
// treats exactly as a real file's, with what they must read back as.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "stringtable/model.h"
#include "textfile/lines.h"

using Words = std::vector<std::uint32_t>;

// A table's contents in plain values, to compare what was read with what was meant.
struct TableContents {
  std::vector<Words> words;  // before each record
  std::vector<std::string> texts;
  Words trailer;
  bool operator==(const TableContents&) const = default;
};

TableContents ContentsOf(const tkmfile& table);

// Plain values of the program's own, for comparing.
Words WordsOf(const TWords& words);
std::vector<std::string> TextsOf(const tkmfile& table);
std::vector<std::string> LinesOf(const TLines& lines);
// The texts of the table `bytes`, read with up to `count` records.
std::vector<std::string> TextsIn(std::string_view bytes, std::uint32_t count);

struct SampleTable {
  std::string bytes;
  TableContents contents;

  const std::vector<std::string>& Texts() const { return contents.texts; }
  // The file a save must write: these words with `texts` in its records.
  std::string WithTexts(const std::vector<std::string>& texts) const;
};

// The lines as a strings text file holds them, each followed by CR LF.
std::string CrLfLines(const std::vector<std::string>& lines);

// The record count of the dense table: treasure-like records, 52 MB of them.
inline constexpr std::uint32_t kDenseRecordCount = 1600000;

// `count` records, each after 0 to `maxWords` words; a few trailer words.
SampleTable MakeSampleTable(std::uint32_t count, std::uint32_t seed = 1, std::size_t maxWords = 6);
