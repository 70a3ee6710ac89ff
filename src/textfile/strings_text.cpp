#include "textfile/strings_text.h"

namespace {

constexpr char kCtrlZ = 0x1A;

}  // namespace

std::string EncodeStringsText(std::size_t count, const TTextOf& lineOf) {
  std::size_t size = 0;
  for (std::size_t i = 0; i < count; ++i) size += lineOf(i).size() + 2;
  std::string out;
  out.reserve(size);
  for (std::size_t i = 0; i < count; ++i) {
    out += lineOf(i);
    out += "\r\n";
  }
  return out;
}

TLines DecodeStringsText(std::string bytes) {
  // A line's text is never longer than its bytes in the file, so it is written
  // back over them: `out` never passes `in`.
  std::vector<std::size_t> ends;
  std::size_t in = 0, out = 0;
  while (in < bytes.size() && bytes[in] != kCtrlZ) {
    bool cut = false;  // a 0 byte ended the text before the line end
    for (; in < bytes.size() && bytes[in] != '\n'; ++in) {
      char c = bytes[in];
      if (c == '\r' || cut) continue;
      if (c == '\0') {
        cut = true;
        continue;
      }
      bytes[out++] = c;
    }
    if (in < bytes.size()) ++in;  // past the LF
    ends.push_back(out);
  }
  bytes.resize(out);
  return TLines(std::move(bytes), std::move(ends));
}
