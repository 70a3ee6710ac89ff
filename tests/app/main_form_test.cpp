/*
 * Drives the main window, its dialogs and the basic controls on the in-memory window system,
 * playing the user through ui and comparing what the handlers recorded and what the screen shows.
 * The MainFormTest cases take ui and the ready main window from their fixture. The other cases
 * that need windows install a THeadlessUi of their own, keep the form in an inner block so that it
 * ends while the backend is still there, and then remove the backend. Cases that look only at the
 * controls' own state use none.
 */
#include "app/main_form.h"

#include <gtest/gtest.h>

#include <set>

#include "app/dialogs.h"
#include "support/gui_fixture.h"

namespace {

class MainFormTest : public GuiTest {};

TEST_F(MainFormTest, ExitAsksTheWindowToClose) {
  // The click only asks: the backend counts the request.
  Click(main->ExitButton);
  EXPECT_EQ(ui.closeRequests, 1);
}

TEST_F(MainFormTest, MailMeOpensAPreaddressedMail) {
  Click(main->MailMeButton);
  ASSERT_EQ(ui.links.size(), 1u);
  // The address comes from the program's constant, so the test holds for whatever it is set to,
  // while the subject is fixed here, quotes included.
  EXPECT_EQ(ui.links[0],
            std::string("mailto:") + ContactAddress + "?subject=\"KM Translation Tool\"");
}

TEST(FileDialog, KeepsTheChosenNameAndFilterForNextTime) {
  THeadlessUi ui;
  SetUiBackend(&ui);
  Applet.reset();
  std::unique_ptr<TFileDialog> dialog = NewFileDialog("t", "", 0);
  EXPECT_EQ(dialog->Options, kDefaultDialogOptions);
  // One answer is queued for two calls of Execute, so the second finds none and counts as
  // cancelled.
  ui.answers.push_back({true, "C:\\a\\mono.cmp", 4});
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName, "C:\\a\\mono.cmp");
  EXPECT_EQ(dialog->FilterIndex, 4);
  EXPECT_FALSE(dialog->Execute());  // cancelled
  // What the second dialog was opened with: the name and filter chosen in the first. Cancelling
  // then empties FileName but leaves FilterIndex, so a caller must go by Execute's result and not
  // expect the old name.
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
  // Checked first, as two null handles would pass the comparison below.
  EXPECT_NE(ui.dialogs[0].owner, nullptr);
  EXPECT_EQ(ui.dialogs[0].owner, main->Form->Handle);
}

TEST_F(MainFormTest, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn) {
  // The handler is replaced to throw. The text of a std::exception is added to the message.
  // Anything else thrown, such as the int below, has no text to show and gets a sentence of its
  // own, so both kinds must be caught.
  main->MailMeButton->OnClick = [](TButton&) { throw std::runtime_error("boom"); };
  Click(main->MailMeButton);
  EXPECT_EQ(ui.errors, (std::vector<std::string>{"The command failed: boom"}));
  main->MailMeButton->OnClick = [](TButton&) { throw 42; };
  Click(main->MailMeButton);
  EXPECT_EQ(ui.errors.back(), "The command failed for a reason it did not name.");
}

TEST_F(MainFormTest, EachButtonClickReachesItsHandlerWithTheButtonAsSender) {
  std::vector<std::string> clicked;
  for (const auto& control : main->Form->Controls()) {
    if (auto* button = dynamic_cast<TButton*>(control.get())) {
      // Put in place of the real handler, so no command runs. The button's pointer is copied,
      // since the loop's variable is gone by the next round, while the list is shared.
      button->OnClick = [&clicked, button](TButton& sender) {
        EXPECT_EQ(&sender, button);
        clicked.push_back(sender.Caption());
      };
      ui.Click(*button);
    }
  }
  // In the order the controls were added to the form; a button added, renamed or moved in that
  // order changes this list.
  EXPECT_EQ(clicked, (std::vector<std::string>{"Save file", "Import strings", "Open file",
                                               "Mail me", "Exit", "Export strings"}));
}

