// Writes a synthetic .cmp string table, for trying the tools out:
//   make_sample_cmp KIND OUT.cmp     (KIND: itemgen, mono or treasure)
#include <iostream>

#include "platform/files.h"
#include "support/sample_tables.h"

int main(int argc, char** argv) {
  if (argc != 3 || FindKind(argv[1]) == nullptr) {
    std::cerr << "usage: make_sample_cmp itemgen|mono|treasure OUT.cmp\n";
    return 2;
  }
  const tkmkind* kind = FindKind(argv[1]);
  try {
    platform::ReplaceFileContents(argv[2],
                                  MakeSampleTable(static_cast<std::uint32_t>(kind->count)).bytes);
  } catch (const platform::FileError& error) {
    std::cerr << "make_sample_cmp: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
