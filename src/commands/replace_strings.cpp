// "Find and replace" (Ctrl+H, in the main window and the view): finds a text
// in the translations, the originals or both from the current line on,
// going round past the last; replaces it in the translations, one match or
// every one at once, each new text through the checks; tells on the
// dialog's last line what it did, and in a box the lines it did not change.
#include "commands/replace_strings.h"

#include "app/dialogs.h"
#include "commands/command_messages.h"
#include "translation/replace.h"
#include "translation/view_lines.h"

namespace {

// "1 718 matches": counts with their thousands set apart, as the view's status bar has them.
std::string CountedGrouped(std::size_t count, const char* one, const char* many) {
  return GroupedCount(count) + " " + (count == 1 ? one : many);
}

// Where the search goes on after `match`.
TTextPlace After(const TMatch& match) {
  return {match.place.line, match.place.field,
          match.place.offset + std::max<std::size_t>(match.length, 1)};
}

// One open "Find and replace" dialog's search: what it takes from the dialog,
// the match it showed last (which Replace replaces) and where it goes on.
struct TReplaceSearch {
  TReplaceDialog& dialog;
  const TReplaceTables& tables;
  TCheckOptions checks;            // of the lines changed; their code page is what is typed
  std::function<void()> remember;  // keeps the dialog's fields for its next opening
  std::function<void(std::size_t, std::size_t)> show;
  std::optional<TMatch> found;
  TTextPlace next;
  std::size_t table = 0;  // the one `found` and `next` are in
  TFindOptions options;
  std::string with;

  TOpenTranslation& Table() const { return *tables.tables[table]; }
  // " of itemgen.cmp" with several tables; "" with one.
  std::string Of(std::size_t k) const {
    return tables.tables.size() > 1 ? " of " + tables.names[k] : "";
  }
};

// The dialog's fields as the search takes them; false, told, when the code
// page cannot hold them.
bool Take(TReplaceSearch& search) {
  TReplaceDialog& dialog = search.dialog;
  const TCodePage& codePage = *search.checks.codePage;
  search.remember();
  TFindOptions& options = search.options;
  options.scope = static_cast<TFindScope>(std::min<std::size_t>(dialog.Scope(), 2));
  options.search = {dialog.MatchCase(), dialog.WholeWord(), dialog.YoIsYe()};
  options.codePage = &codePage;
  std::vector<TCodePage::TBad> bad;
  options.what.clear();
  search.with.clear();
  codePage.FromUtf8(dialog.What(), options.what, bad);
  codePage.FromUtf8(dialog.With(), search.with, bad);
  if (!bad.empty()) {
    dialog.Tell(DescribeCharacter(bad.front().character) + " is not in " + codePage.Name() +
                ": no line can hold it.");
  }
  return bad.empty() && !options.what.empty();
}

void FindNextMatch(TReplaceSearch& search) {
  TReplaceDialog& dialog = search.dialog;
  search.found.reset();
  if (!Take(search)) return;
  const std::vector<const TOpenTranslation*> tables(search.tables.tables.begin(),
                                                    search.tables.tables.end());
  std::optional<TTableMatch> across =
      FindNextAcross(tables, search.options, search.table, search.next);
  if (!across) {
    dialog.Tell("Cannot find \"" + dialog.What() + "\".");
    return;
  }
  search.table = across->table;
  search.found = across->match;
  const TMatch& found = *search.found;
  search.next = After(found);
  search.show(search.table, found.place.line);
  dialog.Tell(std::string(found.wrapped ? "Went round past the last line: " : "") +
              "found in the " +
              (found.place.field == TTextField::Original ? "original" : "translation") +
              " of line " + GroupedCount(found.place.line + 1) + search.Of(search.table) + ".");
}

// Replaces the match shown last and finds the next; finds one first when none is shown.
void ReplaceFound(TReplaceSearch& search) {
  if (!search.found || !Take(search)) return FindNextMatch(search);
  TReplaced replaced =
      ReplaceMatch(search.Table(), search.options, search.with, *search.found, search.checks);
  const TTextPlace at = search.found->place;
  search.found.reset();
  if (!replaced.refused.empty()) {
    search.dialog.Tell("Not replaced: " + Worded(replaced.refused.front()) + ".");
    return;
  }
  search.next = {at.line, at.field, at.offset + search.with.size()};  // on after the new text
  FindNextMatch(search);
}

// Replace all in every table, as one step of undo across them; what each
// table refuses named after it when there are several.
TReplaced ReplaceInEvery(const TReplaceSearch& search) {
  const TReplaceTables& tables = search.tables;
  struct TSteps {  // the one step ends however the replace ends
    const TReplaceTables& tables;
    explicit TSteps(const TReplaceTables& of) : tables(of) {
      if (tables.beginSteps) tables.beginSteps();
    }
    ~TSteps() {
      if (tables.endSteps) tables.endSteps();
    }
  } steps(tables);
  TReplaced total;
  for (std::size_t k = 0; k < tables.tables.size(); ++k) {
    TReplaced replaced = ReplaceAll(*tables.tables[k], search.options, search.with, search.checks);
    total.lines += replaced.lines;
    total.replacements += replaced.replacements;
    for (const TFinding& refused : replaced.refused) {
      total.refused.push_back(tables.tables.size() == 1
                                  ? refused
                                  : TFinding{TFindingKind::Told, 0,
                                             tables.names[k] + ": " + Worded(refused),
                                             refused.severity});
    }
  }
  return total;
}

void ReplaceEvery(TReplaceSearch& search) {
  TReplaceDialog& dialog = search.dialog;
  search.found.reset();
  if (!Take(search)) return;
  TReplaced replaced = ReplaceInEvery(search);
  const std::string report = "Replaced " +
                             CountedGrouped(replaced.replacements, "match", "matches") + " in " +
                             CountedGrouped(replaced.lines, "line", "lines");
  dialog.Tell(report + ".");
  if (!replaced.refused.empty()) {
    // A finding a line, as many as fit the screen.
    dialog.Form().ShowMessage(
        BoxMessage(report + "; " + CountedGrouped(replaced.refused.size(), "line is", "lines are") +
                       " not changed",
                   replaced.refused),
        TMessageIcon::Warning);
  }
}

}  // namespace

void TReplaceCommand::Click(TForm& owner, std::size_t from,
                            const std::function<void(std::size_t)>& show) {
  Click(owner, TReplaceTables{{&window_.Table()}, {""}, 0, {}, {}}, from,
        [&show](std::size_t, std::size_t line) { show(line); });
}

void TReplaceCommand::Click(TForm& owner, TReplaceTables tables, std::size_t from,
                            const std::function<void(std::size_t, std::size_t)>& show) {
  if (tables.tables.empty()) return;
  RunCommand(window_.Window(), [&] {
    TReplaceDialog dialog;
    dialog.Remember(memory_.what, memory_.with, memory_.scope, memory_.matchCase, memory_.wholeWord,
                    memory_.yoIsYe);
    auto remember = [&] {
      memory_ = {dialog.What(),      dialog.With(),      dialog.Scope(),
                 dialog.MatchCase(), dialog.WholeWord(), dialog.YoIsYe()};
    };
    TReplaceSearch search{dialog, tables, window_.CheckOptions(),          remember,
                          show,   {},     {from, TTextField::Original, 0}, tables.first,
                          {},     {}};
    dialog.OnFindNext = [&] { FindNextMatch(search); };
    dialog.OnReplace = [&] { ReplaceFound(search); };
    dialog.OnReplaceAll = [&] { ReplaceEvery(search); };
    dialog.ShowModal(owner);
  });
}
