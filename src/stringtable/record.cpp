#include "stringtable/record.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first byte in [from, to) below 0x20, or `to`. Eight bytes at a time: in
// (x - 0x2020..20) & ~x & 0x8080..80 the lowest flagged byte is the first one
// below 0x20 (a borrow only flags bytes above it), and bytes from 0x80 are
// never flagged. The last few bytes are taken with the eight that end at `to`,
// those before `from` set to 0x20, which flags nothing and borrows nothing.
std::size_t FirstBelowSpace(const unsigned char* bytes, std::size_t from, std::size_t to) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kSpaces = 0x2020202020202020, kHighBits = 0x8080808080808080;
    auto flags = [&](std::uint64_t x) { return (x - kSpaces) & ~x & kHighBits; };
    std::uint64_t x;
    for (; from + 8 <= to; from += 8) {
      std::memcpy(&x, bytes + from, 8);
      if (std::uint64_t flagged = flags(x)) {
        return from + static_cast<std::size_t>(std::countr_zero(flagged)) / 8;
      }
    }
    if (from == to || to < 8)
      return from == to ? to : [&] {
        while (from < to && bytes[from] >= 0x20) ++from;
        return from;
      }();
    std::memcpy(&x, bytes + to - 8, 8);
    const std::uint64_t before = ~std::uint64_t{0} >> (8 * (to - from));  // bytes before `from`
    std::uint64_t flagged = flags((x & ~before) | (kSpaces & before));
    return flagged != 0 ? to - 8 + static_cast<std::size_t>(std::countr_zero(flagged)) / 8 : to;
  }
  while (from < to && bytes[from] >= 0x20) ++from;
  return from;
}

// The end of the text of a short body whose bytes before its last are
// [body, last): the first 0 byte, or `last`; `body` (no text) when the bytes
// are no record's: a control byte, or a third 0 byte.
std::size_t ShortTextEnd(const unsigned char* bytes, std::size_t body, std::size_t last) {
#if defined(__SSE2__)
  // Sixteen bytes at a time, as bit masks of the window's 0 bytes and of its
  // bytes below 0x20; the last sixteen are those that end at `last`, which
  // lie in the file whenever `last` is 16 or more.
  static_assert(kShortBody <= 64, "the window's masks are 64 bits");
  if (last >= 16) {
    const std::size_t width = last - body;
    const __m128i controls = _mm_set1_epi8(0x1F);
    std::uint64_t below = 0, zeros = 0;
    auto take = [&](const unsigned char* at, auto place) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      below |= place(
          static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(x, controls), x))));
      zeros |=
          place(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_setzero_si128()))));
    };
    std::size_t k = 0;
    for (; k + 16 <= width; k += 16) {
      take(bytes + body + k, [k](unsigned m) { return std::uint64_t{m} << k; });
    }
    if (k < width) {
      take(bytes + last - 16, [width](unsigned m) {
        return width >= 16 ? std::uint64_t{m} << (width - 16) : std::uint64_t{m} >> (16 - width);
      });
    }
    const std::uint64_t afterFirst = zeros & (zeros - 1);  // each clears the lowest bit
    if ((below & ~zeros) != 0 || (afterFirst & (afterFirst - 1)) != 0) return body;
    return zeros != 0 ? body + static_cast<std::size_t>(std::countr_zero(zeros)) : last;
  }
#endif
  // Of the bytes below 0x20, only two 0 bytes may stand before the last.
  std::size_t first = FirstBelowSpace(bytes, body, last);
  if (first == last) return last;
  if (bytes[first] != 0) return body;
  std::size_t second = FirstBelowSpace(bytes, first + 1, last);
  if (second != last && (bytes[second] != 0 || FirstBelowSpace(bytes, second + 1, last) != last)) {
    return body;
  }
  return first;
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
  if (text.size() > 4) return false;  // most texts: none is longer
  return std::find(kExcludedTexts.begin(), kExcludedTexts.end(), text) != kExcludedTexts.end();
}

bool ReadStringRecordBody(TCmpStream& file, std::uint32_t length, tkmrec& record) {
  const std::size_t start = file.Position();
  const std::size_t body = start + 4;
  const std::size_t last = body + length - 1;  // the body's final byte, which must be 0
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.Bytes().data());
  if (bytes[last] != 0) return false;

  std::size_t textEnd = last;
  if (length <= kShortBody) {
    // Looked at directly: a bounded cost per position keeps the scan linear.
    textEnd = ShortTextEnd(bytes, body, last);
  } else {
    for (std::size_t k = 0; k < 3; ++k) {
      std::size_t special = file.NthSpecialByte(body, k, last);
      if (special == TCmpStream::npos) break;
      if (bytes[special] != 0 || k == 2) return false;  // a control byte, or a third 0
      if (k == 0) textEnd = special;
    }
  }
  if (textEnd == body) return false;

  if (IsExcludedText(std::string_view(file.Bytes().data() + body, textEnd - body))) return false;
  record = {static_cast<std::uint32_t>(start), length};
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
