// JSON text of the reports kmcmp writes as data.
#pragma once

#include <string>
#include <string_view>

// A JSON string of UTF-8 text: quotes, backslashes and control bytes
// escaped, every other byte as it is.
inline std::string JsonString(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (char c : utf8) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}
