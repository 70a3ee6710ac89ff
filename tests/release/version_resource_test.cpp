// What Windows shows in the programs' file properties: the product, its
// version (the project's one version) and what each program is.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/wide.h"
#include "support/run_program.h"
#include "version.h"

namespace {

// Gives "(none)" both when the file yields no version data and when it lacks the string, so a
// failed lookup shows up as a plain mismatch in the test below.
std::string VersionString(const std::string& program, const wchar_t* name) {
  std::wstring path = platform::Wide(program);
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<char> data(size);
  if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return "(none)";
  void* value = nullptr;
  UINT length = 0;
  // The block is picked by language and code page in hex, 0409 and 04E3 (1251); strings stored
  // under another pair are not found.
  std::wstring key = std::wstring(L"\\StringFileInfo\\041904E3\\") + name;
  if (!VerQueryValueW(data.data(), key.c_str(), &value, &length) || length == 0) return "(none)";
  return platform::Utf8(static_cast<const wchar_t*>(value));
}

TEST(VersionResource, NamesTheProductAndItsVersion) {
  // The + 1 keeps the final backslash; a path without one gives npos + 1, which is 0, and so an
  // empty folder.
  std::string folder = KmcmpProgram().substr(0, KmcmpProgram().rfind('\\') + 1);
  for (const char* program : {"kmtools.exe", "kmcmp.exe"}) {
    SCOPED_TRACE(program);
    EXPECT_EQ(VersionString(folder + program, L"ProductName"), "kmtools");
    EXPECT_EQ(VersionString(folder + program, L"ProductVersion"), KMTOOLS_VERSION);
    EXPECT_EQ(VersionString(folder + program, L"FileVersion"), KMTOOLS_VERSION);
    EXPECT_EQ(VersionString(folder + program, L"OriginalFilename"), program);
    EXPECT_NE(VersionString(folder + program, L"FileDescription").find("Kelmaris"),
              std::string::npos);
  }
}

}  // namespace
