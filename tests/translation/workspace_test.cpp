// A workspace of a game's tables: a folder opened whole, each table of the
// kind its name tells, found by its name in any case of its Latin letters;
// the tables changed told; every changed table saved, or none when one
// cannot be written, each file then as it was.
#include "translation/workspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/files.h"
#include "stringtable/reader.h"
#include "support/cmp_builder.h"
#include "support/sample_tables.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

const std::string kGame = "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0";  // "Игра"
const std::string kMenu = "\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E";  // "Меню"

// Named files, but reading or writing the one named `failing` fails as a
// full disk or a lost share would.
class TFailingFiles final : public platform::TFileAccess {
 public:
  TBytes Read(const std::string& path) override {
    if (path == failRead) throw platform::FileError("read", path, "Input/output error", 5);
    return TFileAccess::Read(path);
  }
  void Write(const std::string& path, std::string_view bytes) override {
    ++writes;
    if (path == failWrite) throw platform::FileError("write", path, "No space left on device", 28);
    TFileAccess::Write(path, bytes);
  }
  std::string failRead, failWrite;
  int writes = 0;
};

// The files of a folder and their bytes, to show what changed.
std::map<std::string, std::string> FilesOf(const std::string& folder) {
  std::map<std::string, std::string> files;
  if (!fs::exists(Utf8Path(folder))) return files;
  for (const auto& entry : fs::directory_iterator(Utf8Path(folder))) {
    files[Utf8Of(entry.path().filename())] = platform::ReadWholeFile(Utf8Of(entry.path()));
  }
  return files;
}

// A game of three tables in a folder of a Cyrillic name: itemgen.cmp (its
// kind by its name: 351 records, of which it holds 350), dialogs.cmp and
// Меню.CMP (of no kind: every record), beside a file that is no table.
class WorkspaceTest : public testing::Test {
 protected:
  WorkspaceTest() {
    game = dir.File(kGame);
    fs::create_directories(Utf8Path(game));
    fs::create_directories(dir.Path() / Utf8Path("twice"));
    fs::create_directories(dir.Path() / Utf8Path("\xD1\x80\xD1\x83\xD1\x81"));
    Texts items;
    for (int i = 1; i <= 350; ++i) items.push_back("Item " + std::to_string(i));
    dir.Write(kGame + "/itemgen.cmp", TableOf(items));
    dir.Write(kGame + "/dialogs.cmp", TableOf({"Hello", "Cancel", "OK"}));
    dir.Write(kGame + "/" + kMenu + ".CMP", TableOf({"Start", "Options", "Exit"}));
    dir.Write(kGame + "/readme.txt", "not a table");
    dir.Write("menu.po", "msgid \"Start\"\nmsgstr \"Go\"\n\nmsgid \"Exit\"\nmsgstr \"Out\"\n");
  }
  std::string Table(const std::string& name) const { return game + "/" + name; }
  // Opens the game, changes dialogs.cmp by hand and Меню.CMP by an import.
  void OpenAndChange(TWorkspace& workspace) {
    workspace.OpenFolder(game, *FindKindRow("auto"), quiet);
    workspace.Find("dialogs.cmp")->Edit(1, "Cancel!");
    TTextOptions options;
    options.codePage = TCodePage::Find(1251);
    workspace.Find(kMenu + ".CMP")->Import(dir.File("menu.po"), TTextFormat::Po, options);
  }

  TempDir dir;
  std::string game;
  TNoProgress quiet;
};

TEST_F(WorkspaceTest, OpensEveryTableOfTheFolderOfTheKindItsNameTells) {
  TFailingFiles files;
  TWorkspace workspace(files);
  const std::vector<TGameFinding> missing = workspace.OpenFolder(game, *FindKindRow("auto"), quiet);
  ASSERT_EQ(workspace.Count(), 3u);
  EXPECT_EQ(workspace.Table(0).name, "dialogs.cmp");
  EXPECT_EQ(workspace.Table(1).name, "itemgen.cmp");
  EXPECT_EQ(workspace.Table(2).name, kMenu + ".CMP");
  EXPECT_EQ(workspace.Table(2).path, Table(kMenu + ".CMP"));
  EXPECT_EQ(workspace.Translation(0).RecordCount(), 3u);
  EXPECT_EQ(workspace.Translation(1).StringCount, 351u);
  EXPECT_EQ(workspace.Translation(2).StringCount, kEveryRecord);
  // Only itemgen.cmp has a kind, and it is one record short.
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].table, 1u);
  EXPECT_EQ(missing[0].finding.message,
            "found 350 of the 351 records of itemgen: is this file of another kind?");
  EXPECT_TRUE(workspace.Unsaved().empty());

  // A table that cannot be read leaves the workspace as it was.
  files.failRead = Table(kMenu + ".CMP");
  dir.Write(kGame + "/dialogs.cmp", TableOf({"Changed"}));
  try {
    workspace.OpenFolder(game, *FindKindRow("auto"), quiet);
    ADD_FAILURE() << "no error";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Path(), Table(kMenu + ".CMP"));
  }
  ASSERT_EQ(workspace.Count(), 3u);
  EXPECT_EQ(workspace.Translation(0).Source(0), "Hello");
}

