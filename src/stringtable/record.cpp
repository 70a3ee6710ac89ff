#include "stringtable/record.h"

#include <algorithm>

namespace {

// As read in the Windows-1251 code page: "яяяя", "?", "V", "/", "U", "I", "T",
// "M", ";", "5", "-", Cyrillic "а", "'", Cyrillic "т", Cyrillic "Щ", "d", "(",
// "2", "Q", "<".
constexpr std::array<std::string_view, 20> kExcludedTexts{
    "\xFF\xFF\xFF\xFF",
    "?",
    "V",
    "/",
    "U",
    "I",
    "T",
    "M",
    ";",
    "5",
    "-",
    "\xE0",
    "'",
    "\xF2",
    "\xD9",
    "d",
    "(",
    "2",
    "Q",
    "<",
};

std::uint8_t ByteAt(std::string_view bytes, std::size_t i) {
  return static_cast<std::uint8_t>(bytes[i]);
}

}  // namespace

std::size_t TCmpStream::NthSpecialByte(std::size_t from, std::size_t k, std::size_t limit) {
  if (from < scanStart_) {  // a caller went back: start afresh
    specialCount_ = 0;
    scanStart_ = frontier_ = from;
  } else if (from > scanStart_) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < specialCount_; ++i) {
      if (specials_[i] >= from) specials_[kept++] = specials_[i];
    }
    specialCount_ = kept;
    scanStart_ = from;
    frontier_ = std::max(frontier_, from);
  }
  while (specialCount_ <= k && frontier_ < limit) {
    if (!IsStringChar(ByteAt(bytes_, frontier_)) || bytes_[frontier_] == 0) {
      specials_[specialCount_++] = frontier_;
    }
    ++frontier_;
  }
  return k < specialCount_ && specials_[k] < limit ? specials_[k] : npos;
}

bool IsStringChar(std::uint8_t c) { return c == 0 || c >= 0x20; }

bool IsExcludedText(std::string_view text) {
  return std::find(kExcludedTexts.begin(), kExcludedTexts.end(), text) != kExcludedTexts.end();
}

bool ReadStringRecordBody(TCmpStream& file, std::uint32_t length, tkmrec& record) {
  const std::size_t start = file.Position();
  const std::size_t body = start + 4;
  const std::size_t last = body + length - 1;  // the body's final byte, which must be 0
  std::size_t textEnd = last;
  for (std::size_t k = 0; k < 3; ++k) {
    std::size_t special = file.NthSpecialByte(body, k, last);
    if (special == TCmpStream::npos) break;
    if (file.Bytes()[special] != 0) return false;  // a byte in 0x01..0x1F
    if (k == 0) textEnd = special;
    if (k == 2) return false;  // a third 0 byte
  }
  if (file.Bytes()[last] != 0 || textEnd == body) return false;

  if (IsExcludedText(file.Bytes().substr(body, textEnd - body))) return false;
  record = {static_cast<std::uint32_t>(start), length, static_cast<std::uint32_t>(textEnd - body)};
  file.Seek(body + length);
  return true;
}

std::string_view UnreadableTextReason(std::string_view text) {
  if (text.empty()) return "is empty";
  for (char c : text) {
    if (!IsStringChar(static_cast<std::uint8_t>(c)) || c == 0)
      return "holds a control byte (0x00 to 0x1F)";
  }
  if (text.size() == 1) return "is a single byte";
  if (IsExcludedText(text)) return "is a text that is never taken as a string";
  return {};
}

void AppendStringRecord(std::string& out, std::string_view text) {
  AppendWord(out, static_cast<std::uint32_t>(text.size() + 1));
  out.append(text);
  out.push_back('\0');
}
