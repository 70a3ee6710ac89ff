#include "stringtable/writer.h"

#include "platform/files.h"
#include "stringtable/record.h"

std::string EncodeStringTable(const tkmfile& table, const tkmendrec& trailer, const TTextOf& textOf,
                              TProgress& progress) {
  const std::size_t count = table.Count();
  // Sized exactly first: a large table is never held twice while the output grows.
  std::size_t size = trailer.Bytes().size();
  for (std::size_t i = 0; i < count; ++i) {
    size += table.WordsBefore(i).Bytes().size() + 5 + textOf(i).size();
  }
  std::string out;
  out.reserve(size);

  progress.SetPosition(0);
  progress.SetRange(static_cast<std::uint32_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    out.append(table.WordsBefore(i).Bytes());
    AppendStringRecord(out, textOf(i));
    progress.Step();
  }
  out.append(trailer.Bytes());
  progress.SetPosition(0);
  return out;
}

void SaveStringTable(const std::string& fileName, const tkmfile& table, const tkmendrec& trailer,
                     const TTextOf& textOf, TProgress& progress) {
  platform::ReplaceFileContents(fileName, EncodeStringTable(table, trailer, textOf, progress));
}
