// A game's folder in the window: every table of it opened at once through
// the folder dialog (the translation view's "Open folder..."), the tables
// changed saved each over its own file, all or none, or every table into
// another folder; and the question before edits are dropped, counting the
// edits of every table.
#pragma once

#include <functional>
#include <string>

#include "commands/table_window.h"

class TFolderCommand {
 public:
  TFolderCommand(TTableWindow& window, TFileDialog& dialog) : window_(window), dialog_(dialog) {}

  // Ctrl+Shift+O: the edits kept or dropped as `keepEdits` (the window's
  // question before its tables go) answers, then the folder chosen in the
  // dialog opened.
  void Click(const std::function<bool()>& keepEdits);
  // Every table of `folder`, in place of every table open; a folder of no
  // table is refused, and every table stays as it was.
  void OpenPath(const std::string& folder);

  // A folder is open: Save writes the tables changed, Save as every table
  // into a folder chosen.
  bool FolderOpen() const { return !window_.Tables().Folder().empty(); }
  // Writes every table changed over its own file, all or none, asking first
  // when a table would not read back as it is or the checks find errors.
  // True when it wrote them (or none needed writing).
  bool Save();
  // Writes every table into the folder chosen in the dialog, all or none.
  bool SaveAs();
  // Before the tables of the folder open go (an Open, Exit): asks whether
  // to save the tables edited, naming how many. False: the tables stay
  // (Cancel, or a Save that did not write). Precondition: FolderOpen().
  bool KeepEdits();

 private:
  // Asks whether to write the tables changed in spite of what was found; true: write.
  bool MayWrite();

  TTableWindow& window_;
  TFileDialog& dialog_;
};
