// "Find and replace" (Ctrl+H, in the main window and the view): finds a text
// in the translations, the originals or both from the current line on,
// going round past the last; replaces it in the translations, one match or
// every one at once, each new text through the checks; tells on the
// dialog's last line what it did, and in a box the lines it did not change.
#include "app/dialogs.h"
#include "app/main_form.h"
#include "translation/replace.h"

namespace {

// Where the search goes on after `match`.
TTextPlace After(const TMatch& match) {
  return {match.place.line, match.place.field,
          match.place.offset + std::max<std::size_t>(match.length, 1)};
}

}  // namespace

void TMainForm::ReplaceClick(TForm& owner, std::size_t from,
                             const std::function<void(std::size_t)>& show) {
  RunCommand([&] {
    TReplaceDialog dialog;
    dialog.Remember(replace_.what, replace_.with, replace_.scope, replace_.matchCase,
                    replace_.wholeWord, replace_.yoIsYe);
    const TCodePage& codePage = *TextOptions().codePage;
    std::optional<TMatch> found;  // the match shown last, which Replace replaces
    TTextPlace next{from, TTextField::Original, 0};
    TFindOptions options;
    std::string with;
    // The dialog's fields as the search takes them; false, told, when the
    // code page cannot hold them.
    auto take = [&] {
      replace_ = {dialog.What(),      dialog.With(),      dialog.Scope(),
                  dialog.MatchCase(), dialog.WholeWord(), dialog.YoIsYe()};
      options.scope = static_cast<TFindScope>(std::min<std::size_t>(dialog.Scope(), 2));
      options.search = {dialog.MatchCase(), dialog.WholeWord(), dialog.YoIsYe()};
      options.codePage = &codePage;
      std::vector<TCodePage::TBad> bad;
      options.what.clear();
      with.clear();
      codePage.FromUtf8(dialog.What(), options.what, bad);
      codePage.FromUtf8(dialog.With(), with, bad);
      if (!bad.empty()) {
        dialog.Tell(DescribeCharacter(bad.front().character) + " is not in " + codePage.Name() +
                    ": no line can hold it.");
      }
      return bad.empty() && !options.what.empty();
    };
    dialog.OnFindNext = [&] {
      found.reset();
      if (!take()) return;
      found = ::FindNext(Translation, options, next);
      if (!found) {
        dialog.Tell("Cannot find \"" + dialog.What() + "\".");
        return;
      }
      next = After(*found);
      show(found->place.line);
      dialog.Tell(std::string(found->wrapped ? "Went round past the last line: " : "") +
                  "found in the " +
                  (found->place.field == TTextField::Original ? "original" : "translation") +
                  " of line " + std::to_string(found->place.line + 1) + ".");
    };
    dialog.OnReplace = [&] {
      if (!found || !take()) return dialog.OnFindNext();
      TReplaced replaced = ReplaceMatch(Translation, options, with, *found, CheckOptions());
      const TTextPlace at = found->place;
      found.reset();
      if (!replaced.refused.empty()) {
        dialog.Tell("Not replaced: " + Worded(replaced.refused.front()) + ".");
        return;
      }
      next = {at.line, at.field, at.offset + with.size()};  // on after the new text
      dialog.OnFindNext();
    };
    dialog.OnReplaceAll = [&] {
      found.reset();
      if (!take()) return;
      TReplaced replaced = ReplaceAll(Translation, options, with, CheckOptions());
      const std::string report = "Replaced " + Counted(replaced.replacements, "match", "matches") +
                                 " in " + Counted(replaced.lines, "line", "lines");
      dialog.Tell(report + ".");
      if (!replaced.refused.empty()) {
        // A finding a line, as many as fit the screen.
        dialog.Form().ShowMessage(
            BoxMessage(report + "; " + Counted(replaced.refused.size(), "line is", "lines are") +
                           " not changed",
                       replaced.refused),
            TMessageIcon::Warning);
      }
    };
    dialog.ShowModal(owner);
  });
}
