// Find (Ctrl+F) and find the next match again (F3) in the main window's list.
#pragma once

#include <string>

#include "commands/table_window.h"

class TFindCommand {
 public:
  explicit TFindCommand(TTableWindow& window) : window_(window) {}

  // Ctrl+F: the Find dialog.
  void Click();
  // F3: the next match of the last search; the Find dialog when there was none.
  void Next() { Next(window_.Window()); }

 private:
  // The next match of the last search, telling of none in a box owned by `asker`.
  void Next(TForm& asker);

  TTableWindow& window_;
  std::string what_;  // the last search, UTF-8
  bool matchCase_ = false;
};
