// The one error type of the core: a file operation that failed, or a file whose
// bytes do not have the layout the operation needs. It names the file and says
// why, in words a translator can act on.
#pragma once

#include <new>
#include <stdexcept>
#include <string>

namespace platform {

// The code of a FileError for a file that does not fit in memory.
inline constexpr int kTooLargeForMemory = 12;  // ENOMEM

class FileError : public std::runtime_error {
 public:
  // `action` is what was attempted ("open", "read", "write", ...), `reason` the
  // system's message or a description of what is wrong with the file's bytes,
  // `code` the system's error number (0 when the system reported nothing).
  FileError(std::string action, std::string path, std::string reason, int code = 0);

  const std::string& Action() const { return action_; }
  const std::string& Path() const { return path_; }
  const std::string& Reason() const { return reason_; }
  int Code() const { return code_; }

 private:
  std::string action_;
  std::string path_;
  std::string reason_;
  int code_;
};

// Runs `work`, which handles the file `path`; running out of memory there
// becomes a FileError naming the file instead of ending the program.
template <class Work>
auto NamingTheFile(const std::string& action, const std::string& path, Work&& work) {
  try {
    return work();
  } catch (const std::bad_alloc&) {
    throw FileError(action, path, "it is too large for memory", kTooLargeForMemory);
  }
}

}  // namespace platform
