#include <cstdint>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "platform/bytes.h"
#include "platform/files.h"

namespace platform {

void CheckFitsInMemory(const std::string& action, const std::string& path, std::uint64_t size,
                       unsigned times) {
  std::uint64_t available = MemoryAvailable();
  if (size <= available / times) return;
  constexpr std::uint64_t kMB = 1000 * 1000;
  throw FileError(action, path,
                  "it is too large for memory (" + std::to_string((size + kMB - 1) / kMB) +
                      " MB; this needs " + std::to_string(times) + " times that, and " +
                      std::to_string(available / kMB) + " MB can be had)",
                  kTooLargeForMemory);
}

void PreferLargePages(void* block, std::size_t size) {
#if defined(MADV_HUGEPAGE)
  // Advice is given by whole pages: from the first page boundary in the block.
  constexpr std::uintptr_t kPage = 4096;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + kPage - 1) & ~(kPage - 1);
  if (first - start >= size) return;
  ::madvise(reinterpret_cast<void*>(first), size - (first - start), MADV_HUGEPAGE);
#else
  (void)block;
  (void)size;
#endif
}

}  // namespace platform
