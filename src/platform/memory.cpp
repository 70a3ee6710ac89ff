/*
 * Refuses a file, by throwing, when a given multiple of its size exceeds the memory to be had.
 */
#include <string>

#include "platform/files.h"

namespace platform {

void CheckFitsInMemory(const std::string& action, const std::string& path, std::uint64_t size,
                       unsigned times) {
  std::uint64_t available = MemoryAvailable();
  // Dividing keeps a huge `size` from overflowing a product; `times` must not be 0. With 10 bytes
  // available and `times` 3, 3 passes and 4 throws.
  if (size <= available / times) return;
  constexpr std::uint64_t kMB = 1000 * 1000;
  throw FileError(action, path,
                  "it is too large for memory (" + std::to_string((size + kMB - 1) / kMB) +
                      " MB; this needs " + std::to_string(times) + " times that, and " +
                      std::to_string(available / kMB) + " MB can be had)",
                  kTooLargeForMemory);
}

}  // namespace platform
