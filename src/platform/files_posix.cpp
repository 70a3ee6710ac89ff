// POSIX file layer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files.h"

namespace platform {
namespace {

[[noreturn]] void ThrowErrno(const std::string& action, const std::string& path, int code) {
  throw FileError(action, path, std::strerror(code), code);
}

// Closes the descriptor when the scope ends, whichever way it ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Get() const { return fd_; }
  // Closes now and reports the outcome; the destructor then does nothing.
  int Close() {
    int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

std::string FolderOf(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

TBytes ReadWholeFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) ThrowErrno("open", path, errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) ThrowErrno("read", path, errno);
  if (S_ISDIR(info.st_mode)) ThrowErrno("open", path, EISDIR);

  TBytes bytes;
  bytes.Reserve(static_cast<std::size_t>(info.st_size));
  const std::size_t size = static_cast<std::size_t>(info.st_size);
  std::size_t done = 0;
  while (done < size) {
    ssize_t got = ::read(file.Get(), bytes.data() + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("read", path, errno);
    }
    if (got == 0) break;  // the file shrank while we read it
    done += static_cast<std::size_t>(got);
  }
  bytes.Resize(done);
  return bytes;
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  struct stat target {};
  bool targetExists = ::stat(path.c_str(), &target) == 0;
  if (targetExists && S_ISDIR(target.st_mode)) ThrowErrno("write", path, EISDIR);
  // Root may write anything, so the owner's write bit is what marks a file read-only.
  if (targetExists && (target.st_mode & S_IWUSR) == 0) ThrowErrno("write", path, EACCES);

  std::string temporary = FolderOf(path) + "/.kmtools-XXXXXX";
  Descriptor file(::mkstemp(temporary.data()));
  if (file.Get() < 0) ThrowErrno("write", path, errno);

  auto fail = [&](int code) {
    ::unlink(temporary.c_str());
    ThrowErrno("write", path, code);
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(file.Get(), bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    done += static_cast<std::size_t>(put);
  }
  mode_t mode = targetExists ? (target.st_mode & 07777) : 0666 & ~[] {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
  }();
  if (::fchmod(file.Get(), mode) != 0) fail(errno);
  if (::fsync(file.Get()) != 0) fail(errno);
  if (file.Close() != 0) fail(errno);
  if (::rename(temporary.c_str(), path.c_str()) != 0) fail(errno);
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

void LowerAnsi(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

}  // namespace platform
