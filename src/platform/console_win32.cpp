/*
 * Converts between the program's UTF-8 and the UTF-16 that Windows consoles and command lines use.
 * Output that does not go to a console skips the conversion and stays UTF-8.
 */
#include <windows.h>
// clang-format off: shellapi.h needs windows.h first
#include <shellapi.h>
// clang-format on

#include "platform/console.h"
#include "platform/files.h"
#include "platform/wide.h"

namespace platform {

void WriteText(TStream stream, std::string_view utf8) {
  HANDLE handle = GetStdHandle(stream == TStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  const char* name = stream == TStream::Output ? "standard output" : "standard error";
  DWORD mode = 0;
  // GetConsoleMode fails for a handle that is not a console, which is how a file or pipe is told
  // apart; IsTerminal uses the same test.
  if (!GetConsoleMode(handle, &mode)) {
    if (stream == TStream::Output) {
      WriteStandardOutput(utf8);
      return;
    }
    DWORD put = 0;
    if (!utf8.empty() &&
        !WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &put, nullptr)) {
      throw FileError("write", name, "the system refused it", static_cast<int>(GetLastError()));
    }
    return;
  }
  std::wstring wide = Wide(utf8);
  DWORD written = 0;
  if (!wide.empty() &&
      !WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr)) {
    throw FileError("write", name, "the console refused it", static_cast<int>(GetLastError()));
  }
}

bool IsTerminal(TStream stream) {
  DWORD mode = 0;
  return GetConsoleMode(
             GetStdHandle(stream == TStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE),
             &mode) != 0;
}

std::vector<std::string> Arguments(int, char**) {
  int count = 0;
  // The system returns all the strings in one block, so each is copied as UTF-8 before the single
  // LocalFree releases them.
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace platform
