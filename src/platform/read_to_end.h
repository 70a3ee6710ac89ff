// How the file layer reads a file or a stream to its end, for both systems.
#pragma once

#include <cstddef>
#include <functional>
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

}  // namespace platform
