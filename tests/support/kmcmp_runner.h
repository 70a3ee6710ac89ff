// Runs kmcmp in the test's own process, with standard input and output as strings.
#pragma once

#include <string>
#include <vector>

#include "kmcmp/kmcmp.h"

struct Result {
  int status;
  std::string out, err;
};

class StringConsole : public TKmcmpConsole {
 public:
  explicit StringConsole(std::string input) : input_(std::move(input)) {}
  TBytes ReadInput() override { return input_; }
  void WriteOutput(std::string_view bytes) override { out.append(bytes); }
  void WriteText(std::string_view utf8) override { out.append(utf8); }
  void WriteMessage(std::string_view utf8) override { err.append(utf8); }
  bool InputIs(const std::string&) override { return false; }  // a string is no file
  bool OutputIs(const std::string&) override { return false; }
  bool OutputIsInput() override { return false; }
  std::string out, err;

 private:
  std::string input_;
};

// kmcmp ARGS, with `input` as its standard input.
inline Result Kmcmp(std::vector<std::string> args, std::string input = "") {
  args.insert(args.begin(), "kmcmp");
  StringConsole console(std::move(input));
  int status = RunKmcmp(args, console);
  return {status, console.out, console.err};
}
