#include "textfile/strings_text.h"

namespace {

constexpr char kCtrlZ = 0x1A;

}  // namespace

std::string EncodeStringsText(std::size_t count, const TTextOf& lineOf, std::size_t sizeBound) {
  std::size_t size = sizeBound;
  if (size == 0) {
    for (std::size_t i = 0; i < count; ++i) size += lineOf(i).size() + 2;
  }
  std::string out;
  out.reserve(size);  // room never written is never touched, so costs no memory
  for (std::size_t i = 0; i < count; ++i) out.append(lineOf(i)).append("\r\n", 2);
  return out;
}

TLines DecodeStringsText(TBytes bytes) {
  // A line's text is never longer than its bytes in the file, so it is written
  // back over them: `out` never passes `in`.
  std::vector<std::uint32_t> ends;
  char* b = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t in = 0, out = 0;
  while (in < size && b[in] != kCtrlZ) {
    bool cut = false;  // a 0 byte ended the text before the line end
    for (; in < size && b[in] != '\n'; ++in) {
      char c = b[in];
      if (c == '\r' || cut) continue;
      if (c == '\0') {
        cut = true;
        continue;
      }
      b[out++] = c;
    }
    if (in < size) ++in;  // past the LF
    ends.push_back(static_cast<std::uint32_t>(out));
  }
  bytes.Resize(out);
  bytes.ShrinkToFit();  // the line ends' room, and a large file's lines are held once only
  return TLines(std::move(bytes), std::move(ends));
}
