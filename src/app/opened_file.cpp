/*
 * Holds the open file's state, and finds its kind by name.
 */
#include "app/opened_file.h"

std::string OpenedFileName;
std::uint32_t StringCount = 0;
tkmfile FileRecords;
tkmendrec TrailerWords;

const tkmkind* DetectKind() { return DetectKindFromName(OpenedFileName); }
