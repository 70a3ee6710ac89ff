// Any bytes, read as a .cmp file: the reader never crashes; it finds the same
// records whether it shows progress (word by word) or not (four words at a
// time where it can); and writing back what it read, unedited, gives the same
// bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/file_error.h"
#include "stringtable/reader.h"
#include "stringtable/writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::uint32_t count = data[0];  // the first byte picks the record count
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  TNoProgress quiet;
  tkmfile table;
  try {
    table = ParseStringTable(std::string(bytes), count, quiet, "fuzz.cmp");
  } catch (const platform::FileError&) {
    return 0;
  }
  if (table.Count() > count) std::abort();
  // A progress of any kind but TNoProgress takes the reader's word-by-word way.
  struct TCounting final : TProgress {
    void SetRange(std::uint32_t) override {}
    std::uint32_t Position() override { return 0; }
    void SetPosition(std::uint32_t) override {}
    void Update() override {}
  } counting;
  if (ParseStringTable(std::string(bytes), count, counting, "fuzz.cmp").Records() !=
      table.Records()) {
    std::abort();
  }
  std::string written = EncodeStringTable(
      table, table.Trailer(), [&](std::size_t i) { return table.Text(i); }, quiet);
  if (written != bytes) std::abort();
  return 0;
}
