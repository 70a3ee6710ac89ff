// Find (Ctrl+F) and find the next match again (F3): in each line's text and
// in its original, from the line after the current one, going round.
#include "commands/find_string.h"

#include "app/dialogs.h"
#include "commands/command_messages.h"

void TFindCommand::Next(TForm& asker) {
  TForm& form = window_.Window();
  RunCommand(form, [&] {
    if (what_.empty()) return Click();
    const TCodePage& codePage = *window_.TextOptions().codePage;
    TListBox& list = window_.LineList();
    std::string what;
    std::vector<TCodePage::TBad> bad;
    codePage.FromUtf8(what_, what, bad);
    std::optional<std::size_t> found =
        bad.empty() ? window_.Table().Find(what, matchCase_, list.Current(), codePage)
                    : std::nullopt;  // a character no line can hold
    if (!found) {
      asker.ShowMessage("Cannot find \"" + what_ + "\".", TMessageIcon::Information);
      return;
    }
    list.SelectOnly(*found);
    form.Update(true);  // shown at once, the Find dialog still open over it
  });
}

void TFindCommand::Click() {
  TForm& form = window_.Window();
  RunCommand(form, [&] {
    TFindDialog dialog;
    dialog.Remember(what_, matchCase_);
    dialog.OnFindNext = [&] {
      what_ = dialog.What();
      matchCase_ = dialog.MatchCase();
      if (!what_.empty()) Next(dialog.Form());
    };
    dialog.ShowModal(form);
  });
}
