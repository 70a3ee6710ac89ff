// kmcmp, the command-line companion: reads, exports and imports the texts of a
// .cmp string table for batch and pipeline use.
#pragma once

#include <iosfwd>

// Exit statuses.
enum KmcmpStatus : int {
  kKmcmpOk = 0,
  kKmcmpError = 1,  // a file could not be read or written, or --strict refused
  kKmcmpUsage = 2,  // the command line was wrong
};

// Runs kmcmp with the given arguments (argv[0] is the program name). Standard
// output goes to `out`, messages to `err`.
int RunKmcmp(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
