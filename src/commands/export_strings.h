// "Export strings": writes the current table's working texts to a text file
// chosen in the window's Export dialog.
#pragma once

#include "commands/table_window.h"

class TExportCommand {
 public:
  TExportCommand(TTableWindow& window, TFileDialog& dialog) : window_(window), dialog_(dialog) {}
  void Click();

 private:
  TTableWindow& window_;
  TFileDialog& dialog_;
};
