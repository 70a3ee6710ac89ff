// The glossary of the window's checks: "Glossary..." in the translation
// view's File menu reads a CSV table of terms (translation/glossary.h) chosen
// in an Open dialog, and from then on every check the window runs (the
// view's as the text is typed, the edit dialog's, Find and replace's,
// Import's and Save's) looks for its terms, as kmcmp's --glossary does;
// "Clear the glossary" drops it. A glossary that cannot be read is refused,
// naming the file and the place, and the one used before stays.
#pragma once

#include <string>

#include "commands/table_window.h"

class TGlossaryCommand {
 public:
  TGlossaryCommand(TTableWindow& window, TFileDialog& dialog) : window_(window), dialog_(dialog) {}
  // "Glossary...": the dialog shown over `owner`, the file chosen used.
  void Choose(TForm& owner);
  // Reads `path` as the glossary and makes it the checks': false, told in a
  // box owned by `owner`, when it cannot be read.
  bool Use(const std::string& path, TForm& owner);
  // "Clear the glossary": the checks look for no terms.
  void Clear();

 private:
  TTableWindow& window_;
  TFileDialog& dialog_;
};
