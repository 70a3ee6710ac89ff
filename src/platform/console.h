// The process's own streams and arguments, as a command-line program takes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class TStream { Output, Error };

// Writes text for a person, UTF-8, to standard output or error: to a Windows
// console as its characters, whatever the console's code page; anywhere else
// (a file, a pipe, a POSIX terminal) as the UTF-8 bytes. Throws a
// platform::FileError when the write fails.
void WriteText(TStream stream, std::string_view utf8);

// True when the stream goes to a terminal (a console on Windows), where a
// person watches it, not to a file or a pipe.
bool IsTerminal(TStream stream);

// The program's arguments as UTF-8, program name first. On Windows they come
// from the wide command line, so names outside the ANSI code page arrive whole.
std::vector<std::string> Arguments(int argc, char** argv);

}  // namespace platform
