// The window holds its table in a workspace: one table open is a workspace
// of one, which the main window's list, the translation view and the
// commands all read.
#include <gtest/gtest.h>

#include "app/translation_view.h"
#include "support/cmp_builder.h"
#include "support/gui_fixture.h"
#include "support/sample_tables.h"

namespace {

class WindowTablesTest : public GuiTest {
 protected:
  // The names of the workspace's tables, in its order.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (std::size_t k = 0; k < main->Workspace().Count(); ++k) {
      names.push_back(main->Workspace().Table(k).name);
    }
    return names;
  }
};

TEST_F(WindowTablesTest, EachOpenLeavesAWorkspaceOfTheOneTableTheWindowShows) {
  // Before any Open: no table in the workspace, and a current one of no file.
  EXPECT_TRUE(Names().empty());
  EXPECT_FALSE(main->Tables().CurrentIndex());
  EXPECT_EQ(main->Table().RecordCount(), 0u);

  const SampleTable mono = MakeSampleTable(842, 1), items = MakeSampleTable(351, 2);
  std::filesystem::create_directory(dir.File("other"));
  const std::string broken =
      dir.Write("broken.cmp", CmpBuilder().Record("abc").Bytes("\x01").Get());
  struct Case {
    std::string path;
    std::vector<std::string> names;  // the workspace's after it
    const SampleTable* shown;
    std::size_t errors;
  } cases[] = {
      {dir.Write("mono.cmp", mono.bytes), {"mono.cmp"}, &mono, 0},
      {dir.Write("itemgen.cmp", items.bytes), {"itemgen.cmp"}, &items, 0},
      {dir.Write("other/MONO.CMP", mono.bytes), {"MONO.CMP"}, &mono, 0},  // one name in any case
      {broken, {"MONO.CMP"}, &mono, 1},  // a failed read leaves the table that was current
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const TOpenTranslation* before = &main->Table();
    Open(c.path);
    EXPECT_EQ(ui.errors.size(), c.errors);
    EXPECT_EQ(Names(), c.names);
    ASSERT_EQ(main->Tables().CurrentIndex(), std::optional<std::size_t>(0));
    EXPECT_EQ(&main->Table(), &main->Workspace().Translation(0));
    EXPECT_EQ(&main->Table() == before, c.errors != 0);
    EXPECT_EQ(Shown(), c.shown->Texts());
  }
}

TEST_F(WindowTablesTest, TheViewAndTheWorkspaceReadTheTableTheWindowEdits) {
  ui.Press(*main->Form, {kKeyF2});  // the view before any table is open
  TTranslationView& view = *main->View;
  EXPECT_EQ(view.Lines().Count(), 0u);

  const std::vector<std::string> first = {"Sword", "Shield", "Ring"}, second = {"Bow", "Axe"};
  for (const auto& [name, texts] : {std::pair{"itemgen.cmp", &first}, {"mono.cmp", &second}}) {
    SCOPED_TRACE(name);
    Open(dir.Write(name, TableOf(*texts)), 5);  // the fifth filter: every record
    ASSERT_EQ(view.Lines().TableCount(), 1u);
    EXPECT_EQ(&view.Lines().TableTranslation(0), &main->Table());
    EXPECT_EQ(view.Lines().Count(), texts->size());
    EXPECT_EQ(view.Rows().size(), texts->size());
    EXPECT_TRUE(main->Workspace().WithUnsavedEdits().empty());

    // An edit typed in the view is the workspace's table's, and the list shows it.
    ASSERT_TRUE(view.CurrentLine());
    const std::size_t line = *view.CurrentLine();
    view.TranslationBox->Window->Focus();
    ui.Type(*view.TranslationBox, "Ok");
    ASSERT_TRUE(view.AcceptAndGo(true));
    EXPECT_EQ(main->Workspace().WithUnsavedEdits(), std::vector<std::string>{name});
    EXPECT_EQ(Shown()[line], "Ok");
    ui.replies.push_back(TAnswer::No);  // the next Open drops the edit: not saved
  }
}

}  // namespace
