#include "stringtable/reader.h"

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "stringtable/record.h"

namespace {

[[noreturn]] void ThrowPartialWord(const TCmpStream& file, const std::string& path) {
  throw platform::FileError(
      "read", path,
      "it ends in " + std::to_string(file.Remaining()) +
          (file.Remaining() == 1 ? " byte" : " bytes") +
          " that do not make a whole 32-bit word; the file does not fit the chosen kind");
}

std::uint32_t ReadWholeWord(TCmpStream& file, const std::string& path) {
  if (file.Remaining() < 4) ThrowPartialWord(file, path);
  return file.ReadWord();
}

// The reader, for any progress type: with TNoProgress, whose calls compile to
// nothing, the loop over the words keeps to registers.
template <class Progress>
TStringTable Parse(std::string_view bytes, std::uint32_t count, Progress& progress,
                   const std::string& path) {
  TCmpStream file(bytes);
  TStringTable table;
  table.records.reserve(std::min<std::size_t>(count, bytes.size() / 5));  // a record takes >= 5
  progress.SetPosition(0);
  progress.SetRange(count);

  bool atEnd = false;
  std::vector<std::uint32_t> words;
  std::string text;
  while (table.records.size() != count) {
    while (!ReadStringRecord(file, text, atEnd) && !atEnd) {
      words.push_back(ReadWholeWord(file, path));
      progress.Step();
    }
    if (atEnd) break;
    // Copied at its exact size: `words` keeps its room for the next record.
    table.records.push_back(tkmrec{words, std::move(text)});
    words.clear();
  }

  // The words after the last string record found, and the rest of the file.
  table.trailer = std::move(words);
  while (file.Remaining() != 0) table.trailer.push_back(ReadWholeWord(file, path));
  return table;
}

}  // namespace

TStringTable ParseStringTable(std::string_view bytes, std::uint32_t count, TProgress& progress,
                              const std::string& path) {
  if (auto* quiet = dynamic_cast<TNoProgress*>(&progress)) return Parse(bytes, count, *quiet, path);
  return Parse(bytes, count, progress, path);
}

void LoadStringTable(const std::string& fileName, std::uint32_t count, tkmfile& records,
                     tkmendrec& trailer, TProgress& progress) {
  std::string bytes = platform::ReadWholeFile(fileName);
  TStringTable table = ParseStringTable(bytes, count, progress, fileName);
  records = std::move(table.records);
  trailer = std::move(table.trailer);
}
