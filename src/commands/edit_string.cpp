// Editing a line in place: the edit dialog (Enter or a double click on a
// line), Next untranslated in it (Ctrl+Enter), and Ctrl+U in the main window.
#include "commands/edit_string.h"

#include "app/dialogs.h"
#include "commands/command_messages.h"
#include "translation/checks.h"

namespace {

constexpr const char* kEveryLineTranslated = "Every line is translated.";

}  // namespace

std::string ControlCharacterIn(std::string_view text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20) continue;
    const char* name = byte == '\t'                   ? "a tab"
                       : byte == '\n' || byte == '\r' ? "a line break"
                                                      : "a control character";
    return std::string(name) + " " + DescribeCharacter(byte);
  }
  return {};
}

std::string PasteRefusal(std::string_view pasted) {
  std::string control = ControlCharacterIn(pasted);
  if (control.empty()) return {};
  return "The pasted text holds " + control +
         ", which no string record can hold: it is not pasted.";
}

namespace {

// `utf8` in the table's code page, into `text`; false, told in a box owned
// by `asker`, when a character is one the code page does not hold or a
// control character (a pasted line break or tab).
bool TypedInCodePage(const std::string& utf8, const TCodePage& codePage, std::string& text,
                     TForm& asker) {
  std::vector<TCodePage::TBad> bad;
  codePage.FromUtf8(utf8, text, bad);
  if (std::string control = ControlCharacterIn(text); !control.empty() && bad.empty()) {
    asker.ShowError("The translation holds " + control + ", which no string record can hold.");
    return false;
  }
  if (!bad.empty()) {
    asker.ShowError("The translation holds " + DescribeCharacter(bad.front().character) +
                    ", which " + codePage.Name() + " cannot hold.");
    return false;
  }
  return true;
}

// What taking `text` as line i's translation would find: what the checks
// find in it (none when it is the original), and the record it would lose
// on the next Open.
TFindings FoundIn(const TOpenTranslation& table, std::size_t i, const std::string& text,
                  const TCheckOptions& checks) {
  TFindings found;
  if (text != table.Source(i)) {
    for (TProblem& problem : table.CheckText(i, text, checks)) {
      found.push_back(FindingOf(std::move(problem), i + 1));
    }
  }
  if (std::string lost = table.WouldBeLost(i, text); !lost.empty()) {
    TFinding loss{TFindingKind::Lost, 0, std::move(lost)};
    loss.record = i + 1;
    found.push_back(std::move(loss));
  }
  return found;
}

}  // namespace

bool TEditCommand::AcceptEdit(std::size_t i, const std::string& utf8, TForm& asker) {
  TOpenTranslation& table = window_.Table();
  std::string text;
  if (!TypedInCodePage(utf8, *window_.TextOptions().codePage, text, asker) ||
      !GoesOn(asker, VerdictOn(FoundIn(table, i, text, window_.CheckOptions()),
                               {.step = TVerdictStep::Edit}))) {
    return false;
  }
  table.Edit(i, text);
  window_.LineList().SelectOnly(i);  // its text shown as the translation tells it changed
  return true;
}

void TEditCommand::EditLine(std::size_t i) {
  TForm& form = window_.Window();
  RunCommand(form, [&] {
    TOpenTranslation& table = window_.Table();
    if (i >= table.RecordCount()) return;  // no line, or one past the records
    const TCodePage& codePage = *window_.TextOptions().codePage;
    TEditStringDialog dialog;
    std::size_t line = i;
    bool everyLineTranslated = false;
    auto show = [&] {
      dialog.ShowLine(line, table.RecordCount(), codePage.ToUtf8(table.Source(line)),
                      codePage.ToUtf8(table.Line(line)));
    };
    // The box holds one line: a paste of several would be cut at the first
    // line break, so it is refused whole, the box's text as it was.
    dialog.OnPaste = [&](const std::string& pasted) {
      std::string refusal = PasteRefusal(pasted);
      if (refusal.empty()) return true;
      dialog.Form().ShowError(refusal);
      return false;
    };
    dialog.OnOk = [&] {
      if (AcceptEdit(line, dialog.Translation(), dialog.Form())) dialog.Close();
    };
    dialog.OnNext = [&] {
      if (!AcceptEdit(line, dialog.Translation(), dialog.Form())) return;
      std::optional<std::size_t> next = table.NextUntranslated(line);
      if (!next) {
        everyLineTranslated = true;  // told once the dialog is gone
        dialog.Close();
        return;
      }
      line = *next;
      window_.LineList().SelectOnly(line);
      form.Update(true);
      show();
    };
    show();
    dialog.ShowModal(form);
    if (everyLineTranslated) form.ShowMessage(kEveryLineTranslated, TMessageIcon::Information);
  });
}

void TEditCommand::NextUntranslated() {
  TForm& form = window_.Window();
  RunCommand(form, [&] {
    TListBox& list = window_.LineList();
    std::optional<std::size_t> next = window_.Table().NextUntranslated(list.Current());
    if (!next) {
      form.ShowMessage(kEveryLineTranslated, TMessageIcon::Information);
      return;
    }
    list.SelectOnly(*next);
    EditLine(*next);
  });
}