TEST_F(WorkspaceTest, FindsATableByItsNameAsTheFolderComparesNames) {
  TWorkspace workspace;
  workspace.OpenFolder(game, *FindKindRow("auto"), quiet);
  const std::string lowerMenu = "\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8E";  // "меню"
  const std::pair<std::string, std::optional<std::size_t>> cases[] = {
      {"itemgen.cmp", 1},        {"ITEMGEN.CMP", 1},           {"ItemGen.Cmp", 1},
      {kMenu + ".CMP", 2},       {kMenu + ".cmp", 2},          {lowerMenu + ".CMP", std::nullopt},
      {"itemgen", std::nullopt}, {"readme.txt", std::nullopt}, {"", std::nullopt},
  };
  for (const auto& [name, index] : cases) {
    EXPECT_EQ(workspace.IndexOf(name), index) << name;
    EXPECT_EQ(workspace.Find(name) != nullptr, index.has_value()) << name;
  }
  // A table opened again under another case of its name is the same table.
  TOpenTranslation& one = workspace.Open(Table("dialogs.cmp"), kEveryRecord, quiet);
  EXPECT_EQ(workspace.Count(), 3u);
  EXPECT_EQ(workspace.Find("DIALOGS.CMP"), &one);
  EXPECT_TRUE(workspace.Close("Dialogs.cmp"));
  EXPECT_FALSE(workspace.Close("dialogs.cmp"));
  EXPECT_EQ(workspace.Count(), 2u);
}

#ifndef _WIN32
TEST_F(WorkspaceTest, RefusesAFolderOfTwoTablesOfOneName) {
  dir.Write("twice/a.cmp", TableOf({"One"}));
  dir.Write("twice/A.CMP", TableOf({"Two"}));
  TWorkspace workspace;
  workspace.Open(Table("dialogs.cmp"), kEveryRecord, quiet);
  try {
    workspace.OpenFolder(dir.File("twice"), *FindKindRow("auto"), quiet);
    ADD_FAILURE() << "no error";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Path(), dir.File("twice"));
    EXPECT_EQ(error.Reason(), "'A.CMP' and 'a.cmp' are one table's name in any case: rename one");
  }
  EXPECT_EQ(workspace.Count(), 1u);
}
#endif

TEST_F(WorkspaceTest, TellsTheTablesChangedAndThoseEditedByHand) {
  TWorkspace workspace;
  OpenAndChange(workspace);
  EXPECT_EQ(workspace.Unsaved(), (Texts{"dialogs.cmp", kMenu + ".CMP"}));
  EXPECT_EQ(workspace.WithUnsavedEdits(), (Texts{"dialogs.cmp"}));
  // An export writes the edits out, but not into the table.
  TTextOptions options;
  options.codePage = TCodePage::Find(1251);
  workspace.Find("dialogs.cmp")->Export(dir.File("dialogs.txt"), TTextFormat::Plain, options);
  EXPECT_TRUE(workspace.WithUnsavedEdits().empty());
  EXPECT_EQ(workspace.Unsaved(), (Texts{"dialogs.cmp", kMenu + ".CMP"}));
  EXPECT_TRUE(workspace.SaveLosses(quiet).empty());
}

