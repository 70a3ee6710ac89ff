#include "app/main_form.h"

#include <gtest/gtest.h>

#include "support/gui_fixture.h"

namespace {

class MainFormTest : public GuiTest {};

TEST_F(MainFormTest, ExitAsksTheWindowToClose) {
  Click(main->ExitButton);
  EXPECT_EQ(ui.closeRequests, 1);
}

TEST_F(MainFormTest, MailMeOpensAPreaddressedMail) {
  Click(main->MailMeButton);
  ASSERT_EQ(ui.links.size(), 1u);
  EXPECT_EQ(ui.links[0],
            std::string("mailto:") + ContactAddress + "?subject=\"KM Translation Tool\"");
}

TEST(FileDialog, KeepsTheChosenNameAndFilterForNextTime) {
  THeadlessUi ui;
  SetUiBackend(&ui);
  Applet.reset();
  std::unique_ptr<TFileDialog> dialog = NewFileDialog("t", "", 0);
  EXPECT_EQ(dialog->Options, kDefaultDialogOptions);
  ui.answers.push_back({true, "C:\\a\\mono.cmp", 4});
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName, "C:\\a\\mono.cmp");
  EXPECT_EQ(dialog->FilterIndex, 4);
  EXPECT_FALSE(dialog->Execute());  // cancelled
  EXPECT_EQ(ui.dialogs[1].fileName, "C:\\a\\mono.cmp");
  EXPECT_EQ(ui.dialogs[1].filterIndex, 4);
  EXPECT_EQ(dialog->FileName, "");
  EXPECT_EQ(dialog->FilterIndex, 4);
  SetUiBackend(nullptr);
}

TEST_F(MainFormTest, DialogsAreOwnedByTheMainWindow) {
  Cancel();
  Click(main->OpenFileButton);
  ASSERT_EQ(ui.dialogs.size(), 1u);
  EXPECT_NE(ui.dialogs[0].owner, nullptr);
  EXPECT_EQ(ui.dialogs[0].owner, main->Form->Handle);
}

TEST_F(MainFormTest, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn) {
  main->MailMeButton->OnClick = {nullptr,
                                 [](void*, TControl&) { throw std::runtime_error("boom"); }};
  Click(main->MailMeButton);
  EXPECT_EQ(ui.errors, (std::vector<std::string>{"The command failed: boom"}));
  main->MailMeButton->OnClick = {nullptr, [](void*, TControl&) { throw 42; }};
  Click(main->MailMeButton);
  EXPECT_EQ(ui.errors.back(), "The command failed for a reason it did not name.");
}

TEST(ListBox, ShowsOnItsWindowWhatChangedSinceItWasLastShown) {
  THeadlessUi ui;
  SetUiBackend(&ui);
  {
    TForm form("f");
    TListBox& list = form.Add<TListBox>();
    ui.CreateWindows(form);
    auto expectShown = [&](const char* when) {
      form.Update(true);
      EXPECT_EQ(ui.Screen(list).lines, list.Lines()) << when;
    };
    list.Add("a");
    list.Add("b");
    expectShown("after adding");
    list.SetLine(1, "B");
    list.SetLine(2, "c");
    list.SetLine(0, "A");
    expectShown("after replacing and appending");
    EXPECT_EQ(ui.Screen(list).selected, (std::vector<bool>{false, false, false}));
    list.Clear();
    list.Add("x");
    list.Add("y");
    expectShown("after clearing");
    EXPECT_EQ(ui.Screen(list).selected, (std::vector<bool>{true, false}));  // the first, as added
    form.Handle = nullptr;  // nothing to destroy on this window system
  }
  SetUiBackend(nullptr);
}

TEST(ListBox, ReplacesLinesAndKeepsTextsUpToAZeroByte) {
  TForm form("f");
  TListBox& list = form.Add<TListBox>();
  list.Add("a");
  list.Add("b");
  EXPECT_TRUE(list.IsSelected(0));
  EXPECT_FALSE(list.IsSelected(1));
  list.SetLine(0, std::string("x\0y", 3));
  list.SetLine(2, "c");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"x", "b", "c"}));
  EXPECT_FALSE(list.IsSelected(0));  // a replaced line loses its selection
}

TEST(ProgressBar, KeepsItsPositionWithinItsRange) {
  TForm form("f");
  TProgressBar& bar = form.Add<TProgressBar>();
  bar.SetRange(10);
  bar.SetPosition(12);
  EXPECT_EQ(bar.Position(), 10u);
  bar.SetRange(4);
  EXPECT_EQ(bar.Position(), 4u);
}

}  // namespace
