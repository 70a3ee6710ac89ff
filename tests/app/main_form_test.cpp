#include "app/main_form.h"

#include <gtest/gtest.h>

#include "support/gui_fixture.h"

namespace {

using MainFormTest = GuiTest;

TEST_F(MainFormTest, LaysOutTheWindowAndItsControls) {
  TForm& form = *main->Form;
  EXPECT_EQ(Applet.get(), &form);
  EXPECT_EQ(form.Caption(), "Orlent's Kelmaris Translation Tool");
  EXPECT_EQ(form.ClientWidth, 417);
  EXPECT_EQ(form.ClientHeight, 304);
  EXPECT_EQ(form.FontHeight, 8);
  EXPECT_FALSE(form.CanMaximize);
  EXPECT_FALSE(form.CanResize);

  struct Expected {
    TControl* control;
    TControlKind kind;
    const char* caption;
    TBounds bounds;
  } expected[] = {
      {main->StringListLabel, TControlKind::Label, "String list:", {8, 0, 401, 14}},
      {main->SaveFileButton, TControlKind::Button, "Save file", {8, 256, 129, 22}},
      {main->ImportStringsButton, TControlKind::Button, "Import strings", {144, 232, 129, 22}},
      {main->OpenFileButton, TControlKind::Button, "Open file", {8, 232, 129, 22}},
      {main->MailMeButton, TControlKind::Button, "Mail me", {280, 232, 129, 22}},
      {main->ExitButton, TControlKind::Button, "Exit", {280, 256, 129, 22}},
      {main->ExportStringsButton, TControlKind::Button, "Export strings", {144, 256, 129, 22}},
      {main->StringListBox, TControlKind::ListBox, "", {8, 16, 401, 208}},
      {main->ProgressBar, TControlKind::ProgressBar, "", {8, 280, 401, 20}},
  };
  ASSERT_EQ(form.Controls().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const TControl& control = *form.Controls()[i];  // in creation order
    EXPECT_EQ(&control, expected[i].control) << i;
    EXPECT_EQ(control.Kind(), expected[i].kind) << i;
    EXPECT_EQ(control.Caption(), expected[i].caption) << i;
    EXPECT_EQ(control.Bounds(), expected[i].bounds) << i;
    EXPECT_NE(control.Handle, nullptr) << i;
  }
  EXPECT_TRUE(main->StringListLabel->Bold);
  EXPECT_EQ(main->ProgressBar->Maximum(), 100u);
  EXPECT_EQ(main->ProgressBar->Position(), 0u);
}

TEST_F(MainFormTest, CreatesTheFourFileDialogs) {
  const std::uint32_t save = kOfnHideReadOnly | kOfnOverwritePrompt | kOfnPathMustExist;
  const std::uint32_t open = kDefaultDialogOptions;
  struct Expected {
    TFileDialog* dialog;
    const char* title;
    const char* filter;
    const char* extension;
    bool isOpen;
    std::uint32_t options;
  } expected[] = {
      {main->SaveDialog, "\xD1\xEE\xF5\xF0\xE0\xED\xE8\xF2\xFC \xF4\xE0\xE9\xEB...",
       "\xC0\xE2\xF2\xEE\xEE\xEF\xF0\xE5\xE4\xE5\xEB\xE5\xED\xE8\xE5 \xF2\xE8\xEF\xE0 "
       "\xF4\xE0\xE9\xEB\xE0|*.cmp",
       "cmp", false, save},
      {main->ImportDialog,
       "\xC8\xEC\xEF\xEE\xF0\xF2\xE8\xF0\xEE\xE2\xE0\xF2\xFC \xF1\xF2\xF0\xEE\xEA\xE8 \xE8\xE7...",
       "\xD2\xE5\xEA\xF1\xF2\xEE\xE2\xFB\xE5 \xE4\xEE\xEA\xF3\xEC\xE5\xED\xF2\xFB (*.txt)|*.txt",
       "txt", true, open},
      {main->OpenDialog, "\xCE\xF2\xEA\xF0\xFB\xF2\xFC \xF4\xE0\xE9\xEB...",
       "\xC0\xE2\xF2\xEE\xEE\xEF\xF0\xE5\xE4\xE5\xEB\xE5\xED\xE8\xE5 \xF2\xE8\xEF\xE0 "
       "\xF4\xE0\xE9\xEB\xE0|*.cmp|Kelmaris \"itemgen.cmp\"|*.cmp|Kelmaris "
       "\"treasure.cmp\"|*.cmp|Kelmaris \"mono.cmp\"|*.cmp",
       "cmp", true, open},
      {main->ExportDialog,
       "\xDD\xEA\xF1\xEF\xEE\xF0\xF2\xE8\xF0\xEE\xE2\xE0\xF2\xFC \xF1\xF2\xF0\xEE\xEA\xE8 \xE2...",
       "\xD2\xE5\xEA\xF1\xF2\xEE\xE2\xFB\xE5 \xE4\xEE\xEA\xF3\xEC\xE5\xED\xF2\xFB (*.txt)|*.txt",
       "txt", false, save},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(e.dialog->Title, e.title);
    EXPECT_EQ(e.dialog->Filter, e.filter);
    EXPECT_EQ(e.dialog->DefaultExtension, e.extension);
    EXPECT_EQ(e.dialog->IsOpenDialog, e.isOpen);
    EXPECT_EQ(e.dialog->Options, e.options);
    EXPECT_EQ(e.dialog->InitialDir, "");
    EXPECT_EQ(e.dialog->FilterIndex, 0);
    EXPECT_EQ(e.dialog->OwnerWindow, main->Form->Handle);
  }
}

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
