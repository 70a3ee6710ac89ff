// Writes a synthetic .cmp string table, for trying the tools out and measuring them:
//   make_sample_cmp KIND OUT.cmp
// KIND is itemgen, mono or treasure (that kind's record count), or dense: a
// treasure-like table of 1.6 million records, about 52 MB, to read with
// --count 1600000.
#include <cstring>
#include <iostream>

#include "platform/files.h"
#include "support/sample_tables.h"

int main(int argc, char** argv) {
  const bool dense = argc == 3 && std::strcmp(argv[1], "dense") == 0;
  if (argc != 3 || (!dense && FindKind(argv[1]) == nullptr)) {
    std::cerr << "usage: make_sample_cmp itemgen|mono|treasure|dense OUT.cmp\n";
    return 2;
  }
  const std::uint32_t count =
      dense ? kDenseRecordCount : static_cast<std::uint32_t>(FindKind(argv[1])->count);
  try {
    platform::ReplaceFileContents(argv[2], MakeSampleTable(count).bytes);
  } catch (const platform::FileError& error) {
    std::cerr << "make_sample_cmp: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
