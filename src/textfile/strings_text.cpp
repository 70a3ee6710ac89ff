#include "textfile/strings_text.h"

#include "platform/file_error.h"
#include "platform/in_parts.h"
#include "textfile/codepage.h"

#include <algorithm>
#include <bit>
#include <cstring>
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

// The end of each line of b[in, size) into `ends`: the offset of its LF, or
// size for a last line without one. False for a file with a 0 byte, a CR not
// before an LF, or a line that begins with byte 26. Sixteen bytes are looked
// at a time where the processor compares sixteen at once: one pass, and no
// call a line (flatten: the compiler left the ends' push_back a call, 23
// instructions a line). A CR is checked against where the LFs are, not
// counted: the processors built for have no instruction that counts bits,
// and std::popcount was a call a block.
[[gnu::flatten]] bool FindLineEnds(const char* b, std::size_t in, std::size_t size,
                                   std::vector<std::uint32_t>& ends) {
  std::size_t at = in;  // where the line being read begins
  auto endLine = [&](std::size_t lf) {
    if (b[at] == kCtrlZ) return false;
    ends.push_back(static_cast<std::uint32_t>(lf));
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
    ends.push_back(static_cast<std::uint32_t>(size));  // a last line without LF
  }
  return true;
}

// Each line's text moved down over the line ends before it, `ends` becoming
// the texts' ends; returns their size. A short text at least sixteen bytes
// above its new place is copied as one block of sixteen: the block ends at or
// below the text's old start, so no byte still to be moved is overwritten.
std::size_t PackLines(char* b, std::size_t in, std::size_t size, std::vector<std::uint32_t>& ends) {
  std::size_t out = 0;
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
  // Room for a line per eight bytes, about what a table's texts take: it
  // grows past that only for shorter lines, and room never written costs nothing.
  ends.reserve((size - in) / 8 + 1);
  // First the line ends, to see that every CR stands before an LF.
  if (!FindLineEnds(b, in, size, ends)) {
    ends.clear();
    return false;
  }
  bytes.Resize(PackLines(b, in, size, ends));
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