TEST(Controls, EventsBesidesAClickReachTheProgram) {
  THeadlessUi ui;
  SetUiBackend(&ui);
  {
    // The inner block ends the form before the backend is taken away.
    TForm form("f");
    TListBox& list = form.Add<TListBox>();
    TEdit& edit = form.Add<TEdit>();
    TCheckBox& box = form.Add<TCheckBox>("Match case");
    ui.CreateWindows(form);
    for (const char* line : {"a", "b", "c"}) list.Add(line);
    form.Update(true);  // on the screen, as a command's end shows them, for the clicks

    std::vector<std::string> events;
    list.OnDoubleClick = [&](TListBox& sender, std::size_t line) {
      EXPECT_EQ(&sender, &list);
      events.push_back("double-click " + std::to_string(line));
    };
    list.OnSelectionChange = [&](TListBox& sender) {
      events.push_back("selection " + std::to_string(sender.Current()));
    };
    // The control with the focus is asked first, and the form only if it answers false. Return is
    // taken here, so the form never records it; F, code 70, is recorded by both, first by the
    // list.
    list.OnKey = [&](const TKey& key) {
      events.push_back("list key " + std::to_string(key.code));
      return key.code == kKeyReturn;
    };
    form.OnKey = [&](const TKey& key) {
      events.push_back("form key " + std::to_string(key.code) + (key.ctrl ? " ctrl" : ""));
      return true;
    };
    edit.OnChange = [&](TEdit& sender) { events.push_back("typed " + sender.Text()); };

    ui.DoubleClick(list, 2);
    EXPECT_TRUE(list.IsSelected(2));
    EXPECT_FALSE(list.IsSelected(0));
    ui.Press(form, {kKeyReturn});               // taken by the list, which has the focus
    ui.Press(form, {'F', true});                // not by the list: the form's
    ui.Type(edit, "\xD0\xBC\xD0\xB5\xD1\x87");  // "меч", as the window takes it: UTF-8
    // The check box has no handler, so this adds no event; its state is checked instead.
    ui.Toggle(box);
    EXPECT_EQ(events, (std::vector<std::string>{"selection 2", "double-click 2", "list key 13",
                                                "list key 70", "form key 70 ctrl",
                                                "typed \xD0\xBC\xD0\xB5\xD1\x87"}));
    EXPECT_TRUE(box.Checked());
  }
  SetUiBackend(nullptr);
}

TEST(Controls, IdsAreGivenByTheFormAndUniqueOnIt) {
  TForm form("f");
  EXPECT_EQ(form.Add<TLabel>("a").Id(), 100);
  EXPECT_EQ(form.AddWithId<TButton>(1, "OK").Id(), 1);
  // Takes the number the form would have given next, so the control added after it must skip to
  // 102.
  EXPECT_EQ(form.AddWithId<TButton>(101, "taken next").Id(), 101);
  EXPECT_EQ(form.Add<TButton>("b").Id(), 102);  // past the one given
  // The first three are in use on the form. The others are out of range: zero, a negative number,
  // and one that does not fit the 16 bits in which Windows sends a control's id.
  for (int refused : {1, 100, 102, 0, -1, 0x10000}) {
    EXPECT_THROW(form.AddWithId<TButton>(refused, "again"), std::logic_error) << refused;
  }
  EXPECT_EQ(form.Controls().size(), 4u);  // nothing added by a refusal
}

// Every form of the program: the main window and its two dialogs.
TEST_F(MainFormTest, EveryFormGivesEachControlAnIdOfItsOwn) {
  TEditStringDialog edit;
  TFindDialog find;
  for (TForm* form : {main->Form, &edit.Form(), &find.Form()}) {
    std::set<int> ids;
    for (const auto& control : form->Controls()) {
      // The insert reports false for an id seen before, and the message then names the form, the
      // control and the id. The lookup below must lead back to the same control, or its
      // notifications would go elsewhere.
      EXPECT_TRUE(ids.insert(control->Id()).second)
          << form->Caption() << ": " << control->Caption() << " " << control->Id();
      EXPECT_EQ(form->ControlOf(control->Id()), control.get());
    }
  }
}

