// The main window: its controls, its four file dialogs and its six buttons'
// click handlers. The data commands (Open, Save, Export and Import strings)
// live in commands/.
#pragma once

#include <functional>
#include <string>

#include "app/gui.h"
#include "textfile/findings.h"
#include "textfile/text_formats.h"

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

  void OpenFileClick(TControl* sender);
  void SaveFileClick(TControl* sender);
  void ImportStringsClick(TControl* sender);
  void ExportStringsClick(TControl* sender);
  void MailMeClick(TControl* sender);
  void ExitClick(TControl* sender);

  // Runs a command's body; a file error it raises is shown in a message box
  // owned by the main window, and the program goes on.
  void RunCommand(const std::function<void()>& body);

  // An import's report and what reading its file found worth saying, in one
  // box (information with a report, else warning); nothing when there is
  // nothing to say.
  void ShowFindings(const std::string& report, const TFindings& findings);

  // The format that a text dialog's filter stands for: 1 the plain text, 2
  // UTF-8, 3 PO, 4 CSV.
  static TTextFormat TextFormatOfFilter(std::int32_t filterIndex);

  // How the window writes and reads text files: in the code page its list
  // shows, and named as this program.
  static TTextOptions TextOptions();
};

// Builds the main window, its controls and dialogs (hidden; the run loop shows
// them) and makes it the application window, which owns the returned object.
TMainForm& NewMainForm();
