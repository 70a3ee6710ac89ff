// Any bytes, read as a strings text file: writing the lines and reading them
// again gives the same lines, up to a line that begins with byte 26 (which a
// written file cannot carry: it would end the text) and a byte order mark at
// the start of the first line (which, written first, marks the file).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "textfile/strings_text.h"

namespace {

std::vector<std::string> Decoded(std::string_view bytes) {
  TFindings findings;
  TLines lines = DecodeStringsText(TBytes(bytes), "fuzz.txt", findings);
  std::vector<std::string> strings;
  for (std::size_t i = 0; i < lines.size(); ++i) strings.emplace_back(lines[i]);
  return strings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines =
      Decoded(std::string_view(reinterpret_cast<const char*>(data), size));
  // Written first, a byte order mark a first line begins with is taken for the file's.
  while (!lines.empty() && lines[0].starts_with("\xEF\xBB\xBF")) lines[0].erase(0, 3);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] == 0x1A) {
      lines.resize(i);
      break;
    }
  }
  for (const std::string& line : lines) {
    if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) std::abort();
  }
  const TBytes written =
      EncodeStringsText(lines.size(), [&](std::size_t i) -> std::string_view { return lines[i]; });
  if (Decoded(written) != lines) std::abort();
  return 0;
}
