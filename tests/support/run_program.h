// Runs a program with its standard input, output and error in files, and
// gives back its exit status and what it wrote. Arguments are UTF-8; on
// Windows they reach the program through the wide command line.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
  int status = -1;
  std::string out, err;
};

// Runs `program` with `args`, `input` as its standard input. `stdoutPath`,
// when given, is where its standard output goes (a device, say) instead of a
// file of the helper's own; `stdinPath`, the file its standard input is
// opened on instead of `input`.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "", const std::string& stdoutPath = "",
                         const std::string& stdinPath = "");

// Debian's gettext, the oracle of what a PO file may carry: `msgfmt --check` of `po`.
inline ProgramResult MsgfmtCheck(const std::string& po) {
  return RunProgram("/usr/bin/msgfmt", {"--check", "-o", "/dev/null", po});
}

// The kmcmp program of this build, beside the test program's folder.
std::string KmcmpProgram();

// A POSIX shell, natively and under Wine (whose programs may start Unix
// ones), so that a test can open files onto standard streams as a user's
// shell does: `kmcmp ... >> t.cmp`. On Windows itself there is none.
bool HasShell();
// `path` as the shell names it, quoted: under Wine, its Unix name.
std::string ShellPath(const std::string& path);
// The kmcmp of this build as the shell starts it (under Wine, through wine).
std::string ShellKmcmp();
// Runs `script` in that shell: its status and what it wrote to standard
// output and error.
ProgramResult RunShell(const std::string& script);
