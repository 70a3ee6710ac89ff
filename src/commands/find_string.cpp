// Find (Ctrl+F) and find the next match again (F3): in each line's text and
// in its original, from the line after the current one, going round.
#include "app/dialogs.h"
#include "app/main_form.h"
#include "commands/command_messages.h"

void TMainForm::FindNext(TForm& asker) {
  RunCommand(*Form, [&] {
    if (findWhat_.empty()) return FindClick();
    const TCodePage& codePage = *TextOptions().codePage;
    std::string what;
    std::vector<TCodePage::TBad> bad;
    codePage.FromUtf8(findWhat_, what, bad);
    std::optional<std::size_t> found =
        bad.empty() ? Table().Find(what, findMatchCase_, StringListBox->Current(), codePage)
                    : std::nullopt;  // a character no line can hold
    if (!found) {
      asker.ShowMessage("Cannot find \"" + findWhat_ + "\".", TMessageIcon::Information);
      return;
    }
    StringListBox->SelectOnly(*found);
    Form->Update(true);  // shown at once, the Find dialog still open over it
  });
}

void TMainForm::FindClick() {
  RunCommand(*Form, [&] {
    TFindDialog dialog;
    dialog.Remember(findWhat_, findMatchCase_);
    dialog.OnFindNext = [&] {
      findWhat_ = dialog.What();
      findMatchCase_ = dialog.MatchCase();
      if (!findWhat_.empty()) FindNext(dialog.Form());
    };
    dialog.ShowModal(*Form);
  });
}
