#include "stringtable/reader.h"

#include <algorithm>
#include <bit>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/files.h"
#include "stringtable/record.h"

namespace {

[[noreturn]] void ThrowPartialWord(const TCmpStream& file, const std::string& path) {
  std::size_t left = file.Remaining();
  throw platform::FileError("read", path,
                            "it ends in " +
                                (left == 1 ? std::string("1 byte that does not")
                                           : std::to_string(left) + " bytes that do not") +
                                " make a whole 32-bit word; the file does not fit the chosen kind");
}

// Moves past the words at the stream's position whose length field no string
// record can have: below 3, or reaching past the end of the file. Four at a
// time where the processor compares four at once, so that the run of words
// between records costs one branch, not one a word. Returns how many it passed.
std::size_t SkipImpossibleLengths(TCmpStream& file) {
  std::size_t skipped = 0;
#if defined(__SSE2__)
  const __m128i bias = _mm_set1_epi32(static_cast<int>(0x80000000u));
  const __m128i three = _mm_set1_epi32(3);
  const __m128i lanes = _mm_set_epi32(12, 8, 4, 0);
  // Length L at offset 4j is possible when L - 3 <= remaining - 4j - 7, unsigned.
  while (file.Remaining() >= 16 + 7) {
    const char* at = file.Bytes().data() + file.Position();
    __m128i lengths = _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), three);
    __m128i limits = _mm_sub_epi32(_mm_set1_epi32(static_cast<int>(file.Remaining() - 7)), lanes);
    __m128i impossible = _mm_cmpgt_epi32(_mm_xor_si128(lengths, bias), _mm_xor_si128(limits, bias));
    unsigned possible = ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(impossible))) & 0xF;
    if (possible != 0) {
      unsigned first = static_cast<unsigned>(std::countr_zero(possible));
      file.Seek(file.Position() + 4 * first);
      return skipped + first;
    }
    file.Seek(file.Position() + 16);
    skipped += 4;
  }
#endif
  (void)file;
  return skipped;
}

// The scan, for any progress and any receiver of records. With TNoProgress
// it calls no progress at all, so the loop over the words keeps to registers.
template <class Progress, class Found>
void Scan(std::string_view bytes, std::uint32_t count, Progress& progress, const std::string& path,
          Found&& found) {
  constexpr bool kQuiet = std::is_same_v<Progress, TNoProgress>;
  TCmpStream file(bytes);
  if constexpr (!kQuiet) {
    progress.SetPosition(0);
    progress.SetRange(count == kEveryRecord ? static_cast<std::uint32_t>(bytes.size() / 4) : count);
  }

  bool atEnd = false;
  tkmrec record{};
  for (std::uint32_t n = 0; n != count; ++n) {
    for (;;) {
      if constexpr (kQuiet) SkipImpossibleLengths(file);
      if (ReadStringRecord(file, record, atEnd) || atEnd) break;
      if (file.Remaining() < 4) ThrowPartialWord(file, path);
      file.Seek(file.Position() + 4);
      if constexpr (!kQuiet) progress.Step();
    }
    if (atEnd) return;
    found(record);
  }
  // The rest of the file is trailer words.
  if (file.Remaining() % 4 != 0) {
    file.Seek(file.Position() + file.Remaining() / 4 * 4);
    ThrowPartialWord(file, path);
  }
}

template <class Found>
void ScanWithAnyProgress(std::string_view bytes, std::uint32_t count, TProgress& progress,
                         const std::string& path, Found&& found) {
  if (auto* quiet = dynamic_cast<TNoProgress*>(&progress))
    return Scan(bytes, count, *quiet, path, found);
  Scan(bytes, count, progress, path, found);
}

}  // namespace

void ScanStringTable(std::string_view bytes, std::uint32_t count, TProgress& progress,
                     const std::string& path, const std::function<void(const tkmrec&)>& found) {
  ScanWithAnyProgress(bytes, count, progress, path, found);
}

tkmfile ParseStringTable(TBytes bytes, std::uint32_t count, TProgress& progress,
                         const std::string& path) {
  if constexpr (sizeof(std::size_t) > 4) {  // a 32-bit program cannot hold such a file
    if (bytes.size() > 0xFFFFFFFFu) {
      throw platform::FileError("read", path,
                                "it is larger than 4 GiB, more than a .cmp table can be: its "
                                "length fields and the game count in 32 bits");
    }
  }
  std::vector<tkmrec> records;
  // A record takes at least 7 bytes; to the end of a file, the room grows as found.
  if (count != kEveryRecord) records.reserve(std::min<std::size_t>(count, bytes.size() / 7));
  ScanWithAnyProgress(bytes, count, progress, path,
                      [&records](const tkmrec& record) { records.push_back(record); });
  return tkmfile(std::move(bytes), std::move(records));
}

void LoadStringTable(const std::string& fileName, std::uint32_t count, tkmfile& records,
                     tkmendrec& trailer, TProgress& progress, platform::TFileAccess& files) {
  const std::string shown = files.Shown(fileName, true);
  tkmfile table = platform::NamingTheFile("read", shown, [&] {
    return ParseStringTable(files.Read(fileName), count, progress, shown);
  });
  records = std::move(table);
  trailer = records.Trailer();
}
