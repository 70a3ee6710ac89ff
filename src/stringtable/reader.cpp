#include "stringtable/reader.h"

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "stringtable/record.h"

namespace {

[[noreturn]] void ThrowPartialWord(const TCmpStream& file, const std::string& path) {
  std::size_t left = file.Remaining();
  throw platform::FileError("read", path,
                            "it ends in " +
                                (left == 1 ? std::string("1 byte that does not")
                                           : std::to_string(left) + " bytes that do not") +
                                " make a whole 32-bit word; the file does not fit the chosen kind");
}

// The scan, for any progress type and any receiver of records: with TNoProgress,
// whose calls compile to nothing, the loop over the words keeps to registers.
template <class Progress, class Found>
void Scan(std::string_view bytes, std::uint32_t count, Progress& progress, const std::string& path,
          Found&& found) {
  TCmpStream file(bytes);
  progress.SetPosition(0);
  progress.SetRange(count == kEveryRecord ? static_cast<std::uint32_t>(bytes.size() / 4) : count);

  bool atEnd = false;
  tkmrec record{};
  for (std::uint32_t n = 0; n != count; ++n) {
    while (!ReadStringRecord(file, record, atEnd) && !atEnd) {
      if (file.Remaining() < 4) ThrowPartialWord(file, path);
      file.Seek(file.Position() + 4);
      progress.Step();
    }
    if (atEnd) return;
    found(record);
  }
  // The rest of the file is trailer words.
  if (file.Remaining() % 4 != 0) {
    file.Seek(file.Position() + file.Remaining() / 4 * 4);
    ThrowPartialWord(file, path);
  }
}

template <class Found>
void ScanWithAnyProgress(std::string_view bytes, std::uint32_t count, TProgress& progress,
                         const std::string& path, Found&& found) {
  if (auto* quiet = dynamic_cast<TNoProgress*>(&progress))
    return Scan(bytes, count, *quiet, path, found);
  Scan(bytes, count, progress, path, found);
}

}  // namespace

void ScanStringTable(std::string_view bytes, std::uint32_t count, TProgress& progress,
                     const std::string& path, const std::function<void(const tkmrec&)>& found) {
  ScanWithAnyProgress(bytes, count, progress, path, found);
}

tkmfile ParseStringTable(TBytes bytes, std::uint32_t count, TProgress& progress,
                         const std::string& path) {
  if constexpr (sizeof(std::size_t) > 4) {  // a 32-bit program cannot hold such a file
    if (bytes.size() > 0xFFFFFFFFu) {
      throw platform::FileError("read", path,
                                "it is larger than 4 GiB, more than a .cmp table can be: its "
                                "length fields and the game count in 32 bits");
    }
  }
  std::vector<tkmrec> records;
  // A record takes at least 7 bytes; to the end of a file, the room grows as found.
  if (count != kEveryRecord) records.reserve(std::min<std::size_t>(count, bytes.size() / 7));
  ScanWithAnyProgress(bytes, count, progress, path,
                      [&records](const tkmrec& record) { records.push_back(record); });
  return tkmfile(std::move(bytes), std::move(records));
}

void LoadStringTable(const std::string& fileName, std::uint32_t count, tkmfile& records,
                     tkmendrec& trailer, TProgress& progress, platform::TFileAccess& files) {
  const std::string shown = files.Shown(fileName, true);
  tkmfile table = platform::NamingTheFile("read", shown, [&] {
    return ParseStringTable(files.Read(fileName), count, progress, shown);
  });
  records = std::move(table);
  trailer = records.Trailer();
}
