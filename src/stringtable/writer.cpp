#include "stringtable/writer.h"

#include "platform/files.h"
#include "stringtable/record.h"

std::string EncodeStringTable(const tkmfile& table, const tkmendrec& trailer, const TTextOf& textOf,
                              TProgress& progress) {
  const std::size_t count = table.Count();
  // Sized exactly first: a large table is never held twice while the output grows.
  auto unchanged = [&](std::size_t i, std::string_view text) { return text == table.Text(i); };
  std::size_t size = trailer.Bytes().size();
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view text = textOf(i);
    size += table.WordsBefore(i).Bytes().size() +
            (unchanged(i, text) ? table.RecordBytes(i).size() : 5 + text.size());
  }
  std::string out;
  out.reserve(size);

  progress.SetPosition(0);
  progress.SetRange(static_cast<std::uint32_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    out.append(table.WordsBefore(i).Bytes());
    std::string_view text = textOf(i);
    if (unchanged(i, text)) {
      out.append(table.RecordBytes(i));
    } else {
      AppendStringRecord(out, text);
    }
    progress.Step();
  }
  out.append(trailer.Bytes());
  progress.SetPosition(0);
  return out;
}

void SaveStringTable(const std::string& fileName, const tkmfile& table, const tkmendrec& trailer,
                     const TTextOf& textOf, TProgress& progress, platform::TFileAccess& files) {
  files.Write(fileName, EncodeStringTable(table, trailer, textOf, progress));
}
