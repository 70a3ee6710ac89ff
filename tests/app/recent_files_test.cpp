// The main window's memory between runs, on the in-memory window system: the
// folder of each file dialog and the recent files in the system menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/files.h"
#include "support/gui_fixture.h"
#include "support/sample_tables.h"

namespace {

class RecentFilesTest : public GuiTest {
 protected:
  // A table in the folder `folder` of the test's, made when missing.
  std::string Table(const std::string& folder, const std::string& name, std::uint32_t count = 5) {
    std::filesystem::create_directories(Utf8Path(dir.File(folder)));
    return dir.Write(folder + "/" + name, MakeSampleTable(count, count).bytes);
  }
  // The program run again by the same user: a new main window on the same settings.
  void RunAgain() {
    Applet.reset();
    main = &NewMainForm();
    ui.RunLoop(*main->Form);
  }
  // The system menu's recent files, as shown: the items of the program's
  // after its last separator.
  std::vector<THeadlessUi::ShownMenuItem> RecentItems() {
    std::vector<THeadlessUi::ShownMenuItem> items = ui.Screen(*main->Form).systemMenu;
    auto separator = std::find_if(items.rbegin(), items.rend(),
                                  [](const auto& item) { return item.caption.empty(); });
    items.erase(items.begin(), separator.base());
    return items;
  }
  std::vector<std::string> Menu() {
    std::vector<std::string> captions;
    for (const auto& item : RecentItems()) captions.push_back(item.caption);
    return captions;
  }
  // A click on the i-th recent file of the system menu.
  void ChooseFromMenu(std::size_t i) { ui.MenuCommand(*main->Form, RecentItems().at(i).id); }
  std::string InitialDirOfNext(TButton* button) {
    Cancel();
    Click(button);
    return ui.dialogs.back().initialDir;
  }
};

TEST_F(RecentFilesTest, EachDialogOpensInTheFolderItWasLastConfirmedIn) {
  EXPECT_EQ(InitialDirOfNext(main->OpenFileButton), "");  // a first run
  const std::string table = Table("game", "itemgen.cmp");
  Open(table);
  std::filesystem::create_directories(Utf8Path(dir.File("out")));
  Pick(dir.File("out/itemgen.txt"));
  Click(main->ExportStringsButton);
  std::filesystem::create_directories(Utf8Path(dir.File("saved")));
  Pick(dir.File("saved/itemgen.ru.cmp"));
  Click(main->SaveFileButton);
  ASSERT_TRUE(ui.errors.empty()) << ui.errors.front();

  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "this run" : "the next run");
    EXPECT_EQ(InitialDirOfNext(main->OpenFileButton), dir.File("game"));
    EXPECT_EQ(InitialDirOfNext(main->ExportStringsButton), dir.File("out"));
    // Never confirmed: the Open dialog's folder.
    EXPECT_EQ(InitialDirOfNext(main->ImportStringsButton), dir.File("game"));
    if (run == 0) {
      EXPECT_EQ(InitialDirOfNext(main->SaveFileButton), dir.File("saved"));
      RunAgain();
    }
  }
  // A dialog cancelled remembers nothing.
  EXPECT_EQ(ui.settings.Text("Folders\\Import"), std::nullopt);
}

TEST_F(RecentFilesTest, TheLastFourFilesAreInTheSystemMenuMostRecentFirst) {
  EXPECT_TRUE(Menu().empty());
  main->Form->SystemMenu().Add("Another item", nullptr);  // the window's own stays above them
  std::vector<std::string> tables;
  for (const char* folder : {"a", "b", "c", "d", "e&f"}) {
    tables.push_back(Table(folder, "itemgen.cmp"));
    Open(tables.back());
  }
  const std::vector<std::string> menu = {"&1 " + dir.File("e&&f/itemgen.cmp"), "&2 " + tables[3],
                                         "&3 " + tables[2], "&4 " + tables[1]};
  EXPECT_EQ(Menu(), menu);
  const std::vector<THeadlessUi::ShownMenuItem>& all = ui.Screen(*main->Form).systemMenu;
  ASSERT_GE(all.size(), 6u);
  EXPECT_EQ(all[all.size() - 6].caption, "Another item");  // then a separator and the files
  RunAgain();
  EXPECT_EQ(Menu(), menu);

  ChooseFromMenu(2);  // opened as Open file opens it
  EXPECT_EQ(main->Table().OpenedFileName, tables[2]);
  EXPECT_EQ(Shown(), MakeSampleTable(5, 5).Texts());
  EXPECT_EQ(Menu().front(), "&1 " + tables[2]);
  EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();
}

