// "Find and replace" (Ctrl+H) over the current table, from the main window
// or the translation view.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "commands/table_window.h"

// The tables a search goes through in turn: the translation view's of a
// game's folder, or the current table alone.
struct TReplaceTables {
  std::vector<TOpenTranslation*> tables;
  std::vector<std::string> names;  // of each: with several, what is told names it
  std::size_t first = 0;           // the table searched first
  // Run before and after a Replace all, so that its changes in every table
  // are one step of undo; none for one table.
  std::function<void()> beginSteps, endSteps;
};

class TReplaceCommand {
 public:
  explicit TReplaceCommand(TTableWindow& window) : window_(window) {}

  // The dialog over `owner` (the main window or the view), searching from
  // line `from` on; `show` shows each line a match is found in.
  void Click(TForm& owner, std::size_t from, const std::function<void(std::size_t)>& show);
  // The same over several tables, from line `from` of the first searched;
  // `show` shows each line (of a table) a match is found in.
  void Click(TForm& owner, TReplaceTables tables, std::size_t from,
             const std::function<void(std::size_t table, std::size_t line)>& show);

 private:
  TTableWindow& window_;
  // What the dialog was given last, shown again when it opens.
  struct TMemory {
    std::string what, with;  // UTF-8
    std::size_t scope = 0;
    bool matchCase = false, wholeWord = false, yoIsYe = false;
  } memory_;
};
