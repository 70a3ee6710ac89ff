/*
 * Makes random string tables whose contents are known, and turns parsed tables into plain vectors
 * for comparison. MakeSampleTable writes each word and text both to the expected contents and to
 * the file's bytes, so what ContentsOf reads back can be checked against them. WithTexts builds
 * the same table around other texts. The random helpers keep to values that leave no doubt where a
 * record starts.
 */
#include "support/sample_tables.h"

#include <random>

#include "stringtable/reader.h"
#include "support/cmp_builder.h"

namespace {

// Words no string record can start at: 0 to 2 are too short a length, and
// anything from 2^31 up reaches past the end of any file we make.
std::uint32_t RandomWord(std::mt19937& random) {
  std::uint32_t word = static_cast<std::uint32_t>(random());
  // A multiple of 4 becomes 0, 1 or 2, any other value gets its top bit set: 8 gives 2, and 5
  // gives 0x80000005.
  return word % 4 == 0 ? word % 3 : word | 0x80000000u;
}

// Item names as the game might have them, English and Russian (Windows-1251).
constexpr const char* kWords[] = {"Sword",
                                  "Shield",
                                  "Ring",
                                  "of",
                                  "the",
                                  "North",
                                  "Fire",
                                  "Frost",
                                  "Ancient",
                                  "Rusty",
                                  "Healing",
                                  "Potion",
                                  "Scroll",
                                  "Amulet",
                                  "Dragon",
                                  "Kelmaris",
                                  "+2",
                                  "(cursed)",
                                  "\xCC\xE5\xF7",
                                  "\xD9\xE8\xF2",
                                  "\xEA\xEE\xEB\xFC\xF6\xEE",
                                  "\xEE\xE3\xED\xFF",
                                  "\xE7\xE5\xEB\xFC\xE5",
                                  "\xF1\xE5\xE2\xE5\xF0\xE0"};

// Mostly a phrase of 1 to 4 words; now and then 2 to 40 random printable bytes.
std::string RandomText(std::mt19937& random) {
  std::string text;
  if (random() % 8 == 0) {
    text.assign(2 + random() % 39, ' ');
    // The bytes run from 0x20 to 0xFF, so control characters below the space do not occur.
    for (char& c : text) c = static_cast<char>(0x20 + random() % 0xE0);
  } else {
    for (std::size_t n = 1 + random() % 4; n > 0; --n) {
      if (!text.empty()) text += ' ';
      text += kWords[random() % std::size(kWords)];
    }
  }
  // The words above and the random texts have two bytes or more, so the size test matters only if
  // a shorter word is added. Four 0xFF bytes can come from the random branch.
  if (text.size() < 2 || text == "\xFF\xFF\xFF\xFF") text += '!';  // always taken as a string
  return text;
}

}  // namespace

TableContents ContentsOf(const tkmfile& table) {
  TableContents contents;
  for (std::size_t i = 0; i < table.Count(); ++i) {
    // A record with no words before it still gets an empty entry, so `words` and `texts` share
    // their indices.
    contents.words.push_back(WordsOf(table.WordsBefore(i)));
  }
  contents.texts = TextsOf(table);
  contents.trailer = WordsOf(table.Trailer());
  return contents;
}

Words WordsOf(const TWords& words) {
  Words values(words.size());
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = words[i];
  return values;
}

std::vector<std::string> TextsOf(const tkmfile& table) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < table.Count(); ++i) texts.emplace_back(table.Text(i));
  return texts;
}

std::vector<std::string> LinesOf(const TLines& lines) {
  std::vector<std::string> strings;
  for (std::size_t i = 0; i < lines.size(); ++i) strings.emplace_back(lines[i]);
  return strings;
}

std::vector<std::string> TextsIn(std::string_view bytes, std::uint32_t count) {
  TNoProgress quiet;
  // The parsed table is a temporary; TextsOf copies its texts into strings before it goes.
  return TextsOf(ParseStringTable(TBytes(bytes), count, quiet, "the table"));
}

// `texts` needs an entry for each record of the table; further ones are ignored. The calls follow
// the order in MakeSampleTable, so passing `contents.texts` gives `bytes` again.
std::string SampleTable::WithTexts(const std::vector<std::string>& texts) const {
  CmpBuilder file;
  for (std::size_t i = 0; i < contents.words.size(); ++i) {
    for (std::uint32_t word : contents.words[i]) file.Word(word);
    file.Record(texts[i]);
  }
  for (std::uint32_t word : contents.trailer) file.Word(word);
  return file.Get();
}

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

SampleTable MakeSampleTable(std::uint32_t count, std::uint32_t seed, std::size_t maxWords) {
  // Draws are reduced with `%` because the standard fixes the output of mt19937 but not that of
  // its distributions, which differ between libraries. Adding or reordering a draw changes the
  // tables that existing seeds give.
  std::mt19937 random(seed);
  SampleTable table;
  CmpBuilder file;
  TableContents& contents = table.contents;
  for (std::uint32_t i = 0; i < count; ++i) {
    // From 0 to `maxWords` words, each filled in through the reference, so the contents and the
    // file get the same values.
    Words& words = contents.words.emplace_back(random() % (maxWords + 1));
    for (std::uint32_t& word : words) word = RandomWord(random);
    std::string& text = contents.texts.emplace_back(RandomText(random));
    for (std::uint32_t word : words) file.Word(word);
    file.Record(text);
  }
  // Up to four words after the last record, which belong to no text.
  for (std::size_t w = random() % 5; w > 0; --w) contents.trailer.push_back(RandomWord(random));
  for (std::uint32_t word : contents.trailer) file.Word(word);
  table.bytes = file.Get();
  return table;
}
