// How the file layer reads a file or a stream to its end, for both systems.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/bytes.h"

namespace platform {

// Reads through `readSome` (which fills up to `room` bytes at `into`, returns
// how many, 0 at the end, and throws on a failure) until the end. `expected`,
// the size the system gives for a file on disk, sizes the buffer at once, so
// that such a file is read with one read; when it is 0 (a pipe, a device) the
// buffer grows as the bytes come, each time checked against memory.
TBytes ReadToEnd(std::size_t expected, const std::string& path,
                 const std::function<std::size_t(char* into, std::size_t room)>& readSome);

// A file this large is read in parts at once, a thread each, where the
// processor has the cores: most of a read is the system copying the bytes
// into fresh pages of memory, and each core copies its own part.
constexpr std::size_t kReadInPartsFrom = 8 << 20;

// Reads `size` bytes through `readAt` (which fills up to `room` bytes at
// `into` from the file's byte `offset`, returns how many, 0 at the end, and
// throws on a failure), in up to eight parts at once. Empty when the file no
// longer holds exactly `size` bytes (it changed while it was read): the
// caller then reads it again from its start, as one read.
std::optional<TBytes> ReadInParts(
    std::size_t size, const std::string& path,
    const std::function<std::size_t(char* into, std::size_t room, std::uint64_t offset)>& readAt);

}  // namespace platform
