// Synthetic .cmp string tables: random words and texts that the recognizer
// treats exactly as a real file's, with the model they must read back as.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "stringtable/model.h"

struct SampleTable {
  std::string bytes;
  tkmfile records;
  tkmendrec trailer;

  std::vector<std::string> Texts() const;
};

// The lines as a strings text file holds them, each followed by CR LF.
std::string CrLfLines(const std::vector<std::string>& lines);

// `count` records, each after 0 to `maxWords` words; a few trailer words.
SampleTable MakeSampleTable(std::uint32_t count, std::uint32_t seed = 1, std::size_t maxWords = 6);
