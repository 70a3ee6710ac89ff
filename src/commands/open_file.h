// "Open file" (Ctrl+O), a file named at start or dropped onto the window, and
// a recent file chosen: the table read as the window's one table.
#pragma once

#include <cstdint>
#include <string>

#include "commands/save_file.h"
#include "commands/table_window.h"

inline constexpr const char* kUnknownKindMessage = "Dont't auto recognize filetype!";

// The code pages a table may be in, as the Open dialog's "Code page:" offers
// them, in its order.
inline constexpr int kTableCodePages[] = {1250, 1251, 1252};

class TOpenCommand {
 public:
  TOpenCommand(TTableWindow& window, TFileDialog& dialog, TSaveCommand& save)
      : window_(window), dialog_(dialog), save_(save) {}

  // Open file: the edits kept or dropped first, then the file chosen in its dialog.
  void Click();
  // Opens `path` as Open file does once its dialog has returned it with
  // `filterIndex`: for a file named at start or dropped onto the window. Its
  // texts are read in `codePage`, or in the one the Open dialog chose last.
  void OpenPath(const std::string& path, std::int32_t filterIndex,
                const TCodePage* codePage = nullptr);
  // A recent file chosen: opened as Open file opens it, in the code page it
  // was in, or, when it is not there any more, taken off the recent files
  // with a message saying so.
  void OpenRecent(const std::string& path);

 private:
  // The Open dialog's "Code page:" offers kTableCodePages, the next Open's shown.
  void OfferCodePages();

  TTableWindow& window_;
  TFileDialog& dialog_;
  TSaveCommand& save_;
};
