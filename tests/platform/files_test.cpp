#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_error.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;

void MarkReadOnly(const std::string& path) {
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

TEST(ReadWholeFile, ReadsEveryByte) {
  TempDir dir;
  std::string bytes("\0\x01\r\n\xFF", 5);
  EXPECT_EQ(platform::ReadWholeFile(dir.Write("a.cmp", bytes)), bytes);
  EXPECT_EQ(platform::ReadWholeFile(dir.Write("empty.cmp", "")), "");
}

TEST(ReadWholeFile, NamesTheFileAndTheSystemsReason) {
  TempDir dir;
  std::string path = dir.File("missing.cmp");
  try {
    platform::ReadWholeFile(path);
    FAIL();
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Code(), 2);  // ENOENT and ERROR_FILE_NOT_FOUND alike
    EXPECT_EQ(error.Action(), "open");
    EXPECT_FALSE(error.Reason().empty());
    EXPECT_EQ(std::string(error.what()), "cannot open '" + path + "': " + error.Reason());
  }
  EXPECT_THROW(platform::ReadWholeFile(dir.Path().string()), platform::FileError);
}

TEST(ReadWholeFile, ReadsAFileMarkedReadOnly) {
  TempDir dir;
  std::string path = dir.Write("ro.cmp", "data");
  MarkReadOnly(path);
  EXPECT_EQ(platform::ReadWholeFile(path), "data");
}

TEST(ReplaceFileContents, CreatesAndReplacesWithNothingLeftBeside) {
  TempDir dir;
  std::string path = dir.File("out.cmp");
  platform::ReplaceFileContents(path, "first, and longer");
  platform::ReplaceFileContents(path, "second");
  EXPECT_EQ(platform::ReadWholeFile(path), "second");
  EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(ReplaceFileContents, RefusesAReadOnlyTargetAndLeavesIt) {
  TempDir dir;
  std::string path = dir.Write("ro.cmp", "old");
  MarkReadOnly(path);
  try {
    platform::ReplaceFileContents(path, "new");
    FAIL();
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Path(), path);
    EXPECT_EQ(error.Action(), "write");
  }
  EXPECT_EQ(platform::ReadWholeFile(path), "old");
  EXPECT_EQ(dir.EntryCount(), 1u);
}

TEST(ReplaceFileContents, FailsInAMissingFolderWithoutCreatingAnything) {
  TempDir dir;
  EXPECT_THROW(platform::ReplaceFileContents(dir.File("nowhere/out.cmp"), "x"),
               platform::FileError);
  EXPECT_EQ(dir.EntryCount(), 0u);
}

TEST(FileExists, IsTrueForFilesOnly) {
  TempDir dir;
  EXPECT_TRUE(platform::FileExists(dir.Write("f.txt", "")));
  EXPECT_FALSE(platform::FileExists(dir.Path().string()));
  EXPECT_FALSE(platform::FileExists(dir.File("missing.txt")));
}

TEST(LowerAnsi, LowersAsciiLetters) {
  std::string text = "ItemGen_MONO.CMP 09";
  platform::LowerAnsi(text);
  EXPECT_EQ(text, "itemgen_mono.cmp 09");
}

#ifdef _WIN32
TEST(LowerAnsi, LowersTheLettersOfTheAnsiCodePage) {
  if (GetACP() != 1251) GTEST_SKIP() << "needs the Windows-1251 code page";
  std::string text = "\xCC\xCE\xCD\xCE";  // Cyrillic capitals
  platform::LowerAnsi(text);
  EXPECT_EQ(text, "\xEC\xEE\xED\xEE");
}

// Another program holding a file open, with the sharing it chose.
class OpenElsewhere {
 public:
  OpenElsewhere(const std::string& path, DWORD access, DWORD share)
      : handle_(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~OpenElsewhere() { CloseHandle(handle_); }
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST(ReadWholeFile, ReadsAFileAnotherProgramIsWriting) {
  TempDir dir;
  std::string path = dir.Write("busy.cmp", "data");
  OpenElsewhere writer(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(writer.IsOpen());
  EXPECT_EQ(platform::ReadWholeFile(path), "data");
}

TEST(ReplaceFileContents, LeavesALockedTargetAndRemovesItsNewFile) {
  TempDir dir;
  std::string path = dir.Write("locked.cmp", "old");
  {
    OpenElsewhere locker(path, GENERIC_READ, 0);
    ASSERT_TRUE(locker.IsOpen());
    EXPECT_THROW(platform::ReplaceFileContents(path, "new"), platform::FileError);
  }
  EXPECT_EQ(platform::ReadWholeFile(path), "old");
  EXPECT_EQ(dir.EntryCount(), 1u);
}
#endif

}  // namespace