TEST_F(WorkspaceTest, SavesEveryChangedTableOrNone) {
  TFailingFiles files;
  TWorkspace workspace(files);
  OpenAndChange(workspace);
  const std::map<std::string, std::string> before = FilesOf(game);
  // The second table written fails: the first is put back, byte for byte.
  files.failWrite = Table(kMenu + ".CMP");
  std::vector<std::size_t> wrote;
  try {
    workspace.SaveChanged(quiet, [&](std::size_t k) { wrote.push_back(k); });
    ADD_FAILURE() << "no error";
  } catch (const platform::FileError& error) {
    EXPECT_EQ(error.Path(), Table(kMenu + ".CMP"));
    EXPECT_EQ(error.Reason(), "No space left on device");
  }
  EXPECT_EQ(wrote, (std::vector<std::size_t>{0}));
  EXPECT_EQ(files.writes, 3);  // dialogs.cmp, Меню.CMP, dialogs.cmp put back
  EXPECT_EQ(FilesOf(game), before);
  EXPECT_EQ(workspace.Unsaved(), (Texts{"dialogs.cmp", kMenu + ".CMP"}));
  EXPECT_EQ(workspace.WithUnsavedEdits(), (Texts{"dialogs.cmp"}));

  files.failWrite.clear();
  workspace.SaveChanged(quiet);
  EXPECT_TRUE(workspace.Unsaved().empty());
  EXPECT_TRUE(workspace.WithUnsavedEdits().empty());
  const std::map<std::string, std::string> after = FilesOf(game);
  EXPECT_EQ(TextsIn(after.at("dialogs.cmp"), kEveryRecord), (Texts{"Hello", "Cancel!", "OK"}));
  EXPECT_EQ(TextsIn(after.at(kMenu + ".CMP"), kEveryRecord), (Texts{"Go", "Options", "Out"}));
  EXPECT_EQ(after.at("itemgen.cmp"), before.at("itemgen.cmp"));
  EXPECT_EQ(after.size(), before.size());  // no file left beside them
}

// One table open, as the window has it, is a workspace of one.
TEST_F(WorkspaceTest, HoldsOneTableOpenAlone) {
  TWorkspace workspace;
  TOpenTranslation& dialogs = workspace.Open(Table("dialogs.cmp"), kEveryRecord, quiet);
  ASSERT_EQ(workspace.Count(), 1u);
  EXPECT_EQ(workspace.Table(0).name, "dialogs.cmp");
  EXPECT_EQ(&workspace.Translation(0), &dialogs);
  dialogs.Edit(0, "Hi");
  EXPECT_EQ(workspace.Unsaved(), (Texts{"dialogs.cmp"}));
  workspace.SaveChanged(quiet);
  EXPECT_TRUE(workspace.Unsaved().empty());
  EXPECT_EQ(TextsIn(platform::ReadWholeFile(Table("dialogs.cmp")), kEveryRecord),
            (Texts{"Hi", "Cancel", "OK"}));
}

TEST_F(WorkspaceTest, SavesEveryTableIntoAFolderOrNone) {
  TFailingFiles files;
  TWorkspace workspace(files);
  OpenAndChange(workspace);
  const std::string out = dir.File("\xD1\x80\xD1\x83\xD1\x81");  // "рус"
  dir.Write("\xD1\x80\xD1\x83\xD1\x81/itemgen.cmp", "an earlier one");
  const std::map<std::string, std::string> before = FilesOf(out), game0 = FilesOf(game);
  // dialogs.cmp is written, then itemgen.cmp, whose write fails.
  files.failWrite = PathIn(out, "itemgen.cmp");
  EXPECT_THROW(workspace.SaveInto(out, quiet), platform::FileError);
  EXPECT_EQ(FilesOf(out), before);  // the new dialogs.cmp removed again
  EXPECT_EQ(FilesOf(game), game0);
  EXPECT_EQ(workspace.Table(0).path, Table("dialogs.cmp"));

  files.failWrite.clear();
  workspace.SaveInto(out, quiet);
  const std::map<std::string, std::string> written = FilesOf(out);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written.at("itemgen.cmp"), game0.at("itemgen.cmp"));  // copied as it was read
  EXPECT_EQ(TextsIn(written.at("dialogs.cmp"), kEveryRecord), (Texts{"Hello", "Cancel!", "OK"}));
  EXPECT_EQ(FilesOf(game), game0);
  EXPECT_EQ(workspace.Table(2).path, PathIn(out, kMenu + ".CMP"));
  EXPECT_TRUE(workspace.Unsaved().empty());
  // Into the tables' own folder, a table unchanged is not written at all.
  const int writes = files.writes;
  workspace.SaveInto(out, quiet);
  EXPECT_EQ(files.writes, writes);
}

}  // namespace
