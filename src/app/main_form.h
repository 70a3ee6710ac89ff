// The main window: its controls, its four file dialogs and its six buttons'
// click handlers. The data commands (Open, Save, Export and Import strings)
// live in commands/.
#pragma once

#include <functional>
#include <string>

#include "app/gui.h"
#include "textfile/findings.h"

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

  // What reading a file found worth saying, in one warning box; nothing when
  // there is nothing to say.
  void ShowFindings(const TFindings& findings);
};

// Builds the main window, its controls and dialogs (hidden; the run loop shows
// them) and makes it the application window, which owns the returned object.
TMainForm& NewMainForm();
