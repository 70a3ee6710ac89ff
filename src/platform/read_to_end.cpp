#include "platform/read_to_end.h"

#include "platform/files.h"

namespace platform {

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