// A recent file opens in the code page its texts were in, whatever the Open
// dialog chose since; the dialog's choice stays its own.
TEST_F(RecentFilesTest, ARecentFileOpensInTheCodePageItWasIn) {
  const std::string western = Table("western", "itemgen.cmp"), game = Table("game", "mono.cmp", 7);
  constexpr std::size_t kItem1252 = 2, kItem1251 = 1;  // as the Open dialog lists them
  ui.answers.push_back({true, western, 1, kItem1252});
  Click(main->OpenFileButton);
  ui.answers.push_back({true, game, 1, kItem1251});
  Click(main->OpenFileButton);
  ASSERT_EQ(main->TableCodePage().Number(), 1251);
  RunAgain();
  ChooseFromMenu(1);
  EXPECT_EQ(main->Table().OpenedFileName, western);
  EXPECT_EQ(main->TableCodePage().Number(), 1252);
  EXPECT_EQ(main->NextCodePage().Number(), 1251);
  ChooseFromMenu(1);
  EXPECT_EQ(main->Table().OpenedFileName, game);
  EXPECT_EQ(main->TableCodePage().Number(), 1251);
}

TEST_F(RecentFilesTest, AFileThatIsNoLongerThereIsTakenOffWithAMessageNamingIt) {
  const std::string gone = Table("gone", "itemgen.cmp"), kept = Table("kept", "mono.cmp", 7);
  Open(gone);
  Open(kept);
  std::filesystem::remove(Utf8Path(gone));
  ChooseFromMenu(1);
  ASSERT_EQ(ui.errors.size(), 1u);
  EXPECT_NE(ui.errors[0].find("'" + gone + "'"), std::string::npos) << ui.errors[0];
  EXPECT_NE(ui.errors[0].find("no such file"), std::string::npos) << ui.errors[0];
  EXPECT_EQ(Menu(), std::vector<std::string>{"&1 " + kept});
  EXPECT_EQ(main->Table().OpenedFileName, kept);  // the table open stays
  EXPECT_EQ(Shown().size(), 7u);
}

TEST_F(RecentFilesTest, ARecentFileIsOpenedOnlyOnceTheEditsAreDealtWith) {
  const std::string first = Table("first", "itemgen.cmp"), edited = Table("game", "mono.cmp", 7);
  Open(first);
  Open(edited);
  main->Table().Edit(0, "changed");
  ui.replies.push_back(TAnswer::Cancel);
  ChooseFromMenu(1);
  EXPECT_EQ(ui.boxes.back().text, "Save changes to mono.translated.cmp?");
  EXPECT_EQ(main->Table().OpenedFileName, edited);
  ui.replies.push_back(TAnswer::No);
  ChooseFromMenu(1);
  EXPECT_EQ(main->Table().OpenedFileName, first);
}

TEST_F(RecentFilesTest, SettingsThatCannotBeWrittenRememberNothingAndFailNothing) {
  ui.settings.SetText("Recent1", "C:\\old.cmp");
  ui.settings.Writable = false;
  RunAgain();
  const std::string table = Table("game", "itemgen.cmp");
  Open(table);
  Pick(dir.File("game/itemgen.txt"));
  Click(main->ExportStringsButton);
  Pick(dir.File("game/saved.cmp"));
  Click(main->SaveFileButton);
  EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();
  EXPECT_TRUE(platform::FileExists(dir.File("game/saved.cmp")));
  EXPECT_EQ(Menu(), std::vector<std::string>{"&1 C:\\old.cmp"});
  EXPECT_EQ(ui.settings.Values.size(), 1u);
  EXPECT_EQ(InitialDirOfNext(main->OpenFileButton), "");
}

}  // namespace
