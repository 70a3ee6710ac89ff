// Builds the bytes of .cmp files for tests, independently of the code under test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CmpBuilder {
 public:
  CmpBuilder& Word(std::uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((word >> (8 * i)) & 0xFF));
    return *this;
  }
  // A record as the game's tools and ours write it: the text and one 0 byte.
  CmpBuilder& Record(std::string_view text) {
    return Raw(static_cast<std::uint32_t>(text.size() + 1), std::string(text) + '\0');
  }
  // A length field and a body of any shape.
  CmpBuilder& Raw(std::uint32_t length, std::string_view body) {
    Word(length);
    bytes_.append(body);
    return *this;
  }
  CmpBuilder& Bytes(std::string_view bytes) {
    bytes_.append(bytes);
    return *this;
  }
  const std::string& Get() const { return bytes_; }

 private:
  std::string bytes_;
};

// A table of `texts`, each record after one kept word.
inline std::string TableOf(const std::vector<std::string>& texts,
                           std::uint32_t keptWord = 0x80000001u) {
  CmpBuilder file;
  for (const std::string& text : texts) file.Word(keptWord).Record(text);
  return file.Get();
}