TEST(Controls, ANotificationGoesToTheControlOfItsIdAsWin32RoutesIt) {
  THeadlessUi ui;
  SetUiBackend(&ui);
  {
    TForm form("f");
    TLabel& label = form.Add<TLabel>("Original:");
    TButton& button = form.Add<TButton>("Next untranslated");
    TButton& ok = form.AddWithId<TButton>(1, "OK");
    ui.CreateWindows(form);
    std::vector<std::string> clicked;
    // One handler for both buttons; the sender's caption tells which was pressed.
    for (TButton* b : {&button, &ok}) {
      b->OnClick = [&clicked](TButton& sender) { clicked.push_back(sender.Caption()); };
    }
    // The click also gives the button the focus, which the first Return below relies on.
    ui.Click(button);
    ui.Command(form, label.Id(), THeadlessUi::TNotice::Clicked);  // a label takes none
    ui.Command(form, 4242, THeadlessUi::TNotice::Clicked);        // no control has it
    ui.Press(form, {kKeyReturn});  // the focused button, the one clicked
    // With the focus on something other than a button, Return goes to the control with id 1, which
    // is IDOK on Windows. The button clicked before is not pressed again.
    label.Window->Focus();
    ui.Press(form, {kKeyReturn});  // IDOK, the focus on no button
    EXPECT_EQ(clicked, (std::vector<std::string>{"Next untranslated", "Next untranslated", "OK"}));
  }
  SetUiBackend(nullptr);
}

TEST(ListBox, ShowsOnItsWindowWhatChangedSinceItWasLastShown) {
  THeadlessUi ui;
  SetUiBackend(&ui);
  {
    TForm form("f");
    TListBox& list = form.Add<TListBox>();
    ui.CreateWindows(form);
    // Updates the form and compares the window's lines with the list's own, so each step below
    // tests what that one update carried over. The text names the step that failed.
    auto expectShown = [&](const char* when) {
      form.Update(true);
      EXPECT_EQ(ui.Screen(list).lines, list.Lines()) << when;
    };
    list.Add("a");
    list.Add("b");
    expectShown("after adding");
    list.SetLine(1, "B");
    // An index equal to the number of lines appends. Two lines were there, so this makes the
    // third.
    list.SetLine(2, "c");
    list.SetLine(0, "A");
    expectShown("after replacing and appending");
    EXPECT_EQ(ui.Screen(list).selected, (std::vector<bool>{false, false, false}));
    list.Clear();
    list.Add("x");
    list.Add("y");
    expectShown("after clearing");
    EXPECT_EQ(ui.Screen(list).selected, (std::vector<bool>{true, false}));  // the first, as added
    list.SelectOnly(1);
    expectShown("after selecting one");
    EXPECT_EQ(ui.Screen(list).selected, (std::vector<bool>{false, true}));
    // Selecting a line also brings it into view.
    EXPECT_EQ(ui.Screen(list).inView, 1u);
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
  // The length is given because the literal alone would end at its zero byte. The list keeps the
  // part before it, as a window's text does.
  list.SetLine(0, std::string("x\0y", 3));
  list.SetLine(2, "c");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"x", "b", "c"}));
  EXPECT_FALSE(list.IsSelected(0));  // a replaced line loses its selection
}

TEST(ProgressBar, KeepsItsPositionWithinItsRange) {
  TForm form("f");
  TProgressBar& bar = form.Add<TProgressBar>();
  bar.SetRange(10);
  // Past the range: the position stops at 10. A smaller range pulls it down in turn, so it never
  // exceeds the range whichever of the two is set last.
  bar.SetPosition(12);
  EXPECT_EQ(bar.Position(), 10u);
  bar.SetRange(4);
  EXPECT_EQ(bar.Position(), 4u);
}

}  // namespace
