// Editing a line: the edit dialog (Enter or a double click on a line in the
// main window), Next untranslated in it (Ctrl+Enter) and Ctrl+U; and the
// rule every text typed for a line goes through, the view's too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "commands/table_window.h"

// The first control character of `text` (a line break or a tab, which no
// string record can hold) as a message names it: "a tab (U+0009)"; "" for none.
std::string ControlCharacterIn(std::string_view text);
// Why a paste of `pasted` into a translation is refused, naming the
// character no record can hold; "" to take it.
std::string PasteRefusal(std::string_view pasted);

class TEditCommand {
 public:
  explicit TEditCommand(TTableWindow& window) : window_(window) {}

  // The edit dialog for line i of the current table.
  void EditLine(std::size_t i);
  // Ctrl+U: the next untranslated line after the current one, in its edit dialog.
  void NextUntranslated();
  // Takes `utf8`, typed for line i, as the line's new text when it can be
  // one, after asking where it must (in boxes owned by `asker`, the window
  // or dialog it was typed in): false, having said why, when not.
  bool AcceptEdit(std::size_t i, const std::string& utf8, TForm& asker);

 private:
  TTableWindow& window_;
};
