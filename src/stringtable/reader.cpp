#include "stringtable/reader.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <new>
#include <system_error>
#include <thread>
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

// Files this large are scanned in parts at once, where the processor has
// more than one core; smaller ones take less time than starting a thread.
constexpr std::size_t kScanInPartsFrom = 4 << 20;
constexpr unsigned kMostParts = 8;
// A part never reaches closer to the end than this: the end is left to the
// scan that knows every record before it, which alone may find the file cut short.
constexpr std::size_t kEndLeftWhole = 64;

// What a scan begun at a part's first byte, not knowing the records before
// it, finds before it stands at or past the part's end, and where it then
// stands. A scan that knows the records before and takes one of these same
// records goes on exactly as this one did.
struct TPartScan {
  std::vector<tkmrec> records;
  std::size_t from = 0, stop = 0, end = 0;
  bool done = false;  // false: it could not run, and tells nothing
};

void ScanPart(std::string_view bytes, TPartScan& part, const std::atomic<bool>& cancelled) {
  TCmpStream file(bytes);
  file.Seek(part.from);
  bool atEnd = false;
  tkmrec record{};
  try {
    // Room enough that the vector never moves while other threads run: a
    // move gives its old pages back, which stops every thread of the process.
    part.records.reserve((part.stop - part.from) / 7 + 1);
    while (file.Position() < part.stop && !cancelled.load(std::memory_order_relaxed)) {
      SkipImpossibleLengths(file);
      if (file.Position() >= part.stop) break;
      if (ReadStringRecord(file, record, atEnd)) {
        part.records.push_back(record);
      } else {
        file.Seek(file.Position() + 4);
      }
    }
  } catch (const std::bad_alloc&) {
    return;  // the part tells nothing; the whole scan reads those bytes itself
  }
  part.end = file.Position();
  part.done = !cancelled.load();
}

// The whole scan of ScanInParts, from where it stands: the next record of
// the file, taking a part's records at once where it meets one of them.
// `parts` from the first that may still be met on.
class TJoinedScan {
 public:
  TJoinedScan(std::string_view bytes, std::uint32_t count, const std::string& path,
              std::vector<tkmrec>& records)
      : file_(bytes), count_(count), path_(path), records_(records) {}

  // Scans on until `count` records, the end of the bytes, or `until`.
  void ScanUntil(std::size_t until, std::vector<TPartScan>* parts, std::size_t firstPart) {
    bool atEnd = false;
    tkmrec record{};
    while (records_.size() != count_ && file_.Position() < until) {
      SkipImpossibleLengths(file_);
      if (ReadStringRecord(file_, record, atEnd)) {
        records_.push_back(record);
        if (parts != nullptr) TakePartAt(*parts, firstPart, record);
        continue;
      }
      if (atEnd) return;
      if (file_.Remaining() < 4) ThrowPartialWord(file_, path_);
      file_.Seek(file_.Position() + 4);
    }
  }

  // The rest of the file is trailer words.
  void CheckTrailer() const {
    if (file_.Remaining() % 4 == 0) return;
    TCmpStream cut = file_;
    cut.Seek(cut.Position() + cut.Remaining() / 4 * 4);
    ThrowPartialWord(cut, path_);
  }

 private:
  // When `record` is one a part found, that part's records after it are the
  // file's next ones: taken, up to the count, and the scan goes on from
  // where the part's scan stopped.
  void TakePartAt(std::vector<TPartScan>& parts, std::size_t& first, const tkmrec& record) {
    while (first < parts.size() && (!parts[first].done || parts[first].end <= record.start))
      ++first;
    for (std::size_t i = first; i < parts.size() && parts[i].from <= record.start; ++i) {
      if (!parts[i].done) continue;
      std::vector<tkmrec>& found = parts[i].records;
      auto at =
          std::lower_bound(found.begin(), found.end(), record.start,
                           [](const tkmrec& r, std::uint32_t start) { return r.start < start; });
      if (at == found.end() || at->start != record.start) continue;
      std::size_t room = count_ - records_.size();
      if (static_cast<std::size_t>(found.end() - (at + 1)) >= room) {
        records_.insert(records_.end(), at + 1, at + 1 + static_cast<std::ptrdiff_t>(room));
        file_.Seek(records_.back().End());
      } else {
        records_.insert(records_.end(), at + 1, found.end());
        file_.Seek(parts[i].end);
      }
      std::vector<tkmrec>().swap(found);  // its memory back at once
      first = i + 1;
      return;
    }
  }

  TCmpStream file_;
  std::size_t count_;
  const std::string& path_;
  std::vector<tkmrec>& records_;
};

}  // namespace

std::vector<tkmrec> ScanInParts(std::string_view bytes, std::uint32_t count, unsigned parts,
                                const std::string& path) {
  std::vector<tkmrec> records;
  // A record takes at least 7 bytes; to the end of a file, the room grows as found.
  if (count != kEveryRecord) records.reserve(std::min<std::size_t>(count, bytes.size() / 7));
  const std::size_t reach = bytes.size() > kEndLeftWhole ? bytes.size() - kEndLeftWhole : 0;
  std::vector<TPartScan> scans;
  for (unsigned i = 1; i < parts; ++i) {
    TPartScan part;
    part.from = bytes.size() / parts * i;
    part.stop = std::min(i + 1 < parts ? bytes.size() / parts * (i + 1) : reach, reach);
    if (part.from < part.stop) scans.push_back(std::move(part));
  }
  std::atomic<bool> cancelled{false};
  std::vector<std::thread> threads;
  auto joinAll = [&] {
    for (std::thread& thread : threads) thread.join();
    threads.clear();
  };
  try {
    for (TPartScan& part : scans) {
      threads.emplace_back([&bytes, &part, &cancelled] { ScanPart(bytes, part, cancelled); });
    }
  } catch (const std::system_error&) {
    // Fewer threads than parts: the parts without one tell nothing.
  }
  TJoinedScan scan(bytes, count, path, records);
  try {
    scan.ScanUntil(scans.empty() ? bytes.size() : scans.front().from, nullptr, 0);
  } catch (...) {
    cancelled = true;
    joinAll();
    throw;
  }
  if (records.size() == count) cancelled = true;  // the parts' records are not needed
  joinAll();
  scan.ScanUntil(bytes.size(), &scans, 0);
  scan.CheckTrailer();
  return records;
}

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
  const unsigned cores = std::min(std::thread::hardware_concurrency(), kMostParts);
  if (dynamic_cast<TNoProgress*>(&progress) != nullptr && bytes.size() >= kScanInPartsFrom &&
      cores > 1) {
    std::vector<tkmrec> records = ScanInParts(bytes, count, cores, path);
    return tkmfile(std::move(bytes), std::move(records));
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
