// POSIX file layer.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "platform/files.h"
#include "platform/read_to_end.h"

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

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("write", path, errno);
    }
    done += static_cast<std::size_t>(put);
  }
}

// The file a path finally names, through every link, for a file that may not
// exist yet (a link to a file still to be made is followed too).
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(4096, '\0');
    ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return path;
    target.resize(static_cast<std::size_t>(length));
    path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
  }
  return path;  // a loop of links: the system will say so when it is opened
}

mode_t Umask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Replaces the regular file `path`, or makes it, through a new file beside it.
void ReplaceRegularFile(const std::string& path, const std::string& shown, std::string_view bytes) {
  struct stat target {};
  bool targetExists = ::stat(path.c_str(), &target) == 0;
  // Root may write anything, so the owner's write bit is what marks a file read-only.
  if (targetExists && (target.st_mode & S_IWUSR) == 0) ThrowErrno("write", shown, EACCES);

  std::string temporary = FolderOf(path) + "/.kmtools-XXXXXX";
  Descriptor file(::mkstemp(temporary.data()));
  if (file.Get() < 0) ThrowErrno("write", shown, errno);
  try {
    WriteAll(file.Get(), bytes, shown);
    mode_t mode = targetExists ? (target.st_mode & 07777) : (0666 & ~Umask());
    if (targetExists && ::fchown(file.Get(), target.st_uid, target.st_gid) != 0) {
      mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);  // not ours to give: keep the rest
    }
    if (::fchmod(file.Get(), mode) != 0) ThrowErrno("write", shown, errno);
    if (::fsync(file.Get()) != 0) ThrowErrno("write", shown, errno);
    if (file.Close() != 0) ThrowErrno("write", shown, errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) ThrowErrno("write", shown, errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

// Reads `fd` to its end (see platform::ReadToEnd).
TBytes ReadToEnd(int fd, std::size_t expected, const std::string& path) {
  return platform::ReadToEnd(expected, path, [&](char* into, std::size_t room) -> std::size_t {
    for (;;) {
      ssize_t got = ::read(fd, into, room);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) ThrowErrno("read", path, errno);
    }
  });
}

}  // namespace

TBytes ReadWholeFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) ThrowErrno("open", path, errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) ThrowErrno("read", path, errno);
  if (S_ISDIR(info.st_mode)) ThrowErrno("open", path, EISDIR);
  std::size_t size = 0;
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    CheckFitsInMemory("read", path, static_cast<std::uint64_t>(info.st_size), 3);
    size = static_cast<std::size_t>(info.st_size);
  }
  return ReadToEnd(file.Get(), size, path);
}

TBytes ReadStandardInput() { return ReadToEnd(STDIN_FILENO, 0, "standard input"); }

void WriteStandardOutput(std::string_view bytes) {
  WriteAll(STDOUT_FILENO, bytes, "standard output");
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  const std::string target = FollowLinks(path);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
    ReplaceRegularFile(target, path, bytes);
    return;
  }
  if (S_ISDIR(info.st_mode)) ThrowErrno("write", path, EISDIR);
  if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    throw FileError("write", path,
                    "it is neither a file, a character device nor a pipe, so it is not written to",
                    EINVAL);
  }
  // A device or a pipe: there is nothing to replace, so the bytes go to it as they are.
  Descriptor device(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (device.Get() < 0) ThrowErrno("write", path, errno);
  WriteAll(device.Get(), bytes, path);
  if (device.Close() != 0) ThrowErrno("write", path, errno);
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::uint64_t MemoryAvailable() {
  std::uint64_t available = std::numeric_limits<std::uint64_t>::max();
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    available = limit.rlim_cur;
  }
  // What the system could give without taking it from others: free memory and swap.
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0, system = 0;
  bool known = false;
  while (meminfo >> key >> kilobytes) {
    if (key == "MemAvailable:" || key == "SwapFree:") {
      system += kilobytes * 1024;
      known = true;
    }
    meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return known ? std::min(available, system) : available;
}

}  // namespace platform
