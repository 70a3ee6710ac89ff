// The memory between runs: settings in memory, the recent files kept in them.
#include "app/settings.h"

#include <gtest/gtest.h>

namespace {

// Checks the settings store held in memory, and the recent-file list and folder helper used with
// it. The list functions take the store as an argument and keep their paths in it under numbered
// keys, so results are read both through RecentFiles and through the raw keys. Every store is
// local to its test or case, so the tests can run in any order.
TEST(MemorySettings, KeepsTextsAndNumbersByKeyEachAsItsOwnKind) {
  TMemorySettings settings;
  EXPECT_EQ(settings.Text("Folders\\Open"), std::nullopt);  // a first run
  // The bytes outside ASCII must come back exactly as they were set.
  settings.SetText("Folders\\Open", "C:\\\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0");
  settings.SetNumber("View\\Width", -40);
  EXPECT_EQ(settings.Text("Folders\\Open"), "C:\\\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0");
  EXPECT_EQ(settings.Number("View\\Width"), -40);
  // A text is no number and a number no text.
  EXPECT_EQ(settings.Number("Folders\\Open"), std::nullopt);
  EXPECT_EQ(settings.Text("View\\Width"), std::nullopt);
  settings.SetNumber("Folders\\Open", 3);  // a value of another kind replaces it
  EXPECT_EQ(settings.Number("Folders\\Open"), 3);
  settings.Remove("Folders\\Open");
  EXPECT_EQ(settings.Number("Folders\\Open"), std::nullopt);
}

TEST(MemorySettings, ThatCannotBeWrittenRememberNothingAndKeepWhatTheyHeld) {
  TMemorySettings settings;
  settings.SetText("Recent1", "a.cmp");
  // From here on each write is dropped without an exception, while reads still answer from what
  // was set before.
  settings.Writable = false;
  settings.SetText("Recent1", "b.cmp");
  settings.SetNumber("View\\Width", 7);
  settings.Remove("Recent1");
  // The list writes through the same store, so it too must stay as it was, with a.cmp alone.
  AddRecentFile(settings, "c.cmp");
  EXPECT_EQ(settings.Text("Recent1"), "a.cmp");
  EXPECT_EQ(settings.Number("View\\Width"), std::nullopt);
  EXPECT_EQ(RecentFiles(settings), std::vector<std::string>{"a.cmp"});
}

TEST(RecentFiles, AreTheLastFourMostRecentFirstEachOnce) {
  struct Case {
    const char* what;
    std::vector<std::string> opened;  // in order
    std::vector<std::string> recent;
  } cases[] = {
      {"none", {}, {}},
      {"one", {"a.cmp"}, {"a.cmp"}},
      {"the latest first", {"a.cmp", "b.cmp", "c.cmp"}, {"c.cmp", "b.cmp", "a.cmp"}},
      {"four at most",
       {"a.cmp", "b.cmp", "c.cmp", "d.cmp", "e.cmp"},
       {"e.cmp", "d.cmp", "c.cmp", "b.cmp"}},
      {"a file opened again moves up", {"a.cmp", "b.cmp", "a.cmp"}, {"a.cmp", "b.cmp"}},
      {"in any case of its letters, as Windows names it",
       {"C:\\Game\\a.cmp", "b.cmp", "c:\\game\\A.CMP"},
       {"c:\\game\\A.CMP", "b.cmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new store for each case, or the paths of the case before would still be listed.
    TMemorySettings settings;
    for (const std::string& path : c.opened) AddRecentFile(settings, path);
    EXPECT_EQ(RecentFiles(settings), c.recent);
  }
}

TEST(RecentFiles, OneTakenOffLeavesTheOthersInOrder) {
  TMemorySettings settings;
  for (const char* path : {"a.cmp", "b.cmp", "c.cmp", "d.cmp"}) AddRecentFile(settings, path);
  // The capital C still matches c.cmp, as letter case is ignored here just as it is when adding.
  RemoveRecentFile(settings, "C.cmp");
  EXPECT_EQ(RecentFiles(settings), (std::vector<std::string>{"d.cmp", "b.cmp", "a.cmp"}));
  // Three paths are left of four, so the last key must be gone rather than keep a path that has
  // moved up.
  EXPECT_EQ(settings.Text("Recent4"), std::nullopt);
  RemoveRecentFile(settings, "x.cmp");  // not among them: nothing changes
  EXPECT_EQ(RecentFiles(settings), (std::vector<std::string>{"d.cmp", "b.cmp", "a.cmp"}));
}

// Both kinds of slash separate. A file in a root keeps the root's slash, since "C:" alone would
// mean the drive's current folder on Windows, and a bare name gives an empty folder.
TEST(FolderOf, IsThePathWithoutItsFileName) {
  struct Case {
    const char* path;
    const char* folder;
  } cases[] = {
      {"C:\\Game\\Data\\itemgen.cmp", "C:\\Game\\Data"},
      {"C:\\itemgen.cmp", "C:\\"},
      {"/home/t/itemgen.cmp", "/home/t"},
      {"/itemgen.cmp", "/"},
      {"\\\\server\\share\\a.cmp", "\\\\server\\share"},
      {"itemgen.cmp", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
}

}  // namespace
