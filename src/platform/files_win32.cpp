// Win32 file layer, on the ANSI entry points: paths and texts are in the system's
// ANSI code page, as everywhere in the program.
#include <windows.h>

#include <string>

#include "platform/files.h"

namespace platform {
namespace {

std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length != 0 ? std::string(text, length) : std::string();
  LocalFree(text);
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  if (message.empty()) message = "system error " + std::to_string(code);
  return message;
}

[[noreturn]] void ThrowSystemError(const std::string& action, const std::string& path, DWORD code) {
  throw FileError(action, path, SystemMessage(code), static_cast<int>(code));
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
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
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

std::string FolderOf(const std::string& path) {
  std::string::size_type separator = path.find_last_of("\\/");
  if (separator == std::string::npos) {
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
  }
  return path.substr(0, separator + 1);
}

}  // namespace

TBytes ReadWholeFile(const std::string& path) {
  Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) ThrowSystemError("open", path, GetLastError());
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) ThrowSystemError("read", path, GetLastError());
  if (size.QuadPart > 0x7FFFFFFF) ThrowSystemError("read", path, ERROR_NOT_ENOUGH_MEMORY);

  TBytes bytes;
  bytes.Reserve(static_cast<std::size_t>(size.QuadPart));
  const std::size_t total = static_cast<std::size_t>(size.QuadPart);
  std::size_t done = 0;
  while (done < total) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), bytes.data() + done, static_cast<DWORD>(total - done), &got,
                  nullptr)) {
      ThrowSystemError("read", path, GetLastError());
    }
    if (got == 0) break;  // the file shrank while we read it
    done += got;
  }
  bytes.Resize(done);
  return bytes;
}

void ReplaceFileContents(const std::string& path, std::string_view bytes) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    ThrowSystemError("write", path, ERROR_ACCESS_DENIED);
  }

  char temporary[MAX_PATH + 1] = {};
  if (GetTempFileNameA(FolderOf(path).c_str(), "kmt", 0, temporary) == 0) {
    ThrowSystemError("write", path, GetLastError());
  }
  Handle file(CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  auto fail = [&](DWORD code) {
    if (file.IsOpen()) file.Close();
    DeleteFileA(temporary);
    ThrowSystemError("write", path, code);
  };
  if (!file.IsOpen()) fail(GetLastError());
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD put = 0;
    if (!WriteFile(file.Get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &put,
                   nullptr)) {
      fail(GetLastError());
    }
    done += put;
  }
  if (!FlushFileBuffers(file.Get())) fail(GetLastError());
  if (!file.Close()) fail(GetLastError());
  if (!MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    fail(GetLastError());
  }
}

bool FileExists(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void LowerAnsi(std::string& text) {
  if (!text.empty()) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
}

}  // namespace platform
