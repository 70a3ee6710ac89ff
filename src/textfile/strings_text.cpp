#include "textfile/strings_text.h"

namespace {

constexpr char kCtrlZ = 0x1A;

}  // namespace

std::string EncodeStringsText(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string out;
  out.reserve(size);
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::vector<std::string> DecodeStringsText(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t i = 0;
  while (i < bytes.size() && bytes[i] != kCtrlZ) {
    std::string text;
    bool cut = false;  // a 0 byte ended the text before the line end
    for (; i < bytes.size() && bytes[i] != '\n'; ++i) {
      char c = bytes[i];
      if (c == '\r' || cut) continue;
      if (c == '\0') {
        cut = true;
        continue;
      }
      text.push_back(c);
    }
    if (i < bytes.size()) ++i;  // past the LF
    lines.push_back(std::move(text));
  }
  return lines;
}
