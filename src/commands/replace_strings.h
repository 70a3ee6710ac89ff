// "Find and replace" (Ctrl+H) over the current table, from the main window
// or the translation view.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "commands/table_window.h"

class TReplaceCommand {
 public:
  explicit TReplaceCommand(TTableWindow& window) : window_(window) {}

  // The dialog over `owner` (the main window or the view), searching from
  // line `from` on; `show` shows each line a match is found in.
  void Click(TForm& owner, std::size_t from, const std::function<void(std::size_t)>& show);

 private:
  TTableWindow& window_;
  // What the dialog was given last, shown again when it opens.
  struct TMemory {
    std::string what, with;  // UTF-8
    std::size_t scope = 0;
    bool matchCase = false, wholeWord = false, yoIsYe = false;
  } memory_;
};
