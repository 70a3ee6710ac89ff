// Endian-neutral encoding of the 32-bit little-endian numbers of a .cmp file:
// length fields and the words kept between string records.
#pragma once

#include <cstdint>
#include <string>

// The little-endian 32-bit number at `p`, which need not be aligned.
inline std::uint32_t LoadWord(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
         std::uint32_t{b[3]} << 24;
}

// Appends `word` as 4 little-endian bytes.
inline void AppendWord(std::string& out, std::uint32_t word) {
  const char bytes[4] = {static_cast<char>(word), static_cast<char>(word >> 8),
                         static_cast<char>(word >> 16), static_cast<char>(word >> 24)};
  out.append(bytes, 4);
}
