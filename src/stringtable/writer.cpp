#include "stringtable/writer.h"

#include <stdexcept>

#include "platform/files.h"
#include "stringtable/record.h"

std::string EncodeStringTable(const tkmfile& records, const tkmendrec& trailer,
                              const std::vector<std::string>& lines, TProgress& progress) {
  if (lines.size() < records.size()) {
    throw std::invalid_argument("fewer lines than string records");
  }
  std::size_t size = 4 * trailer.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    size += 4 * records[i].values.size() + 5 + lines[i].size();
  }
  std::string out;
  out.reserve(size);

  progress.SetPosition(0);
  progress.SetRange(static_cast<std::uint32_t>(records.size()));
  for (std::size_t i = 0; i < records.size(); ++i) {
    for (std::uint32_t word : records[i].values) AppendWord(out, word);
    AppendStringRecord(out, lines[i]);
    progress.Step();
  }
  for (std::uint32_t word : trailer) AppendWord(out, word);
  progress.SetPosition(0);
  return out;
}

void SaveStringTable(const std::string& fileName, const tkmfile& records, const tkmendrec& trailer,
                     const std::vector<std::string>& lines, TProgress& progress) {
  platform::ReplaceFileContents(fileName, EncodeStringTable(records, trailer, lines, progress));
}
