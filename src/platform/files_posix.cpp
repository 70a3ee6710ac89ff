// POSIX file layer.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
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

// The new file a replacement is writing, for a signal that interrupts it:
// a fixed buffer, so that the handler needs no memory of its own.
char pendingFile[PATH_MAX + 1];
volatile std::sig_atomic_t filePending = 0;

void RemovePendingAndEnd(int signal) {
  if (filePending != 0) ::unlink(pendingFile);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// The signals that end the program with the new file being written removed.
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

// Makes a new file of `pattern` (mkstemp) and marks it as the one being
// written. The interrupts are held off in between, so that none comes when
// the file is there and not yet marked. -1 and errno as mkstemp's.
int MakePendingFile(std::string& pattern) {
  sigset_t held, before;
  sigemptyset(&held);
  for (int signal : kInterrupts) sigaddset(&held, signal);
  ::pthread_sigmask(SIG_BLOCK, &held, &before);
  const int fd = ::mkstemp(pattern.data());
  const int code = errno;
  if (fd >= 0 && pattern.size() < sizeof pendingFile) {
    std::memcpy(pendingFile, pattern.c_str(), pattern.size() + 1);
    filePending = 1;
  }
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = code;
  return fd;
}

// Ends the mark MakePendingFile set, with the scope.
class TPendingMark {
 public:
  TPendingMark() = default;
  TPendingMark(const TPendingMark&) = delete;
  TPendingMark& operator=(const TPendingMark&) = delete;
  ~TPendingMark() { filePending = 0; }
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

// The descriptor a path names as a file: /dev/stdin, /dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N; -1 for any other path.
int DescriptorNamed(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!path.starts_with(folder)) continue;
    std::string number = path.substr(folder.size());
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string::npos) {
      return -1;
    }
    return std::stoi(number);
  }
  return -1;
}

