#include "support/sample_tables.h"

#include <random>

#include "support/cmp_builder.h"

namespace {

// Words no string record can start at: 0 to 2 are too short a length, and
// anything from 2^31 up reaches past the end of any file we make.
std::uint32_t RandomWord(std::mt19937& random) {
  std::uint32_t word = static_cast<std::uint32_t>(random());
  return word % 4 == 0 ? word % 3 : word | 0x80000000u;
}

// 2 to 40 printable bytes, ASCII and Windows-1251 letters mixed.
std::string RandomText(std::mt19937& random) {
  std::string text(2 + random() % 39, ' ');
  for (char& c : text) {
    std::uint32_t pick = static_cast<std::uint32_t>(random() % 160);
    c = static_cast<char>(pick < 95 ? 0x20 + pick : 0xC0 + (pick - 95) % 64);
  }
  if (text == "\xFF\xFF\xFF\xFF") text[0] = 'x';  // never taken as a string
  return text;
}

}  // namespace

std::vector<std::string> SampleTable::Texts() const {
  std::vector<std::string> texts;
  for (const tkmrec& record : records) texts.push_back(record.text);
  return texts;
}

SampleTable MakeSampleTable(std::uint32_t count, std::uint32_t seed, std::size_t maxWords) {
  std::mt19937 random(seed);
  SampleTable table;
  CmpBuilder file;
  for (std::uint32_t i = 0; i < count; ++i) {
    tkmrec record;
    std::size_t words = random() % (maxWords + 1);
    for (std::size_t w = 0; w < words; ++w) record.values.push_back(RandomWord(random));
    record.text = RandomText(random);
    for (std::uint32_t word : record.values) file.Word(word);
    file.Record(record.text);
    table.records.push_back(std::move(record));
  }
  for (std::size_t w = random() % 5; w > 0; --w) table.trailer.push_back(RandomWord(random));
  for (std::uint32_t word : table.trailer) file.Word(word);
  table.bytes = file.Get();
  return table;
}
