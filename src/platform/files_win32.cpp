// Win32 file layer, on the W entry points: the program holds paths as UTF-8,
// and they reach the system as UTF-16, so a name outside the ANSI code page
// opens the file it names and no other.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/read_to_end.h"
#include "platform/wide.h"

namespace platform {
namespace {

std::string SystemMessage(DWORD code) {
  wchar_t* text = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length != 0 ? Utf8(std::wstring_view(text, length)) : std::string();
  LocalFree(text);
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  if (message.empty()) message = "system error " + std::to_string(code);
  return message;
}

[[noreturn]] void ThrowSystemError(const std::string& action, const std::string& path, DWORD code) {
  // What the system's words mean for a file, where they do not say it.
  std::string reason = SystemMessage(code);
  if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) {
    reason = "it is open in another program, which lets no one else at it (" + reason + ")";
  }
  throw FileError(action, path, reason, static_cast<int>(code));
}

// The new file a replacement is writing, for an interrupting Ctrl+C: a fixed
// buffer, so that the handler needs no memory of its own.
wchar_t pendingFile[32768];
volatile LONG filePending = 0;

BOOL WINAPI RemovePending(DWORD) {
  if (filePending != 0) DeleteFileW(pendingFile);
  return FALSE;  // and the process ends as it would have
}

// Marks `path` as the new file being written, until the scope ends.
class TPendingFile {
 public:
  explicit TPendingFile(const std::wstring& path) {
    if (path.size() >= std::size(pendingFile)) return;
    path.copy(pendingFile, path.size());
    pendingFile[path.size()] = L'\0';
    InterlockedExchange(&filePending, 1);
  }
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;
  ~TPendingFile() { InterlockedExchange(&filePending, 0); }
};

// The identity of an open file on disk: its volume and index.
struct TFileId {
  bool known = false;
  bool volumeKnown = false;
  DWORD volume = 0;
  ULONGLONG index = 0;
};

// The index alone, from the system's own query: Wine gives a handle that a
// Unix shell opened (a redirected standard stream) no volume, but its index.
bool IndexOf(HANDLE file, ULONGLONG& index) {
  struct TStatus {
    LONG status;
    ULONG_PTR information;
  };
  using TQuery = LONG(WINAPI*)(HANDLE, TStatus*, void*, ULONG, int);
  constexpr int kInternalInformation = 6;  // the file's index, as a LARGE_INTEGER
  static const auto query = reinterpret_cast<TQuery>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationFile")));
  TStatus status{};
  LARGE_INTEGER number{};
  if (query == nullptr || query(file, &status, &number, sizeof number, kInternalInformation) < 0) {
    return false;
  }
  index = static_cast<ULONGLONG>(number.QuadPart);
  return true;
}

TFileId IdOf(HANDLE file) {
  TFileId id;
  if (file == INVALID_HANDLE_VALUE || file == nullptr || GetFileType(file) != FILE_TYPE_DISK) {
    return id;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(file, &info) != 0) {
    id.known = id.volumeKnown = true;
    id.volume = info.dwVolumeSerialNumber;
    id.index = (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return id;
  }
  id.known = IndexOf(file, id.index);
  return id;
}

// The same file, where both are known; the volume counts where both give one.
bool SameFile(const TFileId& a, const TFileId& b) {
  return a.known && b.known && a.index == b.index &&
         (!a.volumeKnown || !b.volumeKnown || a.volume == b.volume);
}

// Closes the handle when the scope ends, whichever way it ends.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (IsOpen()) CloseHandle(handle_);
  }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE Get() const { return handle_; }
  // Closes now and reports the outcome; the destructor then does nothing.
  bool Close() {
    BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed != 0;
  }

 private:
  HANDLE handle_;
};

// `path` as the system takes it: absolute, and in the \\?\ form that lifts the
// 260-character limit. Devices (\\.\NUL) stay as they are.
std::wstring SystemPath(const std::string& path) {
  std::wstring wide = Wide(path);
  if (wide.empty()) return wide;
  DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return wide;
  std::wstring full(length, L'\0');
  length = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  full.resize(length);
  if (full.rfind(L"\\\\?\\", 0) == 0 || full.rfind(L"\\\\.\\", 0) == 0) return full;
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::wstring FolderOf(const std::wstring& path) {
  return path.substr(0, path.find_last_of(L'\\') + 1);  // a system path always holds one
}

void WriteAll(HANDLE file, std::string_view bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD put = 0;
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!WriteFile(file, bytes.data() + done, chunk, &put, nullptr)) {
      ThrowSystemError("write", path, GetLastError());
    }
    if (put == 0) ThrowSystemError("write", path, ERROR_WRITE_FAULT);
    done += put;
  }
}