// The file a path finally names, through every link, for a file that may not
// exist yet (a link to a file still to be made is followed too). A link to
// an open descriptor stops there: it names the descriptor, not a path. Links
// that lead round in a loop name no file: refused, as the system refuses to
// open them, so that no new file takes the place of one of the links.
std::string FollowLinks(std::string path, const std::string& shown) {
  for (int hops = 0; hops <= 40; ++hops) {
    struct stat info {};
    if (DescriptorNamed(path) >= 0) return path;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(4096, '\0');
    ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return path;
    target.resize(static_cast<std::size_t>(length));
    path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
  }
  ThrowErrno("write", shown, ELOOP);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when the descriptor `fd` is open on the file `path` names.
bool IsOpenOn(int fd, const std::string& path) {
  struct stat open {
  }, named{};
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && SameFile(open, named);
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
  if (targetExists) {
    // The file's own rights, not only its folder's: a replacement must not do
    // what writing the file could not. Root may write anything, so for it the
    // owner's write bit is what marks a file read-only.
    if (::access(path.c_str(), W_OK) != 0) ThrowErrno("write", shown, errno);
    if ((target.st_mode & S_IWUSR) == 0) ThrowErrno("write", shown, EACCES);
  }

  const std::string folder = FolderOf(path);
  std::string temporary = folder + "/.kmtools-XXXXXX";
  TPendingMark pending;
  Descriptor file(MakePendingFile(temporary));
  if (file.Get() < 0) {
    int code = errno;
    if (code == EACCES || code == EROFS || code == EPERM) {
      throw FileError("write", shown,
                      "its folder '" + folder + "' takes no new file from this user (" +
                          std::strerror(code) + "), and a file is replaced through a new one",
                      code);
    }
    ThrowErrno("write", shown, code);
  }
  try {
    WriteAll(file.Get(), bytes, shown);
    mode_t mode = targetExists ? (target.st_mode & 07777) : (0666 & ~Umask());
    if (targetExists && ::fchown(file.Get(), target.st_uid, target.st_gid) != 0) {
      throw FileError("write", shown,
                      "it belongs to another user or group, which a replacement made by this "
                      "user could not keep (" +
                          std::string(std::strerror(errno)) + ")",
                      errno);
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

// `room` bytes of `fd` from `offset`, or fewer at its end.
std::size_t ReadAt(int fd, char* into, std::size_t room, std::uint64_t offset,
                   const std::string& path) {
  for (;;) {
    ssize_t got = ::pread(fd, into, room, static_cast<off_t>(offset));
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) ThrowErrno("read", path, errno);
  }
}

// A large file on disk in parts at once; one read where it changed meanwhile.
TBytes ReadLargeFile(int fd, std::size_t size, const std::string& path) {
  std::optional<TBytes> bytes =
      ReadInParts(size, path, [&](char* into, std::size_t room, std::uint64_t offset) {
        return ReadAt(fd, into, room, offset, path);
      });
  if (bytes) return std::move(*bytes);
  if (::lseek(fd, 0, SEEK_SET) != 0) ThrowErrno("read", path, errno);
  return ReadToEnd(fd, size, path);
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
  if (size >= kReadInPartsFrom) return ReadLargeFile(file.Get(), size, path);
  return ReadToEnd(file.Get(), size, path);
}

TBytes ReadStandardInput() { return ReadToEnd(STDIN_FILENO, 0, "standard input"); }

void WriteStandardOutput(std::string_view bytes) {
  WriteAll(STDOUT_FILENO, bytes, "standard output");
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  const std::string target = FollowLinks(path, path);
  if (int fd = DescriptorNamed(target); fd >= 0) {
    // Whatever the descriptor is open on, as it is open: appended to, or written where it stands.
    struct stat info {};
    if (::fstat(fd, &info) != 0) ThrowErrno("write", path, errno);
    WriteAll(fd, bytes, path);
    return;
  }
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) {
    // Only a file that is not there is made; a path the system cannot follow is told.
    if (errno != ENOENT) ThrowErrno("write", path, errno);
    ReplaceRegularFile(target, path, bytes);
    return;
  }
  if (S_ISREG(info.st_mode)) {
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

void RemoveNewFilesOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = RemovePendingAndEnd;
  sigemptyset(&action.sa_mask);
  for (int signal : kInterrupts) ::sigaction(signal, &action, nullptr);
  // A write past the file-size limit (ulimit -f) then fails as EFBIG, and is
  // told and cleaned up as any failed write, instead of ending the process.
  ::signal(SIGXFSZ, SIG_IGN);
}

bool IsStandardInput(const std::string& path) { return IsOpenOn(STDIN_FILENO, path); }

bool IsStandardOutput(const std::string& path) { return IsOpenOn(STDOUT_FILENO, path); }

bool StandardOutputIsInput() {
  struct stat in {
  }, out{};
  return ::fstat(STDIN_FILENO, &in) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 &&
         S_ISREG(in.st_mode) && SameFile(in, out);
}

bool IsWrittenInPlace(const std::string& path) {
  std::string target;
  try {
    target = FollowLinks(path, path);
  } catch (const FileError&) {
    return false;  // a loop of links, which is not written at all
  }
  struct stat info {};
  return DescriptorNamed(target) >= 0 ||
         (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode));
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> FilesInFolder(const std::string& path) {
  DIR* folder = ::opendir(path.c_str());
  if (folder == nullptr) ThrowErrno("read the folder", path, errno);
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(folder)) {
    struct stat info {};
    // Links are followed: a link to a table is the table.
    if (::fstatat(::dirfd(folder), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode)) {
      names.emplace_back(entry->d_name);
    }
    errno = 0;
  }
  const int code = errno;
  ::closedir(folder);
  if (code != 0) ThrowErrno("read the folder", path, code);
  return names;
}

void RemoveFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return;
  ThrowErrno("remove", path, errno);
}

void MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && IsFolder(path))) return;
  ThrowErrno("make the folder", path, errno);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         SameFile(first, second);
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
