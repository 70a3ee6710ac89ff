// The file the window has open: the state that Open sets and Save, Export and
// Import work from. One of each for the whole run, empty when it starts.
#pragma once

#include <cstdint>
#include <string>

#include "stringtable/model.h"

extern std::string OpenedFileName;  // full path last chosen to open; empty until then
extern std::uint32_t StringCount;   // record count the last Open asked the reader for
extern tkmfile FileRecords;         // the table read last: its bytes and string records
extern tkmendrec TrailerWords;      // the words after its last string record (a view of it)

// The kind whose key occurs in the name of OpenedFileName, or nullptr.
const tkmkind* DetectKind();