// Reads `file` to its end (see platform::ReadToEnd).
TBytes ReadToEnd(HANDLE file, std::size_t expected, const std::string& path) {
  return platform::ReadToEnd(expected, path, [&](char* into, std::size_t room) -> std::size_t {
    DWORD got = 0;
    if (!ReadFile(file, into, static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30)), &got,
                  nullptr)) {
      DWORD code = GetLastError();
      if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return 0;  // a pipe's end
      ThrowSystemError("read", path, code);
    }
    return got;
  });
}

// The device a file name stands for though it has an extension ("aux.po" is
// AUX, "nul .txt" NUL), as Windows takes it: writing there would put nothing
// in any file. Empty for any other name, and for the bare device name, which
// is the device meant (-o NUL).
std::string DeviceNamed(const std::string& path) {
  std::string name(OpenedFileName(path));
  const std::string::size_type dot = name.find('.');
  if (dot == std::string::npos) return {};
  std::string base = AsciiLowered(name.substr(0, dot));
  base.erase(base.find_last_not_of(' ') + 1);
  static const char* const kDevices[] = {"con", "prn", "aux", "nul"};
  bool device = std::find(std::begin(kDevices), std::end(kDevices), base) != std::end(kDevices);
  // COM1 to COM9 and LPT1 to LPT9, and the superscript ¹, ² and ³ as well.
  for (const char* numbered : {"com", "lpt"}) {
    if (base.size() < 4 || !base.starts_with(numbered)) continue;
    const std::string number = base.substr(3);
    device = device || (number.size() == 1 && number[0] >= '1' && number[0] <= '9') ||
             number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3";
  }
  return device ? base : std::string();
}

void RefuseADeviceName(const std::string& path) {
  if (std::string device = DeviceNamed(path); !device.empty()) {
    for (char& c : device) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    throw FileError("write", path,
                    "Windows takes the name " + device +
                        " with any extension for a device, not a file; choose another name",
                    ERROR_INVALID_NAME);
  }
}

// A target whose attributes the system does not give: only one that is not
// there is made. Any other reason (links in a loop, say) is told, lest the new
// file take the place of what the path could not reach.
void RefuseAPathNotFollowed(const std::string& path) {
  DWORD code = GetLastError();
  if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) {
    ThrowSystemError("write", path, code);
  }
}

// Gives the new file the target's hidden, system and not-indexed marks, as
// a replacement keeps its mode on POSIX (read-only is refused before).
void KeepMarks(const std::wstring& replacement, DWORD attributes, const std::string& path) {
  constexpr DWORD kKept =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  if ((attributes & kKept) == 0) return;
  if (!SetFileAttributesW(replacement.c_str(), (attributes & kKept) | FILE_ATTRIBUTE_ARCHIVE)) {
    ThrowSystemError("write", path, GetLastError());
  }
}

// A name for the new file beside `target` that no other file has.
std::wstring NewFileBeside(const std::wstring& target, HANDLE& created) {
  static unsigned counter = 0;
  for (;;) {
    std::wstring name = FolderOf(target) + L".kmtools-" + std::to_wstring(GetCurrentProcessId()) +
                        L"-" + std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(++counter);
    created = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return name;
  }
}

// The identity of the file `path` names; none for one that is not there.
TFileId IdOfFile(const std::string& path) {
  Handle file(CreateFileW(SystemPath(path).c_str(), 0,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return IdOf(file.Get());
}

// A device (NUL, COM1) or a pipe: there is nothing to replace, so the
// bytes go to it as they are. False, with nothing written, for anything else.
bool WroteToADevice(const std::wstring& target, const std::string& path, std::string_view bytes) {
  Handle existing(CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!existing.IsOpen() || GetFileType(existing.Get()) == FILE_TYPE_DISK) return false;
  WriteAll(existing.Get(), bytes, path);
  if (!existing.Close()) ThrowSystemError("write", path, GetLastError());
  return true;
}

// The attributes of the file to be replaced (INVALID_FILE_ATTRIBUTES for a
// new one), after refusing a folder, a read-only file, one whose own rights
// keep it from being written or that another program holds.
DWORD RefuseWhatCannotBeReplaced(const std::wstring& target, const std::string& path) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    RefuseAPathNotFollowed(path);
    return attributes;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    throw FileError("write", path, "it is a folder", ERROR_ACCESS_DENIED);
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    throw FileError("write", path, "it is marked read-only", ERROR_ACCESS_DENIED);
  }
  // The file's own rights (its ACL), and whether another program holds it.
  Handle existing(CreateFileW(target.c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!existing.IsOpen()) ThrowSystemError("write", path, GetLastError());
  return attributes;
}

}  // namespace

