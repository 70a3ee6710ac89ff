// The main window: its controls, its four file dialogs, its six buttons' click
// handlers and the translation it shows. The data commands (Open, Save,
// Export and Import strings) live in commands/; each gathers its arguments
// from a dialog, calls one operation of the open translation and shows what
// it found.
#pragma once

#include <functional>
#include <string>

#include "app/gui.h"
#include "textfile/findings.h"
#include "textfile/text_formats.h"
#include "translation/open_translation.h"

// The e-mail address "Mail me" writes to; set when building.
#ifndef KMTOOLS_CONTACT_ADDRESS
#define KMTOOLS_CONTACT_ADDRESS "translator@example.invalid"
#endif
inline constexpr const char* ContactAddress = KMTOOLS_CONTACT_ADDRESS;

inline constexpr const char* kMainCaption = "Orlent's Kelmaris Translation Tool";
inline constexpr const char* kUnknownKindMessage = "Dont't auto recognize filetype!";

class TMainForm : public TObject {
 public:
  TForm* Form = nullptr;
  TButton* OpenFileButton = nullptr;
  TButton* SaveFileButton = nullptr;
  TListBox* StringListBox = nullptr;
  TButton* ImportStringsButton = nullptr;
  TButton* ExportStringsButton = nullptr;
  TButton* MailMeButton = nullptr;
  TButton* ExitButton = nullptr;
  TLabel* StringListLabel = nullptr;
  TFileDialog* OpenDialog = nullptr;
  TProgressBar* ProgressBar = nullptr;
  TFileDialog* SaveDialog = nullptr;
  TFileDialog* ImportDialog = nullptr;
  TFileDialog* ExportDialog = nullptr;

  // The file the window has open and the working texts the list shows.
  TOpenTranslation Translation;

  void OpenFileClick(TControl* sender);
  void SaveFileClick(TControl* sender);
  void ImportStringsClick(TControl* sender);
  void ExportStringsClick(TControl* sender);
  void MailMeClick(TControl* sender);
  void ExitClick(TControl* sender);

  // Runs a command's body; a file error it raises is shown in a message box
  // owned by the main window, and the program goes on.
  void RunCommand(const std::function<void()>& body);

  // A report and findings in one box (information with a report alone,
  // warning when there are findings); nothing when there is nothing to say.
  void ShowFindings(const std::string& report, const TFindings& findings);

  // How the window writes and reads text files: in the code page its list
  // shows, and named as this program.
  static TTextOptions TextOptions();
};

// Builds the main window, its controls and dialogs (hidden; the run loop shows
// them) and makes it the application window, which owns the returned object.
TMainForm& NewMainForm();
