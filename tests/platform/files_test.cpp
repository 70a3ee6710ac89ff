/*
 * Exercises reading, replacing, removing and listing files against a real file system. Each test
 * makes a temporary folder of its own, so no state passes between tests and their order does not
 * matter. A replacement is judged twice: by reading the bytes back, and by counting the folder's
 * entries, which would show a temporary file left behind. Failures are expected as FileError,
 * whose path and action must describe what the caller asked for, and a refused write must leave
 * the old bytes. Links, modes and pipes are tried outside Windows, file marks and sharing locks on
 * Windows alone.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/file_error.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>

#include <thread>
#endif

namespace {

namespace fs = std::filesystem;

void MarkReadOnly(const std::string& path) {
  // The remove option takes just these bits away. Without it the call would set the whole mode to
  // them, leaving a file that can be written but not read.
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
}

TEST(ReadWholeFile, ReadsEveryByte) {
  TempDir dir;
  // The length is given because the bytes begin with a zero, where a plain C string would end and
  // leave nothing to test.
  std::string bytes("\0\x01\r\n\xFF", 5);
  EXPECT_EQ(platform::ReadWholeFile(dir.Write("a.cmp", bytes)), bytes);
  EXPECT_EQ(platform::ReadWholeFile(dir.Write("empty.cmp", "")), "");
}

// Files from the size read in parts at once up: each byte where it stood,
// whether or not the parts end on whole pages.
TEST(ReadWholeFile, ReadsALargeFileInPartsByteForByte) {
  TempDir dir;
  // The first size is exactly 2048 pages of 4096 bytes; the second ends 4093 bytes into a page,
  // three short of a whole one.
  for (std::size_t size : {std::size_t{8} << 20, (std::size_t{21} << 20) + 4093}) {
    std::string bytes(size, '\0');
    // Bits 13 to 20 of the product, so neighbouring bytes differ (0, 187, 119 for the first three)
    // and a part put down a few bytes off would not compare equal.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
    TBytes read = platform::ReadWholeFile(dir.Write("large.cmp", bytes));
    ASSERT_EQ(read.size(), size);
    // Compared inside EXPECT_TRUE so that a failure prints the size, not megabytes of both
    // strings.
    EXPECT_TRUE(read.View() == bytes) << size;
  }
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
  // A folder given as the file. Only the error's type is checked, since systems differ on the step
  // that refuses: Unix can open a folder for reading and then fail the read.
  EXPECT_THROW(platform::ReadWholeFile(dir.Utf8()), platform::FileError);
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
  // The longer text goes first: written over without truncation, "second" would leave "second and
  // longer".
  platform::ReplaceFileContents(path, "first, and longer");
  platform::ReplaceFileContents(path, "second");
  EXPECT_EQ(platform::ReadWholeFile(path), "second");
  EXPECT_EQ(dir.EntryCount(), 1u);
}

// On Unix a rename over a read-only file succeeds, as it needs write permission on the folder
// alone. The refusal therefore has to come from a look at the target itself.
TEST(ReplaceFileContents, RefusesAReadOnlyTargetAndLeavesIt) {
  TempDir dir;
  std::string path = dir.Write("ro.cmp", "old");
  MarkReadOnly(path);
  try {
    platform::ReplaceFileContents(path, "new");
    FAIL();
  } catch (const platform::FileError& error) {
    // The error carries the name the caller gave, not that of any temporary file.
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

TEST(RemoveFile, RemovesAFileOfAnyNameAndNamesTheOneItCannot) {
  TempDir dir;
  const std::string file = dir.Write("\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E.cmp", "t");  // "Меню.cmp"
  platform::RemoveFile(file);
  EXPECT_FALSE(platform::FileExists(file));
  platform::RemoveFile(file);  // not there: nothing to do
  EXPECT_EQ(dir.EntryCount(), 0u);
  // An empty folder, because the C and C++ library remove calls delete one on Unix; RemoveFile
  // must refuse it all the same.
  fs::create_directories(Utf8Path(dir.File("folder")));
  try {
    platform::RemoveFile(dir.File("folder"));
    ADD_FAILURE() << "a folder removed";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Action(), "remove");
    EXPECT_EQ(error.Path(), dir.File("folder"));
  }
  EXPECT_TRUE(platform::IsFolder(dir.File("folder")));
}

TEST(FilesInFolder, ListsTheFilesOfAFolderByTheirUnicodeNamesAndNoFolders) {
  TempDir dir;
  const std::string folder = dir.File("\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0");  // "Игра"
  platform::MakeFolder(folder);
  platform::MakeFolder(folder);  // there already: nothing to do
  EXPECT_TRUE(platform::IsFolder(folder));
  platform::ReplaceFileContents(folder + "/\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E.CMP", "m");
  platform::ReplaceFileContents(folder + "/a.cmp", "a");
  // A folder with a table's ending: it must be left out for what it is, whatever its name.
  platform::MakeFolder(folder + "/sub.cmp");
  std::vector<std::string> names = platform::FilesInFolder(folder);
  // A file system promises no order of listing. Sorting compares bytes as unsigned, so "a" (0x61)
  // comes before the Cyrillic name (0xD0).
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.cmp", "\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E.CMP"}));
  EXPECT_FALSE(platform::IsFolder(folder + "/a.cmp"));
}

TEST(FilesInFolder, NamesAFolderItCannotReadOrMake) {
  TempDir dir;
  const std::string missing = dir.File("missing");
  // The unary plus turns both lambdas into plain function pointers of one type, which the braced
  // list needs to be looped over.
  for (auto action : {+[](const std::string& path) { platform::FilesInFolder(path); },
                      +[](const std::string& path) { platform::MakeFolder(path + "/inner"); }}) {
    try {
      action(missing);
      ADD_FAILURE() << "no error";
    } catch (const platform::FileError& error) {
      // No closing quote is looked for, so the text fits both the missing folder and the "inner"
      // one below it.
      EXPECT_NE(std::string(error.what()).find("folder '" + missing), std::string::npos)
          << error.what();
    }
  }
  // A file is no folder to list.
  const std::string file = dir.Write("t.cmp", "x");
  EXPECT_THROW(platform::FilesInFolder(file), platform::FileError);
  EXPECT_THROW(platform::MakeFolder(file), platform::FileError);
}

TEST(IsSameFile, KnowsAFileUnderAnyNameItHas) {
  TempDir dir;
  // Equal contents on purpose: two files holding the same bytes are still not the same file.
  std::string a = dir.Write("a.cmp", "x"), b = dir.Write("b.cmp", "x");
  EXPECT_TRUE(platform::IsSameFile(a, dir.Utf8() + "/./a.cmp"));
  EXPECT_FALSE(platform::IsSameFile(a, b));
  EXPECT_FALSE(platform::IsSameFile(a, dir.File("missing.cmp")));
#ifndef _WIN32
  fs::create_symlink(Utf8Path(a), Utf8Path(dir.File("link.cmp")));
  EXPECT_TRUE(platform::IsSameFile(dir.File("link.cmp"), a));
#endif
}

TEST(FileExists, IsTrueForFilesOnly) {
  TempDir dir;
  EXPECT_TRUE(platform::FileExists(dir.Write("f.txt", "")));
  EXPECT_FALSE(platform::FileExists(dir.Utf8()));
  EXPECT_FALSE(platform::FileExists(dir.File("missing.txt")));
}

TEST(ReplaceFileContents, RefusesLinksInALoopAndLeavesThem) {
  if (!HasShell()) GTEST_SKIP() << "no shell here to make links with";
  TempDir dir;
  // Made by the shell, as Unix links: the file system library makes none under Wine.
  ProgramResult made =
      RunShell("cd " + ShellPath(dir.Utf8()) + " && ln -s b a && ln -s a b && ln -s self self");
  ASSERT_EQ(made.status, 0) << made.err;
  for (const char* looped : {"a", "b", "self"}) {
    SCOPED_TRACE(looped);
    try {
      platform::ReplaceFileContents(dir.File(looped), "new");
      ADD_FAILURE() << "written";
    } catch (const platform::FileError& error) {
      EXPECT_EQ(error.Path(), dir.File(looped));
      EXPECT_EQ(error.Action(), "write");
    }
  }
  // The links, and nothing in their place or beside them (Wine lists no looped link).
  ProgramResult links =
      RunShell("cd " + ShellPath(dir.Utf8()) + " && ls -A | wc -l && readlink a b self");
  // The count of three comes first, then where each link points: a to b, b to a, self to itself. A
  // link replaced by a file would make readlink print nothing for it.
  EXPECT_EQ(links.out, "3\nb\na\nself\n");
}

#ifndef _WIN32
TEST(ReplaceFileContents, KeepsTheModeOfTheFileItReplaces) {
  TempDir dir;
  std::string path = dir.Write("shared.cmp", "old");
  // Mode 0640 differs from the 0644 a new file gets under the common umask 022 and from mkstemp's
  // 0600, so finding it afterwards means it was carried over.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  platform::ReplaceFileContents(path, "new");
  EXPECT_EQ(fs::status(path).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(ReplaceFileContents, FollowsALinkAndReplacesTheFileItNames) {
  TempDir dir;
  std::string target = dir.Write("target.cmp", "old");
  std::string link = dir.File("link.cmp");
  // The link's text counts from the link's own folder, not from the working directory, so the
  // replacement must resolve it there.
  fs::create_symlink("target.cmp", link);  // relative, as links often are
  platform::ReplaceFileContents(link, "new");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(platform::ReadWholeFile(target), "new");
  EXPECT_EQ(dir.EntryCount(), 2u);

  std::string dangling = dir.File("dangling.cmp");
  // A link to a file that does not exist yet: the write creates that file and the link stays a
  // link.
  fs::create_symlink("made.cmp", dangling);
  platform::ReplaceFileContents(dangling, "made");
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(platform::ReadWholeFile(dir.File("made.cmp")), "made");
}

TEST(ReplaceFileContents, WritesDevicesAndPipesInPlace) {
  platform::ReplaceFileContents("/dev/null", "gone");
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // Linux fails each write to this device as if the disk were full, so the error of a write made
  // in place must reach the caller.
  EXPECT_THROW(platform::ReplaceFileContents("/dev/full", "x"), platform::FileError);

  TempDir dir;
  std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // The reader needs its own thread: opening a pipe for writing waits for a reader, and 200000
  // bytes exceed the 65536 a Linux pipe holds by default. The received text is looked at only
  // after the join.
  std::thread reader([&] { received = std::string(platform::ReadWholeFile(fifo).View()); });
  platform::ReplaceFileContents(fifo, std::string(200000, 'p'));  // more than a pipe holds
  reader.join();
  EXPECT_EQ(received, std::string(200000, 'p'));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(dir.EntryCount(), 1u);
}
#endif

#ifdef _WIN32
// Another program holding a file open, with the sharing it chose.
class OpenElsewhere {
 public:
  // The share argument is what other opens are allowed while this one lasts; 0 allows none.
  OpenElsewhere(const std::string& path, DWORD access, DWORD share)
      : handle_(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~OpenElsewhere() { CloseHandle(handle_); }
  // CreateFile reports failure by this value, not by a null handle.
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST(ReplaceFileContents, KeepsTheHiddenAndSystemMarksOfTheFileItReplaces) {
  TempDir dir;
  const DWORD kinds[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE,
                         FILE_ATTRIBUTE_NORMAL};
  // Only these two marks are compared, since Windows may set the archive mark by itself when a
  // file is written.
  const DWORD kMarks = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  for (DWORD marks : kinds) {
    SCOPED_TRACE(marks);
    std::string path = dir.Write("marked.cmp", "old");
    const std::wstring wide = Utf8Path(path).wstring();
    ASSERT_TRUE(SetFileAttributesW(wide.c_str(), marks));
    if ((GetFileAttributesW(wide.c_str()) & kMarks) != (marks & kMarks)) {
      GTEST_SKIP() << "this file system keeps no such marks";
    }
    platform::ReplaceFileContents(path, "new");
    EXPECT_EQ(platform::ReadWholeFile(path), "new");
    EXPECT_EQ(GetFileAttributesW(wide.c_str()) & kMarks, marks & kMarks);
    EXPECT_EQ(dir.EntryCount(), 1u);
    // The next round writes the same name, and Windows can deny overwriting a file still marked
    // hidden or system.
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  // A read-only one is refused, its marks and bytes as they were.
  std::string path = dir.Write("marked.cmp", "old");
  const std::wstring wide = Utf8Path(path).wstring();
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  EXPECT_THROW(platform::ReplaceFileContents(path, "new"), platform::FileError);
  EXPECT_EQ(platform::ReadWholeFile(path), "old");
  // Windows does not delete a file marked read-only, so the mark goes before the folder is cleaned
  // up.
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(ReadWholeFile, ReadsAFileAnotherProgramIsWriting) {
  TempDir dir;
  std::string path = dir.Write("busy.cmp", "data");
  // Windows checks sharing both ways: this handle permits other readers, but a reader must in turn
  // share writing, or its open fails while the writer's handle exists.
  OpenElsewhere writer(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(writer.IsOpen());
  EXPECT_EQ(platform::ReadWholeFile(path), "data");
}

TEST(ReplaceFileContents, LeavesALockedTargetAndRemovesItsNewFile) {
  TempDir dir;
  std::string path = dir.Write("locked.cmp", "old");
  {
    // The inner block ends the lock before the file is read back below, which would otherwise be
    // refused too.
    OpenElsewhere locker(path, GENERIC_READ, 0);
    ASSERT_TRUE(locker.IsOpen());
    EXPECT_THROW(platform::ReplaceFileContents(path, "new"), platform::FileError);
  }
  EXPECT_EQ(platform::ReadWholeFile(path), "old");
  EXPECT_EQ(dir.EntryCount(), 1u);
}
#endif

}  // namespace
