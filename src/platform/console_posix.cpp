/*
 * Sends text and arguments through unchanged, as bytes, since a POSIX terminal needs no
 * conversion.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "platform/files.h"

namespace platform {

void WriteText(TStream stream, std::string_view utf8) {
  if (stream == TStream::Output) {
    WriteStandardOutput(utf8);
    return;
  }
  // write may take only part: if 4 of 10 bytes go out, the remaining 6 are tried next. An
  // interrupted call is simply repeated.
  while (!utf8.empty()) {
    ssize_t put = ::write(STDERR_FILENO, utf8.data(), utf8.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw FileError("write", "standard error", std::strerror(errno), errno);
    utf8.remove_prefix(static_cast<std::size_t>(put));
  }
}

bool IsTerminal(TStream stream) {
  return ::isatty(stream == TStream::Output ? STDOUT_FILENO : STDERR_FILENO) == 1;
}

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace platform
