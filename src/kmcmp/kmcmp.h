// kmcmp, the command-line companion: reads, exports and imports the texts of a
// .cmp string table for batch and pipeline use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

// Exit statuses.
enum KmcmpStatus : int {
  kKmcmpOk = 0,
  kKmcmpError = 1,  // a file could not be read or written, or --strict refused
  kKmcmpUsage = 2,  // the command line was wrong
};

// What kmcmp reads and writes besides the files it is given: standard input,
// standard output and its messages. The program passes the process's own;
// tests pass strings.
class TKmcmpConsole {
 public:
  virtual ~TKmcmpConsole() = default;
  virtual TBytes ReadInput() = 0;  // all of standard input
  // Bytes to standard output, unchanged. Throws platform::FileError when it fails.
  virtual void WriteOutput(std::string_view bytes) = 0;
  // Text for a person (UTF-8) to standard output; throws as WriteOutput does.
  virtual void WriteText(std::string_view utf8) = 0;
  virtual void WriteMessage(std::string_view utf8) = 0;  // to standard error
  // True when standard input is the file `path`, which writing would lose.
  virtual bool InputIs(const std::string& path) = 0;
  // True when standard output is the file `path`, or the file standard
  // input is, which writing standard output would damage.
  virtual bool OutputIs(const std::string& path) = 0;
  virtual bool OutputIsInput() = 0;
  // True when messages reach a person at a terminal, who may be told how far
  // a long piece of work has come.
  virtual bool MessagesToTerminal() { return false; }
};

// Runs kmcmp with `args` (UTF-8; args[0] is the program's name).
int RunKmcmp(const std::vector<std::string>& args, TKmcmpConsole& console);
