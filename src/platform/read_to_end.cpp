#include "platform/read_to_end.h"

#include <algorithm>
#include <vector>

#include "platform/files.h"
#include "platform/in_parts.h"

namespace platform {
namespace {

constexpr unsigned kMostReadParts = 8;

// Fills [from, to) of `bytes` from the same offsets of the file. False when
// the file ended first.
bool ReadPart(
    char* bytes, std::size_t from, std::size_t to,
    const std::function<std::size_t(char* into, std::size_t room, std::uint64_t offset)>& readAt) {
  while (from < to) {
    std::size_t got = readAt(bytes + from, to - from, from);
    if (got == 0) return false;
    from += got;
  }
  return true;
}

}  // namespace

std::optional<TBytes> ReadInParts(
    std::size_t size, const std::string& path,
    const std::function<std::size_t(char* into, std::size_t room, std::uint64_t offset)>& readAt) {
  CheckFitsInMemory("read", path, size, 3);
  TBytes bytes;
  bytes.Reserve(size);
  const unsigned parts = PartsFor(size, kReadInPartsFrom / 2, kMostReadParts);
  const std::size_t step = (size / parts + 4095) / 4096 * 4096;  // whole pages each
  std::vector<char> whole(parts, 0);
  RunInParts(parts, [&](unsigned i) {
    std::size_t from = std::min(size, step * i);
    std::size_t to = i + 1 == parts ? size : std::min(size, step * (i + 1));
    whole[i] = ReadPart(bytes.data(), from, to, readAt);
  });
  char more = 0;
  if (std::count(whole.begin(), whole.end(), 0) != 0 || readAt(&more, 1, size) != 0)
    return std::nullopt;
  bytes.Resize(size);
  return bytes;
}

TBytes ReadToEnd(std::size_t expected, const std::string& path,
                 const std::function<std::size_t(char* into, std::size_t room)>& readSome) {
  constexpr std::size_t kFirstRoom = 64 * 1024;
  TBytes bytes;
  bytes.Reserve(expected != 0 ? expected : kFirstRoom);
  for (;;) {
    char spill[4096];
    const bool full = bytes.size() == bytes.Capacity();
    // When full, a small read tells whether there is more before the buffer grows.
    std::size_t got = full ? readSome(spill, sizeof spill)
                           : readSome(bytes.data() + bytes.size(), bytes.Capacity() - bytes.size());
    if (got == 0) break;  // the end, or a file that shrank while it was read
    if (!full) {
      bytes.Resize(bytes.size() + got);
      continue;
    }
    CheckFitsInMemory("read", path, 2 * std::uint64_t{bytes.size()}, 3);
    bytes.Reserve(2 * bytes.size());
    bytes.Append(std::string_view(spill, got));
  }
  return bytes;
}

}  // namespace platform
