#include "textfile/strings_text.h"

#include "platform/file_error.h"
#include "platform/in_parts.h"
#include "textfile/codepage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

namespace {

// This many lines or more are encoded in parts at once, a thread each: the
// copy of each text into the file's buffer is most of an export's time.
constexpr std::size_t kEncodeInPartsFrom = 1 << 17;
constexpr unsigned kMostEncodeParts = 8;

// The same bytes as one pass gives: each part's size first, then each part
// copied to its own place. The buffer is not zeroed: each thread is the first
// to touch its part's fresh pages, and takes their faults itself. lineOf is
// called twice a line, from several threads at once.
TBytes EncodeInParts(std::size_t count, const TTextOf& lineOf, unsigned parts) {
  auto first = [&](unsigned part) { return count / parts * part; };
  auto end = [&](unsigned part) { return part + 1 == parts ? count : first(part + 1); };
  std::vector<std::size_t> at(parts + 1, 0);
  platform::RunInParts(parts, [&](unsigned part) {
    std::size_t size = 0;
    for (std::size_t i = first(part); i < end(part); ++i) size += lineOf(i).size() + 2;
    at[part + 1] = size;
  });
  for (unsigned part = 0; part < parts; ++part) at[part + 1] += at[part];
  TBytes out;
  out.Reserve(at[parts]);
  out.Resize(at[parts]);
  platform::RunInParts(parts, [&](unsigned part) {
    char* into = out.data() + at[part];
    for (std::size_t i = first(part); i < end(part); ++i) {
      std::string_view line = lineOf(i);
      std::memcpy(into, line.data(), line.size());
      into += line.size();
      *into++ = '\r';
      *into++ = '\n';
    }
  });
  return out;
}

}  // namespace

TBytes EncodeStringsText(std::size_t count, const TTextOf& lineOf, std::size_t sizeBound) {
  const unsigned parts = platform::PartsFor(count, kEncodeInPartsFrom / 2, kMostEncodeParts);
  if (count >= kEncodeInPartsFrom && parts > 1) return EncodeInParts(count, lineOf, parts);
  std::size_t size = sizeBound;
  if (size == 0) {
    for (std::size_t i = 0; i < count; ++i) size += lineOf(i).size() + 2;
  }
  TBytes out;
  out.Reserve(size);  // room never written is never touched, so costs no memory
  for (std::size_t i = 0; i < count; ++i) {
    out.Append(lineOf(i));
    out.Append("\r\n");
  }
  return out;
}

namespace {

// This many bytes of lines or more are read in parts at once, a thread each.
constexpr std::size_t kLinesInPartsFrom = 4 << 20;
constexpr unsigned kMostLinesParts = 8;

// How many LFs b[from, to) holds. Sixteen bytes are looked at a time where
// the processor compares sixteen at once, each byte of a block counting its
// LFs for up to 255 blocks before they are added up.
std::size_t CountLfs(const char* b, std::size_t from, std::size_t to) {
  std::size_t count = 0, at = from;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
  while (to - at >= 16) {
    __m128i counts = zero;
    const std::size_t blocks = std::min<std::size_t>((to - at) / 16, 255);
    for (std::size_t k = 0; k < blocks; ++k, at += 16) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, lf));  // a match is -1
    }
    const __m128i sums = _mm_sad_epu8(counts, zero);  // each half's bytes added up
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (; at < to; ++at) count += b[at] == '\n';
  return count;
}

// The end of each line of b[in, size) into `ends` on: the offset of its LF,
// or size for a last line without one; there is room for each. False for a
// file with a 0 byte, a CR not before an LF, or a line that begins with byte
// 26. Sixteen bytes are looked at a time where the processor compares
// sixteen at once: one pass, and no call a line. A CR is checked against
// where the LFs are, not counted: the processors built for have no
// instruction that counts bits, and std::popcount was a call a block.
bool FindLineEnds(const char* b, std::size_t in, std::size_t size, std::uint32_t* ends) {
  std::size_t at = in;  // where the line being read begins
  auto endLine = [&](std::size_t lf) {
    if (b[at] == kCtrlZ) return false;
    *ends++ = static_cast<std::uint32_t>(lf);
    at = lf + 1;
    return true;
  };
  std::size_t block = in;
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
  for (; size - block >= 16; block += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + block));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)) != 0) return false;
    auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
    // A CR whose next byte, in this block or (the last's) the next, is no LF.
    const bool nextIsLf = size - block > 16 && b[block + 16] == '\n';
    auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)));
    if ((crs & ~((found >> 1) | (nextIsLf ? 0x8000u : 0u))) != 0) return false;
    for (; found != 0; found &= found - 1) {
      if (!endLine(block + static_cast<std::size_t>(std::countr_zero(found)))) return false;
    }
  }
