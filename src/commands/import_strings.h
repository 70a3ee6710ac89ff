// "Import strings": puts the lines or translations of a text file chosen in
// the window's Import dialog into the current table.
#pragma once

#include "commands/table_window.h"

class TImportCommand {
 public:
  TImportCommand(TTableWindow& window, TFileDialog& dialog) : window_(window), dialog_(dialog) {}
  void Click();

 private:
  TTableWindow& window_;
  TFileDialog& dialog_;
};
