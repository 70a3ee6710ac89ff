// "Save file" (Ctrl+Shift+S), Ctrl+S and the question before the window's
// edits are dropped: the current table written with its working texts.
#pragma once

#include <string>

#include "commands/open_folder.h"
#include "commands/table_window.h"

inline constexpr const char* kOpenFirstMessage =
    "A .cmp file must be opened first: Save file writes the opened table with the list's lines "
    "as its texts.";

class TSaveCommand {
 public:
  // `folder` takes Ctrl+S and the question while a game's folder is open.
  TSaveCommand(TTableWindow& window, TFileDialog& dialog, TFolderCommand& folder)
      : window_(window), dialog_(dialog), folder_(folder) {}

  // Save file: asks where, in its dialog.
  void Click();
  // Ctrl+S: writes the file saved last since the table was opened again,
  // without a dialog; before such a save, Save file.
  void SaveAgain();
  // Save file's work after its dialog: true when the table was written.
  bool SaveTo(const std::string& path);
  // The name Save file and "Save changes to NAME?" propose: the path saved
  // to last since the table was opened, or else a translation's name beside
  // the opened file.
  std::string SaveName() const;
  // Before the edits made in the window are dropped: asks "Save changes to
  // NAME?". True to go on (saved, or No); false to stay (Cancel, or the save
  // did not happen). True at once when there are no such edits.
  bool KeepEdits();
  // Another table was opened: nothing is saved from it yet.
  void Opened() { savedFileName_.clear(); }

 private:
  TTableWindow& window_;
  TFileDialog& dialog_;
  TFolderCommand& folder_;
  std::string savedFileName_;  // the path saved to last since Open; empty for none
};