#endif
  for (; block < size; ++block) {
    if (b[block] == 0) return false;
    if (b[block] == '\r' && (block + 1 == size || b[block + 1] != '\n')) return false;
    if (b[block] == '\n' && !endLine(block)) return false;
  }
  if (at < size) {
    if (b[at] == kCtrlZ) return false;
    *ends = static_cast<std::uint32_t>(size);  // a last line without LF
  }
  return true;
}

// FindLineEnds of b[in, size), size > in, with `ends` made as large as the
// lines are many: a large file's in parts at once, each from a line's start.
bool FindLineEndsInParts(const char* b, std::size_t in, std::size_t size,
                         std::vector<std::uint32_t>& ends) {
  const unsigned parts =
      size - in < kLinesInPartsFrom
          ? 1
          : platform::PartsFor(size - in, kLinesInPartsFrom / 2, kMostLinesParts);
  // Part p's bytes [start[p], start[p + 1]), each but the last ending in an LF.
  std::vector<std::size_t> start(parts + 1, size), first(parts + 1, 0);
  start[0] = in;
  for (unsigned part = 1; part < parts; ++part) {
    const std::size_t from = std::max(start[part - 1], in + (size - in) / parts * part);
    const void* lf = std::memchr(b + from, '\n', size - from);
    start[part] =
        lf == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(lf) - b) + 1;
  }
  platform::RunInParts(
      parts, [&](unsigned part) { first[part + 1] = CountLfs(b, start[part], start[part + 1]); });
  for (unsigned part = 0; part < parts; ++part) first[part + 1] += first[part];
  ends.resize(first[parts] + (b[size - 1] != '\n'));  // and a last line without LF
  std::vector<char> found(parts, 0);
  platform::RunInParts(parts, [&](unsigned part) {
    found[part] = FindLineEnds(b, start[part], start[part + 1], ends.data() + first[part]);
  });
  return std::all_of(found.begin(), found.end(), [](char ok) { return ok != 0; });
}

// Each line's text moved down over the line ends before it, to `out` on, the
// lines' ends becoming the texts' ends; returns where the texts end. A short
// text at least sixteen bytes above its new place, with sixteen bytes of the
// lines' room from its start, is copied as one block of sixteen: the block
// ends at or below the text's old start, so no byte still to be moved is
// overwritten.
std::size_t PackLines(char* b, std::size_t out, std::size_t in, std::size_t size,
                      std::span<std::uint32_t> ends) {
  for (std::uint32_t& end : ends) {
    std::size_t text = end < size && end > in && b[end - 1] == '\r' ? end - 1 : end;
    const std::size_t length = text - in;
    if (length <= 16 && in - out >= 16 && size - in >= 16) {
      char block[16];
      std::memcpy(block, b + in, sizeof block);
      std::memcpy(b + out, block, sizeof block);
    } else {
      std::memmove(b + out, b + in, length);
    }
    out += length;
    in = end + std::size_t{1};
    end = static_cast<std::uint32_t>(out);
  }
  return out;
}

// PackLines of the lines from b[in] on, the ends of b[in, size): a large
// file's in parts at once. Each part packs its lines within its own bytes,
// at their start; then, in order, each part's texts are moved down to follow
// the part's before, and its ends with them.
std::size_t PackLinesInParts(char* b, std::size_t in, std::size_t size,
                             std::vector<std::uint32_t>& ends) {
  const std::size_t count = ends.size();
  const unsigned parts = platform::PartsFor(size - in, kLinesInPartsFrom / 2, kMostLinesParts);
  if (size - in < kLinesInPartsFrom || parts < 2) return PackLines(b, 0, in, size, ends);
  // Part p's lines [line[p], line[p + 1]), bytes [start[p], start[p + 1]).
  std::vector<std::size_t> line(parts + 1), start(parts + 1), packed(parts);
  for (unsigned part = 0; part < parts; ++part) {
    line[part] = count / parts * part;
    start[part] = line[part] == 0 ? in : ends[line[part] - 1] + std::size_t{1};
  }
  line[parts] = count;
  start[parts] = size;
  auto linesOf = [&](unsigned part) {
    return std::span(ends).subspan(line[part], line[part + 1] - line[part]);
  };
  platform::RunInParts(parts, [&](unsigned part) {
    packed[part] =
        PackLines(b, part == 0 ? 0 : start[part], start[part], start[part + 1], linesOf(part));
  });
  std::vector<std::size_t> shift(parts, 0);
  std::size_t out = packed[0];
  for (unsigned part = 1; part < parts; ++part) {
    const std::size_t length = packed[part] - start[part];
    std::memmove(b + out, b + start[part], length);
    shift[part] = start[part] - out;
    out += length;
  }
  platform::RunInParts(parts, [&](unsigned part) {
    for (std::uint32_t& end : linesOf(part)) end -= static_cast<std::uint32_t>(shift[part]);
  });
  return out;
}