TBytes ReadWholeFile(const std::string& path) {
  Handle file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) ThrowSystemError("open", path, GetLastError());
  std::size_t size = 0;
  if (GetFileType(file.Get()) == FILE_TYPE_DISK) {
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(file.Get(), &length)) ThrowSystemError("read", path, GetLastError());
    CheckFitsInMemory("read", path, static_cast<std::uint64_t>(length.QuadPart), 3);
    size = static_cast<std::size_t>(length.QuadPart);
  }
  return ReadToEnd(file.Get(), size, path);
}

TBytes ReadStandardInput() {
  return ReadToEnd(GetStdHandle(STD_INPUT_HANDLE), 0, "standard input");
}

void WriteStandardOutput(std::string_view bytes) {
  WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), bytes, "standard output");
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  RefuseADeviceName(path);
  const std::wstring target = SystemPath(path);
  if (WroteToADevice(target, path, bytes)) return;
  const DWORD attributes = RefuseWhatCannotBeReplaced(target, path);

  HANDLE created = INVALID_HANDLE_VALUE;
  const std::wstring temporary = NewFileBeside(target, created);
  Handle file(created);
  if (!file.IsOpen()) ThrowSystemError("write", path, GetLastError());
  TPendingFile pending(temporary);
  try {
    WriteAll(file.Get(), bytes, path);
    if (!FlushFileBuffers(file.Get())) ThrowSystemError("write", path, GetLastError());
    if (!file.Close()) ThrowSystemError("write", path, GetLastError());
    if (attributes != INVALID_FILE_ATTRIBUTES) KeepMarks(temporary, attributes, path);
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      DWORD code = GetLastError();
      if (code == ERROR_ACCESS_DENIED) {
        throw FileError("write", path,
                        "it is open in another program, which keeps it from being replaced (" +
                            SystemMessage(code) + ")",
                        static_cast<int>(code));
      }
      ThrowSystemError("write", path, code);
    }
  } catch (...) {
    if (file.IsOpen()) file.Close();
    DeleteFileW(temporary.c_str());
    throw;
  }
}

void RemoveNewFilesOnInterrupt() { SetConsoleCtrlHandler(RemovePending, TRUE); }

bool IsStandardInput(const std::string& path) {
  return SameFile(IdOf(GetStdHandle(STD_INPUT_HANDLE)), IdOfFile(path));
}

bool IsStandardOutput(const std::string& path) {
  return SameFile(IdOf(GetStdHandle(STD_OUTPUT_HANDLE)), IdOfFile(path));
}

bool StandardOutputIsInput() {
  return SameFile(IdOf(GetStdHandle(STD_INPUT_HANDLE)), IdOf(GetStdHandle(STD_OUTPUT_HANDLE)));
}

bool IsWrittenInPlace(const std::string& path) {
  Handle file(CreateFileW(SystemPath(path).c_str(), 0,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return file.IsOpen() && GetFileType(file.Get()) != FILE_TYPE_DISK;
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::string> FilesInFolder(const std::string& path) {
  std::wstring pattern = SystemPath(path);
  if (pattern.empty() || pattern.back() != L'\\') pattern += L'\\';
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((pattern + L'*').c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) ThrowSystemError("read the folder", path, GetLastError());
  std::vector<std::string> names;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      names.push_back(Utf8(found.cFileName));
    }
  } while (FindNextFileW(search, &found));
  const DWORD code = GetLastError();
  FindClose(search);
  if (code != ERROR_NO_MORE_FILES) ThrowSystemError("read the folder", path, code);
  return names;
}

void RemoveFile(const std::string& path) {
  if (DeleteFileW(SystemPath(path).c_str())) return;
  const DWORD code = GetLastError();
  if (code == ERROR_FILE_NOT_FOUND) return;
  ThrowSystemError("remove", path, code);
}

void MakeFolder(const std::string& path) {
  if (CreateDirectoryW(SystemPath(path).c_str(), nullptr)) return;
  const DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS && IsFolder(path)) return;
  ThrowSystemError("make the folder", path, code);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  return SameFile(IdOfFile(a), IdOfFile(b));
}

std::uint64_t MemoryAvailable() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return UINT64_MAX;
  // A 32-bit process runs out of address space (2 GB) long before memory.
  return std::min<std::uint64_t>(status.ullAvailVirtual, status.ullAvailPageFile);
}

}  // namespace platform