// The lines of a file that holds nothing to drop: no 0 byte, no CR but those
// ending lines, no line beginning with byte 26. The text of each is moved
// over the line ends before it. Returns false, with the bytes untouched, for
// any other file.
bool DecodePlainLines(TBytes& bytes, std::size_t in, std::vector<std::uint32_t>& ends) {
  char* b = bytes.data();
  const std::size_t size = bytes.size();
  if (in == size) {  // no lines at all
    bytes.Resize(0);
    return true;
  }
  // First the line ends, to see that every CR stands before an LF.
  if (!FindLineEndsInParts(b, in, size, ends)) {
    ends.clear();
    return false;
  }
  bytes.Resize(PackLinesInParts(b, in, size, ends));
  return true;
}

// Where the texts begin: past a UTF-8 byte order mark (one rule for all
// formats), which is told.
std::size_t PastByteOrderMark(const TBytes& bytes, const std::string& path, TFindings& findings) {
  if (ByteOrderMarkOf(bytes.View(), true) != TByteOrderMark::Utf8) return 0;
  findings.push_back({TFindingKind::ByteOrderMark, 1,
                      "'" + path +
                          "' begins with a UTF-8 byte order mark, so it is a UTF-8 file: the "
                          "mark was dropped and the texts were taken as they stand; import it "
                          "as UTF-8 text to have them converted"});
  return kUtf8Mark.size();
}

// A file with something to drop, read byte by byte. A line's text is never
// longer than its bytes in the file, so it is written back over them: `out`
// never passes `in`.
struct TDroppingRead {
  char* b;
  std::size_t size, in, out = 0;
  std::vector<std::uint32_t>& ends;
  TFindings& findings;
  std::size_t loneCrs = 0;  // CRs that stand before no LF
  bool sawLf = false;

  // The line from `in` to its LF or the end: a CR before the LF is dropped,
  // and a 0 byte ends the text (told).
  void Line() {
    bool cut = false;         // a 0 byte ended the text before the line end
    std::size_t dropped = 0;  // the bytes after it, line end aside
    for (; in < size && b[in] != '\n'; ++in) {
      char c = b[in];
      if (c == '\r') {
        if (in + 1 == size || b[in + 1] != '\n') ++loneCrs;
      } else if (cut) {
        ++dropped;
      } else if (c == '\0') {
        cut = true;
      } else {
        b[out++] = c;
      }
    }
    if (cut) TellCut(dropped);
    if (in < size) {
      ++in;  // past the LF
      sawLf = true;
    }
    ends.push_back(static_cast<std::uint32_t>(out));
  }

  void TellCut(std::size_t dropped) {
    std::string line = std::to_string(ends.size() + 1);
    findings.push_back(
        {TFindingKind::Told, ends.size() + 1,
         dropped == 0
             ? "line " + line + " ends in a 0 byte, which no text can hold: it is dropped"
             : "line " + line +
                   " holds a 0 byte, which no text can hold: the line is cut there, "
                   "and " +
                   Counted(dropped, "byte after it is", "bytes after it are") + " not imported"});
  }

  // Every line up to a byte 26 that begins one, and what ended the text early.
  void Lines(const std::string& path) {
    while (in < size && b[in] != kCtrlZ) Line();
    if (in < size) {
      std::size_t line = ends.size() + 1;
      findings.push_back(
          {TFindingKind::Told, line,
           "the text ends at byte 26 at the start of line " + std::to_string(line) + ": " +
               Counted(size - in - 1, "byte after it is", "bytes after it are") + " not read"});
    }
    if (loneCrs != 0 && !sawLf) {
      findings.push_back({TFindingKind::Told, 0,
                          "'" + path +
                              "' ends its lines with CR alone (old Mac line ends) and has no LF, "
                              "so all of it was read as one line"});
    }
  }
};

}  // namespace

TLines DecodeStringsText(TBytes bytes, const std::string& path, TFindings& findings) {
  if (std::uint64_t{bytes.size()} >= std::uint64_t{1} << 32) {
    throw platform::FileError("read", path,
                              "it is 4 GiB or larger, more than the texts of a table can be");
  }
  std::vector<std::uint32_t> ends;
  const std::size_t in = PastByteOrderMark(bytes, path, findings);
  // Held as read: the line ends' room (a tenth or so) is not worth a copy.
  if (DecodePlainLines(bytes, in, ends)) return TLines(std::move(bytes), std::move(ends));
  TDroppingRead read{bytes.data(), bytes.size(), in, 0, ends, findings};
  read.Lines(path);
  bytes.Resize(read.out);
  bytes.ShrinkToFit();  // the line ends' room, and a large file's lines are held once only
  return TLines(std::move(bytes), std::move(ends));
}

TWritten WriteStringsText(const TExportTexts& texts, const TTextOptions&) {
  return EncodeStringsText(texts.count, texts.lineOf, texts.sizeBound);
}

TLines ReadStringsText(TBytes bytes, const std::string& path, const TTextOptions&,
                       TFindings& findings) {
  return DecodeStringsText(std::move(bytes), path, findings);
}
